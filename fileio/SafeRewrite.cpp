#include "fileio/SafeRewrite.h"

#include "fileio/FileAttributes.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FileErrors.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// Opens the old file to read its attributes: never blocks (a FIFO swapped in) and never makes
// a terminal ours.
constexpr int kSourceFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

QString notRegularFile()
{
    return QStringLiteral("Not a regular file");
}

QString symbolicLink()
{
    return QStringLiteral("Is a symbolic link");
}

// Why a write or a flush of `file` failed, given the system's error right after it: one that
// stopped part-way (a file size limit, a disk filling up) leaves Qt without a reason.
QString writeFailure(const QFileDevice& file, int reason)
{
    const bool qtKnowsWhy = file.error() != QFileDevice::NoError &&
                            file.errorString() != QLatin1String("Unknown error");
    return qtKnowsWhy || reason == 0 ? file.errorString() : systemReason(reason);
}

// The reason the existing file `st` must not be replaced, or an empty string. Root passes
// access(), so a read-only file is judged by its permission bits as well.
QString refusalOf(const struct stat& st, bool writable)
{
    if (S_ISDIR(st.st_mode))
        return systemReason(EISDIR);
    if (!S_ISREG(st.st_mode))
        return notRegularFile();
    if ((st.st_mode & kWriteBits) == 0 || !writable)
        return systemReason(EACCES);
    return {};
}

// "NAME.XXXXXX", the form QSaveFile gives its temporary names too.
QByteArray temporaryName(const QByteArray& name)
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, '\0');
    for (char& c : suffix)
        c = kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))];
    return name + '.' + suffix;
}

} // namespace

SafeRewrite::SafeRewrite(const QString& path, Links links)
    : m_path(path)
    , m_links(links)
    , m_saveFile(path)
{
    // Never fall back to writing into the old file in place.
    m_saveFile.setDirectWriteFallback(false);
}

SafeRewrite::~SafeRewrite()
{
    if (m_links == Links::Replace)
        discardReplacing();
}

bool SafeRewrite::open()
{
    return m_links == Links::Follow ? openFollowing() : openReplacing();
}

bool SafeRewrite::openFollowing()
{
    const QByteArray native = QFile::encodeName(m_path);
    FileDescriptor source;
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        const QString refusal = refusalOf(st, ::access(native.constData(), W_OK) == 0);
        if (!refusal.isEmpty())
            return fail(Failure::Create, refusal);
        source.reset(::open(native.constData(), kSourceFlags));
        if (!source.isOpen())
            return fail(Failure::Create, systemReason(errno));
        if (::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
            return fail(Failure::Create, notRegularFile());
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return fail(Failure::Create, systemReason(errno)); // a loop of links among them
    }
    // A new file, or a link to none: QSaveFile creates it where the link points.
    if (!m_saveFile.open(QIODevice::WriteOnly))
        return fail(Failure::Create, m_saveFile.errorString());
    m_device = &m_saveFile;
    if (source.isOpen()) {
        const QString reason = keepFileAttributes(source.get(), m_saveFile.handle(), native);
        if (!reason.isEmpty())
            return fail(Failure::Create, reason);
    }
    return true;
}

