#include "convert/UnicodeRecoder.h"

#include "convert/CodePage866.h"
#include "settings/CodePage1251.h"

#include <vector>

namespace lindrel {
namespace {

constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;

constexpr std::array<char16_t, 128> highHalf(const char16_t (&characters)[129])
{
    std::array<char16_t, 128> table{};
    for (int i = 0; i < 128; ++i)
        table[i] = characters[i];
    return table;
}

// Code points below this may have a 1251 byte; box drawing and shading end at U+25A0 (■).
constexpr char32_t kMapped = 0x25A1;

// 0 where 1251 has no place for the character; the ASCII range is never looked up here.
const std::vector<std::uint8_t>& cp1251Bytes()
{
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(kMapped, 0);
        QByteArray high(128, '\0');
        for (int i = 0; i < 128; ++i)
            high[i] = char(0x80 + i);
        const QString characters = fromCp1251(high);
        for (int i = 0; i < 128; ++i)
            if (characters[i].unicode() != 0xFFFD)
                t[characters[i].unicode()] = std::uint8_t(0x80 + i);
        // Where 1251 has the character this gives its own byte; elsewhere the best fit.
        for (int i = 0; i < 128; ++i)
            if (t[kCp866High[i]] == 0)
                t[kCp866High[i]] = kCp866ToCp1251[0x80 + i];
        return t;
    }();
    return table;
}

const std::array<std::uint8_t, 128>& koi8rToCp1251()
{
    static const std::array<std::uint8_t, 128> table = [] {
        std::array<std::uint8_t, 128> t{};
        for (int i = 0; i < 128; ++i) {
            const int byte = cp1251ByteOf(kKoi8rHigh[i]);
            t[i] = byte < 0 ? 0 : std::uint8_t(byte);
        }
        return t;
    }();
    return table;
}

} // namespace

const std::array<char16_t, 128> kCp866High =
    highHalf(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
             u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
             u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0");

const std::array<char16_t, 128> kKoi8rHigh =
    highHalf(u"─│┌┐└┘├┤┬┴┼▀▄█▌▐░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷═║╒ё╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡Ё╢╣╤╥╦╧╨╩╪╫╬©"
             u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

int cp1251ByteOf(char32_t character)
{
    if (character < 0x80)
        return int(character);
    if (character >= kMapped)
        return -1;
    const std::uint8_t byte = cp1251Bytes()[character];
    return byte == 0 ? -1 : byte;
}

std::uint8_t* UnicodeRecoder::fail(std::uint8_t* out, char32_t character)
{
    m_failure.line = m_line;
    // Not QString::fromUcs4: it would drop a byte-order mark, which is the character here.
    const char16_t units[2] = {QChar::highSurrogate(character), QChar::lowSurrogate(character)};
    m_failure.character = QChar::requiresSurrogates(character)
                              ? QString(reinterpret_cast<const QChar*>(units), 2)
                              : QString(QChar(char16_t(character)));
    return out;
}

std::uint8_t* UnicodeRecoder::failUtf8(std::uint8_t* out)
{
    m_failure.line = m_line;
    m_failure.character =
        QStringLiteral("0x%1").arg(QString::number(m_lead, 16).toUpper().rightJustified(2, u'0'));
    m_failure.invalidUtf8 = true;
    return out;
}

std::uint8_t* UnicodeRecoder::recodeUtf8(const std::uint8_t* in, const std::uint8_t* end,
                                         std::uint8_t* out)
{
    const std::vector<std::uint8_t>& bytes = cp1251Bytes();
    for (; in != end; ++in) {
        const std::uint8_t b = *in;
        char32_t c;
        if (m_needed > 0) {
            if (b < m_lowest || b > m_highest)
                return failUtf8(out);
            m_partial = (m_partial << 6) | (b & 0x3F);
            m_lowest = 0x80;
            m_highest = 0xBF;
            if (--m_needed > 0)
                continue;
            c = m_partial;
        } else if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0 && b >= 0xC2 && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
            c = char32_t(b & 0x1F) << 6 | (in[1] & 0x3F); // Cyrillic, whole in this block
            ++in;
        } else {
            m_lead = b;
            if (b >= 0xC2 && b <= 0xDF) {
                m_needed = 1;
                m_partial = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_needed = 2;
                m_partial = b & 0x0F;
                if (b == 0xE0)
                    m_lowest = 0xA0; // shorter forms are overlong
                else if (b == 0xED)
                    m_highest = 0x9F; // surrogates
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_needed = 3;
                m_partial = b & 0x07;
                if (b == 0xF0)
                    m_lowest = 0x90;
                else if (b == 0xF4)
                    m_highest = 0x8F; // beyond U+10FFFF
            } else {
                return failUtf8(out);
            }
            continue;
        }

        if (!m_started) {
            m_started = true;
            if (c == 0xFEFF)
                continue; // the byte-order mark
        }
        if (m_pendingCR) {
            m_pendingCR = false;
            *out++ = LF;
            if (c == LF)
                continue;
        }
        if (c == CR) {
            *out++ = CR;
            m_pendingCR = true;
            ++m_line;
        } else if (c == LF) {
            *out++ = CR;
            *out++ = LF;
            ++m_line;
        } else if (c < 0x80) {
            *out++ = std::uint8_t(c);
        } else if (c < kMapped && bytes[c] != 0) {
            *out++ = bytes[c];
        } else {
            return fail(out, c);
        }
    }
    return out;
}

std::uint8_t* UnicodeRecoder::recodeKoi8r(const std::uint8_t* in, const std::uint8_t* end,
                                          std::uint8_t* out)
{
    const std::array<std::uint8_t, 128>& high = koi8rToCp1251();
    for (; in != end; ++in) {
        const std::uint8_t b = *in;
        if (m_pendingCR) {
            m_pendingCR = false;
            *out++ = LF;
            if (b == LF)
                continue;
        }
        if (b == CR) {
            *out++ = CR;
            m_pendingCR = true;
            ++m_line;
        } else if (b == LF) {
            *out++ = CR;
            *out++ = LF;
            ++m_line;
        } else if (b < 0x80) {
            *out++ = b;
        } else if (high[b - 0x80] != 0) {
            *out++ = high[b - 0x80];
        } else {
            return fail(out, kKoi8rHigh[b - 0x80]);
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
                                      : recodeKoi8r(from, from + size, to);
    }
    *end = reinterpret_cast<char*>(to);
    return !failed();
}

bool UnicodeRecoder::finish(char* out, char** end)
{
    *end = out;
    if (failed())
        return false;
    if (m_needed > 0) {
        failUtf8(nullptr); // the text ends inside a sequence
        return false;
    }
    if (m_pendingCR) {
        m_pendingCR = false;
        *out = char(LF);
        *end = out + 1;
    }
    return true;
}

std::optional<QByteArray> recodeToCp1251(const QByteArray& text, UnicodeRecoder::Source source,
                                         UnicodeRecoder::Failure* failure)
{
    QByteArray result(qsizetype(UnicodeRecoder::maxOutput(text.size())), Qt::Uninitialized);
    UnicodeRecoder recoder(source);
    char* end = nullptr;
    if (recoder.recode(text.constData(), text.size(), result.data(), &end) &&
        recoder.finish(end, &end)) {
        result.truncate(end - result.constData());
        return result;
    }
    if (failure)
        *failure = recoder.failure();
    return std::nullopt;
}

} // namespace lindrel
