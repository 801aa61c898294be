/*
 * Turns pair counts into floored logarithmic weights, each row on its own.
 */
#include "letterpairs/LetterPairTable.h"

#include <algorithm>
#include <cmath>

namespace lindrel::letterpairs {

LetterPairTable quarterBitsOf(const LetterPairCounts& counts)
{
    LetterPairTable table{};
    for (int a = 0; a < kSymbols; ++a) {
        // Matches the half added to each count below, so a row's shares sum to 1 and an empty row
        // divides by no zero.
        double total = 0.5 * kSymbols;
        for (const std::uint64_t n : counts[a])
            total += double(n);
        for (int b = 0; b < kSymbols; ++b) {
            const double share = (double(counts[a][b]) + 0.5) / total;
            table[a][b] = std::max(kWeightFloor, int(std::lround(4 * std::log2(share))));
        }
    }
    return table;
}

} // namespace lindrel::letterpairs
