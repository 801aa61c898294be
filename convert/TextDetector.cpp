#include "convert/TextDetector.h"

#include "convert/ByteClasses.h"
#include "convert/ReadingTablesData.h"
#include "convert/Utf8.h"
#include "convert/WideEncodings.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace lindrel {
namespace {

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
    };
    for (const auto& s : signatures)
        if (startsWith(head, size, s.bytes, s.size))
            return true;
    // "MZ" starts a few texts too; a program's header goes on with a byte no text has.
    return size >= 3 && head[0] == 'M' && head[1] == 'Z' && kClassOf[head[2]] == kControl;
}

constexpr TextKind kindOf(Encoding e)
{
    switch (e) {
    case Encoding::Cp866:
        return TextKind::Cp866;
    case Encoding::Cp1251:
        return TextKind::Cp1251;
    case Encoding::Koi8r:
        return TextKind::Koi8r;
    case Encoding::Cp1125:
        return TextKind::Cp1125;
    case Encoding::Koi8u:
        return TextKind::Koi8u;
    case Encoding::Utf8:
        return TextKind::Utf8;
    default:
        return TextKind::OtherCodePage;
    }
}

// The letters with accents of a Latin reading, and how many of them no one language writes
// along with the rest: a text's are those of its language, while Czech read in 1252 has the ø
// of Danish, the ì of Italian and the è of French, and Lithuanian the ð of Icelandic.
struct Accents {
    std::uint64_t all = 0;
    std::uint64_t foreign = 0; // of the language that writes most of them
    bool oneLanguage() const
    {
        constexpr std::uint64_t kSome = 8; // fewer decide nothing
        return all < kSome || foreign * 10 <= all;
    }
};
Accents accentsOf(int reading, const std::array<std::uint64_t, kClasses>& ofClass)
{
    if (scriptOf(encodingOfReading(reading)) != Script::Latin)
        return {};
    std::uint64_t accented = 0;
    std::array<std::uint64_t, 32> ofLanguage{};
    for (std::size_t c = 0; c < 128; ++c) {
        if (ofClass[c] == 0 || !isAccentedLetter(reading, c))
            continue;
        accented += ofClass[c];
        const std::uint32_t languages = latinLanguagesOf(reading, c);
        for (std::size_t l = 0; l < ofLanguage.size(); ++l)
            if ((languages >> l) & 1u)
                ofLanguage[l] += ofClass[c];
    }
    const std::uint64_t most = *std::max_element(ofLanguage.begin(), ofLanguage.end());
    return {accented, accented - most};
}

// The verdict among the readings, by their scores over the distinct pairs. Another code page
// is named only when it reads clearly better than all of Lindrel's own; one that reads a bit
// better leaves the text undecided (a lowercase text in 1251 reads the same in MacCyrillic but
// for я, and stays 1251). Within a family, 1125 and KOI8-U are taken only when they read
// clearly better than 866 and KOI8-R, whose letters they share but for a few bytes; a text
// that reads a bit better in them is left undecided.
TextDetector::Judgement judgeReadings(const std::int64_t (&scores)[kReadingCount],
                                      const std::array<Accents, kReadingCount>& accents)
{
    int ownBest = -1, otherBest = -1;
    for (int r = 0; r < kReadingCount; ++r) {
        int& best = isOwnEncoding(encodingOfReading(r)) ? ownBest : otherBest;
        if (best < 0 || scores[r] > scores[best])
            best = r;
    }
    if (scores[otherBest] - scores[ownBest] >= kMargin) {
        // Code pages of one script differ in a few letters; without clearly more evidence for
        // the rarer one, the text is in the common one (German reads a bit better in
        // ISO 8859-2, whose Ť and ť stand where 1252 has « and »), unless more of its letters
        // are one language's in the other (Hungarian ő is õ in 1252).
        const Script script = scriptOf(encodingOfReading(otherBest));
        int named = otherBest;
        for (int r = 0; r < kReadingCount; ++r)
            if (!isOwnEncoding(encodingOfReading(r)) && scriptOf(encodingOfReading(r)) == script &&
                scores[otherBest] - scores[r] < kMargin &&
                (accents[r].foreign < accents[named].foreign ||
                 (accents[r].foreign == accents[named].foreign && r < named)))
                named = r;
        return {TextKind::OtherCodePage, encodingOfReading(named)};
    }
    const Encoding own = encodingOfReading(ownBest);
    if (scores[otherBest] > scores[ownBest] && own != Encoding::Cp1251)
        return {TextKind::Unsure};

    // Among the families of Lindrel's own readings first, then within the family.
    const Encoding family = baseOf(own);
    std::int64_t second = INT64_MIN;
    for (int r = 0; r < kReadingCount; ++r) {
        const Encoding e = encodingOfReading(r);
        if (isOwnEncoding(e) && baseOf(e) != family)
            second = std::max(second, scores[r]);
    }
    if (scores[ownBest] - second < kMargin)
        return {TextKind::Unsure};
    if (family == Encoding::Cp1251)
        return {TextKind::Cp1251, family};
    const Encoding variant = family == Encoding::Cp866 ? Encoding::Cp1125 : Encoding::Koi8u;
    // They differ only in what a few bytes are: less evidence tells them apart.
    constexpr std::int64_t kVariantMargin = 24;
    const std::int64_t lead = scores[int(variant)] - scores[int(family)];
    if (lead >= kVariantMargin)
        return {kindOf(variant), variant};
    if (lead > 0)
        return {TextKind::Unsure};
    return {kindOf(family), family};
}

