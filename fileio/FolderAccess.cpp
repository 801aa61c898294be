/*
 * Judges a folder by its stat result against the process's effective user and its groups.
 */
#include "fileio/FolderAccess.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace lindrel {

bool isOwnOrGroupsFolder(const struct stat& st)
{
    if (!S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid == ::geteuid())
        return true;
    // All three bits are needed: mode 02770 passes, 0770 does not.
    if ((st.st_mode & (S_IWGRP | S_IXGRP | S_ISGID)) != (S_IWGRP | S_IXGRP | S_ISGID))
        return false;
    if (st.st_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    // A group list that changed size between the two calls refuses the folder.
    if (count <= 0 || ::getgroups(count, groups.data()) != count)
        return false;
    return std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
}

} // namespace lindrel
