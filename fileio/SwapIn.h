#pragma once

#include <functional>
#include <sys/stat.h>

namespace lindrel {

// What became of a swap.
enum class SwapOutcome {
    Swapped,     // the file is at the name; what stood there has the file's old name
    SwappedBack, // what stood at the name was not the file expected: it is back, nothing changed
    // What stood at the name was not the file expected and could not be swapped back: the file
    // is at the name, and the other one under the file's old name, where the caller takes care
    // of it.
    Stuck,
    NotSupported, // the file system cannot swap two names
    Failed,       // errno says why (ENOENT: nothing stands at the name)
};

// Puts the file `from` in the folder `fromFd` at the name `to` in the folder `toFd`, in one step
// (RENAME_EXCHANGE), then checks that what left the name is the file `expected` takes for the one
// to replace; anything else goes back to its name, so that a file somebody saved there meanwhile
// is never lost.
SwapOutcome swapIn(int fromFd, const char* from, int toFd, const char* to,
                   const std::function<bool(const struct stat& left)>& expected);

} // namespace lindrel
