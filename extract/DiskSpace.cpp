#include "extract/DiskSpace.h"

#include <QString>

#include <sys/statvfs.h>

namespace lindrel {
namespace {

constexpr qint64 kMinimumReserve = 200LL << 20;

// The fault tests work on file systems of a few megabytes; they set a smaller reserve.
qint64 minimumReserve()
{
    bool ok = false;
    const qint64 configured = qEnvironmentVariable("LINDREL_TEST_DISK_RESERVE").toLongLong(&ok);
    return ok && configured >= 0 ? configured : kMinimumReserve;
}

} // namespace

DiskSpace::DiskSpace(int fd)
    : m_fd(fd)
{
    struct statvfs fs {};
    const qint64 size = ::fstatvfs(fd, &fs) == 0 ? qint64(fs.f_blocks) * qint64(fs.f_frsize) : 0;
    const qint64 minimum = minimumReserve();
    m_reserve = minimum == kMinimumReserve ? qMax(size / 20, minimum) : minimum;
}

bool DiskSpace::allows(qint64 bytes, qint64* freeBytes) const
{
    struct statvfs fs {};
    if (::fstatvfs(m_fd, &fs) != 0)
        return true; // the writes themselves will tell
    // What an unprivileged user may still use.
    const qint64 available = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    if (freeBytes)
        *freeBytes = available;
    return available - bytes >= m_reserve;
}

} // namespace lindrel
