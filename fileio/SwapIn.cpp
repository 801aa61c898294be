/*
 * Exchanges the two names first and examines the displaced file afterwards, since a check made
 * beforehand could be outdated by the time of the exchange.
 */
#include "fileio/SwapIn.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace lindrel {

SwapOutcome swapIn(int fromFd, const char* from, int toFd, const char* to,
                   const std::function<bool(const struct stat& left)>& expected)
{
    if (::renameat2(fromFd, from, toFd, to, RENAME_EXCHANGE) != 0)
        return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? SwapOutcome::NotSupported
                                                                         : SwapOutcome::Failed;
    struct stat left {};
    // A symbolic link is judged itself, not its target; a failed fstatat counts as unexpected.
    if (::fstatat(fromFd, from, &left, AT_SYMLINK_NOFOLLOW) == 0 && expected(left))
        return SwapOutcome::Swapped;
    // Exchanging the same two names again undoes the first exchange.
    if (::renameat2(fromFd, from, toFd, to, RENAME_EXCHANGE) == 0)
        return SwapOutcome::SwappedBack;
    return SwapOutcome::Stuck;
}

} // namespace lindrel
