#include "convert/TextDetector.h"

#include "convert/CodePages.h"
#include "convert/Utf8.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace lindrel {
namespace {

// log2 P(next | letter) of Russian, in quarter bits, rows and columns а..я, then "not a
// letter" (word boundaries). Counted case-folded, ё as е (translators mostly write е), over
// the 1.9 million letter pairs of the Russian translations in
// /usr/share/locale/ru/LC_MESSAGES/*.mo, with half a count added to every pair, floored at -60.
// clang-format off
constexpr std::int8_t kLetterPairs[33][33] = {
    // а
    {-42, -22, -18, -26, -22, -20, -26, -17, -38, -17, -20, -15, -19, -12, -46, -21, -18,
     -21, -13, -33, -37, -29, -23, -22, -32, -32, -60, -60, -60, -57, -28, -20, -10},
    // б
    {-13, -40, -43, -50, -31, -16, -53, -40, -18, -60, -15, -11, -43, -20, -12, -46, -13,
     -27, -46, -15, -50, -25, -23, -48, -53, -19, -19, -13, -46, -47, -53, -31, -24},
    // в
    {-10, -60, -28, -50, -36, -12, -60, -42, -17, -60, -20, -17, -28, -19, -12, -32, -22,
     -23, -26, -21, -60, -29, -60, -60, -36, -37, -60, -14, -39, -59, -59, -33, -10},
    // г
    {-15, -37, -32, -25, -23, -17, -60, -60, -14, -60, -42, -20, -25, -17,  -6, -48, -12,
     -33, -41, -14, -51, -40, -51, -38, -60, -60, -60, -46, -60, -46, -48, -51, -15},
    // д
    { -8, -51, -25, -37, -22,  -9, -28, -38, -15, -60, -25, -13, -34, -18, -12, -25, -21,
     -24, -39, -19, -52, -35, -40, -37, -35, -60, -60, -26, -43, -50, -45, -34, -18},
    // е
    {-36, -31, -21, -23, -18, -28, -25, -26, -30, -23, -19, -17, -18, -10, -27, -26, -12,
     -17, -13, -40, -40, -35, -30, -29, -30, -27, -60, -60, -60, -52, -43, -42,  -9},
    // ж
    {-15, -28, -50, -50, -14,  -7, -59, -59,  -8, -59, -24, -48, -38, -10, -32, -42, -50,
     -34, -48, -24, -59, -59, -59, -59, -45, -59, -59, -59, -44, -48, -59, -59, -29},
    // з
    { -7, -30, -18, -47, -15, -25, -44, -43, -20, -60, -27, -30, -13, -14, -12, -55, -25,
     -33, -55, -18, -60, -60, -38, -44, -60, -60, -58, -19, -47, -60, -55, -21, -16},
    // и
    {-27, -22, -20, -26, -24, -15, -37, -19, -19, -19, -20, -20, -15, -17, -31, -25, -19,
     -14, -15, -48, -25, -28, -24, -23, -28, -40, -60, -60, -60, -60, -25, -16, -10},
    // й
    {-47, -44, -40, -45, -22, -34, -60, -44, -40, -60, -27, -10, -33, -27, -29, -46, -38,
     -17, -16, -51, -46, -53, -40, -34, -37, -60, -60, -46, -60, -60, -46, -42,  -3},
    // к
    { -8, -42, -34, -54, -51, -19, -36, -46, -12, -60, -40, -16, -44, -28,  -9, -49, -19,
     -18, -18, -19, -55, -43, -20, -58, -44, -60, -60, -53, -50, -35, -49, -58, -14},
    // л
    {-14, -27, -47, -36, -44, -12, -23, -56, -11, -60, -27, -31, -43, -22, -11, -49, -60,
     -32, -43, -23, -46, -54, -60, -26, -60, -60, -60, -26, -10, -53, -19, -13, -16},
    // м
    {-12, -29, -19, -49, -47,  -7, -60, -60, -17, -60, -35, -35, -22, -23, -12, -24, -55,
     -32, -55, -22, -53, -51, -51, -55, -50, -60, -60, -17, -51, -48, -52, -18, -11},
    // н
    {-12, -53, -40, -31, -21,  -9, -56, -34, -10, -60, -28, -50, -53, -16, -11, -57, -55,
     -23, -19, -24, -28, -41, -35, -37, -45, -60, -60, -13, -32, -60, -38, -26, -19},
    // о
    {-45, -17, -12, -18, -16, -21, -20, -21, -29, -20, -18, -13, -17, -20, -29, -19, -17,
     -16, -17, -44, -42, -34, -30, -24, -23, -39, -60, -60, -60, -46, -55, -31, -12},
    // п
    {-13, -56, -53, -60, -60, -13, -60, -58, -16, -60, -33, -25, -54, -32,  -6, -27,  -8,
     -34, -32, -16, -58, -50, -35, -56, -50, -60, -60, -28, -39, -58, -45, -33, -22},
    // р
    { -8, -39, -24, -26, -34, -10, -21, -46, -14, -60, -29, -38, -23, -20, -10, -35, -28,
     -23, -23, -18, -40, -27, -44, -44, -28, -53, -60, -20, -38, -54, -53, -28, -18},
    // с
    {-21, -29, -29, -40, -36, -18, -34, -60, -15, -60, -14, -16, -26, -28, -14, -16, -29,
     -20,  -8, -21, -44, -30, -39, -33, -30, -60, -53, -25, -18, -58, -47, -15, -17},
    // т
    {-12, -41, -18, -58, -42, -14, -60, -43, -14, -60, -22, -33, -35, -20, -12, -35, -14,
     -16, -44, -23, -44, -47, -60, -33, -60, -60, -60, -24, -11, -51, -48, -40, -12},
    // у
    {-29, -23, -29, -24, -12, -15, -20, -24, -39, -25, -16, -20, -16, -20, -41, -17, -18,
     -13, -16, -50, -28, -37, -45, -21, -30, -19, -60, -60, -60, -36, -17, -39, -13},
    // ф
    { -5, -58, -58, -41, -58, -20, -58, -58, -10, -47, -49, -20, -38, -39, -10, -52, -18,
     -36, -26, -15, -24, -49, -58, -58, -58, -58, -58, -43, -37, -52, -58, -52, -30},
    // х
    {-21, -41, -25, -57, -48, -19, -57, -57, -14, -57, -51, -40, -34, -25,  -9, -51, -17,
     -29, -37, -29, -41, -41, -57, -57, -48, -57, -57, -48, -46, -34, -57, -48,  -4},
    // ц
    {-14, -45, -24, -43, -48, -10, -58, -46,  -4, -58, -23, -48, -58, -51, -23, -28, -58,
     -37, -48, -22, -58, -45, -44, -58, -58, -58, -58, -16, -58, -58, -48, -58, -16},
    // ч
    {-10, -60, -51, -60, -51,  -6, -41, -60,  -9, -60, -20, -32, -45, -13, -28, -49, -44,
     -40, -15, -30, -60, -48, -60, -45, -37, -60, -60, -60, -32, -60, -60, -60, -20},
    // ш
    {-14, -50, -31, -57, -57,  -9, -57, -57,  -5, -57, -14, -24, -40, -18, -22, -47, -25,
     -27, -26, -28, -57, -57, -57, -47, -57, -57, -57, -47, -32, -57, -57, -44, -20},
    // щ
    {-13, -55, -55, -55, -55,  -3, -55, -55,  -8, -55, -55, -55, -55, -38, -55, -55, -55,
     -55, -55, -25, -55, -55, -55, -55, -55, -55, -55, -55, -21, -55, -55, -55, -34},
    // ъ
    {-44, -44, -44, -44, -44,  -1, -44, -44, -44, -44, -44, -44, -44, -44, -44, -44, -44,
     -44, -44, -44, -44, -44, -44, -44, -44, -44, -44, -44, -44, -44, -44, -15, -44},
    // ы
    {-60, -25, -15, -36, -26, -13, -40, -26, -60, -10, -22, -19, -18, -40, -60, -20, -21,
     -29, -15, -60, -60, -13, -53, -26, -27, -49, -60, -60, -60, -55, -60, -45,  -8},
    // ь
    {-60, -40, -43, -41, -42, -33, -60, -12, -45, -60, -19, -60, -35, -13, -39, -46, -53,
     -19, -23, -60, -45, -60, -32, -45, -23, -53, -60, -60, -60, -60, -25, -31,  -3},
    // э
    {-51, -40, -31, -29, -33, -51, -51, -36, -42, -29, -13,  -8, -24, -22, -51, -29, -23,
     -22,  -5, -38, -23, -37, -42, -51, -18, -51, -51, -51, -51, -51, -51, -51, -27},
    // ю
    {-48, -27, -57, -44, -34, -57, -27, -39, -44, -44, -35, -42, -37, -30, -48, -42, -28,
     -33, -13, -57, -48, -57, -48,  -7, -57, -10, -57, -57, -57, -46, -31, -57,  -6},
    // я
    {-55, -44, -22, -44, -26, -18, -45, -22, -60, -41, -42, -38, -25, -22, -51, -41, -29,
     -33, -18, -48, -55, -29, -31, -39, -58, -31, -60, -60, -60, -48, -25, -27,  -2},
    // _
    {-22, -20, -14, -28, -16, -29, -37, -19, -15, -48, -17, -28, -22, -13, -16, -12, -19,
     -13, -20, -19, -20, -33, -32, -25, -32, -50, -60, -49, -60, -25, -43, -30, -60},
};
// clang-format on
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

} // namespace

