#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace lindrel {

// The program's one reading of UTF-8, strict as the standard is: no overlong forms, no
// surrogates, nothing past U+10FFFF.

// What a first byte says of its sequence: how many bytes it has (0: the byte starts none) and
// the range its second byte must fall in.
struct Utf8Lead {
    int length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
};

constexpr Utf8Lead utf8Lead(std::uint8_t byte)
{
    if (byte < 0x80)
        return {1, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {3, std::uint8_t(byte == 0xE0 ? 0xA0 : 0x80),
                std::uint8_t(byte == 0xED ? 0x9F : 0xBF)};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {4, std::uint8_t(byte == 0xF0 ? 0x90 : 0x80),
                std::uint8_t(byte == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// Reads UTF-8 one byte at a time, so that a text may come in blocks of any sizes.
class Utf8Decoder {
public:
    enum class Result {
        Character, // character() is complete
        NeedMore,  // inside a sequence
        Invalid,   // the byte breaks the sequence, or starts none; lead() is its first byte
    };

    Result add(std::uint8_t byte)
    {
        if (m_needed == 0) {
            const Utf8Lead lead = utf8Lead(byte);
            m_lead = byte;
            if (lead.length == 1) {
                m_character = byte;
                return Result::Character;
            }
            if (lead.length == 0)
                return Result::Invalid;
            m_needed = lead.length - 1;
            m_low = lead.low;
            m_high = lead.high;
            m_character = byte & (0x7F >> lead.length);
            return Result::NeedMore;
        }
        if (byte < m_low || byte > m_high) {
            m_needed = 0;
            return Result::Invalid;
        }
        m_character = (m_character << 6) | (byte & 0x3F);
        m_low = 0x80;
        m_high = 0xBF;
        return --m_needed == 0 ? Result::Character : Result::NeedMore;
    }

    char32_t character() const { return m_character; }
    // The first byte of the sequence last started.
    std::uint8_t lead() const { return m_lead; }
    // A sequence was started and is not complete: a text ending here is cut.
    bool inSequence() const { return m_needed > 0; }

private:
    char32_t m_character = 0;
    int m_needed = 0;
    std::uint8_t m_low = 0x80;
    std::uint8_t m_high = 0xBF;
    std::uint8_t m_lead = 0;
};

// The length of the valid sequence at `bytes`, or 0 when no valid sequence starts there.
int utf8SequenceLength(const std::uint8_t* bytes, std::size_t available);

bool isValidUtf8(QByteArrayView bytes);

// Bytes as text without losing any: valid UTF-8 as its characters, and every other byte as the
// lone surrogate U+DC80 + (byte - 0x80), so that encodeKeepingBytes() gives the bytes back.
QString decodeKeepingBytes(QByteArrayView bytes);
QByteArray encodeKeepingBytes(const QString& text);

} // namespace lindrel
