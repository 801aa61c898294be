/*
 * Checks UTF-8 and carries bytes that are not UTF-8 through a QString as lone low surrogates. Both
 * the check and the decoding step through their input with utf8SequenceLength(), so they agree on
 * what is valid. Encoding finds the surrogates again with isKeptByte().
 */
#include "convert/Utf8.h"

namespace lindrel {
namespace {

// A lone low surrogate standing for a byte that was not UTF-8; a paired one is a character.
bool isKeptByte(const QString& text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    // U+1F480 is the pair D83D DC80: its second half is in this range too, and only the high
    // surrogate before it tells it from a kept byte 0x80.
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

int utf8SequenceLength(const std::uint8_t* bytes, std::size_t available)
{
    if (available == 0)
        return 0;
    Utf8Decoder decoder;
    for (std::size_t i = 0; i < available; ++i) {
        switch (decoder.add(bytes[i])) {
        case Utf8Decoder::Result::Character:
            return int(i + 1);
        case Utf8Decoder::Result::Invalid:
            return 0;
        case Utf8Decoder::Result::NeedMore:
            break;
        }
    }
    // A text ending inside a sequence is thus invalid, and an empty one valid, to isValidUtf8().
    return 0; // cut short
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(p + i, std::size_t(bytes.size() - i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString decodeKeepingBytes(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(p + i, std::size_t(bytes.size() - i));
        if (length > 0) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(runStart, i - runStart));
        // Only bytes from 0x80 up get here, as ASCII is always valid: 0xC3 becomes U+DCC3.
        text += QChar(char16_t(0xDC00 | p[i]));
        // One byte is passed, not the whole broken sequence: E2 82 41 gives U+DCE2, U+DC82 and
        // "A".
        runStart = ++i;
    }
    text += QString::fromUtf8(bytes.sliced(runStart));
    return text;
}

QByteArray encodeKeepingBytes(const QString& text)
{
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isKeptByte(text, i))
            continue;
        // The run stops before the surrogate, which toUtf8() could not encode.
        bytes += QStringView(text).sliced(runStart, i - runStart).toUtf8();
        bytes += char(text[i].unicode() & 0xFF);
        runStart = i + 1;
    }
    return bytes + QStringView(text).sliced(runStart).toUtf8();
}

} // namespace lindrel
