#include "convert/WideEncodings.h"

#include <array>
#include <bitset>

namespace lindrel {
namespace {

// Characters a text in UTF-16 without a byte-order mark is taken to be made of: Latin, Greek,
// Cyrillic, Armenian, Hebrew, Arabic, Indic and Thai, typography and signs, box drawing, CJK and
// Hangul, full-width forms. The bytes of other things rarely decode as them.
bool textCharacter(std::uint32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r' || c == '\f';
    return c < 0x7F || (c >= 0xA0 && c < 0x0800) || (c >= 0x0900 && c < 0x0E80) ||
           (c >= 0x1E00 && c < 0x2C00) || (c >= 0x2E80 && c < 0xA000) ||
           (c >= 0xAC00 && c < 0xD7B0) || (c >= 0xF900 && c < 0xFB00) ||
           (c >= 0xFE30 && c < 0xFFF0 && c != 0xFEFF) || c >= 0x10000;
}

// After a byte-order mark, any character but the controls of C0 and C1 and the noncharacters:
// the mark says what the bytes are, and a text may hold any script, an emoji's variation
// selector, a replacement character.
bool anyCharacter(std::uint32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r' || c == '\f';
    return !(c >= 0x7F && c < 0xA0) && !(c >= 0xFDD0 && c < 0xFDF0) && (c & 0xFFFE) != 0xFFFE &&
           !(c >= 0xD800 && c < 0xE000);
}

struct Utf16Count {
    std::size_t units = 0;
    std::size_t foreign = 0; // units that are no character of a text, or half a surrogate pair
    std::size_t small = 0;   // characters below U+0800: the alphabets, which put 00..07 high
};

Utf16Count countUtf16(const std::uint8_t* bytes, std::size_t size, bool bigEndian, bool whole,
                      bool (*character)(std::uint32_t))
{
    Utf16Count count;
    auto unitAt = [&](std::size_t i) {
        return bigEndian ? std::uint32_t(bytes[i] << 8 | bytes[i + 1])
                         : std::uint32_t(bytes[i] | bytes[i + 1] << 8);
    };
    std::size_t i = 0;
    for (; i + 2 <= size; i += 2) {
        ++count.units;
        std::uint32_t c = unitAt(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 4 > size) {
                count.foreign += whole ? 1 : 0; // the pair's second half lies beyond the head
                break;
            }
            const std::uint32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low >= 0xE000) {
                ++count.foreign;
                continue;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
            ++count.units;
        }
        if (!character(c)) // a low half alone among them
            ++count.foreign;
        else if (c < 0x0800)
            ++count.small;
    }
    // An odd byte at the end: a text cut short, or a DOS end-of-file byte after it.
    if (whole && i < size && bytes[i] != 0x1A)
        ++count.foreign;
    return count;
}

// The two-byte sequences of the East Asian code pages, and the characters that mark each
// language.
struct DoubleByteCount {
    bool valid = true;
    std::size_t characters = 0;
    std::size_t marked = 0;   // Hangul, kana, first-level hanzi: by code page
    std::size_t lowTrail = 0; // second bytes 0x40..0x7E
    std::size_t halfWidth = 0;
    std::size_t lowLead = 0; // first bytes A1..BF
    std::uint64_t seen = 0;  // a bit for each character by a hash of its bytes
    unsigned blocks = 0;     // bit 0: a byte in A0..BF, bit 1: C0..DF, bit 2: E0..FF
};

enum class DoubleByte { EucKr, EucJp, ShiftJis, Gbk, Big5 };

bool in(std::uint8_t b, int low, int high)
{
    return b >= low && b <= high;
}

// The length of the character at `lead` (0 when the sequence is not the code page's), and
// whether it marks the language.
struct Character {
    int length = 0;
    bool marked = false;
    bool halfWidth = false; // a half-width katakana: rare in texts, and what Cyrillic bytes are
};

Character characterAt(DoubleByte page, const std::uint8_t* p, std::size_t left)
{
    const std::uint8_t lead = p[0];
    const std::uint8_t trail = left > 1 ? p[1] : 0;
    switch (page) {
    case DoubleByte::EucKr:
        if (in(lead, 0xA1, 0xFE) && in(trail, 0xA1, 0xFE))
            return {2, in(lead, 0xB0, 0xC8)};
        return {};
    case DoubleByte::EucJp:
        if (lead == 0x8E && in(trail, 0xA1, 0xDF))
            return {2, false, true};
        if (lead == 0x8F && left > 2 && in(trail, 0xA1, 0xFE) && in(p[2], 0xA1, 0xFE))
            return {3, false};
        if (in(lead, 0xA1, 0xFE) && in(trail, 0xA1, 0xFE))
            return {2, lead == 0xA4 || lead == 0xA5};
        return {};
    case DoubleByte::ShiftJis:
        if (in(lead, 0xA1, 0xDF))
            return {1, false, true};
        if ((in(lead, 0x81, 0x9F) || in(lead, 0xE0, 0xFC)) &&
            (in(trail, 0x40, 0x7E) || in(trail, 0x80, 0xFC)))
            return {2, (lead == 0x82 && in(trail, 0x9F, 0xF1)) ||
                           (lead == 0x83 && in(trail, 0x40, 0x96))};
        return {};
    case DoubleByte::Gbk:
        if (in(lead, 0x81, 0xFE) && (in(trail, 0x40, 0x7E) || in(trail, 0x80, 0xFE)))
            return {2, in(lead, 0xB0, 0xF7) && in(trail, 0xA1, 0xFE)};
        return {};
    case DoubleByte::Big5:
        if (in(lead, 0x81, 0xFE) && (in(trail, 0x40, 0x7E) || in(trail, 0xA1, 0xFE)))
            return {2, in(lead, 0xA4, 0xC6)};
        return {};
    }
    return {};
}

DoubleByteCount countDoubleByte(DoubleByte page, const TextHead& head)
{
    DoubleByteCount count;
    const std::uint8_t* p = head.bytes;
    std::size_t left = head.size;
    while (left > 0) {
        if (p[0] < 0x80) {
            ++p;
            --left;
            continue;
        }
        const Character c = characterAt(page, p, left);
        if (c.length == 0 || std::size_t(c.length) > left) {
            // A sequence cut at the end of the head is the head's end, not a fault.
            if (!head.whole && left < 3)
                break;
            count.valid = false;
            return count;
        }
        ++count.characters;
        count.marked += c.marked ? 1 : 0;
        count.halfWidth += c.halfWidth ? 1 : 0;
        if (c.length == 2 && in(p[1], 0x40, 0x7E))
            ++count.lowTrail;
        if (in(p[0], 0xA1, 0xBF))
            ++count.lowLead;
        count.seen |= std::uint64_t(1) << ((p[0] * 7u + (c.length > 1 ? p[1] : 0u)) % 64u);
        for (int k = 0; k < c.length; ++k)
            if (p[k] >= 0xA0)
                count.blocks |= 1u << ((p[k] - 0xA0) / 0x20);
        p += c.length;
        left -= std::size_t(c.length);
    }
    return count;
}

// Whether a quarter of the bytes above 0x7F and more are Cyrillic letters in UTF-8 (D0..D3 and
// a byte 80..BF): a line pasted in UTF-8, not a text in a double-byte code page, whose second
// bytes stand before the next first byte in every order. Other UTF-8 sequences tell nothing:
// EUC-JP forms them at nearly every kana.
bool cyrillicUtf8(const TextHead& head)
{
    std::size_t high = 0, cyrillic = 0;
    for (std::size_t i = 0; i < head.size; ++i) {
        const std::uint8_t b = head.bytes[i];
        if (b < 0x80)
            continue;
        ++high;
        if (b >= 0xD0 && b <= 0xD3 && i + 1 < head.size && (head.bytes[i + 1] & 0xC0) == 0x80) {
            cyrillic += 2;
            ++high;
            ++i;
        }
    }
    return cyrillic * 4 >= high && cyrillic > 0;
}

// Fewer characters than this are too few to name a language by.
constexpr std::size_t kEnoughCharacters = 6;

bool shareOf(std::size_t part, std::size_t all, std::size_t percent)
{
    return part * 100 >= all * percent;
}

} // namespace

