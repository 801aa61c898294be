#pragma once

#include "letterpairs/LetterPairCounts.h"

#include <array>

namespace lindrel::letterpairs {

// The lowest weight a pair gets, in quarter bits: rarer pairs than this are all just rare.
constexpr int kWeightFloor = -60;

// log2 P(next | symbol) in quarter bits, by symbol, then by the symbol after it.
using LetterPairTable = std::array<std::array<int, kSymbols>, kSymbols>;

// The weights of the counted pairs: half a count is added to every pair, so that pairs never
// seen keep a weight, and to the total of its row alike; 4 log2 of the share is rounded to the
// nearest whole number, and floored at kWeightFloor.
LetterPairTable quarterBitsOf(const LetterPairCounts& counts);

} // namespace lindrel::letterpairs
