/*
 * Answers the detector's questions about byte classes and pairs by look-ups in the generated
 * tables; `reading` and `pair` are not range-checked.
 */
#include "convert/LetterModel.h"
#include "convert/ReadingModel.h"
#include "convert/ReadingTablesData.h"

namespace lindrel {

// One weight per reading, in quarter bits; `pair` is the earlier byte's class times kClasses plus
// the later's.
const std::int16_t* pairWeights(std::size_t pair)
{
    return generated::kPairWeights[pair];
}

std::uint32_t lettersInPair(std::size_t pair)
{
    return generated::kLettersInPair[pair];
}

bool isCyrillicLetter(int reading, std::size_t byteClass)
{
    // Classes below 128 are bytes 0x80 to 0xFF (0xE0 is class 0x60); a higher class would index
    // past the row's 128 entries.
    return byteClass < 128 && (generated::kLetterBits[reading][byteClass] & kCyrillicLetter);
}

bool isAlphabetLetter(int reading, std::size_t byteClass)
{
    return byteClass < 128 && (generated::kLetterBits[reading][byteClass] & kAlphabetLetter);
}

bool isCapitalLetter(int reading, std::size_t byteClass)
{
    return byteClass < 128 && (generated::kLetterBits[reading][byteClass] & kCapitalLetter);
}

bool isFramePiece(int reading, std::size_t byteClass)
{
    return byteClass < 128 && (generated::kLetterBits[reading][byteClass] & kFramePiece);
}

// One bit per language that writes the letter; 0 for classes from 128 up.
std::uint32_t latinLanguagesOf(int reading, std::size_t byteClass)
{
    return byteClass < 128 ? generated::kLanguagesOfLetter[reading][byteClass] : 0;
}

bool isAccentedLetter(int reading, std::size_t byteClass)
{
    return byteClass < 128 && (generated::kLetterBits[reading][byteClass] & kAccentedLetter);
}

} // namespace lindrel
