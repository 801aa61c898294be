#pragma once

#include <QString>
#include <QStringList>

namespace lindrel {

// Where an entry lands below the target folder, checked part by part on disk: no symbolic link
// on the way or at the end, and nothing but folders above the file.
struct TargetPath {
    enum class Verdict {
        Clear,         // `path` is the file's full path
        FolderMissing, // Check only: `path` is the first folder that does not exist yet
        ThroughLink,   // `path` is a symbolic link on the way or at the end
        NotFolder,     // `path` is in the way of a folder
        Failed,        // `path` could not be looked at or made; `error` is the system's
    };
    Verdict verdict = Verdict::Clear;
    QString path;
    int error = 0;
};

enum class MissingFolders { Check, Create };

// Walks `parts` (the entry's folders, then its file name) below `target`. With Create, missing
// folders are made and their paths appended to `created`, so that a failed extraction can take
// them away again.
TargetPath walkTargetPath(const QString& target, const QStringList& parts, MissingFolders mode,
                          QStringList* created = nullptr);

} // namespace lindrel
