/*
 * Turns stat results into identities to compare later: files by device, inode, size and
 * modification time, folders by device, inode and birth time.
 */
#include "fileio/FileState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lindrel {

FileState FileState::of(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool FileState::isFile(const struct stat& st) const
{
    return device == quint64(st.st_dev) && inode == quint64(st.st_ino);
}

bool FileState::is(const struct stat& st) const
{
    return *this == of(st);
}

bool FileState::operator==(const FileState& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

FolderId FolderId::ofFolder(int fd)
{
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &st) != 0)
        return {};
    // makedev() joins the two halves into the form st_dev has, so the device compares equal with
    // one from of().
    FolderId id{quint64(makedev(st.stx_dev_major, st.stx_dev_minor)), quint64(st.stx_ino)};
    // The call can succeed without a birth time; only the returned mask tells whether stx_btime
    // was filled in.
    if (st.stx_mask & STATX_BTIME)
        id.bornNs = qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
    return id;
}

} // namespace lindrel