// What the pairs of letters that are junk in the encoding taken, and read well in another of
// Lindrel's own or in Greek, Hebrew or Arabic, say for a part in that encoding, in quarter bits:
// a short 1251 note in a 866 listing brings dozens, a text in one encoding only the odd one.
// `seen`: the pairs that came.
std::int64_t foreignEvidence(const std::vector<std::uint32_t>& seen, Encoding taken)
{
    constexpr std::int16_t kJunk = -48, kWell = -20;
    std::int64_t evidence = 0;
    for (int r = 0; r < kReadingCount; ++r) {
        const Encoding other = encodingOfReading(r);
        if (scriptOf(other) == Script::Latin ||
            (!isOwnEncoding(other) && scriptOf(other) == Script::Cyrillic) ||
            familyOf(other) == familyOf(taken))
            continue;
        std::int64_t lead = 0;
        for (const std::uint32_t i : seen) {
            const std::int16_t* weights = pairWeights(i);
            const std::int16_t own = weights[int(taken)];
            if (i / kClasses < 128 && i % kClasses < 128 && own <= kJunk && weights[r] >= kWell)
                lead += weights[r] - own;
        }
        evidence = std::max(evidence, lead);
    }
    return evidence;
}

// Whether a reading with an alphabet of its own reads the text as words of it, as the scores of
// its pairs cannot tell: many letters none of which stand side by side (a keyboard table, a
// letter a line) read alike in every alphabet; Lindrel's own 8-bit readings need a word or a
// frame of theirs (MacRoman German reads in KOI8-R as "Fr÷hst÷ck", Big5 in 866 as "╖s╗D",
// neither with a Cyrillic letter); and a text of capitals only takes more words, read well
// (Hebrew of DOS is 866's capitals, KOI8-R's capitals Hebrew in 1255).
bool readsAsWords(int reading, const std::vector<std::uint32_t>& seen,
                  const std::array<std::uint64_t, kClasses>& ofClass, std::int64_t distinctScore)
{
    const Encoding encoding = encodingOfReading(reading);
    if (scriptOf(encoding) == Script::Latin)
        return true;
    std::uint64_t letters = 0, capitals = 0;
    for (std::size_t c = 0; c < 128; ++c) {
        letters += isAlphabetLetter(reading, c) ? ofClass[c] : 0;
        capitals += isCapitalLetter(reading, c) ? ofClass[c] : 0;
    }
    // Frame pieces that join (a line, a corner meeting it), or stand apart with a space on each
    // side, as a frame's do (1251's stand-in ¦ in "¦ 06:00 ¦"); not one glued to a word ("╖s"),
    // nor two whose arms reach into nothing ("╝╜").
    constexpr int kJoined = -12;
    auto apart = [](std::size_t c) { return c == kSpace || c == kBreak; };
    auto letter = [reading](std::size_t c) {
        return c == kLatin || c == kLatinI || c == kLatinCapitalI || isAlphabetLetter(reading, c);
    };
    // Bit 0: a space before it, bit 1: one after it, bit 2: a letter beside it.
    std::array<std::uint8_t, 128> sides{};
    int letterPairs = 0, framePairs = 0;
    for (const std::uint32_t i : seen) {
        const std::size_t a = i / kClasses, b = i % kClasses;
        letterPairs += (lettersInPair(i) >> reading) & 1u;
        if (isFramePiece(reading, a) && isFramePiece(reading, b))
            framePairs += pairWeight(reading, i) >= kJoined ? 1 : 0;
        else if (apart(a) && isFramePiece(reading, b))
            sides[b] |= 1;
        else if (isFramePiece(reading, a) && apart(b))
            sides[a] |= 2;
        else if (isFramePiece(reading, a) && letter(b))
            sides[a] |= 4;
        else if (letter(a) && isFramePiece(reading, b))
            sides[b] |= 4;
    }
    for (const std::uint8_t side : sides)
        framePairs += side == 3 ? 1 : 0;
    constexpr std::uint64_t kManyLetters = 8;
    constexpr int kSomeLetterPairs = 3, kCapitalPairs = 8;
    if (letters >= kManyLetters && letterPairs < kSomeLetterPairs)
        return false;
    if (isOwnEncoding(encoding) && letterPairs == 0 && framePairs == 0)
        return false;
    // Another code page is named on a few words of it at least: a word or two of Russian
    // repeated read tolerably as Hebrew ("Съезд съезд шоу" is תוחה in 1255) or ISO 8859-5 ("Юмор
    // юмор" as "оью№ ўью№").
    constexpr int kWordsOfAnother = 16;
    if (!isOwnEncoding(encoding) && letterPairs < kWordsOfAnother)
        return false;
    // Capitals tell no case, so they must read the better: Russian in capitals reads at about
    // -16 a pair, Hebrew of DOS read as 866's capitals ("ЩМЕН МЛЕМН") at -30.
    constexpr std::int64_t kCapitalsAverage = -24;
    const bool capitalsOnly = letters > 0 && capitals * 10 >= letters * 9;
    return !(capitalsOnly && framePairs == 0 &&
             (letterPairs < kCapitalPairs ||
              distinctScore < kCapitalsAverage * std::int64_t(seen.size())));
}

