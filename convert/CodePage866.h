#pragma once

#include <array>
#include <cstdint>

namespace lindrel {

// One byte of DOS Cyrillic (code page 866) to one byte of Windows Cyrillic (code page 1251).
// Characters that 1251 lacks (box drawing, shading, a few symbols) get the same single-byte
// substitutes as the Windows OEM-to-ANSI conversion, so recoded files match byte for byte.
// The table never yields CR, LF or NUL for any other byte.
extern const std::array<std::uint8_t, 256> kCp866ToCp1251;

} // namespace lindrel
