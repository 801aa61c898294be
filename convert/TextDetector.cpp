#include "convert/TextDetector.h"

#include "convert/CodePages.h"
#include "convert/RussianLetterPairs.h"
#include "convert/Utf8.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace lindrel {
namespace {

constexpr int kBoundary = 32;

// Byte classes: 0..127 are the bytes 0x80..0xFF themselves, the rest sort out ASCII.
enum ByteClass : std::uint8_t {
    kSpace = 128,
    kBreak,
    kDigit,
    kLatin,
    kPunct,
    kControl,
    kSub,
    kClassCount
};
constexpr std::size_t kClasses = kClassCount;

constexpr std::array<std::uint8_t, 256> makeClasses()
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        if (b >= 0x80)
            t[b] = std::uint8_t(b - 0x80);
        else if (b == ' ' || b == '\t')
            t[b] = kSpace;
        else if (b == '\n' || b == '\r' || b == '\f')
            t[b] = kBreak;
        else if (b >= '0' && b <= '9')
            t[b] = kDigit;
        else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
            t[b] = kLatin;
        else if (b == 0x1A)
            t[b] = kSub; // DOS end of file: fine, but only at the end
        else if (b == 0x1B || (b > ' ' && b < 0x7F))
            t[b] = kPunct; // printer escapes included
        else
            t[b] = kControl;
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kClassOf = makeClasses();

constexpr std::array<std::uint16_t, 256> makeRows()
{
    std::array<std::uint16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = std::uint16_t(kClassOf[b] * kClasses);
    return t;
}
constexpr std::array<std::uint16_t, 256> kRowOf = makeRows();

// What a character is to the model of Russian text.
enum Kind : std::uint8_t {
    kLetter = 0,     // 0..31, а..я; ё counts as е
    kUkrainian = 32, // і ї є ґ ў
    kSpaceKind,
    kBreakKind,
    kDigitKind,
    kLatinKind,
    kPunctKind,
    kTypography, // « » — – … № quotes, bullets, °
    kFrame,      // box drawing, shading, blocks
    kJunk,       // characters no Russian listing has
    kIgnored,
};

// Which way a frame character reaches out to its neighbour.
enum Arm : std::uint8_t { kNoArm, kSingle, kDouble, kBlock };

struct Glyph {
    std::uint8_t kind = kIgnored;
    bool upper = false;
    Arm left = kNoArm;
    Arm right = kNoArm;
    char16_t character = 0;
};

bool isLetter(const Glyph& g)
{
    return g.kind <= kUkrainian;
}

bool isLine(const Glyph& g)
{
    return g.character == u'─' || g.character == u'═';
}

Glyph frame(char16_t c)
{
    // Left and right arms of the box-drawing characters of 866 and KOI8-R.
    // clang-format off
    static const char16_t* const box = u"─│┌┐└┘├┤┬┴┼" u"═║╔╗╚╝╠╣╦╩╬" u"╒╓╕╖╘╙╛╜╞╟╡╢" u"╤╥╧╨╪╫";
    static const char* const arms = "ss" "nn" "ns" "sn" "ns" "sn" "ns" "sn" "ss" "ss" "ss"
                                    "dd" "nn" "nd" "dn" "nd" "dn" "nd" "dn" "dd" "dd" "dd"
                                    "nd" "ns" "dn" "sn" "nd" "ns" "dn" "sn" "nd" "ns" "dn" "sn"
                                    "dd" "ss" "dd" "ss" "dd" "ss";
    // clang-format on
    auto arm = [](char a) { return a == 's' ? kSingle : a == 'd' ? kDouble : kNoArm; };
    Glyph g;
    g.kind = kFrame;
    g.character = c;
    for (int i = 0; box[i] != 0; ++i)
        if (box[i] == c) {
            g.left = arm(arms[2 * i]);
            g.right = arm(arms[2 * i + 1]);
            return g;
        }
    if (c >= 0x2580 && c <= 0x25A0)
        g.left = g.right = kBlock;
    return g; // ¦ and ¬, the 1251 stand-ins for frames, reach nowhere
}

Glyph glyphOf(char16_t c)
{
    Glyph g;
    g.character = c;
    static const QString alphabet = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя");
    static const QString ukrainian = QStringLiteral("іїєґў");
    static const QString typography = QStringLiteral("«»—–…№“”„‘’•·°±©®™∙√");
    const QChar lower = QChar(c).toLower();
    if (const int letter = alphabet.indexOf(lower == u'ё' ? QChar(u'е') : lower); letter >= 0) {
        g.kind = std::uint8_t(letter);
        g.upper = lower != QChar(c);
    } else if (ukrainian.contains(lower)) {
        g.kind = kUkrainian;
        g.upper = lower != QChar(c);
    } else if (c == 0x00A0) {
        g.kind = kSpaceKind;
    } else if (typography.contains(QChar(c))) {
        g.kind = kTypography;
    } else if ((c >= 0x2500 && c <= 0x25A0) || c == 0x00A6 || c == 0x00AC) {
        g = frame(c);
    } else {
        g.kind = kJunk;
    }
    return g;
}

Glyph glyphOfClass(std::size_t byteClass, const std::array<char16_t, 128>& high)
{
    if (byteClass < 128)
        return glyphOf(high[byteClass]);
    // In the order of ByteClass; control bytes are judged before any reading is scored.
    constexpr std::uint8_t kinds[] = {kSpaceKind, kBreakKind, kDigitKind, kLatinKind,
                                      kPunctKind, kIgnored,   kIgnored};
    Glyph g;
    g.kind = kinds[byteClass - kSpace];
    return g;
}

// Weights from here on are log2 likelihoods in quarter bits, set by hand around the letter
// model and tried on the test corpus.

// Two different block characters side by side: banners shade ░▒▓█ step by step and build
// shapes from █ and its halves; other neighbours are rare.
int blockPair(char16_t a, char16_t b)
{
    static const QString shades = QStringLiteral("░▒▓█");
    static const QString solids = QStringLiteral("█▄▀▌▐■");
    const qsizetype shadeA = shades.indexOf(QChar(a)), shadeB = shades.indexOf(QChar(b));
    if (shadeA >= 0 && shadeB >= 0)
        return shadeA - shadeB == 1 || shadeB - shadeA == 1 ? -12 : -28;
    if (solids.contains(QChar(a)) && solids.contains(QChar(b)))
        return a == u'█' || b == u'█' ? -12 : -16;
    return -28;
}

int framePair(const Glyph& a, const Glyph& b)
{
    if (a.character == b.character && (isLine(a) || a.left == kBlock))
        return -2; // lines and banners are runs of one character
    if (a.right == kBlock && b.left == kBlock)
        return blockPair(a.character, b.character);
    if (a.right == kBlock || b.left == kBlock)
        return -40; // blocks do not join lines
    if (a.right != kNoArm && a.right == b.left)
        return isLine(a) || isLine(b) ? -6 : -24; // corners and crossings meet lines
    if (a.right == kNoArm && b.left == kNoArm)
        return -24;
    if (a.right != kNoArm && b.left != kNoArm)
        return -32; // single meets double: sloppy, but drawn
    return -52;     // an arm reaching into nothing
}

// A frame character beside something else; `arm` is the one reaching towards it.
int frameBeside(Arm arm, std::uint8_t other, bool after)
{
    switch (other) {
    case kSpaceKind:
    case kBreakKind:
        return arm == kNoArm ? (after ? -8 : -10) : arm == kBlock ? -20 : -24;
    case kDigitKind:
    case kPunctKind:
    case kLatinKind:
        return arm == kNoArm ? -16 : -32;
    case kTypography:
        return -32;
    default:
        return -52;
    }
}

// Between two characters that are neither letters nor frames: space, break, digit, Latin,
// punctuation, typography.
constexpr std::int8_t kOtherPairs[6][6] = {
    {-6, -16, -12, -12, -16, -20}, {-12, -8, -8, -12, -16, -24},  {-6, -12, -4, -20, -8, -20},
    {-10, -16, -20, -2, -12, -24}, {-6, -12, -12, -12, -12, -20}, {-6, -12, -8, -20, -12, -28},
};

// After a letter: how likely each kind of character is, given that the word ends there.
int afterLetter(const Glyph& b)
{
    switch (b.kind) {
    case kSpaceKind:
        return -2;
    case kBreakKind:
        return -16;
    case kDigitKind:
        return -24;
    case kLatinKind:
        return -40;
    case kPunctKind:
        return -10;
    case kTypography:
        return -20;
    case kFrame:
        return b.left == kNoArm ? -32 : -48;
    default:
        return -48;
    }
}

// Before a letter: how likely a word is to start after each kind of character.
int beforeLetter(const Glyph& a)
{
    switch (a.kind) {
    case kSpaceKind:
        return -5;
    case kBreakKind:
        return -6;
    case kDigitKind:
        return -20;
    case kLatinKind:
        return -40;
    case kPunctKind:
        return -10;
    case kTypography:
        return -10;
    case kFrame:
        return a.right == kNoArm ? -32 : -48;
    default:
        return -40;
    }
}

// ґ and ў: rare even in Ukrainian and Belarusian words, and where 866 has е, б and в.
int rareLetter(const Glyph& g)
{
    const char16_t c = g.character;
    return c == u'ґ' || c == u'Ґ' || c == u'ў' || c == u'Ў' ? -20 : 0;
}

bool isSpace(const Glyph& g)
{
    return g.kind == kSpaceKind || g.kind == kBreakKind;
}

int pairWeight(const Glyph& a, const Glyph& b)
{
    if (a.kind == kIgnored || b.kind == kIgnored)
        return 0;
    const bool letterA = isLetter(a), letterB = isLetter(b);
    if (letterA && letterB) {
        int w = a.kind == kUkrainian || b.kind == kUkrainian ? -20 : kLetterPairs[a.kind][b.kind];
        if (!a.upper && b.upper)
            w -= 48; // mixed case inside a word: a wrong reading
        return w + rareLetter(a) + rareLetter(b);
    }
    if (letterA)
        return (a.kind == kUkrainian ? -8 : kLetterPairs[a.kind][kBoundary]) + afterLetter(b) +
               rareLetter(a);
    if (letterB)
        return (b.kind == kUkrainian ? -20 : kLetterPairs[kBoundary][b.kind]) + beforeLetter(a) +
               rareLetter(b);
    // Quotes open onto a word and close after one.
    if ((a.character == u'«' && isSpace(b)) || (isSpace(a) && b.character == u'»'))
        return -24;
    if (a.kind == kFrame && b.kind == kFrame)
        return framePair(a, b);
    if (a.kind == kFrame)
        return frameBeside(a.right, b.kind, true);
    if (b.kind == kFrame)
        return frameBeside(b.left, a.kind, false);
    if (a.kind == kJunk || b.kind == kJunk)
        return a.kind == b.kind ? -40 : -48;
    return kOtherPairs[a.kind - kSpaceKind][b.kind - kSpaceKind];
}

enum Reading { kRead866, kRead1251, kReadKoi8r, kReadings };

using PairWeights = std::vector<std::int16_t>;

// The weight of every pair of byte classes with a byte above 0x7F in it, for each reading.
const std::array<PairWeights, kReadings>& pairWeights()
{
    static const std::array<PairWeights, kReadings> weights = [] {
        const HighHalf* highs[kReadings] = {&kCp866High, &kCp1251High, &kKoi8rHigh};

        std::array<PairWeights, kReadings> all;
        for (int r = 0; r < kReadings; ++r) {
            std::vector<Glyph> glyphs(kClasses);
            for (std::size_t c = 0; c < kClasses; ++c)
                glyphs[c] = glyphOfClass(c, *highs[r]);
            all[r].assign(kClasses * kClasses, 0);
            for (std::size_t a = 0; a < kClasses; ++a)
                for (std::size_t b = 0; b < kClasses; ++b)
                    if (a < 128 || b < 128)
                        all[r][a * kClasses + b] = std::int16_t(pairWeight(glyphs[a], glyphs[b]));
        }
        return all;
    }();
    return weights;
}

// How much better the best reading must be than the next, in quarter bits: odds of 2^10. Measured
// over the distinct pairs of byte classes, each weighed once: a word repeated is one word of
// evidence, however many times it comes. Even two copies of a short word ("юмор" in KOI8-R) would
// give a wrong reading this margin.
constexpr std::int64_t kMargin = 40;
// A reading scoring worse than this per pair is no Russian text, in quarter bits.
constexpr std::int64_t kWorstAverage = -30;
// Fewer characters than this are too few to call a text junk.
constexpr std::uint64_t kSomeCharacters = 8;

// Second bytes after a UTF-8 lead byte that make characters a Russian listing may hold:
// Latin-1 and Latin accents, Cyrillic, typography, №, arrows, math signs, box drawing, the BOM.
bool plausibleUtf8(int lead, int second)
{
    if (lead == 0xC2)
        return second >= 0xA0;
    if (lead >= 0xC3 && lead <= 0xC9)
        return true;
    if (lead >= 0xD0 && lead <= 0xD3)
        return true;
    if (lead == 0xE2)
        return second <= 0x82 || (second >= 0x84 && second <= 0x8C) ||
               (second >= 0x94 && second <= 0x97);
    return lead == 0xEF && second == 0xBB;
}

// Broken UTF-8 sequences, as far as byte pairs tell: a lead byte must be followed by a
// continuation byte in its range, a continuation byte must follow a lead or another
// continuation, and the continuation bytes must number what the lead bytes ask for.
template <typename PairCount> std::uint64_t brokenUtf8(const PairCount& at)
{
    auto isContinuation = [](std::size_t c) { return c < 0x40; }; // 0x80..0xBF
    std::uint64_t broken = 0, continuations = 0, owed = 0;
    for (std::size_t a = 0; a < kClasses; ++a)
        for (std::size_t b = 0; b < kClasses; ++b) {
            const std::uint64_t n = at(a, b);
            if (n == 0)
                continue;
            const int byte = b < 128 ? int(b) + 0x80 : 0;
            if (isContinuation(b))
                continuations += n;
            else if (const int length = utf8Lead(std::uint8_t(byte)).length; length > 1)
                owed += n * std::uint64_t(length - 1);
            else if (byte != 0)
                broken += n; // C0, C1, F5..FF: never in UTF-8
            const int lead = a < 128 ? int(a) + 0x80 : 0;
            if (lead >= 0xC2 && lead <= 0xF4) {
                const Utf8Lead shape = utf8Lead(std::uint8_t(lead));
                if (byte < shape.low || byte > shape.high)
                    broken += n;
            } else if (isContinuation(b) && !isContinuation(a)) {
                broken += n;
            }
        }
    return broken + (continuations > owed ? continuations - owed : owed - continuations);
}

bool startsWith(const std::uint8_t* head, std::size_t size, const char* signature, std::size_t n)
{
    return size >= n && std::memcmp(head, signature, n) == 0;
}

bool binarySignature(const std::uint8_t* head, std::size_t size)
{
    static const struct {
        const char* bytes;
        std::size_t size;
    } signatures[] = {
        {"\x89PNG\r\n\x1A\n", 8},
        {"\xFF\xD8\xFF", 3},
        {"GIF87a", 6},
        {"GIF89a", 6},
        {"%PDF-", 5},
        {"PK\x03\x04", 4},
        {"PK\x05\x06", 4},
        {"Rar!\x1A\x07", 6},
        {"\177ELF", 4},
        {"\x1F\x8B", 2},
        {"7z\xBC\xAF\x27\x1C", 6},
        {"\xFF\xFE", 2},
        {"\xFE\xFF", 2},
    };
    for (const auto& s : signatures)
        if (startsWith(head, size, s.bytes, s.size))
            return true;
    // "MZ" starts a few texts too; a program's header goes on with a byte no text has.
    return size >= 3 && head[0] == 'M' && head[1] == 'Z' && kClassOf[head[2]] == kControl;
}

// Counting. Each byte adds one to the counter of its pair (class of the byte before, class of
// the byte), in one of four banks of counters summed for a verdict: an increment would otherwise
// wait on the one before to the same counter (a frame line, the digits of times).

constexpr std::size_t kPairs = kClasses * kClasses;
constexpr std::size_t kBanks = 4;

// Byte by byte, two table look-ups a byte: for short blocks, and for tests to check the fast
// way against.
void countPlainly(std::uint32_t* pairs, std::uint32_t& previousRow, const std::uint8_t* bytes,
                  std::size_t size)
{
    std::uint32_t* even = pairs;
    std::uint32_t* odd = pairs + kPairs;
    std::uint32_t previous = previousRow;
    std::size_t i = 0;
    for (; i + 2 <= size; i += 2) {
        const std::uint8_t b0 = bytes[i], b1 = bytes[i + 1];
        ++even[previous + kClassOf[b0]];
        ++odd[kRowOf[b0] + kClassOf[b1]];
        previous = kRowOf[b1];
    }
    if (i < size) {
        ++even[previous + kClassOf[bytes[i]]];
        previous = kRowOf[bytes[i]];
    }
    previousRow = previous;
}

// The counter of every two bytes side by side, by the two read as one little-endian word.
const std::uint16_t* pairOfWindow()
{
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> t(std::size_t(1) << 16);
        for (std::size_t w = 0; w < t.size(); ++w)
            t[w] = std::uint16_t(kRowOf[w & 0xFF] + kClassOf[w >> 8]);
        return t;
    }();
    return table.data();
}

