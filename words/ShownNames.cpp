/*
 * Turns paths, text and errno values into strings for messages. Names are decoded from their
 * native bytes and escaped afterwards, so shownPath does its path arithmetic on the real name, not
 * the escaped one. No state is kept between calls.
 */
#include "words/ShownNames.h"

#include "convert/Utf8.h"

#include <QDir>

#include <cstring>
#include <system_error>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

QString hexDigits(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString decoded(const fs::path& path)
{
    return decodeKeepingBytes(
        QByteArrayView(path.native().data(), qsizetype(path.native().size())));
}

} // namespace

QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pairedHigh = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                                QChar::isLowSurrogate(text[i + 1].unicode());
        // Tested before the ranges below: the low half of a valid pair can lie in U+DC80..U+DCFF
        // and would otherwise be shown as a stray byte.
        if (pairedHigh) {
            shown += text[i];
            shown += text[++i];
        } else if (c < 0x20 || c == 0x7F || (c >= 0xDC80 && c <= 0xDCFF)) {
            // The mask keeps the low byte, so U+DCE9 becomes \xE9.
            shown += QStringLiteral("\\x") + hexDigits(c & 0xFF, 2);
        } else if ((c >= 0x80 && c < 0xA0) || QChar::isSurrogate(c)) {
            shown += QStringLiteral("\\u") + hexDigits(c, 4);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

QString shownName(const fs::path& path)
{
    return printable(decoded(path));
}

QString shownPath(const fs::path& path)
{
    std::error_code failed; // no current folder: shown as it was given
    fs::path full = fs::absolute(path, failed);
    full = (failed ? path : full).lexically_normal();
    // Normalizing "/a/b/" keeps the last slash, leaving an empty filename, and the parent is
    // "/a/b"; a bare root has no relative path and stays whole.
    if (full.has_relative_path() && !full.has_filename())
        full = full.parent_path(); // no trailing separator
    return QDir::toNativeSeparators(printable(decoded(full)));
}

QString shownFileName(const fs::path& path)
{
    return shownName(path.filename());
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace lindrel
