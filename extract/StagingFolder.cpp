/*
 * Makes, fills and removes the hidden folder in which entries wait before they are placed. create
 * first clears folders left by dead processes, then makes one whose name carries this process's
 * id; createFile and flush work through its descriptor, so they need a successful create. The
 * target's descriptor is borrowed and has to stay open until the destructor has run.
 */
#include "extract/StagingFolder.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <QList>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {

namespace {

const QByteArray kPrefix = ".lindrel-extracting-";

// Removes the staging folder `name` in `parentFd` with the numbered files in it.
void removeStaging(int parentFd, const QByteArray& name)
{
    const int fd =
        ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // A successful fdopendir takes over `fd`, and closedir closes it; only on failure is it closed
    // by hand.
    if (DIR* dir = ::fdopendir(fd)) {
        while (const dirent* entry = ::readdir(dir)) {
            // Skips "." and "..", which cannot be unlinked; the staged files have plain numbers
            // for names.
            if (entry->d_name[0] != '.')
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::closedir(dir);
    } else {
        ::close(fd);
    }
    ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR);
}

// An extraction killed on its way leaves its staging folder behind; the next one in the same
// folder takes it away once the process that made it is gone.
void removeAbandonedStaging(int targetFd)
{
    // closedir closes the descriptor it was given, so the scan gets a duplicate and the caller's
    // stays open.
    DIR* dir = ::fdopendir(::dup(targetFd));
    if (!dir)
        return;
    QList<QByteArray> abandoned;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(kPrefix))
            continue;
        bool ok = false;
        const pid_t pid = pid_t(name.mid(kPrefix.size()).split('-').value(0).toLong(&ok));
        // Signal 0 only asks whether the process exists: ".lindrel-extracting-4711-0000001f" goes
        // only if 4711 is gone. EPERM means it runs under another user, so the folder stays.
        if (ok && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            abandoned << name;
    }
    ::closedir(dir);
    for (const QByteArray& name : abandoned)
        removeStaging(targetFd, name);
}

} // namespace

StagingFolder::~StagingFolder()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    removeStaging(m_targetFd, QByteArray::fromStdString(m_name));
}

bool StagingFolder::create(int targetFd)
{
    m_targetFd = targetFd;
    removeAbandonedStaging(targetFd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray native =
            kPrefix + QByteArray::number(::getpid()) + '-' +
            QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        if (::mkdirat(targetFd, native.constData(), 0700) != 0) {
            // The name is taken, so another random number is tried.
            if (errno == EEXIST)
                continue;
            return false;
        }
        const int fd =
            ::openat(targetFd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // unlinkat may overwrite errno, and the caller needs the reason openat failed.
            const int error = errno;
            ::unlinkat(targetFd, native.constData(), AT_REMOVEDIR);
            errno = error;
            return false;
        }
        m_fd = fd;
        m_name = native.toStdString();
        return true;
    }
    errno = EEXIST;
    return false;
}

std::string StagingFolder::fileName(int index)
{
    return std::to_string(index);
}

int StagingFolder::createFile(int index)
{
    // O_EXCL makes a second file with the same index fail instead of overwriting the first.
    return ::openat(m_fd, fileName(index).c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool StagingFolder::flush()
{
    // syncfs writes out the whole file system holding the folder, so one call covers every staged
    // file.
    return ::syncfs(m_fd) == 0;
}

} // namespace lindrel
