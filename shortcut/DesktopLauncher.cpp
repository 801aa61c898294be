#include "shortcut/DesktopLauncher.h"

#include "fileio/FilePlace.h"
#include "fileio/SafeRewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lindrel {
namespace {

// An argument of the Exec key must be quoted when it holds any of these, or a control character.
bool needsQuoting(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (const QChar c : argument) {
        if (reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return argument.isEmpty();
}

// One argument of the Exec key: inside double quotes, '"', '`', '$' and '\' take a backslash;
// a literal '%' is written "%%" whether quoted or not, or it would start a field code.
QString execArgument(const QString& argument)
{
    QString quoted;
    if (needsQuoting(argument)) {
        quoted += u'"';
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        quoted += u'"';
    } else {
        quoted = argument;
    }
    return quoted.replace(u'%', QStringLiteral("%%"));
}

// The command that starts `program`. GLib and KIO look the program up before they turn "%%"
// back into "%", so they would not find a program whose path holds a "%" and start nothing.
// Such a program is started through /bin/sh, which takes its path as an ordinary argument, where
// "%%" is undone as it should be.
QString execValue(const QString& program)
{
    if (!program.contains(u'%'))
        return execArgument(program);
    return QStringLiteral("/bin/sh -c %1 %2")
        .arg(execArgument(QStringLiteral("exec \"$0\"")), execArgument(program));
}

// A value of type string in the file. Its own escapes are undone before the Exec key is split
// into arguments, so the backslashes of the quoting above are doubled here.
QString escapeValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u' ':
            // Blanks at the start of a value are dropped by readers.
            escaped += escaped.isEmpty() ? QStringLiteral("\\s") : QStringLiteral(" ");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

LauncherInfo launcherFor(const QString& program, const QString& icon)
{
    const QString path = QFileInfo(program).absoluteFilePath();
    return {path, path.left(path.lastIndexOf(u'/') + 1), icon};
}

LauncherInfo launcherForThisProgram(const QString& folder, const QString& icon)
{
    LauncherInfo info = launcherFor(QCoreApplication::applicationFilePath(), icon);
    info.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!info.folder.endsWith(u'/'))
        info.folder += u'/';
    return info;
}

QString desktopLauncherFileName()
{
    return QStringLiteral("Lindrel.desktop");
}

QString desktopEntryText(const LauncherInfo& info)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Version=1.0\n"
                                  "Type=Application\n"
                                  "Name=Lindrel\n"
                                  "Comment=Для тех, кто занимается версткой газет\n");
    text += QStringLiteral("Exec=%1\n").arg(escapeValue(execValue(info.program)));
    text += QStringLiteral("Path=%1\n").arg(escapeValue(info.folder));
    if (!info.icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(escapeValue(info.icon));
    text += QStringLiteral("Terminal=false\n");
    return text;
}

std::filesystem::path findDesktopFolder()
{
    // Qt answers ~/Desktop when user-dirs.dirs names no desktop, and takes a relative entry as
    // it stands, which would then be sought in the current folder.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (location.isEmpty() || QDir::isRelativePath(location))
        return {};
    const QFileInfo desktop(location);
    if (!desktop.isDir())
        return {};
    if (desktop.canonicalFilePath() == QFileInfo(QDir::homePath()).canonicalFilePath())
        return {};
    return QFile::encodeName(location).toStdString();
}

bool writeDesktopLauncher(const LauncherInfo& info, const std::filesystem::path& desktopFolder,
                          LauncherError* error)
{
    const auto fail = [error](LauncherError::Kind kind, FileError file = {}) {
        if (error) {
            error->kind = kind;
            error->file = std::move(file);
        }
        return false;
    };
    if (desktopFolder.empty())
        return fail(LauncherError::Kind::NoDesktopFolder);

    const std::filesystem::path path = desktopFolder / desktopLauncherFileName().toStdString();
    FileError unreachable;
    const std::optional<FilePlace> place = FilePlace::resolve(path, &unreachable);
    if (!place)
        return fail(LauncherError::Kind::File, unreachable);
    SafeRewrite out(*place);
    // A replaced launcher keeps its permission bits, a new one gets the usual ones; either gets
    // its execute bits before it takes the launcher's name, so it is never seen without them.
    if (!out.open() || !out.write(desktopEntryText(info).toUtf8()) || !out.addExecuteBits() ||
        !out.commit())
        return fail(LauncherError::Kind::File, out.error());
    return true;
}

} // namespace lindrel
