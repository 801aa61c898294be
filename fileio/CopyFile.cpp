/*
 * Gives an open file a second name in a folder, by hard link where the system allows it and
 * otherwise by a full copy. The link is tried first; the copy creates a new file, fills it from
 * the descriptor and removes it again on failure. Sources are reached by descriptor, so a renamed
 * source is still the same file.
 */
#include "fileio/CopyFile.h"

#include "fileio/FileAttributes.h"
#include "fileio/FileDescriptor.h"
#include "fileio/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {

bool copyFileAs(int fromFd, int folderFd, const std::string& name, FileError* error)
{
    // O_EXCL refuses a name already taken, so the unlink below only follows a file created here.
    FileDescriptor to(::openat(folderFd, name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!to.isOpen()) {
        error->systemError = errno;
        return false;
    }
    if (copyInto(fromFd, to.get(), error))
        return true;
    ::unlinkat(folderFd, name.c_str(), 0);
    return false;
}

bool copyInto(int fromFd, int toFd, FileError* error)
{
    const auto failed = [&](int systemError) {
        // The first error number stays, so callers pass a fresh FileError.
        if (error->systemError == 0)
            error->systemError = systemError;
        return false;
    };
    char block[1 << 16];
    // pread leaves the source's own offset alone; 100000 bytes arrive as 65536, 34464, then 0.
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fromFd, block, sizeof block, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        if (const int failure = writeAll(toFd, block, std::size_t(got)); failure != 0)
            return failed(failure);
        at += got;
    }
    // The copy is the old version: its times too, so that it is known again.
    struct stat from {};
    if (::fstat(fromFd, &from) != 0)
        return failed(errno);
    // Set after the last write, which would change the modification time again.
    const timespec times[2] = {from.st_atim, from.st_mtim};
    if (::futimens(toFd, times) != 0 || !keepFileAttributes(fromFd, toFd, error) ||
        ::fdatasync(toFd) != 0)
        return failed(errno);
    return true;
}

bool linkOrCopy(int fd, int folderFd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // errno stays EEXIST for the caller; other link failures fall through to the copy.
    if (errno == EEXIST)
        return false;
    FileError copied;
    if (copyFileAs(fd, folderFd, name, &copied))
        return true;
    errno = copied.systemError != 0 ? copied.systemError : EIO;
    return false;
}

} // namespace lindrel
