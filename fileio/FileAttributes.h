#pragma once

#include "fileio/FileError.h"

namespace lindrel {

// Gives the new version `target` the owner, group, permission bits (less setuid and setgid),
// access control list and extended attributes of the old file `source`. False when one of them
// cannot be kept, with the cause and the system's error in `error`. An ACL or an attribute the
// target's file system cannot hold fails only when the old file has one; a user other than root
// cannot give a file away and keeps at most its group.
bool keepFileAttributes(int source, int target, FileError* error);

} // namespace lindrel
