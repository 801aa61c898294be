#pragma once

#include "convert/LineBreaks.h"
#include "convert/Utf8.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lindrel {

// Turns UTF-8, KOI8-R, KOI8-U or 1125 text into code page 1251 text with CR LF line breaks
// (LineBreaks), block by block. Characters 1251 lacks get their best fit (cp1251ByteOf), so a frame
// looks the same whichever encoding it came in. A UTF-8 byte-order mark at the start is dropped. A
// character 1251 cannot hold, or a broken UTF-8 sequence, stops the work: nothing is ever replaced
// by a stand-in, the caller leaves the file as it is.
class UnicodeRecoder {
public:
    enum class Source { Utf8, Koi8r, Koi8u, Cp1125 };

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
    // Writes `c` at `out`; false, with the failure set, when 1251 cannot hold it.
    bool put(char32_t c, std::uint8_t*& out);
    void fail(char32_t character);
    void failUtf8();
    std::uint8_t* recodeUtf8(const std::uint8_t* in, const std::uint8_t* end, std::uint8_t* out);
    std::uint8_t* recodeSingleByte(const std::uint8_t* in, const std::uint8_t* end,
                                   std::uint8_t* out);

    Source m_source;
    LineBreaks m_breaks;
    Utf8Decoder m_utf8;
    bool m_started = false; // a first character has been seen (a BOM only counts there)
    qint64 m_line = 1;
    Failure m_failure;
};

// The whole-text form; nothing, with `failure` set, when the text does not fit 1251.
std::optional<QByteArray> recodeToCp1251(const QByteArray& text, UnicodeRecoder::Source source,
                                         UnicodeRecoder::Failure* failure = nullptr);

} // namespace lindrel
