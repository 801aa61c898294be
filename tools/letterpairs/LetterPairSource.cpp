/*
 * Turns a table of letter-pair weights into the text of a C++ header, a fixed opening followed by
 * one commented, braced row per symbol and the closing lines.
 */
#include "letterpairs/LetterPairSource.h"

#include <QString>

namespace lindrel::letterpairs {
namespace {

// Each row on two lines, as wide as the rest of the code.
constexpr int kFirstLine = 17;

} // namespace

QByteArray letterPairSource(const LetterPairTable& table, std::uint64_t pairs)
{
    // Each arg() fills the lowest-numbered marker left, so the order of the calls matters; the
    // last fills both %3.
    QString text =
        QStringLiteral(R"(// Written by lindrel_make_letter_pairs from the catalogues named in
// tools/letterpairs/catalogues.txt: count it again rather than edit it
// (tools/letterpairs/README.md).

#pragma once

#include <cstdint>

namespace lindrel {

// log2 P(next | letter) of Russian, in quarter bits, rows and columns а..я, then "not a
// letter" (word boundaries). Counted case-folded, ё as е (translators mostly write е), over
// the %1 letter pairs of the Russian translations in the catalogues named, with half a count
// added to every pair, floored at %2.
// clang-format off
constexpr std::int8_t kLetterPairs[%3][%3] = {
)")
            .arg(pairs)
            .arg(kWeightFloor)
            .arg(kSymbols);
    for (int a = 0; a < kSymbols; ++a) {
        text += QStringLiteral("    // %1\n    {").arg(symbolName(a));
        for (int b = 0; b < kSymbols; ++b) {
            text += QStringLiteral("%1").arg(table[a][b], 3);
            // The row's last value takes no comma. After the 17th value (b = 16) the row breaks,
            // and five spaces put the next value under the first, past the brace.
            if (b + 1 < kSymbols)
                text += b + 1 == kFirstLine ? QStringLiteral(",\n     ") : QStringLiteral(", ");
        }
        text += QStringLiteral("},\n");
    }
    text += QStringLiteral("};\n"
                           "// clang-format on\n"
                           "\n"
                           "} // namespace lindrel\n");
    // The header's comment holds Cyrillic letters, so the encoding matters.
    return text.toUtf8();
}

} // namespace lindrel::letterpairs
