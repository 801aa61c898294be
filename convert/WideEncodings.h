// Texts in encodings of more than one byte a character that Lindrel only names: UTF-16 and the
// East Asian double-byte code pages. A byte-pair reading cannot tell them (a Korean line scores
// as a run of 1251 capitals and signs, UTF-16 as control bytes), so they are told by their
// structure in the first bytes of the file.
//
// UTF-16: with a byte-order mark, the rest must decode cleanly; without one, the bytes must
// decode cleanly one way only, into characters of scripts and signs, never controls but tab and
// line breaks. East Asian: every byte above 0x7F must stand in a sequence its code page allows,
// and the characters most texts of the language are made of must be there in their usual share:
// Hangul syllables in Korean, kana in Japanese, the first level of hanzi in Chinese, the second
// bytes of Big5 below 0x7F.

#pragma once

#include "convert/ReadingModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lindrel {

// The first bytes of a text; `whole`: they are all of it, so that a sequence cut at their end
// is a fault rather than the end of the bytes looked at.
struct TextHead {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    bool whole = false;
};

enum class Utf16Shape {
    None,    // no byte-order mark, and no clean UTF-16 either
    Broken,  // a byte-order mark, and no text after it: not a text
    Utf16le, // a text in UTF-16, little-endian
    Utf16be,
};
// Only a head that begins with a byte-order mark, or where control bytes are spread through
// the text, is worth asking about: an 8-bit text never decodes as UTF-16 that way.
Utf16Shape utf16ShapeOf(const TextHead& head);

// How sure the East Asian reading is. Strong: the characters of the language are there in a
// share no Cyrillic text has in these bytes (Hangul, kana). Plain: the structure holds and the
// share is Chinese, which a short text in a Cyrillic or Hebrew code page may match by chance.
enum class EastAsianMatch { None, Plain, Strong };
struct EastAsianReading {
    EastAsianMatch match = EastAsianMatch::None;
    Encoding encoding = Encoding::Utf8;
};
EastAsianReading eastAsianReadingOf(const TextHead& head);

} // namespace lindrel
