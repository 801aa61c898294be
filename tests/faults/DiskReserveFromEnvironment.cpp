// Built into the fault tests' copy of the program only: the disk's reserve comes from
// LINDREL_TEST_DISK_RESERVE: bytes, or "none" for no rule at all, so that a small disk can be
// filled up to its last block; unset, the program's own rule.
#include "fileio/DiskSpace.h"

#include <QString>

namespace {

qint64 reserveFromEnvironment(qint64 size)
{
    const QString configured = qEnvironmentVariable("LINDREL_TEST_DISK_RESERVE");
    if (configured == QLatin1String("none"))
        return -1;
    bool ok = false;
    const qint64 bytes = configured.toLongLong(&ok);
    return ok && bytes >= 0 ? bytes : lindrel::DiskSpace::standardReserve(size);
}

const bool g_set = [] {
    lindrel::DiskSpace::setReserveRule(&reserveFromEnvironment);
    return true;
}();

} // namespace