bool SafeRewrite::openReplacing()
{
    const QFileInfo info(m_path);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return fail(Failure::Create, systemReason(EISDIR));
    m_name = QFile::encodeName(name);
    // Every later step works in this folder, whatever is renamed into its path meanwhile.
    m_folder = ::open(QFile::encodeName(info.absolutePath()).constData(),
                      O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(Failure::Create, systemReason(errno));

    FileDescriptor source;
    struct stat st {};
    if (::fstatat(m_folder, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            return fail(Failure::Create, symbolicLink());
        const bool writable =
            ::faccessat(m_folder, m_name.constData(), W_OK, AT_SYMLINK_NOFOLLOW) == 0;
        const QString refusal = refusalOf(st, writable);
        if (!refusal.isEmpty())
            return fail(Failure::Create, refusal);
        source.reset(::openat(m_folder, m_name.constData(), kSourceFlags | O_NOFOLLOW));
        if (!source.isOpen())
            return fail(Failure::Create, errno == ELOOP ? symbolicLink() : systemReason(errno));
        if (::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
            return fail(Failure::Create, notRegularFile());
    } else if (errno != ENOENT) {
        return fail(Failure::Create, systemReason(errno));
    }

    // Unnamed until commit(), so that a failure or a kill leaves nothing behind. Private until
    // the old file's permissions are copied; a new file gets what the umask allows.
    const mode_t mode = source.isOpen() ? 0600 : 0666;
    m_newFd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_newFd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files.
        for (int attempt = 0; attempt < 100 && m_newFd < 0; ++attempt) {
            m_tempName = temporaryName(m_name);
            m_newFd = ::openat(m_folder, m_tempName.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (m_newFd < 0 && errno != EEXIST)
                break;
        }
        if (m_newFd < 0)
            m_tempName.clear();
    }
    if (m_newFd < 0)
        return fail(Failure::Create, systemReason(errno));
    if (source.isOpen()) {
        const QString reason = keepFileAttributes(source.get(), m_newFd, QFile::encodeName(m_path));
        if (!reason.isEmpty())
            return fail(Failure::Create, reason);
    }
    if (!m_newVersion.open(m_newFd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(Failure::Create, m_newVersion.errorString());
    m_device = &m_newVersion;
    return true;
}

bool SafeRewrite::write(const char* data, qint64 size)
{
    if (m_failure != Failure::None)
        return false;
    if (!m_device)
        return fail(Failure::Write, systemReason(EBADF));
    errno = 0;
    if (m_device->write(data, size) != size) {
        // A write that stopped part-way leaves Qt without a reason; the system still has it.
        const int reason = errno;
        return fail(Failure::Write, writeFailure(*m_device, reason));
    }
    return true;
}

bool SafeRewrite::addExecuteBits()
{
    if (m_failure != Failure::None)
        return false;
    if (!m_device)
        return fail(Failure::Write, systemReason(EBADF));
    const int fd = m_device->handle();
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
    if (!m_device)
        return fail(Failure::Write, systemReason(EBADF));
    // QSaveFile::commit() can report success after its own final flush failed, installing a
    // truncated file; flushing first makes every write error visible here. A flush that stopped
    // part-way leaves Qt without a reason, as a write does.
    errno = 0;
    if (!m_device->flush()) {
        const int reason = errno;
        return fail(Failure::Write, writeFailure(*m_device, reason));
    }
    if (m_links == Links::Replace)
        return commitReplacing();
    if (!m_saveFile.commit()) {
        const bool renameFailed = m_saveFile.error() == QFileDevice::RenameError;
        m_failure = renameFailed ? Failure::Create : Failure::Write;
        m_error = m_saveFile.errorString();
        return false;
    }
    return true;
}

bool SafeRewrite::commitReplacing()
{
    if (::fsync(m_newFd) != 0 && errno != EINVAL)
        return fail(Failure::Write, systemReason(errno));
    m_newVersion.close();
    if (m_tempName.isEmpty()) {
        // Linux links an unnamed file over no existing name: it gets a temporary one first.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_newFd);
        for (int attempt = 0; m_tempName.isEmpty(); ++attempt) {
            const QByteArray name = temporaryName(m_name);
            if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                m_tempName = name;
            else if (errno != EEXIST || attempt == 99)
                return fail(Failure::Create, systemReason(errno));
        }
    }
    // rename() replaces a link at the name as a name and never writes through it.
    if (::renameat(m_folder, m_tempName.constData(), m_folder, m_name.constData()) != 0)
        return fail(Failure::Create, systemReason(errno));
    m_tempName.clear();
    discardReplacing(); // closes what is left open
    return true;
}

void SafeRewrite::discardReplacing()
{
    m_device = nullptr;
    m_newVersion.close();
    if (!m_tempName.isEmpty()) {
        ::unlinkat(m_folder, m_tempName.constData(), 0);
        m_tempName.clear();
    }
    if (m_newFd >= 0)
        ::close(m_newFd); // unwritten data was never meant to be kept
    m_newFd = -1;
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

bool SafeRewrite::fail(Failure failure, const QString& reason)
{
    m_failure = failure;
    m_error = reason;
    if (m_links == Links::Replace)
        discardReplacing();
    else if (m_saveFile.isOpen())
        m_saveFile.cancelWriting();
    return false;
}

} // namespace lindrel
