#pragma once

#include "fileio/FileError.h"

#include <string>

namespace lindrel {

// Copies the open regular file `fromFd` as the new file `name` in the folder `folderFd`, with
// its attributes and times, flushed: where a hard link cannot be made (a file system without
// them, another file system). Nothing is left behind on failure.
bool copyFileAs(int fromFd, int folderFd, const std::string& name, FileError* error);

// Copies the open regular file `fromFd` into the new, empty file `toFd`, with its attributes and
// times, flushed.
bool copyInto(int fromFd, int toFd, FileError* error);

// Links the open file `fd` as the new name `name` in `folderFd`, or copies it where no link can
// be made there. False with errno (EEXIST: the name is taken).
bool linkOrCopy(int fd, int folderFd, const std::string& name);

} // namespace lindrel
