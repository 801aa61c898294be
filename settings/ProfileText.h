#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace lindrel {

// The text of a profile (INI) file, edited line by line.
//
// Reading follows the Windows profile functions: section and key names match regardless of
// letter case, blanks around names and values are ignored, one pair of enclosing quotes is
// dropped, the first of duplicate keys counts. Setting a key rewrites only that key's line
// ("key=value"); a new key goes at the end of its section and a new section at the end of the
// text, with CR LF. Every other byte stays exactly as it was.
class ProfileText {
public:
    explicit ProfileText(QByteArray text = {});

    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    const QByteArray& text() const { return m_text; }

private:
    struct Line {
        qsizetype begin = 0; // first byte of the line
        qsizetype end = 0;   // its line break (or the end of the text)
        qsizetype next = 0;  // first byte of the following line
    };
    struct Found {
        std::optional<Line> key;         // the key's line, when present
        std::optional<qsizetype> append; // where a new key of the section goes
    };

    Line lineAt(qsizetype begin) const;
    Found find(QByteArrayView section, QByteArrayView key) const;

    QByteArray m_text;
};

} // namespace lindrel