// Eight bytes a step from one load, one look-up a byte: the increments are what is left.
void countByWindows(std::uint32_t* pairs, std::uint32_t& previousRow, const std::uint8_t* bytes,
                    std::size_t size)
{
    countPlainly(pairs, previousRow, bytes, 1); // the first pair reaches into the block before
    const std::uint16_t* pairOf = pairOfWindow();
    std::uint32_t* bank0 = pairs;
    std::uint32_t* bank1 = bank0 + kPairs;
    std::uint32_t* bank2 = bank1 + kPairs;
    std::uint32_t* bank3 = bank2 + kPairs;
    std::size_t i = 1;
    for (; i + 8 <= size; i += 8) {
        // Bytes i - 1 .. i + 6, then i + 7: the eight pairs ending at i .. i + 7.
        std::uint64_t x;
        std::memcpy(&x, bytes + i - 1, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        x = __builtin_bswap64(x);
#endif
        const std::uint64_t last = bytes[i + 7];
        ++bank0[pairOf[x & 0xFFFF]];
        ++bank1[pairOf[(x >> 8) & 0xFFFF]];
        ++bank2[pairOf[(x >> 16) & 0xFFFF]];
        ++bank3[pairOf[(x >> 24) & 0xFFFF]];
        ++bank0[pairOf[(x >> 32) & 0xFFFF]];
        ++bank1[pairOf[(x >> 40) & 0xFFFF]];
        ++bank2[pairOf[(x >> 48) & 0xFFFF]];
        ++bank3[pairOf[(x >> 56) | (last << 8)]];
    }
    previousRow = kRowOf[bytes[i - 1]];
    countPlainly(pairs, previousRow, bytes + i, size - i);
}

std::atomic<bool> g_plainOnly{false};

} // namespace

