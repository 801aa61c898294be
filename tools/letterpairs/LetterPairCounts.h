#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace lindrel::letterpairs {

// The symbols pairs are counted of: the letters а..я as 0..31, capitals folded to small letters
// and ё counted as е, and a word boundary as 32. A boundary is any run of characters that are not
// such letters (spaces, punctuation, digits, Latin and other Cyrillic letters alike), and the
// start and the end of a text.
constexpr int kWordBoundary = 32;
constexpr int kSymbols = 33;

// The letter, or _ for a boundary.
QString symbolName(int symbol);

// By symbol, then by the symbol after it.
using LetterPairCounts = std::array<std::array<std::uint64_t, kSymbols>, kSymbols>;

// Adds the pairs of neighbouring symbols in `text`: each letter after the letter or boundary
// before it, and the boundary after each word's last letter. A text without letters adds none;
// two boundaries never meet, since a run of non-letters is one boundary.
void countLetterPairs(QStringView text, LetterPairCounts& counts);

// Adds the pairs of every translation of a .mo file, each plural form a text of its own. The
// header (the translation of the empty msgid), the msgids and the contexts are not counted: they
// are metadata or English. False, with `error` set, when the bytes are no catalogue or the
// catalogue is not in UTF-8.
bool countCatalogue(const QByteArray& catalogue, LetterPairCounts& counts, QString& error);

// All pairs counted, of Russian or of another script (rows of counts of any kind).
template <typename Rows> std::uint64_t pairCount(const Rows& counts)
{
    std::uint64_t sum = 0;
    for (const auto& row : counts)
        for (const std::uint64_t n : row)
            sum += n;
    return sum;
}

} // namespace lindrel::letterpairs
