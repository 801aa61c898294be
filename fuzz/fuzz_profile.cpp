// The settings-file editor: any text loads; storing the nine keys rewrites only their lines, and
// the result reads back as exactly the values stored.
//
// Input: two bytes give the length of the profile text (little-endian, cut to what there is),
// then the text, then the material of the nine values: for each, a length byte and its bytes.
//
// The check first stores a marker (a string the text does not hold) in each key, so every
// written line can be told apart from the text's own lines. Walking the result line by line,
// each line is then either the next line of the original text, unchanged (the last one may
// have got a CR LF), or a written "key=marker" line that took the place of the next original
// line (a line of that key, whose line break it keeps) or stands on a new line of its own; a
// new "[advanset]" header may come only after the whole original text. The real values must
// then give exactly that text with each marker replaced by its value.

#include "fuzz/FuzzCheck.h"
#include "settings/ProfileText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

using namespace lindrel;

namespace {

const QByteArray kSection = QByteArrayLiteral("advanset");
const std::array<QByteArray, 9> kKeys = {
    QByteArrayLiteral("filerar"),  QByteArrayLiteral("filetxt1"), QByteArrayLiteral("filetxt2"),
    QByteArrayLiteral("filetxt3"), QByteArrayLiteral("filetxt4"), QByteArrayLiteral("filetxt5"),
    QByteArrayLiteral("filetxt6"), QByteArrayLiteral("filetxt7"), QByteArrayLiteral("filetxt8"),
};
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Reads the input front to back; past its end every byte is zero.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    QByteArray bytes(std::size_t count)
    {
        count = std::min(count, m_size - m_pos);
        QByteArray part(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(count));
        m_pos += count;
        return part;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

bool isBlankOrQuote(char c)
{
    return c == ' ' || c == '\t' || c == '"' || c == '\'';
}

// A value a settings line can hold and give back as it is: text of code page 1251 without
// line breaks or other control characters (the tab excepted), nor blanks or quotes at its ends,
// which reading drops.
QByteArray valueFrom(QByteArray raw)
{
    for (char& c : raw) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 && c != '\t')
            c = static_cast<char>(b | 0x40);
        else if (b == 0x98) // the one byte code page 1251 leaves unassigned
            c = static_cast<char>(0xB8);
    }
    qsizetype from = 0;
    qsizetype to = raw.size();
    while (from < to && isBlankOrQuote(raw[from]))
        ++from;
    while (to > from && isBlankOrQuote(raw[to - 1]))
        --to;
    return raw.mid(from, to - from);
}

// The text as lines, each with its line break ("\n" ends a line; the last may have none).
QList<QByteArray> linesOf(const QByteArray& text)
{
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype lf = text.indexOf('\n', at);
        const qsizetype next = lf < 0 ? text.size() : lf + 1;
        lines << text.mid(at, next - at);
        at = next;
    }
    return lines;
}

QByteArray lineBreakOf(const QByteArray& line)
{
    if (line.endsWith("\r\n"))
        return QByteArrayLiteral("\r\n");
    if (line.endsWith('\n'))
        return QByteArrayLiteral("\n");
    return {};
}

QByteArray contentOf(const QByteArray& line)
{
    return line.first(line.size() - lineBreakOf(line).size());
}

bool sameAsciiName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Whether the line sets `key` ("key=...", blanks around the name, any letter case).
bool isLineOfKey(const QByteArray& content, const QByteArray& key)
{
    const qsizetype equals = content.indexOf('=');
    if (equals < 0)
        return false;
    QByteArrayView name = QByteArrayView(content).first(equals);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!name.isEmpty() && blank(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && blank(name.back()))
        name.chop(1);
    return sameAsciiName(name, key);
}

// A string that `text` does not hold, to mark the written lines with.
QByteArray markerBaseFor(const QByteArray& text)
{
    for (int n = 0;; ++n) {
        QByteArray base = "~M" + QByteArray::number(n, 16) + '~';
        if (!text.contains(base))
            return base;
    }
}

std::array<QByteArray, 9> markersFor(const QByteArray& base)
{
    std::array<QByteArray, 9> markers;
    for (std::size_t k = 0; k < markers.size(); ++k)
        markers[k] = base + char('0' + k) + '~';
    return markers;
}

QByteArray storeAll(const QByteArray& text, const std::array<QByteArray, 9>& values)
{
    ProfileText profile(text);
    for (std::size_t k = 0; k < kKeys.size(); ++k)
        profile.setValue(kSection, kKeys[k], values[k]);
    return profile.text();
}

