// Writes the code-page detector's tables (convert/ReadingTablesData.h), computed from the model
// of convert/LetterModel.h for every reading, as a C++ source: the build runs it, so that a
// program has them ready instead of computing them at its first verdict.
//
//   lindrel_make_reading_tables OUTPUT.cpp

#include "convert/ByteClasses.h"
#include "convert/LetterModel.h"
#include "convert/ReadingModel.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace lindrel;

// Exits with 2 on wrong usage and 1 when the output cannot be written, so that a build step
// running it fails.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    // Every reading is computed before anything is written, because the first two arrays are laid
    // out by pair and need all readings side by side.
    std::vector<ReadingTables> tables(kReadingCount);
    for (int r = 0; r < kReadingCount; ++r)
        tables[std::size_t(r)] = computeReadingTables(highHalfOf(encodingOfReading(r)));

    std::string out;
    out += "// Written by lindrel_make_reading_tables from the model of convert/LetterModel.h.\n\n"
           "#include \"convert/ReadingTablesData.h\"\n\n"
           "namespace lindrel::generated {\n\n"
           "const std::int16_t kPairWeights[kPairs][kReadingCount] = {\n";
    const std::size_t pairs = kClasses * kClasses;
    // A pair's index is its first class times kClasses plus its second.
    for (std::size_t i = 0; i < pairs; ++i) {
        out += '{';
        for (int r = 0; r < kReadingCount; ++r)
            out += std::to_string(tables[std::size_t(r)].weights[i]) +
                   (r + 1 < kReadingCount ? "," : "");
        out += "},\n";
    }
    out += "};\n\nconst std::uint32_t kLettersInPair[kPairs] = {\n";
    for (std::size_t i = 0; i < pairs; ++i) {
        // Bit r is set when both classes of the pair are alphabet letters in reading r. The
        // letters table has 128 entries, so a pair with a class of 128 or more keeps 0 and the
        // bounds test must come before the lookups.
        std::uint32_t both = 0;
        const std::size_t a = i / kClasses, b = i % kClasses;
        for (int r = 0; r < kReadingCount; ++r) {
            const auto& letters = tables[std::size_t(r)].letters;
            if (a < 128 && b < 128 && (letters[a] & kAlphabetLetter) &&
                (letters[b] & kAlphabetLetter))
                both |= 1u << r;
        }
        out += std::to_string(both) + (i % 32 == 31 ? ",\n" : ",");
    }
    out += "};\n\nconst std::uint8_t kLetterBits[kReadingCount][128] = {\n";
    for (int r = 0; r < kReadingCount; ++r) {
        out += '{';
        for (std::size_t c = 0; c < 128; ++c)
            out += std::to_string(tables[std::size_t(r)].letters[c]) + ",";
        out += "},\n";
    }
    out += "};\n\nconst std::uint32_t kLanguagesOfLetter[kReadingCount][128] = {\n";
    for (int r = 0; r < kReadingCount; ++r) {
        out += '{';
        for (std::size_t c = 0; c < 128; ++c)
            out += std::to_string(tables[std::size_t(r)].languages[c]) + ",";
        out += "},\n";
    }
    out += "};\n\nconst std::uint16_t kPairOfWindow[1 << 16] = {\n";
    // The low byte of a window picks the row and the high byte the class within it: 0x4142 gives
    // kRowOf[0x42] + kClassOf[0x41].
    for (std::size_t w = 0; w < (std::size_t(1) << 16); ++w)
        out += std::to_string(kRowOf[w & 0xFF] + kClassOf[w >> 8]) + (w % 32 == 31 ? ",\n" : ",");
    out += "};\n\n} // namespace lindrel::generated\n";

    // The closing is checked too, since buffered output may fail only then.
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
