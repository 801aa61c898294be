/*
 * Turns paths, file contents and code-page text into Qt values and back, and runs work in a forked
 * child. Reading, writing, encoding and entering a folder end the test program through qFatal when
 * they fail, so callers get no error value to check. The child reports differently: its text, or
 * the reason it could not change user, comes back to the parent through a pipe.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lindrel::test {

std::filesystem::path native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString fromNative(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QStringList fromNative(const std::vector<std::filesystem::path>& paths)
{
    QStringList texts;
    for (const std::filesystem::path& path : paths)
        texts << fromNative(path);
    return texts;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

static QByteArray encode(const char* codec, const QString& text)
{
    QStringEncoder encoder(codec);
    if (!encoder.isValid())
        qFatal("no %s encoder", codec);
    // A character the code page lacks shows up in hasError only after this call, so the check has
    // to follow it. The test then stops instead of comparing against substituted bytes.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        qFatal("text not in %s", codec);
    return bytes;
}

QByteArray cp866(const QString& text)
{
    return encode("IBM866", text);
}

QByteArray cp1251(const QString& text)
{
    return encode("windows-1251", text);
}

QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    QStringList stray;
    // Hidden brings in dot names such as ".lindrel", and System brings in FIFOs, sockets and
    // broken links, which would otherwise go unreported.
    const auto entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot);
    for (const QString& name : entries)
        if (!expected.contains(name))
            stray << name;
    return stray;
}

QString runInChild(const std::function<QString()>& work, ChildLimits limits)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        qFatal("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        QByteArray report;
        const gid_t nogroup = 65534;
        // Groups go first and the user last: once the user is no longer root, setgroups and setgid
        // are refused. When the tests do not run as root, the step is skipped and the work runs as
        // the current user.
        if (limits.asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            report = "cannot become nobody";
        } else if (limits.asMember != 0 && ::geteuid() == 0 &&
                   (::setgroups(1, &nogroup) != 0 || ::setgid(limits.asMember) != 0 ||
                    ::setuid(limits.asMember) != 0)) {
            report = "cannot become another member";
        } else {
            if (limits.fileSize != RLIM_INFINITY) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit rl{limits.fileSize, limits.fileSize};
                ::setrlimit(RLIMIT_FSIZE, &rl);
            }
            report = work().toUtf8();
        }
        (void)!::write(pipeFds[1], report.constData(), size_t(report.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The loop ends at end of file, which comes only once the parent has closed its own write end
    // above. Reading before waitpid matters too: a report larger than the pipe holds would block
    // the child in write while the parent waited for it.
    QByteArray report;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(report);
}

CurrentFolder::CurrentFolder(const QString& folder)
    : m_previous(QDir::currentPath())
{
    if (!QDir::setCurrent(folder))
        qFatal("cannot enter %s", qPrintable(folder));
}

CurrentFolder::~CurrentFolder()
{
    QDir::setCurrent(m_previous);
}

} // namespace lindrel::test
