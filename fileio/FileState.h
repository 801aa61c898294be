#pragma once

#include <QtGlobal>

#include <sys/stat.h>

namespace lindrel {

// What a file was at one moment, to know it again later: the same inode, size and time.
struct FileState {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileState of(const struct stat& st);
    bool isFile(const struct stat& st) const; // the same inode
    bool is(const struct stat& st) const;     // the same inode, size and time
    bool isNone() const { return inode == 0; }
    bool operator==(const FileState& other) const;
    bool operator!=(const FileState& other) const { return !(*this == other); }
};

// The identity of a folder: its device and inode, and when it was made where the file system
// tells (0 where it does not), so that a folder made anew that got an old folder's inode, as one
// restored from a backup often does, is another. A journal belongs to one folder.
struct FolderId {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornNs = 0;

    // Device and inode alone: enough to tell the folders open in one process apart.
    static FolderId of(const struct stat& st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }
    // The whole identity of the folder open as `fd`; device 0 on failure.
    static FolderId ofFolder(int fd);
    bool operator==(const FolderId& other) const
    {
        return device == other.device && inode == other.inode && bornNs == other.bornNs;
    }
};

} // namespace lindrel
