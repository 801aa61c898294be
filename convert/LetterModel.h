// The model of how a text reads in a single-byte code page: a weight for every pair of byte
// classes (ByteClasses), the log2 likelihood in quarter bits of the two characters side by side
// in a Russian text (or, for Latin code pages, a text of their own languages), and what kind of
// letter each high byte is. The detector's tables are computed from it when the program is
// built (tools/readingtables writes them); tst_readingtables computes them again to check them.

#pragma once

#include "convert/CodePages.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lindrel {

// What a high byte (its class 0..127) is, as bits.
enum LetterBits : std::uint8_t {
    kCyrillicLetter = 1,    // a letter of a Cyrillic alphabet
    kAccentedLetter = 2,    // a Latin letter with an accent (é, ü, ß, ...)
    kOtherScriptLetter = 4, // a letter of Greek, Hebrew or Arabic
    kFramePiece = 8,        // box drawing, shading, blocks, and 1251's stand-ins for them
    kCapitalLetter = 16,    // a capital of a Cyrillic or Greek alphabet
};
// The letters of the alphabet a reading reads a text in.
constexpr std::uint8_t kAlphabetLetter = kCyrillicLetter | kOtherScriptLetter;

struct ReadingTables {
    // By class of the byte before, then of the byte; 0 for pairs of two ASCII classes.
    std::vector<std::int16_t> weights;
    std::array<std::uint8_t, 128> letters{}; // LetterBits of each high byte
    // Of each high byte that is a Latin letter with an accent: a bit for each language of
    // kLatinLanguages that writes it.
    std::array<std::uint32_t, 128> languages{};
};

// The languages written in Latin code pages, each with the letters with accents it writes
// (small letters; ß, æ, ø, ł, đ and ı count too), in the order of their bits.
struct LatinLanguage {
    const char* name;
    const char16_t* letters;
};
extern const LatinLanguage kLatinLanguages[];
extern const int kLatinLanguageCount;

ReadingTables computeReadingTables(const HighHalf& high);

} // namespace lindrel
