#include "convert/CodePage866.h"

namespace lindrel {
namespace {

constexpr std::array<std::uint8_t, 256> makeTable()
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0x00; b <= 0x7F; ++b) // ASCII, control characters included
        t[b] = static_cast<std::uint8_t>(b);
    for (int b = 0x80; b <= 0xAF; ++b) // А..Я, а..п
        t[b] = static_cast<std::uint8_t>(b + 0x40);
    for (int b = 0xE0; b <= 0xEF; ++b) // р..я
        t[b] = static_cast<std::uint8_t>(b + 0x10);

    // Box drawing and shading, 0xB0..0xDF: the Windows best-fit substitutes.
    constexpr std::uint8_t box[48] = {
        '-',  '-',  '-',  0xA6, '+',  0xA6, 0xA6, 0xAC, // B0..B7
        0xAC, 0xA6, 0xA6, 0xAC, '-',  '-',  '-',  0xAC, // B8..BF
        'L',  '+',  'T',  '+',  '-',  '+',  0xA6, 0xA6, // C0..C7
        'L',  0xE3, 0xA6, 'T',  0xA6, '=',  '+',  0xA6, // C8..CF
        0xA6, 'T',  'T',  'L',  'L',  '-',  0xE3, '+',  // D0..D7
        '+',  '-',  '-',  '-',  '-',  0xA6, 0xA6, '-',  // D8..DF
    };
    for (int i = 0; i < 48; ++i)
        t[0xB0 + i] = box[i];

    // Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ and the no-break space.
    constexpr std::uint8_t tail[16] = {
        0xA8, 0xB8, 0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2, // F0..F7
        0xB0, 0x95, 0xB7, 'v',  0xB9, 0xA4, 0xA6, 0xA0, // F8..FF
    };
    for (int i = 0; i < 16; ++i)
        t[0xF0 + i] = tail[i];
    return t;
}

} // namespace

const std::array<std::uint8_t, 256> kCp866ToCp1251 = makeTable();

} // namespace lindrel
