#pragma once

#include <QByteArray>
#include <QList>

#include <filesystem>

namespace lindrel {

// Where an entry lands below the target folder, checked part by part on disk from the folder's
// descriptor: no symbolic link on the way or at the end, and nothing but folders above the file.
struct TargetPath {
    enum class Verdict {
        Clear,         // `path` is the file's path
        FolderMissing, // `path` is the first folder that does not exist yet
        ThroughLink,   // `path` is a symbolic link on the way or at the end
        NotFolder,     // `path` is in the way of a folder
        Failed,        // `path` could not be looked at; `error` is the system's
    };
    Verdict verdict = Verdict::Clear;
    std::filesystem::path path; // the target's path joined with the parts walked
    int error = 0;
};

// Walks `parts` (the entry's folders, then its file name) below the folder `target`, open as
// `targetFd`.
TargetPath walkTargetPath(int targetFd, const std::filesystem::path& target,
                          const QList<QByteArray>& parts);

} // namespace lindrel