Utf16Shape utf16ShapeOf(const TextHead& head)
{
    const std::uint8_t* b = head.bytes;
    if (head.size >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool bigEndian = b[0] == 0xFE;
        const Utf16Count count =
            countUtf16(b + 2, head.size - 2, bigEndian, head.whole, anyCharacter);
        if (count.units == 0 || count.foreign > 0)
            return Utf16Shape::Broken;
        return bigEndian ? Utf16Shape::Utf16be : Utf16Shape::Utf16le;
    }
    constexpr std::size_t kEnoughUnits = 8;
    const Utf16Count little = countUtf16(b, head.size, false, head.whole, textCharacter);
    const Utf16Count big = countUtf16(b, head.size, true, head.whole, textCharacter);
    const bool littleClean = little.units >= kEnoughUnits && little.foreign == 0;
    const bool bigClean = big.units >= kEnoughUnits && big.foreign == 0;
    // ASCII read the wrong way round is CJK, which is text too: the alphabets decide.
    if (littleClean && (!bigClean || little.small > big.small))
        return Utf16Shape::Utf16le;
    if (bigClean && (!littleClean || big.small > little.small))
        return Utf16Shape::Utf16be;
    return Utf16Shape::None;
}

EastAsianReading eastAsianReadingOf(const TextHead& head)
{
    if (cyrillicUtf8(head))
        return {};
    auto count = [&head](DoubleByte page) { return countDoubleByte(page, head); };
    // The structure holds over a few different characters.
    auto valid = [](const DoubleByteCount& c) {
        constexpr int kSomeDifferent = 4;
        return c.valid && c.characters >= kEnoughCharacters &&
               std::bitset<64>(c.seen).count() >= kSomeDifferent &&
               !shareOf(c.halfWidth, c.characters, 10);
    };
    // And the bytes spread over A1..FE: those of a Cyrillic code page keep to the blocks of
    // its letters (KOI8-R's small letters are all C0..DF, where EUC-KR has half its Hangul).
    auto spread = [&valid](const DoubleByteCount& c) { return valid(c) && c.blocks == 7; };
    // Korean is nearly all Hangul, whose first bytes are B0..C8: a short line may have no
    // byte above DF, but it has first bytes below C0, which no Cyrillic letters in C0..DF give.
    if (const DoubleByteCount c = count(DoubleByte::EucKr);
        valid(c) && shareOf(c.marked, c.characters, 60) && shareOf(c.lowLead, c.characters, 25))
        return {EastAsianMatch::Strong, Encoding::EucKr};
    // Japanese writes a kana in every few characters.
    // Kana's second bytes fill A1..F3, 866's small letters (its д and е are kana's first
    // bytes) leave C0..DF to the frames.
    if (const DoubleByteCount c = count(DoubleByte::EucJp);
        valid(c) && (c.blocks & 2) != 0 && shareOf(c.marked, c.characters, 20))
        return {EastAsianMatch::Strong, Encoding::EucJp};
    // Shift_JIS keeps katakana below A0 (83 40..96): no blocks to look at, and none needed, as
    // its kana's first bytes are signs in 1251 and frames in KOI8-R, and 866's small letters
    // are half-width katakana to it.
    if (const DoubleByteCount c = count(DoubleByte::ShiftJis);
        valid(c) && shareOf(c.marked, c.characters, 20))
        return {EastAsianMatch::Strong, Encoding::ShiftJis};
    // Chinese is told by structure alone, which a few Cyrillic words repeated meet by chance
    // ("утро утро" in 866 is two GBK characters again and again): it takes more of them.
    auto varied = [&spread](const DoubleByteCount& c) {
        constexpr int kManyDifferent = 10;
        return spread(c) && std::bitset<64>(c.seen).count() >= kManyDifferent;
    };
    // Big5 puts a second byte below 0x80 in about two characters of five, GB2312 never.
    if (const DoubleByteCount c = count(DoubleByte::Big5);
        varied(c) && shareOf(c.lowTrail, c.characters, 15) && shareOf(c.marked, c.characters, 50))
        return {EastAsianMatch::Plain, Encoding::Big5};
    if (const DoubleByteCount c = count(DoubleByte::Gbk);
        varied(c) && shareOf(c.marked, c.characters, 60))
        return {EastAsianMatch::Plain, Encoding::Gbk};
    return {};
}

} // namespace lindrel
