#pragma once

#include "fileio/FileDescriptor.h"

#include <QtGlobal>

#include <filesystem>
#include <optional>
#include <string>

namespace lindrel {

// The versions of files a person made that Lindrel set aside: a visible folder
// "Правки, сохранённые Lindrel" at the top of the folder a journal belongs to, where a person
// finds them without knowing about the journal. Lindrel puts files there and never removes one:
// they stay until the person deletes them. Each is named after the file it was and the time it
// was last changed: "UT1 (правка 2027-01-04 10.15).TXT", with ", 2", ", 3" ... added where a
// name is taken.
class KeptEdits {
public:
    static constexpr const char* kFolderName = "Правки, сохранённые Lindrel";

    KeptEdits() = default;
    // For the folder open as `folderFd` (`folderPath` for messages), which is duplicated.
    KeptEdits(int folderFd, const std::filesystem::path& folderPath);

    // Moves the file `name` in the folder `fromFd` into the kept edits (their folder made first
    // where there is none), named after `original`, its path for the person, and `modifiedNs`.
    // The path it is kept as; nothing with errno on failure, the file where it was.
    std::optional<std::filesystem::path> moveIn(int fromFd, const std::string& name,
                                                const std::filesystem::path& original,
                                                qint64 modifiedNs);
    // Keeps a copy of the open file `fd` there, named as moveIn() names it: a copy of its own,
    // never a second name of a file that may go back to its place and be saved over.
    std::optional<std::filesystem::path> copyIn(int fd, const std::filesystem::path& original,
                                                qint64 modifiedNs);

    // Whether versions can be put there now: their folder made where there is none, and one
    // this user may write in; false with errno.
    bool ready() { return folder() >= 0; }
    const std::filesystem::path& parentPath() const { return m_parentPath; }

    // The name a version of `original` last changed at `modifiedNs` gets, the `number`th of that
    // name (1 for the first).
    static std::string nameFor(const std::filesystem::path& original, qint64 modifiedNs,
                               int number);

private:
    int folder(); // the kept edits' folder, made when needed; -1 with errno
    template <typename Place>
    std::optional<std::filesystem::path> placeUnderFreeName(const std::filesystem::path& original,
                                                            qint64 modifiedNs, Place place);

    FileDescriptor m_parent;
    std::filesystem::path m_parentPath;
    FileDescriptor m_folder;
};

} // namespace lindrel
