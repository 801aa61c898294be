#pragma once

#include "letterpairs/LetterPairTable.h"

#include <QByteArray>

#include <cstdint>

namespace lindrel::letterpairs {

// The C++ header that gives the code-page detector the table, as lindrel::kLetterPairs;
// `pairs` is how many pairs it was counted from.
QByteArray letterPairSource(const LetterPairTable& table, std::uint64_t pairs);

} // namespace lindrel::letterpairs
