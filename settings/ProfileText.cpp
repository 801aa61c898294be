/*
 * Finds and sets keys directly in the bytes of the text, without building a table of them. find
 * walks the lines and notes where the key's line is and where a new key would go; value cuts the
 * value out of that line, and setValue replaces the line or inserts one. These places are byte
 * offsets into m_text and hold only until it changes, so setValue makes its edit last and keeps
 * none of them.
 */
#include "settings/ProfileText.h"

namespace lindrel {
namespace {

bool isBlank(char c)
{
    // A '\r' counts as blank because lineAt leaves it in a last line that has no '\n'.
    return c == ' ' || c == '\t' || c == '\r';
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a header line "[name]", or nothing.
std::optional<QByteArrayView> sectionHeader(QByteArrayView line)
{
    line = trimmed(line);
    if (!line.startsWith('['))
        return std::nullopt;
    // Without a ']' the rest of the line is the name: "[recent" has 7 bytes, and 7 - 1 gives the 6
    // of "recent", the same as for "[recent]", where `close` is 7.
    const qsizetype close = line.indexOf(']');
    return trimmed(line.sliced(1, (close < 0 ? line.size() : close) - 1));
}

QByteArrayView unquoted(QByteArrayView value)
{
    // The size test keeps a lone quote from being taken as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

ProfileText::ProfileText(QByteArray text)
    : m_text(std::move(text))
{
}

ProfileText::Line ProfileText::lineAt(qsizetype begin) const
{
    const qsizetype lf = m_text.indexOf('\n', begin);
    if (lf < 0)
        return {begin, m_text.size(), m_text.size()};
    // For "a=1\r\nb" from 0, lf is 4, end 3 and next 5. Testing lf > begin keeps lf - 1 from
    // falling before the line.
    const qsizetype end = (lf > begin && m_text[lf - 1] == '\r') ? lf - 1 : lf;
    return {begin, end, lf + 1};
}

ProfileText::Found ProfileText::find(QByteArrayView section, QByteArrayView key) const
{
    Found found;
    bool inSection = false;
    bool sectionSeen = false;
    qsizetype start = m_text.startsWith("\xEF\xBB\xBF") ? 3 : 0; // a UTF-8 byte-order mark
    while (start < m_text.size()) {
        const Line line = lineAt(start);
        const QByteArrayView content(m_text.constData() + line.begin, line.end - line.begin);
        start = line.next;
        if (const auto header = sectionHeader(content)) {
            // The next header of any name ends the search, so a second section of the same name is
            // never read.
            if (sectionSeen && inSection)
                return found; // the rest of the text belongs to other sections
            inSection = sameName(*header, section);
            if (inSection) {
                sectionSeen = true;
                found.append = line.next;
            }
            continue;
        }
        // Blank lines do not move `append`, so a new key goes above the blank lines that set the
        // section off from the next.
        if (!inSection || trimmed(content).isEmpty())
            continue;
        found.append = line.next; // after the section's last non-blank line
        const qsizetype equals = content.indexOf('=');
        if (equals < 0 || found.key)
            continue;
        if (sameName(trimmed(content.first(equals)), key))
            found.key = line;
    }
    return found;
}

std::optional<QByteArray> ProfileText::value(QByteArrayView section, QByteArrayView key) const
{
    const Found found = find(section, key);
    if (!found.key)
        return std::nullopt;
    const QByteArrayView line(m_text.constData() + found.key->begin,
                              found.key->end - found.key->begin);
    // find accepts only a line with '=', so the search succeeds; the first one splits, and "a=b=c"
    // gives "b=c". Blanks go before quotes do, so blanks inside quotes are kept.
    return unquoted(trimmed(line.sliced(line.indexOf('=') + 1))).toByteArray();
}

void ProfileText::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const QByteArray entry = key.toByteArray() + '=' + value.toByteArray();
    const Found found = find(section, key);
    if (found.key) {
        // The line break lies outside the replaced range and stays as it was.
        m_text.replace(found.key->begin, found.key->end - found.key->begin, entry);
        return;
    }
    if (found.append) {
        qsizetype at = *found.append;
        QByteArray insertion = entry + "\r\n";
        if (at == m_text.size() && !m_text.isEmpty() && !m_text.endsWith('\n'))
            insertion.prepend("\r\n"); // the section's last line had no line break
        m_text.insert(at, insertion);
        return;
    }
    if (!m_text.isEmpty() && !m_text.endsWith('\n'))
        m_text += "\r\n";
    m_text += '[' + section.toByteArray() + "]\r\n" + entry + "\r\n";
}

} // namespace lindrel
