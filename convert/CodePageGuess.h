#pragma once

#include <cstddef>
#include <cstdint>

namespace lindrel {

// Tells text already in code page 1251 from text in code page 866, so that nothing recodes a
// file twice (which destroys its text for good).
//
// The letters give it away: bytes 0x80..0xAF are letters only in 866 (А..Я, а..п), bytes
// 0xC0..0xDF and 0xF0..0xFF are letters only in 1251 (А..Я, р..я). Runs of three or more
// identical bytes are frame lines and count for nothing. Too little evidence, pure ASCII
// included, means 866: such a text is recoded as before.
class CodePageGuess {
public:
    void add(const char* bytes, std::size_t size);

    // True once enough letters have been seen for the verdict to stand.
    bool decided() const { return m_only866 + m_only1251 >= kEnough; }
    bool isAlreadyCp1251() const;

    std::size_t only866() const { return m_only866; }
    std::size_t only1251() const { return m_only1251; }

private:
    static constexpr std::size_t kEnough = 4096;

    std::size_t* counterFor(std::uint8_t byte);

    std::size_t m_only866 = 0;
    std::size_t m_only1251 = 0;
    std::uint8_t m_runByte = 0;
    std::size_t m_runLength = 0;
};

// The guess over a whole text.
bool looksLikeCp1251(const char* bytes, std::size_t size);

} // namespace lindrel
