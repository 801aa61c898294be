// The detector's tables as the build computes them (tools/readingtables writes them into the
// build folder); ReadingModel.h is the way to them.

#pragma once

#include "convert/ByteClasses.h"
#include "convert/ReadingModel.h"

#include <cstdint>

namespace lindrel::generated {

inline constexpr std::size_t kPairs = kClasses * kClasses;
static_assert(kReadingCount <= 32, "a bit of kLettersInPair for each reading");

extern const std::int16_t kPairWeights[kPairs][kReadingCount];
extern const std::uint32_t kLettersInPair[kPairs];
extern const std::uint8_t kLetterBits[kReadingCount][128];
extern const std::uint32_t kLanguagesOfLetter[kReadingCount][128];
// The pair of every two bytes side by side, by the two read as one little-endian word: what
// the detector counts eight bytes at a time by.
extern const std::uint16_t kPairOfWindow[1 << 16];

} // namespace lindrel::generated