void TextDetector::setPlainCountingForTests(bool plain)
{
    g_plainOnly = plain;
}

TextDetector::TextDetector()
    : m_pairs(kBanks * kPairs, 0)
    , m_previousRow(kRowOf['\n']) // a text starts like a line
{
}

void TextDetector::add(const char* bytes, std::size_t size)
{
    const std::size_t size0 = size;
    auto* from = reinterpret_cast<const std::uint8_t*>(bytes);
    while (m_headSize < m_head.size() && size > 0) {
        m_head[m_headSize++] = *from;
        count(from++, 1);
        --size;
    }
    // Counters hold 32 bits: fold them away before any could overflow.
    constexpr std::size_t kChunk = std::size_t(1) << 30;
    while (size > 0) {
        const std::size_t n = std::min(size, kChunk);
        if (m_sinceFold + n > 0xFFFFFFFFu)
            fold();
        count(from, n);
        m_sinceFold += n;
        from += n;
        size -= n;
    }
    // The NULs the text ends with so far: block-wise transfers pad a file with them.
    std::size_t nuls = 0;
    while (nuls < size0 && bytes[size0 - 1 - nuls] == '\0')
        ++nuls;
    m_trailingNuls = nuls == size0 ? m_trailingNuls + nuls : nuls;
}

