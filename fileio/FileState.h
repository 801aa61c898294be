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

// The identity of a folder: its device and inode. A journal belongs to one folder.
struct FolderId {
    quint64 device = 0;
    quint64 inode = 0;

    static FolderId of(const struct stat& st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }
    bool operator==(const FolderId& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

} // namespace lindrel
