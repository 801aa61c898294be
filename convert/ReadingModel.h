#pragma once

#include "convert/CodePages.h"

#include <cstddef>
#include <cstdint>

namespace lindrel {

// The encodings a text is told apart in. Lindrel turns the first five and UTF-8 into code page
// 1251 (or leaves 1251 as it is); the others it only names.
enum class Encoding : std::uint8_t {
    Cp866,
    Cp1251,
    Koi8r,
    Cp1125,
    Koi8u,
    Cp855,
    Iso8859_5,
    MacCyrillic,
    Cp850,
    Cp1252,
    Cp1253,
    Iso8859_7,
    Cp1255,
    Iso8859_8,
    Cp1256,
    Cp1250,
    Iso8859_2,
    Cp1257,
    Cp1254,
    Cp437,
    Utf8,
    // Encodings of more than one byte a character, named only (WideEncodings.h).
    Utf16le,
    Utf16be,
    ShiftJis,
    EucJp,
    Gbk,
    Big5,
    EucKr,
    Unknown, // a text in an encoding Lindrel does not tell: named as such
};

// The single-byte encodings, each a reading of the same bytes: readings 0..kReadingCount-1
// are the Encoding values in their order.
constexpr int kReadingCount = int(Encoding::Utf8);

constexpr Encoding encodingOfReading(int reading)
{
    return Encoding(reading);
}

// Lindrel's own: turned into 1251 (1251 itself kept). The others are left alone.
constexpr bool isOwnEncoding(Encoding e)
{
    return e <= Encoding::Koi8u || e == Encoding::Utf8;
}

// The reading whose letters `e` shares but for a few: 1125 is 866 with Ukrainian letters in
// place of a few signs, KOI8-U is KOI8-R with them in place of a few frame pieces.
constexpr Encoding baseOf(Encoding e)
{
    return e == Encoding::Cp1125 ? Encoding::Cp866 : e == Encoding::Koi8u ? Encoding::Koi8r : e;
}

// Encodings that read the letters of a line alike, taken as one when the parts of a text are
// told apart: a line in 866 reads as well in 1125, lowercase 1251 as well in MacCyrillic, a
// French line in 850 nearly as well in 1252 or 437, Greek, Hebrew and Polish in the ISO code
// page as in the Windows one.
constexpr Encoding familyOf(Encoding e)
{
    switch (e) {
    case Encoding::MacCyrillic:
        return Encoding::Cp1251;
    case Encoding::Cp1252:
    case Encoding::Cp1254:
    case Encoding::Cp437:
        return Encoding::Cp850;
    case Encoding::Iso8859_7:
        return Encoding::Cp1253;
    case Encoding::Iso8859_8:
        return Encoding::Cp1255;
    case Encoding::Iso8859_2:
        return Encoding::Cp1250;
    default:
        return baseOf(e);
    }
}

// The script a reading reads text in: a text that reads alike in two code pages of one script
// is named for the one that comes first (Encoding's order is how common they are).
enum class Script : std::uint8_t { Cyrillic, Latin, Greek, Hebrew, Arabic };
constexpr Script scriptOf(Encoding e)
{
    switch (e) {
    case Encoding::Cp850:
    case Encoding::Cp1252:
    case Encoding::Cp1250:
    case Encoding::Iso8859_2:
    case Encoding::Cp1257:
    case Encoding::Cp1254:
    case Encoding::Cp437:
        return Script::Latin;
    case Encoding::Cp1253:
    case Encoding::Iso8859_7:
        return Script::Greek;
    case Encoding::Cp1255:
    case Encoding::Iso8859_8:
        return Script::Hebrew;
    case Encoding::Cp1256:
        return Script::Arabic;
    default:
        return Script::Cyrillic;
    }
}

const HighHalf& highHalfOf(Encoding e);

// The encoding's usual short name: "866", "KOI8-R", "ISO 8859-5", "1255", "UTF-8", "EUC-KR", ...
const char* encodingName(Encoding e);
// Whether it is a code page of one byte a character (UTF-8 and those after it are not).
constexpr bool isCodePage(Encoding e)
{
    return e < Encoding::Utf8;
}

// The detector's tables, computed from the model of LetterModel.h when the program is built.
// A pair of byte classes (ByteClasses) is indexed `before * kClasses + byte`.
//
// The weights of the pair in every reading, in their order: log2 likelihoods in quarter bits
// of the two characters side by side in a Russian text, or in a text of the reading's own
// language for Latin code pages; 0 for pairs of two ASCII classes.
const std::int16_t* pairWeights(std::size_t pair);
inline int pairWeight(int reading, std::size_t pair)
{
    return pairWeights(pair)[reading];
}
// A bit for each reading (1 << reading) in which both bytes of the pair are letters of its
// alphabet: Cyrillic ones, or Greek, Hebrew or Arabic ones.
std::uint32_t lettersInPair(std::size_t pair);

// Whether the byte class is a Cyrillic letter in the reading.
bool isCyrillicLetter(int reading, std::size_t byteClass);
// Whether it is a letter of the reading's alphabet: Cyrillic, or Greek, Hebrew or Arabic.
bool isAlphabetLetter(int reading, std::size_t byteClass);
// Whether it is a capital of such a letter.
bool isCapitalLetter(int reading, std::size_t byteClass);
// Whether it is a piece of a frame: box drawing, shading, blocks, 1251's ¦ and ¬.
bool isFramePiece(int reading, std::size_t byteClass);
// Whether it is a Latin letter with an accent (é, ü, ß, ...) in the reading.
bool isAccentedLetter(int reading, std::size_t byteClass);
// Of a Latin letter with an accent: a bit for each language that writes it (kLatinLanguages of
// LetterModel.h); 0 for any other byte.
std::uint32_t latinLanguagesOf(int reading, std::size_t byteClass);

} // namespace lindrel
