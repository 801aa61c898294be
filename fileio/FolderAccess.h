#pragma once

#include <sys/stat.h>

namespace lindrel {

// Whether the folder `st`, found where Lindrel keeps something of its own, is one this user may
// write in: their own, or one shared with a group of theirs (made so in a folder the group
// shares: group-writable and set-group-ID). Another user's folder is theirs alone, even where
// the rights would let this user in (root, or a folder writable by all).
bool isOwnOrGroupsFolder(const struct stat& st);

} // namespace lindrel