// Worth a look at the lines (TextParts): above what texts in one encoding were seen to give.
constexpr std::int64_t kMixedHint = 64;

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
    return generated::kPairOfWindow;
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
    const std::size_t toHead = std::min(size, m_head.size() - m_headSize);
    if (toHead > 0)
        std::memcpy(m_head.data() + m_headSize, from, toHead);
    m_headSize += toHead;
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
    m_added += size0;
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

TextDetector::Controls TextDetector::controls(std::uint64_t control) const
{
    Controls c{control, m_added};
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
    // Only the column of control bytes: this is asked after every block.
    std::uint64_t control = 0;
    for (std::size_t row = 0; row < kPairs; row += kClasses) {
        for (std::size_t bank = 0; bank < m_pairs.size(); bank += kPairs)
            control += m_pairs[bank + row + kControl];
        for (std::size_t bank = 0; bank < m_folded.size(); bank += kPairs)
            control += m_folded[bank + row + kControl];
    }
    const Controls c = controls(control);
    // UTF-16 is half control bytes when its letters are Latin or capitals of Cyrillic: its
    // verdict is in the head, and the rest costs only the counting.
    if (c.control < kManyControlBytes || c.control * 2 <= c.all)
        return false;
    const Utf16Shape utf16 = utf16ShapeOf({m_head.data(), m_headSize, false});
    return utf16 != Utf16Shape::Utf16le && utf16 != Utf16Shape::Utf16be;
}

