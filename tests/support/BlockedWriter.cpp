/*
 * Keeps a thread stuck opening a FIFO for writing, so that a test can tell whether other code
 * opened the FIFO or took its data. start creates the FIFO and the thread, waitUntilBlocked
 * confirms that the thread hangs in the open call, and release acts as the reader and returns what
 * was written. The two functions at the end use this to place a special file and later check that
 * it was left alone.
 */
#include "support/BlockedWriter.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lindrel::test {

bool BlockedWriter::start(const QString& path, const QByteArray& data)
{
    m_path = path;
    m_data = data;
    const QByteArray name = QFile::encodeName(path);
    if (m_data.size() > 4096 || ::mkfifo(name.constData(), 0644) != 0)
        return false;
    // A writer whose reader left must see an error, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    // The thread id is stored before the open, which does not return until a reader comes;
    // waitUntilBlocked needs the id during that time.
    m_thread = std::thread([this, name] {
        m_threadId = long(::syscall(SYS_gettid));
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        m_opened = true;
        if (fd < 0)
            return;
        for (qsizetype done = 0; done < m_data.size();) {
            const ssize_t n = ::write(fd, m_data.constData() + done, size_t(m_data.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
    });
    return true;
}

bool BlockedWriter::waitUntilBlocked()
{
    // The kernel tells which system call a sleeping thread is in.
    const auto inOpen = [this] {
        // Zero means that the thread has not stored its id yet, so the wait goes on.
        if (m_threadId == 0)
            return false;
        QFile calls(QStringLiteral("/proc/self/task/%1/syscall").arg(m_threadId.load()));
        if (!calls.open(QIODevice::ReadOnly))
            return false;
        // The first field is the call number. A thread that is not sleeping shows a word there,
        // which converts to 0.
        const long number = calls.readAll().split(' ').value(0).toLong();
#ifdef SYS_open
        if (number == SYS_open)
            return true;
#endif
        return number == SYS_openat;
    };
    return QTest::qWaitFor(inOpen, 10000) && isBlocked();
}

QByteArray BlockedWriter::release()
{
    // Opened without waiting, so that a writer gone already cannot hang the test. The data
    // fits the pipe's buffer: the writer is done before it is read.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Opening the read end lets the writer go on, so the join comes after it.
    if (m_thread.joinable())
        m_thread.join();
    QByteArray got;
    if (fd >= 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            got.append(buffer, qsizetype(n));
        ::close(fd);
    }
    return got;
}

BlockedWriter::~BlockedWriter()
{
    // Destroying a thread that is still joinable would end the program.
    if (m_thread.joinable())
        release();
}

bool placeSpecialFile(unsigned type, const QString& path, const QByteArray& data,
                      BlockedWriter& writer)
{
    if (type == S_IFIFO)
        return writer.start(path, data) && writer.waitUntilBlocked();
    return ::mknod(QFile::encodeName(path).constData(), S_IFSOCK | 0644, 0) == 0;
}

QString specialFileLeftAlone(unsigned type, const QString& path, const QByteArray& data,
                             BlockedWriter& writer)
{
    struct stat st {};
    // lstat does not follow links, so a link put in the file's place counts as another kind.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("%1 is gone").arg(path);
    if ((st.st_mode & S_IFMT) != type)
        return QStringLiteral("%1 is of another kind now").arg(path);
    if (type != S_IFIFO)
        return {};
    // Must come before release, which opens the FIFO itself.
    if (!writer.isBlocked())
        return QStringLiteral("the FIFO %1 was opened").arg(path);
    if (writer.release() != data)
        return QStringLiteral("the writer's data on %1 was taken").arg(path);
    return {};
}

} // namespace lindrel::test