TextDetector::TextDetector()
    : m_pairs(2 * kClasses * kClasses, 0)
    , m_previousRow(kRowOf['\n']) // a text starts like a line
{
}

void TextDetector::add(const char* bytes, std::size_t size)
{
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
    // Two banks of counters, one for each byte of a pair of bytes: runs of one frame
    // character would otherwise wait on the increment before.
    std::uint32_t* even = m_pairs.data();
    std::uint32_t* odd = even + kClasses * kClasses;
    std::uint32_t previous = m_previousRow;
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
    m_previousRow = previous;
}

bool TextDetector::utf8Bom() const
{
    return startsWith(m_head.data(), m_headSize, "\xEF\xBB\xBF", 3);
}

TextKind TextDetector::verdict() const
{
    if (binarySignature(m_head.data(), m_headSize))
        return TextKind::NotText;

    constexpr std::size_t kBank = kClasses * kClasses;
    std::vector<std::uint64_t> pairs(kBank, 0);
    for (std::size_t i = 0; i < kBank; ++i)
        pairs[i] = std::uint64_t(m_pairs[i]) + m_pairs[kBank + i];
    for (std::size_t i = 0; i < m_folded.size(); ++i)
        pairs[i % kBank] += m_folded[i];
    auto at = [&pairs](std::size_t a, std::size_t b) { return pairs[a * kClasses + b]; };

    std::uint64_t high = 0;
    for (std::size_t a = 0; a < kClasses; ++a) {
        if (at(a, kControl) != 0)
            return TextKind::NotText;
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