// A few control bytes do not make a text that reads clearly no text: a NUL a transfer left in
// the middle, FidoNet's ^A lines, a bell. Spread through it, they do: a program, a picture,
// UTF-16 (every other byte), or one the reading cannot decide on.
TextDetector::Judgement TextDetector::judgement() const
{
    if (binarySignature(m_head.data(), m_headSize))
        return {TextKind::NotText};
    const TextHead head{m_head.data(), m_headSize, m_added == m_headSize};
    auto utf16 = [&head]() -> Judgement {
        switch (utf16ShapeOf(head)) {
        case Utf16Shape::Utf16le:
            return {TextKind::OtherCodePage, Encoding::Utf16le};
        case Utf16Shape::Utf16be:
            return {TextKind::OtherCodePage, Encoding::Utf16be};
        default:
            return {TextKind::NotText};
        }
    };
    if (startsWith(m_head.data(), m_headSize, "\xFF\xFE", 2) ||
        startsWith(m_head.data(), m_headSize, "\xFE\xFF", 2))
        return utf16();
    const std::vector<std::uint64_t> pairs = pairCounts();
    std::uint64_t control = 0;
    for (std::size_t row = 0; row < kPairs; row += kClasses)
        control += pairs[row + kControl];
    const Controls c = controls(control);
    constexpr std::uint64_t kSpread = 32; // more than one byte in 32
    if (c.control * kSpread > c.all)
        return utf16();
    const Judgement judged = reading(pairs);
    if (judged.kind != TextKind::Ascii && judged.kind != TextKind::Utf8) {
        // Korean and Japanese are told whatever the 8-bit readings say: a short Korean line
        // reads as 1251 capitals and signs. Chinese only where no reading is Lindrel's own.
        const EastAsianReading eastAsian = eastAsianReadingOf(head);
        const bool own = judged.kind != TextKind::NotText && judged.kind != TextKind::Unsure &&
                         judged.kind != TextKind::OtherCodePage;
        if (eastAsian.match == EastAsianMatch::Strong ||
            (eastAsian.match == EastAsianMatch::Plain && !own))
            return {TextKind::OtherCodePage, eastAsian.encoding};
    }
    if (c.control > 0 && judged.kind == TextKind::Unsure)
        return {TextKind::NotText};
    // No reading reads it, yet it is laid out as a text is: words between spaces, lines, and
    // not one control byte (Thai, Greek of DOS, Hebrew of DOS). A text in an encoding Lindrel
    // does not know; what has none of that is none.
    if (judged.kind == TextKind::NotText && judged.encoding == Encoding::Unknown) {
        std::uint64_t spaces = 0;
        for (std::size_t row = 0; row < kPairs; row += kClasses)
            spaces += pairs[row + kSpace] + pairs[row + kBreak];
        constexpr std::uint64_t kWordsApart = 24; // a space or a line break in so many bytes
        if (c.control == 0 && spaces * kWordsApart >= c.all)
            return {TextKind::OtherCodePage, Encoding::Unknown, judged.mayBeMixed};
        return {TextKind::NotText, Encoding::Utf8, judged.mayBeMixed};
    }
    return judged;
}

