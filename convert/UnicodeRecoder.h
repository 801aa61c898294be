#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lindrel {

// The characters of bytes 0x80..0xFF in DOS Cyrillic (code page 866) and in KOI8-R.
extern const std::array<char16_t, 128> kCp866High;
extern const std::array<char16_t, 128> kKoi8rHigh;

// The code page 1251 byte for a character, or -1 where 1251 has no place for it. Characters
// of 866's upper half that 1251 lacks (box drawing, shading, √, ∙, ■) get the same best-fit
// byte as in kCp866ToCp1251, so a frame looks the same whichever encoding it came in.
int cp1251ByteOf(char32_t character);

// Turns UTF-8 or KOI8-R text into code page 1251 text with CR LF line breaks, block by block,
// with the line-break rules of TextRecoder. A UTF-8 byte-order mark at the start is dropped.
// A character 1251 cannot hold, or a broken UTF-8 sequence, stops the work: nothing is ever
// replaced by a stand-in, the caller leaves the file as it is.
class UnicodeRecoder {
public:
    enum class Source { Utf8, Koi8r };

    struct Failure {
        qint64 line = 0;   // 1-based
        QString character; // the character; for broken UTF-8 its first byte, as "0xC3"
        bool invalidUtf8 = false;
    };

    explicit UnicodeRecoder(Source source)
        : m_source(source)
    {
    }

    // Room `recode` may need for `size` input bytes.
    static constexpr std::size_t maxOutput(std::size_t size) { return 2 * size + 1; }

    // Recodes `size` bytes from `in` into `out` (at least maxOutput(size) bytes) and sets `end`
    // to the end of what was written. False at a character 1251 cannot hold, and ever after.
    bool recode(const char* in, std::size_t size, char* out, char** end);

    // Ends the text: writes what is still owed. False if the text ends inside a UTF-8 sequence.
    bool finish(char* out, char** end);

    bool failed() const { return m_failure.line != 0; }
    Failure failure() const { return m_failure; }

private:
    std::uint8_t* fail(std::uint8_t* out, char32_t character);
    std::uint8_t* failUtf8(std::uint8_t* out);
    std::uint8_t* recodeUtf8(const std::uint8_t* in, const std::uint8_t* end, std::uint8_t* out);
    std::uint8_t* recodeKoi8r(const std::uint8_t* in, const std::uint8_t* end, std::uint8_t* out);

    Source m_source;
    bool m_pendingCR = false;
    bool m_started = false; // a first character has been seen (a BOM only counts there)
    qint64 m_line = 1;
    char32_t m_partial = 0;                         // the UTF-8 sequence under way
    int m_needed = 0;                               // its continuation bytes still to come
    std::uint8_t m_lead = 0;                        // its first byte
    std::uint8_t m_lowest = 0x80, m_highest = 0xBF; // the range of its next byte
    Failure m_failure;
};

// The whole-text form; nothing, with `failure` set, when the text does not fit 1251.
std::optional<QByteArray> recodeToCp1251(const QByteArray& text, UnicodeRecoder::Source source,
                                         UnicodeRecoder::Failure* failure = nullptr);

} // namespace lindrel
