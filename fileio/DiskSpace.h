#pragma once

#include <QtGlobal>

namespace lindrel {

// Keeps Lindrel from filling a disk: whatever it writes must leave the file system's reserve
// free, 5 % of its size but never more than 200 MiB, so that a small USB stick still takes a
// listing and a large disk is not held back by gigabytes.
class DiskSpace {
public:
    // The free space a file system of `size` bytes keeps; below zero for no rule at all.
    using ReserveRule = qint64 (*)(qint64 size);

    // Watches the file system of the file or folder open as `fd`.
    explicit DiskSpace(int fd);

    // Whether `bytes` more may be written; false with the free space in `freeBytes`.
    bool allows(qint64 bytes, qint64* freeBytes = nullptr) const;
    // The free space the disk must keep.
    qint64 reserve() const { return m_reserve; }

    // The rule as the program has it.
    static qint64 standardReserve(qint64 size);
    // Replaces the rule for the whole process; the fault tests' build of the program fills
    // small disks on purpose. The program itself never calls it.
    static void setReserveRule(ReserveRule rule);

private:
    int m_fd;
    qint64 m_reserve = 0;
};

} // namespace lindrel
