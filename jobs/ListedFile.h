#pragma once

#include "fileio/FileError.h"
#include "fileio/FilePlace.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace lindrel {

// A file named in the list, as it was found in the working folder.
struct ListedFile {
    FilePlace place;            // where it is rewritten
    std::filesystem::path path; // the working folder joined with its name as spelled on disk
    // Where the file itself is below the working folder: its name, or where a link leads.
    std::filesystem::path inFolder;
};

// Finds the listed name `name` in the working folder `folder`, open as `folderFd`, whatever
// its letter case: the file spelled exactly as listed wins; several that differ only in case
// are refused (Ambiguous, naming them). A name with a folder part is refused (NotAFileName): a
// list holds file names. A name that is a symbolic link is followed, once, as long as it leads
// into the folder (at any depth below it); one leading out is refused (OutsideFolder, with
// where it leads). Nothing, with `error` set, when the file cannot be used.
std::optional<ListedFile> findListedFile(int folderFd, const std::filesystem::path& folder,
                                         const QString& name, FileError* error);

} // namespace lindrel
