#pragma once

#include <QtGlobal>

namespace lindrel {

// Keeps an extraction from filling the disk: the file system must keep 5 % of its size free,
// and at least 200 MiB.
class DiskSpace {
public:
    // Watches the file system of the folder open as `fd`.
    explicit DiskSpace(int fd);

    // Whether `bytes` more may be written; false with the free space in `freeBytes`.
    bool allows(qint64 bytes, qint64* freeBytes = nullptr) const;
    // The free space the disk must keep.
    qint64 reserve() const { return m_reserve; }

private:
    int m_fd;
    qint64 m_reserve = 0;
};

} // namespace lindrel