void checkReadsBack(const QByteArray& text, const std::array<QByteArray, 9>& values)
{
    const ProfileText profile(text);
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const std::optional<QByteArray> value = profile.value(kSection, kKeys[k]);
        FUZZ_CHECK(value.has_value());
        FUZZ_CHECK(*value == values[k]);
    }
}

// See the top of the file.
void checkOnlyKeyLinesChanged(const QByteArray& original, const QByteArray& result,
                              const QByteArray& markerBase)
{
    const bool byteOrderMark = original.startsWith(kByteOrderMark);
    FUZZ_CHECK(!byteOrderMark || result.startsWith(kByteOrderMark));
    const QList<QByteArray> before = linesOf(original);
    const QList<QByteArray> after = linesOf(result);
    const std::array<QByteArray, 9> markers = markersFor(markerBase);

    qsizetype i = 0; // the next line of the original text
    std::array<bool, 9> written{};
    bool newSection = false;
    for (qsizetype j = 0; j < after.size(); ++j) {
        const QByteArray& line = after[j];
        const qsizetype marked = line.indexOf(markerBase);
        if (marked >= 0) {
            const qsizetype digit = marked + markerBase.size();
            FUZZ_CHECK(digit < line.size() && line[digit] >= '0' && line[digit] <= '8');
            const std::size_t k = std::size_t(line[digit] - '0');
            FUZZ_CHECK(!written[k]);
            written[k] = true;
            QByteArray content = contentOf(line);
            const bool firstLine = j == 0 && byteOrderMark;
            if (firstLine) {
                FUZZ_CHECK(content.startsWith(kByteOrderMark));
                content.remove(0, kByteOrderMark.size());
            }
            FUZZ_CHECK(content == kKeys[k] + '=' + markers[k]);
            QByteArray originalLine = i < before.size() ? before[i] : QByteArray();
            if (i == 0 && byteOrderMark)
                originalLine.remove(0, kByteOrderMark.size());
            if (i < before.size() && isLineOfKey(contentOf(originalLine), kKeys[k])) {
                // The key's line, rewritten in place with its own line break.
                const QByteArray lineBreak = lineBreakOf(before[i]);
                const bool lastGotBreak =
                    i + 1 == before.size() && lineBreak.isEmpty() && lineBreakOf(line) == "\r\n";
                FUZZ_CHECK(lineBreakOf(line) == lineBreak || lastGotBreak);
                ++i;
            } else {
                // A new line of its own.
                FUZZ_CHECK(!firstLine);
                FUZZ_CHECK(lineBreakOf(line) == "\r\n");
            }
            continue;
        }
        if (i == before.size() && !newSection && line == '[' + kSection + "]\r\n") {
            newSection = true; // only written keys may follow
            continue;
        }
        FUZZ_CHECK(i < before.size());
        const bool lastGotBreak = i + 1 == before.size() && lineBreakOf(before[i]).isEmpty() &&
                                  line == before[i] + "\r\n";
        FUZZ_CHECK(line == before[i] || lastGotBreak);
        ++i;
    }
    FUZZ_CHECK(i == before.size());
    for (bool w : written)
        FUZZ_CHECK(w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader input(data, size);
    const std::size_t textSize = input.byte() | std::size_t(input.byte()) << 8;
    const QByteArray text = input.bytes(textSize);
    std::array<QByteArray, 9> values;
    for (QByteArray& value : values)
        value = valueFrom(input.bytes(input.byte() % 40));

    // Any text loads, whatever it holds.
    const ProfileText loaded(text);
    for (const QByteArray& key : kKeys)
        (void)loaded.value(kSection, key);

    QByteArray everything = text;
    for (const QByteArray& value : values)
        everything += '\n' + value;
    const QByteArray markerBase = markerBaseFor(everything);
    const std::array<QByteArray, 9> markers = markersFor(markerBase);
    const QByteArray marked = storeAll(text, markers);
    checkOnlyKeyLinesChanged(text, marked, markerBase);
    checkReadsBack(marked, markers);

    // The values themselves go exactly where the markers went.
    const QByteArray stored = storeAll(text, values);
    QByteArray expected = marked;
    for (std::size_t k = 0; k < values.size(); ++k)
        expected.replace(markers[k], values[k]);
    FUZZ_CHECK(stored == expected);
    checkReadsBack(stored, values);
    // Storing the same values again changes nothing.
    FUZZ_CHECK(storeAll(stored, values) == stored);
    return 0;
}
