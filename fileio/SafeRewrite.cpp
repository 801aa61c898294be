#include "fileio/SafeRewrite.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a write or a flush of `file` failed, given the system's error right after it: one that
// stopped part-way (a file size limit, a disk filling up) leaves Qt without a reason.
QString writeFailure(const QFileDevice& file, int reason)
{
    const bool qtKnowsWhy = file.error() != QFileDevice::NoError &&
                            file.errorString() != QLatin1String("Unknown error");
    return qtKnowsWhy || reason == 0 ? file.errorString() : systemReason(reason);
}

// The reason the existing file must not be replaced, or an empty string.
QString refusalOfExistingFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return {}; // a new file; the folder decides
    if (S_ISDIR(st.st_mode))
        return systemReason(EISDIR);
    // Root passes access(), so a read-only file is judged by its permission bits.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native.constData(), W_OK) != 0)
        return systemReason(EACCES);
    return {};
}

} // namespace

SafeRewrite::SafeRewrite(const QString& path)
    : m_file(path)
{
    // Never fall back to writing into the old file in place.
    m_file.setDirectWriteFallback(false);
}

bool SafeRewrite::open()
{
    const QString refusal = refusalOfExistingFile(m_file.fileName());
    if (!refusal.isEmpty())
        return fail(Failure::Create, refusal);
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(Failure::Create, m_file.errorString());
    return true;
}

bool SafeRewrite::write(const char* data, qint64 size)
{
    if (m_failure != Failure::None)
        return false;
    errno = 0;
    if (m_file.write(data, size) != size) {
        // A write that stopped part-way leaves Qt without a reason; the system still has it.
        const int reason = errno;
        return fail(Failure::Write, writeFailure(m_file, reason));
    }
    return true;
}

bool SafeRewrite::addExecuteBits()
{
    if (m_failure != Failure::None)
        return false;
    const int fd = m_file.handle();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(Failure::Write, systemReason(errno));
    const mode_t readable = st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
    if (::fchmod(fd, (st.st_mode & 07777) | (readable >> 2)) != 0)
        return fail(Failure::Write, systemReason(errno));
    return true;
}

bool SafeRewrite::commit()
{
    if (m_failure != Failure::None)
        return false;
    // QSaveFile::commit() can report success after its own final flush failed, installing a
    // truncated file; flushing first makes every write error visible here. A flush that stopped
    // part-way leaves Qt without a reason, as a write does.
    errno = 0;
    if (!m_file.flush()) {
        const int reason = errno;
        return fail(Failure::Write, writeFailure(m_file, reason));
    }
    if (!m_file.commit()) {
        const bool renameFailed = m_file.error() == QFileDevice::RenameError;
        m_failure = renameFailed ? Failure::Create : Failure::Write;
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool SafeRewrite::fail(Failure failure, const QString& reason)
{
    m_failure = failure;
    m_error = reason;
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

} // namespace lindrel