TextDetector::Judgement TextDetector::reading(const std::vector<std::uint64_t>& pairs) const
{
    auto at = [&pairs](std::size_t a, std::size_t b) { return pairs[a * kClasses + b]; };

    std::uint64_t high = 0;
    for (std::size_t a = 0; a < kClasses; ++a) {
        if (a != kSub && at(kSub, a) != 0)
            return {TextKind::NotText}; // something after the end-of-file byte
        for (std::size_t b = 0; b < 128; ++b)
            high += at(a, b);
    }
    if (high == 0)
        return {TextKind::Ascii};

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
        return {TextKind::Utf8, Encoding::Utf8, broken > 0};

    // Scored twice: every pair as often as it comes, and every distinct pair once. Only the
    // pairs that came are looked at, in every reading.
    std::vector<std::uint32_t> seen;
    std::uint64_t scored = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i] != 0 && (i / kClasses < 128 || i % kClasses < 128)) {
            seen.push_back(std::uint32_t(i));
            scored += pairs[i];
        }
    const std::uint64_t distinct = seen.size();
    std::int64_t scores[kReadingCount] = {}, distinctScores[kReadingCount] = {};
    for (const std::uint32_t i : seen) {
        const std::int16_t* weights = pairWeights(i);
        for (int r = 0; r < kReadingCount; ++r) {
            scores[r] += std::int64_t(pairs[i]) * weights[r];
            distinctScores[r] += weights[r];
        }
    }
    // Latin code pages read a text whose Latin letters are mostly accented ones not at all:
    // French and German have an accent on a letter in twenty, Cyrillic read as Latin has one on
    // nearly every letter but the odd Latin i.
    std::array<std::uint64_t, kClasses> ofClass{};
    for (const std::uint32_t i : seen)
        ofClass[i % kClasses] += pairs[i];
    std::uint64_t latin = 0;
    for (const std::size_t c : {kLatin, kLatinI, kLatinCapitalI}) {
        latin += ofClass[c];
        for (std::size_t a = 128; a < kClasses; ++a)
            latin += pairs[a * kClasses + c]; // Latin after ASCII: not in `seen`
    }
    std::array<Accents, kReadingCount> foreignAccents{};
    for (int r = 0; r < kReadingCount; ++r) {
        std::uint64_t accented = 0;
        for (std::size_t c = 0; c < 128; ++c)
            if (isAccentedLetter(r, c))
                accented += ofClass[c];
        foreignAccents[r] = accentsOf(r, ofClass);
        if ((accented > 0 && accented * 3 > latin) || !foreignAccents[r].oneLanguage())
            scores[r] = distinctScores[r] = INT64_MIN / 4;
    }
    // Another code page is worth naming only on some evidence: a few random bytes read
    // tolerably in one of so many.
    constexpr std::uint64_t kEnoughToName = 12;
    const bool othersCount = scored >= kEnoughToName;
    std::int64_t bestScore = INT64_MIN, bestDistinct = INT64_MIN;
    for (int r = 0; r < kReadingCount; ++r)
        if (othersCount || isOwnEncoding(encodingOfReading(r))) {
            bestScore = std::max(bestScore, scores[r]);
            bestDistinct = std::max(bestDistinct, distinctScores[r]);
        }
    // Parts in UTF-8, or pairs that read clearly better in another of Lindrel's encodings than
    // in the best of them, are worth a look at the lines whatever the verdict on the whole.
    int bestOwn = 0;
    for (int r = 1; r < kReadingCount; ++r)
        if (isOwnEncoding(encodingOfReading(r)) && distinctScores[r] > distinctScores[bestOwn])
            bestOwn = r;
    const bool mixedHint =
        plausible >= 2 || foreignEvidence(seen, encodingOfReading(bestOwn)) >= kMixedHint;

    // No reading is a text: one rare pair repeated does not make a word junk ("Шоу шоу шоу"),
    // nor do the many rare pairs of a long text, each seen once, make it junk.
    if (bestScore < kWorstAverage * std::int64_t(scored) &&
        bestDistinct < kWorstAverage * std::int64_t(distinct)) {
        // No reading is Russian: other scripts in valid UTF-8 are still a text.
        if (broken == 0 && multibyte >= kSomeCharacters)
            return {TextKind::Utf8};
        return {scored >= kSomeCharacters ? TextKind::NotText : TextKind::Unsure, Encoding::Unknown,
                mixedHint};
    }
    const Judgement judged = judgeReadings(distinctScores, foreignAccents);
    // (One with an alphabet of its own takes a few words of it too: readsAsWords.)
    if (judged.kind == TextKind::Unsure || (judged.kind == TextKind::OtherCodePage && !othersCount))
        return {TextKind::Unsure, Encoding::Utf8, mixedHint};
    // The reading taken must read as a text itself, not only better than the others.
    const int taken = int(judged.encoding);
    if (!readsAsWords(taken, seen, ofClass, distinctScores[taken]))
        return {TextKind::Unsure, Encoding::Utf8, mixedHint};
    if (scores[taken] < kWorstAverage * std::int64_t(scored) &&
        distinctScores[taken] < kWorstAverage * std::int64_t(distinct))
        return {scored >= kSomeCharacters ? TextKind::NotText : TextKind::Unsure, Encoding::Unknown,
                mixedHint};
    Judgement result = judged;
    result.mayBeMixed = mixedHint;
    return result;
}

TextVerdict detectText(const char* bytes, std::size_t size)
{
    TextDetector detector;
    detector.add(bytes, size);
    const TextDetector::Judgement judged = detector.judgement();
    TextVerdict verdict{judged.kind, judged.encoding, {}};
    if (judged.mayBeMixed) {
        TextParts parts(judged.encoding);
        parts.add(bytes, size);
        verdict.parts = parts.finish();
        if (!verdict.parts.empty())
            verdict.kind = TextKind::Mixed;
    }
    return verdict;
}

TextKind detectTextKind(const char* bytes, std::size_t size)
{
    return detectText(bytes, size).kind;
}

} // namespace lindrel