void TextDetector::fold()
{
    if (m_folded.empty())
        m_folded.assign(m_pairs.size(), 0);
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        m_folded[i] += m_pairs[i];
        m_pairs[i] = 0;
    }
    m_sinceFold = 0;
}

void TextDetector::count(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 64 || g_plainOnly)
        countPlainly(m_pairs.data(), m_previousRow, bytes, size);
    else
        countByWindows(m_pairs.data(), m_previousRow, bytes, size);
}

std::vector<std::uint64_t> TextDetector::pairCounts() const
{
    std::vector<std::uint64_t> pairs(kPairs, 0);
    for (std::size_t bank = 0; bank < m_pairs.size(); bank += kPairs)
        for (std::size_t i = 0; i < kPairs; ++i)
            pairs[i] += m_pairs[bank + i];
    for (std::size_t bank = 0; bank < m_folded.size(); bank += kPairs)
        for (std::size_t i = 0; i < kPairs; ++i)
            pairs[i] += m_folded[bank + i];
    return pairs;
}

bool TextDetector::utf8Bom() const
{
    return startsWith(m_head.data(), m_headSize, "\xEF\xBB\xBF", 3);
}

TextDetector::Controls TextDetector::controls() const
{
    const std::vector<std::uint64_t> pairs = pairCounts();
    Controls c;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        c.all += pairs[i];
        if (i % kClasses == kControl)
            c.control += pairs[i];
    }
    // NULs at the end are padding, not the text's own, when there is a text before them and
    // no more of them than a transfer block pads with.
    constexpr std::uint64_t kLongestPadding = 64 * 1024, kShortestText = 16;
    if (m_trailingNuls <= kLongestPadding && c.all - m_trailingNuls >= kShortestText) {
        c.control -= m_trailingNuls;
        c.all -= m_trailingNuls;
    }
    return c;
}

