/*
 * Measures a file system through an open descriptor and compares its free space with a reserve.
 * The reserve is fixed when the object is built, by the process-wide rule of that moment, while
 * allows() asks for the free space anew.
 */
#include "fileio/DiskSpace.h"

#include <atomic>

#include <cerrno>
#include <sys/statvfs.h>

namespace lindrel {
namespace {

std::atomic<DiskSpace::ReserveRule> g_rule{&DiskSpace::standardReserve};

bool freeSpace(int fd, qint64* available, qint64* size)
{
    struct statvfs fs {};
    int result;
    do
        result = ::fstatvfs(fd, &fs);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        return false;
    // What an unprivileged user may still use.
    *available = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    *size = qint64(fs.f_blocks) * qint64(fs.f_frsize);
    return true;
}

} // namespace

qint64 DiskSpace::standardReserve(qint64 size)
{
    constexpr qint64 kLargestReserve = 200LL << 20;
    // A 1000 MiB disk keeps 50 MiB; from 4000 MiB up the cap of 200 MiB applies.
    return qMin(size / 20, kLargestReserve);
}

void DiskSpace::setReserveRule(ReserveRule rule)
{
    g_rule = rule ? rule : &DiskSpace::standardReserve;
}

DiskSpace::DiskSpace(int fd)
    : m_fd(fd)
{
    qint64 available = 0, size = 0;
    // Without figures the reserve is -1, which allows() takes as no limit.
    m_reserve = freeSpace(fd, &available, &size) ? g_rule.load()(size) : -1;
}

bool DiskSpace::allows(qint64 bytes, qint64* freeBytes) const
{
    if (m_reserve < 0)
        return true; // no rule, or no figures: the writes themselves will tell
    qint64 available = 0, size = 0;
    if (!freeSpace(m_fd, &available, &size))
        return true;
    if (freeBytes)
        *freeBytes = available;
    // With 300 MiB free and a reserve of 200 MiB, exactly 100 MiB more is still allowed.
    return available - bytes >= m_reserve;
}

} // namespace lindrel
