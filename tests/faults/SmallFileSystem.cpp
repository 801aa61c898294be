/*
 * Gives tests a file system of a chosen size and uses it up to a chosen amount of free room. The
 * process first enters a mount namespace of its own; then mount() tries a tmpfs and after it an
 * ext2 image, and keeps the reason when both are refused. Filling, measuring and clearing all go
 * through path(), the temporary folder the file system is mounted on.
 */
#include "faults/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace lindrel::test {
namespace {

// Reads errno, so it must be called straight after the failed call, before another library call
// can change it.
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The text goes out in one write() because the kernel takes a user namespace's id map only as a
// single write; a partial write counts as failure.
bool writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// Runs a system tool; its output, when it fails.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (path.isEmpty())
        return tool + QStringLiteral(" is not installed");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    if (!process.waitForFinished(60000))
        return tool + QStringLiteral(" did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
    return {};
}

} // namespace

QString enterPrivateMountNamespace()
{
    // Read before unshare(): inside a new user namespace with no map yet, these calls would return
    // the overflow id instead of the user's own.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWNS): ") + systemReason();
    } else {
        // With both flags in one call the kernel makes the user namespace first and lets it own
        // the mount namespace, which is what permits the mounts. Setgroups is denied first, since
        // an unprivileged process may not write gid_map otherwise; user 1000 gets the line "1000
        // 1000 1".
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + systemReason();
        // The same user inside as outside.
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map",
                           QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map",
                           QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return QStringLiteral("mapping the user into the new user namespace: ") +
                   systemReason();
    }
    // Nothing mounted here may reach the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("making the mounts private: ") + systemReason();
    return {};
}

SmallFileSystem::SmallFileSystem() = default;

SmallFileSystem::~SmallFileSystem()
{
    // Must happen before the members are destroyed, as they delete the mount point and the image
    // behind the loop device. MNT_DETACH works even while a file there is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

QString SmallFileSystem::path() const
{
    return m_point ? m_point->path() : QString();
}

bool SmallFileSystem::mount(qint64 bytes)
{
    m_point = std::make_unique<QTemporaryDir>();
    if (!m_point->isValid()) {
        m_refusal = QStringLiteral("no temporary folder for the mount point");
        return false;
    }
    if (mountTmpfs(bytes))
        return true;
    // Saved because mountLoopImage() overwrites the refusal, and the final message needs both.
    const QString tmpfsRefusal = m_refusal;
    if (mountLoopImage(bytes))
        return true;
    m_refusal =
        QStringLiteral("tmpfs: %1; ext2 image on a loop device: %2").arg(tmpfsRefusal, m_refusal);
    return false;
}

bool SmallFileSystem::mountTmpfs(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_refusal = systemReason();
        return false;
    }
    m_mounted = true;
    m_kind = QStringLiteral("tmpfs");
    return true;
}

bool SmallFileSystem::mountLoopImage(qint64 bytes)
{
    m_imageFolder = std::make_unique<QTemporaryDir>();
    const QString image = m_imageFolder->filePath(QStringLiteral("small.img"));
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        m_refusal = file.errorString();
        return false;
    }
    file.close();
    // 1 KiB blocks and no blocks kept for root: the free space is what a writer gets.
    QString failure = runTool(QStringLiteral("mke2fs"),
                              {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-t"),
                               QStringLiteral("ext2"), QStringLiteral("-b"), QStringLiteral("1024"),
                               QStringLiteral("-m"), QStringLiteral("0"), image});
    if (failure.isEmpty())
        failure = runTool(QStringLiteral("mount"),
                          {QStringLiteral("-o"), QStringLiteral("loop"), image, path()});
    if (!failure.isEmpty()) {
        m_refusal = failure;
        return false;
    }
    // The chmod follows the mount so that it changes the root of the new ext2, which starts out
    // writable by its owner only, and not the folder hidden beneath it.
    m_mounted = true;
    m_kind = QStringLiteral("ext2 image on a loop device");
    ::chmod(QFile::encodeName(path()).constData(), 0777);
    return true;
}

qint64 SmallFileSystem::freeBytes() const
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(path()).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

bool SmallFileSystem::fill(qint64 room, const QString& fillerName)
{
    QFile filler(QDir(path()).filePath(fillerName));
    // Unbuffered, so that each write shows in freeBytes() at once; appending lets a later call
    // with the same name go on filling.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    static const QByteArray zeros(1 << 20, '\0');
    // Large pieces first, then block by block: a file's own bookkeeping takes room as well.
    for (qint64 chunk : {qint64(zeros.size()), qint64(4096), qint64(1024)}) {
        // Each chunk size is used until less than one such piece lies above `room`. With 3000 KiB
        // free and a room of 10 KiB, two 1 MiB pieces leave 942 KiB to write, 235 pieces of 4 KiB
        // leave 2 KiB, and two of 1 KiB finish it, bookkeeping not counted.
        for (;;) {
            const qint64 free = freeBytes();
            if (free < 0)
                return false;
            if (free - room < chunk)
                break;
            // Running out of space is the goal when room is 0, so a write error then ends in
            // success; with room to be left it is a failure.
            if (filler.write(zeros.constData(), chunk) != chunk)
                return room == 0 && filler.error() == QFileDevice::WriteError;
        }
    }
    if (room == 0) {
        // Whatever is left, to the last byte.
        while (filler.write(zeros.constData(), 1) == 1) {
        }
    }
    return true;
}

void SmallFileSystem::clear()
{
    QDir root(path());
    const auto entries =
        root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // isDir() follows links, so a link to a folder must be removed as a link; otherwise the
        // folder it points to would be emptied.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace lindrel::test