bool TextDetector::provedNotText() const
{
    if (binarySignature(m_head.data(), m_headSize))
        return true;
    // Control bytes by the ten thousand and more of them than anything else: no text reads
    // like that, however it was padded or damaged on its way.
    constexpr std::uint64_t kManyControlBytes = 64 * 1024;
    const Controls c = controls();
    return c.control >= kManyControlBytes && c.control * 2 > c.all;
}

// A few control bytes do not make a text that reads clearly no text: a NUL a transfer left in
// the middle, FidoNet's ^A lines, a bell. Spread through it, they do: a program, a picture,
// UTF-16 (every other byte), or one the reading cannot decide on.
TextKind TextDetector::verdict() const
{
    if (binarySignature(m_head.data(), m_headSize))
        return TextKind::NotText;
    const Controls c = controls();
    constexpr std::uint64_t kSpread = 32; // more than one byte in 32
    if (c.control * kSpread > c.all)
        return TextKind::NotText;
    const TextKind kind = reading();
    return c.control > 0 && kind == TextKind::Unsure ? TextKind::NotText : kind;
}

TextKind TextDetector::reading() const
{
    const std::vector<std::uint64_t> pairs = pairCounts();
    auto at = [&pairs](std::size_t a, std::size_t b) { return pairs[a * kClasses + b]; };

    std::uint64_t high = 0;
    for (std::size_t a = 0; a < kClasses; ++a) {
        if (a != kSub && at(kSub, a) != 0)
            return TextKind::NotText; // something after the end-of-file byte
        for (std::size_t b = 0; b < 128; ++b)
            high += at(a, b);
    }
    if (high == 0)
        return TextKind::Ascii;

    std::uint64_t multibyte = 0, plausible = 0;
    for (int lead = 0xC2; lead <= 0xF4; ++lead)
        for (int second = 0x80; second <= 0xBF; ++second) {
            const std::uint64_t n = at(std::size_t(lead - 0x80), std::size_t(second - 0x80));
            multibyte += n;
            if (plausibleUtf8(lead, second))
                plausible += n;
        }
    const std::uint64_t broken = brokenUtf8(at);
    const bool mostlyPlausible = plausible * 4 >= multibyte * 3;
    // A stray broken sequence among many good ones is still UTF-8 (a cut or damaged file): the
    // recoder names it. 8-bit Cyrillic breaks UTF-8 at nearly every letter.
    if ((mostlyPlausible && plausible > 0 && broken * 16 <= plausible) ||
        (utf8Bom() && broken == 0))
        return TextKind::Utf8;

    // Scored twice: every pair as often as it comes, and every distinct pair once.
    const auto& weights = pairWeights();
    std::int64_t scores[kReadings] = {}, distinctScores[kReadings] = {};
    std::uint64_t scored = 0, distinct = 0;
    for (std::size_t a = 0; a < kClasses; ++a)
        for (std::size_t b = 0; b < kClasses; ++b) {
            const std::uint64_t n = at(a, b);
            if (n == 0 || (a >= 128 && b >= 128))
                continue;
            scored += n;
            ++distinct;
            for (int r = 0; r < kReadings; ++r) {
                scores[r] += std::int64_t(n) * weights[r][a * kClasses + b];
                distinctScores[r] += weights[r][a * kClasses + b];
            }
        }
    // No Russian reading either way: one rare pair repeated does not make a word junk ("Шоу шоу
    // шоу"), nor do the many rare pairs of a long text, each seen once, make it junk.
    if (*std::max_element(scores, scores + kReadings) < kWorstAverage * std::int64_t(scored) &&
        *std::max_element(distinctScores, distinctScores + kReadings) <
            kWorstAverage * std::int64_t(distinct)) {
        // No reading is Russian: other scripts in valid UTF-8 are still a text.
        if (broken == 0 && multibyte >= kSomeCharacters)
            return TextKind::Utf8;
        return scored >= kSomeCharacters ? TextKind::NotText : TextKind::Unsure;
    }

    int best = 0;
    for (int r = 1; r < kReadings; ++r)
        if (distinctScores[r] > distinctScores[best])
            best = r;
    std::int64_t second = INT64_MIN;
    for (int r = 0; r < kReadings; ++r)
        if (r != best)
            second = std::max(second, distinctScores[r]);
    if (distinctScores[best] - second < kMargin)
        return TextKind::Unsure;
    constexpr TextKind kinds[kReadings] = {TextKind::Cp866, TextKind::Cp1251, TextKind::Koi8r};
    return kinds[best];
}

TextKind detectTextKind(const char* bytes, std::size_t size)
{
    TextDetector detector;
    detector.add(bytes, size);
    return detector.verdict();
}

} // namespace lindrel
