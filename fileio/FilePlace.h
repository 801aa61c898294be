#pragma once

#include "fileio/FileDescriptor.h"
#include "fileio/FileError.h"

#include <filesystem>
#include <optional>

namespace lindrel {

// Where a file is: the folder that holds it, opened once, and its name there. Every later step
// works from these two, so a folder or a link renamed into the path meanwhile changes nothing.
class FilePlace {
public:
    // The place of `path`, a name as the user gave it. Its folders are looked up once, links
    // among them followed; a symbolic link at its end is resolved once, hop by hop from the
    // folder that holds it, to its target's folder and name. A file that does not exist has a
    // place too, once its folder does. Nothing, with `error` set (step Open), when the folder
    // cannot be opened or the path names no file: an empty name, a folder, a loop of links.
    static std::optional<FilePlace> resolve(const std::filesystem::path& path, FileError* error);

    // The same for `name`, one file name in the folder open as `folderFd` (which is duplicated):
    // a symbolic link there is resolved once. `shown` is the path messages give for it.
    static std::optional<FilePlace> resolveAt(int folderFd, const std::filesystem::path& name,
                                              const std::filesystem::path& shown, FileError* error);

    // `name`, one file name, in the folder open as `folderFd` (which is duplicated); nothing is
    // followed. `shown` is the path messages give for it.
    static std::optional<FilePlace> inFolder(int folderFd, const std::filesystem::path& name,
                                             const std::filesystem::path& shown, FileError* error);

    // The folder, open for *at() calls only (O_PATH).
    int folder() const { return m_folder.get(); }
    const std::filesystem::path& name() const { return m_name; }
    // The path as it was given, for messages.
    const std::filesystem::path& shown() const { return m_shown; }

private:
    static std::optional<FilePlace> follow(FileDescriptor folder, std::filesystem::path name,
                                           const std::filesystem::path& shown, FileError* error);

    FileDescriptor m_folder;
    std::filesystem::path m_name;
    std::filesystem::path m_shown;
};

// Opens the folder `path` for *at() calls (O_PATH), following links; -1 with errno on failure.
int openFolder(const std::filesystem::path& path);
// The same, for a folder `name` below the folder open as `parentFd`, never through a link.
int openFolderAt(int parentFd, const std::filesystem::path& name);

// Flushes the names in the folder open as `folderFd` (O_PATH will do) to the disk.
void flushFolder(int folderFd);

} // namespace lindrel
