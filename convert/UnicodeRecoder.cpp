/*
 * Turns UTF-8, KOI8-R, KOI8-U or 1125 text into code page 1251, and stops at the first character
 * 1251 has no place for or at broken UTF-8. Blocks go through recode in text order and finish
 * comes once after the last, because a split UTF-8 sequence, a held line break, the line number
 * and the failure all carry over between calls. Both routes pass characters through the same
 * line-break state before writing their 1251 byte. A failure is kept: later calls write nothing
 * and return false.
 */
#include "convert/UnicodeRecoder.h"

#include "convert/CodePages.h"

#include <array>

namespace lindrel {
namespace {

// Must choose the same code page as singleByteToCp1251, since recodeSingleByte indexes both tables
// with one byte.
const HighHalf& highHalfOf(UnicodeRecoder::Source source)
{
    switch (source) {
    case UnicodeRecoder::Source::Koi8u:
        return kKoi8uHigh;
    case UnicodeRecoder::Source::Cp1125:
        return kCp1125High;
    default:
        return kKoi8rHigh;
    }
}

// The 1251 byte of each byte 0x80..0xFF of a single-byte code page; 0 where 1251 has no place
// for its character.
using ToCp1251 = std::array<std::uint8_t, 128>;
// Goes through Unicode: KOI8-R 0xC1 is entry 0x41, U+0430, which 1251 holds at 0xE0. Zero can mark
// a gap because NUL belongs to the low half, which never comes here.
ToCp1251 tableTo1251(const HighHalf& high)
{
    ToCp1251 t{};
    for (std::size_t i = 0; i < 128; ++i) {
        const int byte = cp1251ByteOf(high[i]);
        t[i] = byte < 0 ? 0 : std::uint8_t(byte);
    }
    return t;
}

const ToCp1251& singleByteToCp1251(UnicodeRecoder::Source source)
{
    static const ToCp1251 koi8r = tableTo1251(kKoi8rHigh), koi8u = tableTo1251(kKoi8uHigh),
                          cp1125 = tableTo1251(kCp1125High);
    return source == UnicodeRecoder::Source::Koi8u    ? koi8u
           : source == UnicodeRecoder::Source::Cp1125 ? cp1125
                                                      : koi8r;
}

} // namespace

void UnicodeRecoder::fail(char32_t character)
{
    m_failure.line = m_line;
    // Not QString::fromUcs4: it would drop a byte-order mark, which is the character here.
    const char16_t units[2] = {QChar::highSurrogate(character), QChar::lowSurrogate(character)};
    // A character above U+FFFF needs both units, as U+1F600 becomes D83D DE00; for others the pair
    // is meaningless and goes unused.
    m_failure.character = QChar::requiresSurrogates(character)
                              ? QString(reinterpret_cast<const QChar*>(units), 2)
                              : QString(QChar(char16_t(character)));
}

void UnicodeRecoder::failUtf8()
{
    m_failure.line = m_line;
    m_failure.character = QStringLiteral("0x%1").arg(
        QString::number(m_utf8.lead(), 16).toUpper().rightJustified(2, u'0'));
    m_failure.invalidUtf8 = true;
}

bool UnicodeRecoder::put(char32_t c, std::uint8_t*& out)
{
    // The line-break state sees the character before the lookup, so it may write to out even when
    // the character then fails. The second half of a pair does not advance the line number again.
    switch (m_breaks.take(c, out)) {
    case LineBreaks::Seen::LineBreak:
        ++m_line;
        return true;
    case LineBreaks::Seen::PairEnd:
        return true;
    case LineBreaks::Seen::Other:
        break;
    }
    const int byte = cp1251ByteOf(c);
    if (byte < 0) {
        fail(c);
        return false;
    }
    *out++ = std::uint8_t(byte);
    return true;
}

std::uint8_t* UnicodeRecoder::recodeUtf8(const std::uint8_t* in, const std::uint8_t* end,
                                         std::uint8_t* out)
{
    for (; in != end; ++in) {
        switch (m_utf8.add(*in)) {
        case Utf8Decoder::Result::NeedMore:
            continue;
        case Utf8Decoder::Result::Invalid:
            failUtf8();
            return out;
        case Utf8Decoder::Result::Character:
            break;
        }
        const char32_t c = m_utf8.character();
        if (!m_started) {
            m_started = true;
            // Only the text's very first character is dropped, even if its bytes came in separate
            // blocks; a later U+FEFF goes to put and fails.
            if (c == 0xFEFF)
                continue; // the byte-order mark
        }
        if (!put(c, out))
            return out;
    }
    return out;
}

std::uint8_t* UnicodeRecoder::recodeSingleByte(const std::uint8_t* in, const std::uint8_t* end,
                                               std::uint8_t* out)
{
    const HighHalf& characters = highHalfOf(m_source);
    const ToCp1251& high = singleByteToCp1251(m_source);
    for (; in != end; ++in) {
        const std::uint8_t b = *in;
        if (b < 0x80) {
            if (!put(b, out))
                return out;
        } else if (high[b - 0x80] != 0) {
            // High bytes pass through the line-break state too, so that a CR held before them is
            // settled first.
            if (m_breaks.take(characters[b - 0x80], out) == LineBreaks::Seen::Other)
                *out++ = high[b - 0x80];
        } else {
            fail(characters[b - 0x80]);
            return out;
        }
    }
    return out;
}

bool UnicodeRecoder::recode(const char* in, std::size_t size, char* out, char** end)
{
    auto* to = reinterpret_cast<std::uint8_t*>(out);
    if (!failed()) {
        auto* from = reinterpret_cast<const std::uint8_t*>(in);
        to = m_source == Source::Utf8 ? recodeUtf8(from, from + size, to)
                                      : recodeSingleByte(from, from + size, to);
    }
    *end = reinterpret_cast<char*>(to);
    return !failed();
}

bool UnicodeRecoder::finish(char* out, char** end)
{
    *end = out;
    // On failure end stays at out, so a line break still owed is not written.
    if (failed())
        return false;
    if (m_utf8.inSequence()) {
        failUtf8(); // the text ends inside a sequence
        return false;
    }
    *end = reinterpret_cast<char*>(m_breaks.finish(reinterpret_cast<std::uint8_t*>(out)));
    return true;
}

std::optional<QByteArray> recodeToCp1251(const QByteArray& text, UnicodeRecoder::Source source,
                                         UnicodeRecoder::Failure* failure)
{
    QByteArray result(qsizetype(UnicodeRecoder::maxOutput(text.size())), Qt::Uninitialized);
    UnicodeRecoder recoder(source);
    char* end = nullptr;
    // The output room covers both calls, finish continuing where recode stopped.
    if (recoder.recode(text.constData(), text.size(), result.data(), &end) &&
        recoder.finish(end, &end)) {
        result.truncate(end - result.constData());
        return result;
    }
    // On failure the partial output is discarded; failure may be null, and is left untouched on
    // success.
    if (failure)
        *failure = recoder.failure();
    return std::nullopt;
}

} // namespace lindrel
