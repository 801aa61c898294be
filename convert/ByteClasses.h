#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lindrel {

// The classes of bytes whose pairs tell a text's code page: 0..127 are the bytes 0x80..0xFF
// themselves, the rest sort out ASCII.
enum ByteClass : std::uint8_t {
    kSpace = 128,
    kBreak,
    kDigit,
    kLatin,
    kPunct,
    kControl,
    kSub,
    kLatinI, // i and I: Ukrainian and Belarusian typed without their і
    kLatinCapitalI,
    kClassCount
};
inline constexpr std::size_t kClasses = kClassCount;

constexpr std::array<std::uint8_t, 256> makeByteClasses()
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
        else if (b == 'i')
            t[b] = kLatinI;
        else if (b == 'I')
            t[b] = kLatinCapitalI;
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
inline constexpr std::array<std::uint8_t, 256> kClassOf = makeByteClasses();

constexpr std::array<std::uint16_t, 256> makeByteRows()
{
    std::array<std::uint16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = std::uint16_t(kClassOf[b] * kClasses);
    return t;
}
// Where the row of pairs that begin with the byte starts, in a table of kClasses columns.
inline constexpr std::array<std::uint16_t, 256> kRowOf = makeByteRows();
} // namespace lindrel
