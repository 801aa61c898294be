#include "fileio/FileState.h"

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

} // namespace lindrel
