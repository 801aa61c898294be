/*
 * Turns a failed step, its path and its reason into the text shown to the user. Paths pass through
 * nativePath() and then printable() before they are put into a sentence, so the path shown is
 * absolute and its control characters are escaped. The reason is inserted as the caller supplied
 * it. isRefusal() separates the steps that leave a file alone from failures of the work itself.
 */
#include "fileio/FileErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace lindrel {
namespace {

// Pads with zeros to `width`: 0x1B at width 2 gives "1B", 0x9B at width 4 gives "009B".
QString hexDigits(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString nativePath(const QString& path)
{
    // The path is completed from the current folder as text: links are not resolved, and the file
    // need not exist.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The bounds test comes first, so a high surrogate at the very end of the text counts as
        // unpaired.
        const bool pairedHigh = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                                QChar::isLowSurrogate(text[i + 1].unicode());
        if (pairedHigh) {
            shown += text[i];
            // Steps over the low half as well, which would otherwise be escaped as a lone
            // surrogate on the next pass.
            shown += text[++i];
        } else if (c < 0x20 || c == 0x7F || (c >= 0xDC80 && c <= 0xDCFF)) {
            // The mask recovers the byte from its surrogate: 0xDCFF gives "\xFF", just as 0x1B
            // gives "\x1B".
            shown += QStringLiteral("\\x") + hexDigits(c & 0xFF, 2);
        } else if ((c >= 0x80 && c < 0xA0) || QChar::isSurrogate(c)) {
            // Surrogates that get this far are unpaired and outside U+DC80..U+DCFF, so they stand
            // for no byte and are shown with all four digits.
            shown += QStringLiteral("\\u") + hexDigits(c, 4);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString cannotOpenFile(const QString& path, const QString& reason)
{
    // The two-argument arg() fills both places in one pass, so a file name that itself contains
    // "%2" stays intact; chained calls would put the reason into the name.
    return QStringLiteral("Cannot open file \"%1\". %2").arg(printable(nativePath(path)), reason);
}

QString cannotCreateFile(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(printable(nativePath(path)), reason);
}

QString cannotWriteFile(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(printable(nativePath(path)), reason);
}

QString FileError::message() const
{
    // Whatever a name holds is shown, never obeyed: control characters are escaped.
    const QString file = printable(nativePath(path));
    switch (step) {
    case Step::None:
        break;
    case Step::Open:
        // Takes the raw `path`, not `file`, because the helper makes it absolute and printable
        // itself.
        return cannotOpenFile(path, reason);
    case Step::Create:
        return cannotCreateFile(path, reason);
    case Step::Read:
        return QStringLiteral("Stream read error: \"%1\". %2").arg(file, reason);
    case Step::Write:
        return QStringLiteral("Stream write error: \"%1\". %2").arg(file, reason);
    case Step::NotRegular:
        return QStringLiteral("«%1» — %2, а не обычный файл. Он не перекодирован.").arg(file, reason);
    case Step::NotText:
        return QStringLiteral("Файл «%1» — не текстовый файл. Он оставлен без изменений.").arg(file);
    case Step::Undecided:
        return QStringLiteral("По содержимому файла «%1» нельзя уверенно определить его кодировку. "
                              "Он оставлен без изменений.")
            .arg(file);
    case Step::Unconvertible:
        return QStringLiteral("В файле «%1» %2, которого нет в кодировке Windows-1251. Файл "
                              "оставлен без изменений.")
            .arg(file, reason);
    case Step::Changed:
        return QStringLiteral("Файл «%1» изменялся, пока его читали. Он оставлен без изменений: "
                              "попробуйте ещё раз, когда запись в него закончится.")
            .arg(file);
    case Step::Ambiguous:
        return QStringLiteral("Файл «%1» не выбран: в папке есть несколько файлов, имена которых "
                              "отличаются только регистром букв: %2. Оставьте один из них.")
            .arg(file, reason);
    case Step::OutsideFolder:
        return QStringLiteral("«%1» — ссылка на файл вне рабочей папки (%2). Он не перекодирован.")
            .arg(file, reason);
    }
    return {};
}

bool FileError::isRefusal() const
{
    // Open, Read, Create and Write fall to the default along with None, so false does not mean
    // that there was no failure; failed() tells that.
    switch (step) {
    case Step::NotRegular:
    case Step::NotText:
    case Step::Undecided:
    case Step::Unconvertible:
    case Step::Changed:
    case Step::OutsideFolder:
    case Step::Ambiguous:
        return true;
    default:
        return false;
    }
}

} // namespace lindrel
