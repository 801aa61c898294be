#include "convert/LetterModel.h"

#include "convert/ByteClasses.h"
#include "convert/RussianLetterPairs.h"
#include "convert/ScriptLetterPairs.h"

#include <QChar>

#include <array>

namespace lindrel {
namespace {

// The Russian alphabet in its order, ё read as е: the letters of the pair table.
constexpr const char16_t* kAlphabet = u"абвгдежзийклмнопрстуфхцчшщъыьэюя";

// Where `c` is in the characters `set`, or -1.
int indexIn(const char16_t* set, char16_t c)
{
    for (int i = 0; set[i] != 0; ++i)
        if (set[i] == c)
            return i;
    return -1;
}

char16_t lowerOf(char16_t c)
{
    return char16_t(QChar::toLower(char32_t(c)));
}

constexpr int kBoundary = 32;

// What a character is to the model of Russian text.
enum Kind : std::uint8_t {
    kLetter = 0,         // 0..31, а..я; ё counts as е
    kOtherCyrillic = 32, // і ї є ґ ў, and ђ ј љ њ ћ џ ѓ ќ ѕ of Serbian and Macedonian
    kSpaceKind,
    kBreakKind,
    kDigitKind,
    kLatinKind,
    kPunctKind,
    kTypography,   // « » — – … № quotes, bullets, °
    kAccented,     // Latin letters with accents, as French and German have them
    kFrame,        // box drawing, shading, blocks
    kJunk,         // characters no Russian listing has
    kScriptLetter, // a letter of Greek, Hebrew or Arabic: `script` and `symbol`
    kScriptMark,   // a Hebrew point, an Arabic vowel sign or stretch: inside a word
    kIgnored,
};

// The other scripts, each with its table of letter pairs (ScriptLetterPairs.h).
enum Script : std::uint8_t { kGreek, kHebrew, kArabic, kScripts };

struct ScriptTable {
    const char16_t* letters;
    const std::int8_t* pairs; // symbols x symbols, the last symbol the word boundary
    int symbols;
};

template <std::size_t N>
constexpr ScriptTable tableOf(const char16_t* letters, const std::int8_t (&pairs)[N][N])
{
    return {letters, &pairs[0][0], int(N)};
}

const ScriptTable kScriptTables[kScripts] = {
    tableOf(kGreekLetters, kGreekLetterPairs),
    tableOf(kHebrewLetters, kHebrewLetterPairs),
    tableOf(kArabicLetters, kArabicLetterPairs),
};

int scriptPair(Script script, int a, int b)
{
    const ScriptTable& table = kScriptTables[script];
    return table.pairs[a * table.symbols + b];
}

int scriptBoundary(Script script)
{
    return kScriptTables[script].symbols - 1;
}

// Which way a frame character reaches out to its neighbour.
enum Arm : std::uint8_t { kNoArm, kSingle, kDouble, kBlock };

struct Glyph {
    std::uint8_t kind = kIgnored;
    bool upper = false;
    bool accented = false; // a Greek vowel with its accent or diaeresis
    Arm left = kNoArm;
    Arm right = kNoArm;
    char16_t character = 0;
    Script script = kScripts; // of a kScriptLetter or kScriptMark
    std::uint8_t symbol = 0;  // of a kScriptLetter in its script's table
};

bool isLetter(const Glyph& g)
{
    return g.kind <= kOtherCyrillic;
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

// Greek small letters without accents, by the accented or capital letter: what the Greek table
// counts them as.
char16_t greekBase(char16_t c)
{
    const char16_t* const accented = u"ΆάΈέΉήΊίΐϊΪΌόΎύΰϋΫΏώ";
    const char16_t* const bases = u"ααεεηηιιιιιοουυυυυωω";
    if (const int at = indexIn(accented, c); at >= 0)
        return bases[at];
    if (c >= u'Α' && c <= u'Ω')
        return char16_t(c + 0x20);
    return c;
}

// A character of Greek, Hebrew or Arabic; false for any other.
bool scriptGlyph(char16_t c, Glyph& g)
{
    auto letter = [&g, c](Script script, char16_t base, bool upper) {
        const int symbol = indexIn(kScriptTables[script].letters, base);
        if (symbol < 0)
            return false;
        g.kind = kScriptLetter;
        g.script = script;
        g.symbol = std::uint8_t(symbol);
        g.upper = upper;
        g.character = c;
        return true;
    };
    if (c == 0x060C || c == 0x061B || c == 0x061F || c == 0x05BE || c == 0x05C0 || c == 0x05C3 ||
        c == 0x0387) {
        g.kind = kPunctKind; // the scripts' comma, semicolon, question mark, maqaf, ano teleia
        return true;
    }
    if (c == 0x0384 || c == 0x0385 || c == 0x05F3 || c == 0x05F4) {
        g.kind = kTypography; // Greek accents alone, Hebrew geresh and gershayim
        return true;
    }
    if (c >= 0x0386 && c <= 0x03CE) {
        const bool found = letter(kGreek, greekBase(c), lowerOf(c) != c);
        g.accented = greekBase(c) != lowerOf(c) && greekBase(c) != c;
        return found;
    }
    if (c >= 0x05D0 && c <= 0x05EA)
        return letter(kHebrew, c, false);
    if ((c >= 0x05B0 && c <= 0x05C2 && c != 0x05BE && c != 0x05C0) || c == 0x05C7) {
        g.kind = kScriptMark;
        g.script = kHebrew;
        return true;
    }
    if ((c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640) {
        g.kind = kScriptMark;
        g.script = kArabic;
        return true;
    }
    if (c >= 0x0621 && c <= 0x06FF)
        return letter(kArabic, c == 0x06CC ? char16_t(0x064A) : c, false);
    return false;
}

Glyph glyphOf(char16_t c)
{
    Glyph g;
    g.character = c;
    const char16_t lower = lowerOf(c);
    if (const int letter = indexIn(kAlphabet, lower == u'ё' ? u'е' : lower); letter >= 0) {
        g.kind = std::uint8_t(letter);
        g.upper = lower != c;
    } else if (indexIn(u"іїєґўђјљњћџѓќѕ", lower) >= 0) {
        g.kind = kOtherCyrillic;
        g.upper = lower != c;
    } else if (c >= 0x00C0 && c <= 0x024F && c != u'×' && c != u'÷') {
        g.kind = kAccented;
        g.upper = lower != c;
    } else if (c == 0x00A0) {
        g.kind = kSpaceKind;
    } else if (indexIn(u"«»—–…№“”„‘’•·°±©®™∙√ªº", c) >= 0) {
        g.kind = kTypography;
    } else if (c == u'¿' || c == u'¡') {
        g.kind = kPunctKind; // Spanish questions and exclamations open with them
    } else if ((c >= 0x2500 && c <= 0x25A0) || c == 0x00A6 || c == 0x00AC) {
        g = frame(c);
    } else if (!scriptGlyph(c, g)) {
        g.kind = kJunk;
    }
    return g;
}

Glyph glyphOfClass(std::size_t byteClass, const std::array<char16_t, 128>& high)
{
    if (byteClass < 128)
        return glyphOf(high[byteClass]);
    // In the order of ByteClass; control bytes are judged before any reading is scored.
    constexpr std::uint8_t kinds[] = {kSpaceKind, kBreakKind, kDigitKind, kLatinKind, kPunctKind,
                                      kIgnored,   kIgnored,   kLatinKind, kLatinKind};
    Glyph g;
    g.kind = kinds[byteClass - kSpace];
    if (byteClass == kLatinI || byteClass == kLatinCapitalI)
        g.character = byteClass == kLatinI ? u'i' : u'I';
    return g;
}

// Weights from here on are log2 likelihoods in quarter bits, set by hand around the letter
// model and tried on the test corpus.

// Two different block characters side by side: banners shade ░▒▓█ step by step and build
// shapes from █ and its halves; other neighbours are rare.
int blockPair(char16_t a, char16_t b)
{
    const char16_t* const shades = u"░▒▓█";
    const char16_t* const solids = u"█▄▀▌▐■";
    const int shadeA = indexIn(shades, a), shadeB = indexIn(shades, b);
    if (shadeA >= 0 && shadeB >= 0)
        return shadeA - shadeB == 1 || shadeB - shadeA == 1 ? -12 : -28;
    if (indexIn(solids, a) >= 0 && indexIn(solids, b) >= 0)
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
    case kTypography:
        return -10;
    case kFrame:
        return a.right == kNoArm ? -32 : -48;
    default:
        return -40;
    }
}

// ґ: rare even in Ukrainian words, and where 866 has е; the letters of Serbian and Macedonian
// are rare beside Russian ones, where 1251 has them. (ў is told by what it follows.) ё is far
// rarer than the е it is counted as: MacCyrillic reads 1251's Ю as ё, and its Ш as Ў.
int rareLetter(const Glyph& g)
{
    const char16_t lower = lowerOf(g.character);
    if (lower == u'ё')
        return -8; // counted as е, which writers mostly put in its place
    if (g.character == u'Ў')
        return -20; // ў follows a vowel: it starts no sentence, and a capital only in capitals
    return indexIn(u"ґђѓќѕџ", lower) >= 0 ? -20 : indexIn(u"јљњћ", lower) >= 0 ? -12 : 0;
}

bool isSpace(const Glyph& g)
{
    return g.kind == kSpaceKind || g.kind == kBreakKind;
}

// Belarusian ў follows a vowel, never a consonant; Ukrainian і follows a consonant, and after a
// vowel Ukrainian writes ї. 866 and 1125 share a byte for the two, so this is what tells them
// apart. `w`: the weight of the pair otherwise.
int letterAfterLetter(const Glyph& a, const Glyph& b, int w)
{
    // And ў stands before a letter that sounds: never before ь, ъ, й, ы or another ў.
    if (lowerOf(a.character) == u'ў' && indexIn(u"ьъйыў", lowerOf(b.character)) >= 0)
        return -56;
    if (a.kind >= kOtherCyrillic)
        return w;
    const bool vowel = indexIn(u"аеиоуыэюя", kAlphabet[a.kind]) >= 0;
    const char16_t c = lowerOf(b.character);
    if (c == u'ў')
        return vowel ? -12 : -56;
    if (c == u'і')
        return vowel ? -40 : -12;
    return w;
}

// A Latin letter with an accent stands inside a Latin word or at its edge. Beside a Cyrillic
// letter, or beside another accented letter, it is a wrong reading of Cyrillic bytes.
int accentedPair(const Glyph& a, const Glyph& b)
{
    if (a.kind == kAccented && b.kind == kAccented)
        return !a.upper && b.upper ? -92 : -44;
    const bool accentedFirst = a.kind == kAccented;
    const Glyph& other = accentedFirst ? b : a;
    if (isLetter(other) || other.kind == kScriptLetter || other.kind == kScriptMark)
        return -52;
    switch (other.kind) {
    case kLatinKind:
        // A capital with an accent starts a word (Über, État), it does not end one.
        return !accentedFirst && b.upper ? -24 : -6;
    case kSpaceKind:
    case kBreakKind:
        // Words end in a capital with an accent only when written in capitals.
        return !accentedFirst ? -12 : a.upper ? -20 : -8;
    case kPunctKind:
        return -12;
    case kDigitKind:
        return -28;
    case kTypography:
        return -20;
    case kFrame:
        return -40;
    default:
        return -48;
    }
}

// Ukrainian and Belarusian typed where a code page has no і, with a Latin i: beside a Cyrillic
// letter, it is that letter.
Glyph asCyrillicI(const Glyph& g, const Glyph& neighbour)
{
    if (g.kind != kLatinKind || (g.character != u'i' && g.character != u'I') ||
        !isLetter(neighbour))
        return g;
    Glyph i;
    i.kind = kOtherCyrillic;
    i.upper = g.character == u'I';
    i.character = i.upper ? u'І' : u'і';
    return i;
}

// The Greek table counts a vowel with its accent as the vowel; a diaeresis is rare, and with
// the accent too rarer still. Half the weight a pair, as each letter stands in two.
int rareGreek(const Glyph& g)
{
    const char16_t c = lowerOf(g.character);
    return c == u'ΐ' || c == u'ΰ' ? -10 : c == u'ϊ' || c == u'ϋ' ? -4 : 0;
}

bool isScriptKind(const Glyph& g)
{
    return g.kind == kScriptLetter || g.kind == kScriptMark;
}

// A pair with a letter or mark of Greek, Hebrew or Arabic in it, by that script's own table:
// a text in their code pages reads as well as a Russian one does in its own. Letters of two
// scripts side by side, or beside Cyrillic ones, are a wrong reading.
int scriptGlyphPair(const Glyph& a, const Glyph& b)
{
    if (isScriptKind(a) && isScriptKind(b) && a.script != b.script)
        return -52;
    if (isLetter(a) || isLetter(b))
        return -52;
    if (a.kind == kScriptMark || b.kind == kScriptMark) {
        // Points and vowel signs sit on a letter, seldom two on one; most texts have none.
        if (a.kind == kScriptLetter)
            return -10;
        if (a.kind == kScriptMark)
            return b.kind == kScriptLetter ? -6 : b.kind == kScriptMark ? -36 : afterLetter(b) - 8;
        return -48;
    }
    if (a.kind == kScriptLetter && b.kind == kScriptLetter) {
        int w = scriptPair(a.script, a.symbol, b.symbol);
        if (!a.upper && b.upper)
            w -= 48; // Greek in mixed case inside a word
        if (a.accented && b.accented)
            w -= 40; // Greek puts one accent on a word
        return w + rareGreek(a) + rareGreek(b);
    }
    if (a.kind == kScriptLetter)
        return scriptPair(a.script, a.symbol, scriptBoundary(a.script)) + afterLetter(b) +
               rareGreek(a);
    return scriptPair(b.script, scriptBoundary(b.script), b.symbol) + beforeLetter(a) +
           rareGreek(b);
}

int pairWeight(const Glyph& first, const Glyph& second)
{
    const Glyph a = asCyrillicI(first, second), b = asCyrillicI(second, first);
    if (a.kind == kIgnored || b.kind == kIgnored)
        return 0;
    if (a.kind == kAccented || b.kind == kAccented)
        return accentedPair(a, b);
    if (isScriptKind(a) || isScriptKind(b))
        return scriptGlyphPair(a, b);
    const bool letterA = isLetter(a), letterB = isLetter(b);
    if (letterA && letterB) {
        // Letters of other Cyrillic alphabets stand beside Russian ones, seldom beside each other.
        int w = a.kind == kOtherCyrillic && b.kind == kOtherCyrillic ? -40
                : a.kind == kOtherCyrillic || b.kind == kOtherCyrillic
                    ? -20
                    : kLetterPairs[a.kind][b.kind];
        w = letterAfterLetter(a, b, w);
        if (!a.upper && b.upper)
            w -= 48; // mixed case inside a word: a wrong reading
        return w + rareLetter(a) + rareLetter(b);
    }
    if (letterA)
        return (a.kind == kOtherCyrillic ? -8 : kLetterPairs[a.kind][kBoundary]) + afterLetter(b) +
               rareLetter(a);
    if (letterB) {
        // ў starts a word only after one that ends in a vowel, so never a line.
        const int lineStartU = a.kind == kBreakKind && b.character == u'ў' ? -20 : 0;
        return (b.kind == kOtherCyrillic ? -20 : kLetterPairs[kBoundary][b.kind]) +
               beforeLetter(a) + rareLetter(b) + lineStartU;
    }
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

} // namespace

// clang-format off
const LatinLanguage kLatinLanguages[] = {
    {"French", u"àâæçéèêëîïôœùûüÿ"},
    {"German", u"äöüß"},
    {"Spanish", u"áéíñóúü"},
    {"Portuguese", u"áâãàçéêíóôõú"},
    {"Italian", u"àèéìíîòóùú"},
    {"Catalan", u"àçèéíïòóúü"},
    {"Dutch", u"áéèëïóöü"},
    {"Danish and Norwegian", u"åæøéó"},
    {"Swedish", u"åäöé"},
    {"Finnish", u"äöåšž"},
    {"Icelandic", u"áðéíóúýþæö"},
    {"Polish", u"ąćęłńóśźż"},
    {"Czech", u"áčďéěíňóřšťúůýž"},
    {"Slovak", u"áäčďéíĺľňóôŕšťúýž"},
    {"Hungarian", u"áéíóöőúüű"},
    {"Slovenian and Croatian", u"čćđšž"},
    {"Romanian", u"ăâîșțşţ"},
    {"Albanian", u"çë"},
    {"Turkish", u"çğıöşüâîû"},
    {"Kurdish", u"çêîşû"},
    {"Lithuanian", u"ąčęėįšųūž"},
    {"Latvian", u"āčēģīķļņšūž"},
    {"Estonian", u"äöõüšž"},
};
// clang-format on
const int kLatinLanguageCount = int(sizeof kLatinLanguages / sizeof *kLatinLanguages);
static_assert(sizeof kLatinLanguages / sizeof *kLatinLanguages <= 32, "a bit each");

ReadingTables computeReadingTables(const HighHalf& high)
{
    ReadingTables tables;
    std::vector<Glyph> glyphs(kClasses);
    for (std::size_t c = 0; c < kClasses; ++c)
        glyphs[c] = glyphOfClass(c, high);
    tables.weights.assign(kClasses * kClasses, 0);
    for (std::size_t a = 0; a < kClasses; ++a)
        for (std::size_t b = 0; b < kClasses; ++b)
            if (a < 128 || b < 128)
                tables.weights[a * kClasses + b] = std::int16_t(pairWeight(glyphs[a], glyphs[b]));
    for (std::size_t c = 0; c < 128; ++c) {
        const Glyph& g = glyphs[c];
        const bool alphabet = isLetter(g) || g.kind == kScriptLetter;
        tables.letters[c] = std::uint8_t(
            (isLetter(g) ? kCyrillicLetter : 0) | (g.kind == kAccented ? kAccentedLetter : 0) |
            (g.kind == kScriptLetter ? kOtherScriptLetter : 0) |
            (g.kind == kFrame ? kFramePiece : 0) | (alphabet && g.upper ? kCapitalLetter : 0));
        const char16_t lower = lowerOf(g.character);
        if (g.kind == kAccented || lower == u'ı')
            for (int l = 0; l < kLatinLanguageCount; ++l)
                if (indexIn(kLatinLanguages[l].letters, lower) >= 0)
                    tables.languages[c] |= 1u << l;
    }
    return tables;
}

} // namespace lindrel
