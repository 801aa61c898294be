#include "convert/CodePageGuess.h"

namespace lindrel {
namespace {

// Fewer 1251-only letters than this is too little to go on.
constexpr std::size_t kMinimumEvidence = 8;
// How many times the 866-only letters the 1251-only letters must outnumber; text in 866 has
// a few 1251-only bytes (frame corners, Ё, the no-break space), text in 1251 a few 866-only
// ones (typographic quotes, dashes, Ё).
constexpr std::size_t kMargin = 3;

} // namespace

std::size_t* CodePageGuess::counterFor(std::uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0xAF)
        return &m_only866;
    if ((byte >= 0xC0 && byte <= 0xDF) || byte >= 0xF0)
        return &m_only1251;
    return nullptr;
}

void CodePageGuess::add(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (m_runLength > 0 && b == m_runByte) {
            ++m_runLength;
            if (std::size_t* counter = counterFor(b)) {
                if (m_runLength == 2)
                    ++*counter; // a doubled letter counts twice, unless a third one follows
                else if (m_runLength == 3)
                    *counter -= 2; // a frame line after all: its first two bytes count for nothing
            }
            continue;
        }
        m_runByte = b;
        m_runLength = 1;
        if (std::size_t* counter = counterFor(b))
            ++*counter;
    }
}

bool CodePageGuess::isAlreadyCp1251() const
{
    return m_only1251 >= kMinimumEvidence && m_only1251 > kMargin * m_only866;
}

bool looksLikeCp1251(const char* bytes, std::size_t size)
{
    CodePageGuess guess;
    guess.add(bytes, size);
    return guess.isAlreadyCp1251();
}

} // namespace lindrel
