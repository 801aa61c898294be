#pragma once

#include <cstdint>

namespace lindrel {

// The line-break rule of every recoding into code page 1251: CR LF stays as it is, a lone CR
// and a lone LF each become CR LF; no break is added or removed at the end. Kept across blocks,
// so a text gives the same bytes however it is split.
class LineBreaks {
public:
    static constexpr std::uint8_t CR = 0x0D;
    static constexpr std::uint8_t LF = 0x0A;

    enum class Seen {
        Other,     // not a line break: the caller writes the character
        LineBreak, // a line break began (written)
        PairEnd,   // the LF that completed a CR LF (written)
    };

    // Writes at `out` what `c`, the next character, asks of line breaks, and moves `out` past it.
    Seen take(char32_t c, std::uint8_t*& out)
    {
        if (m_pendingCR) {
            m_pendingCR = false;
            *out++ = LF;
            if (c == LF)
                return Seen::PairEnd;
        }
        if (c == CR) {
            *out++ = CR;
            m_pendingCR = true;
            return Seen::LineBreak;
        }
        if (c == LF) {
            *out++ = CR;
            *out++ = LF;
            return Seen::LineBreak;
        }
        return Seen::Other;
    }

    // Ends the text: writes what is still owed (at most one byte) and returns the new end.
    std::uint8_t* finish(std::uint8_t* out)
    {
        if (m_pendingCR) {
            m_pendingCR = false;
            *out++ = LF;
        }
        return out;
    }

    // A CR was the last character: its LF is written with the next character, or by finish().
    bool pendingCR() const { return m_pendingCR; }
    void setPendingCR(bool pending) { m_pendingCR = pending; }

private:
    bool m_pendingCR = false;
};

} // namespace lindrel
