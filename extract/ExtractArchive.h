#pragma once

#include "extract/ExtractionError.h"
#include "fileio/CancelToken.h"
#include "fileio/Run.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

namespace lindrel {

// Extracts every regular-file entry whose name ends in ".txt" (any letter case) from the RAR 4,
// RAR 5 or ZIP archive `archive` (a relative name is taken in the current folder, blanks and
// all) into `targetFolder`, keeping the folders it has inside the archive. Existing files are
// replaced without asking, and an existing file whose name differs only in letter case is
// replaced under its own name; other entries are left alone.
//
// One unit: every entry is written into the run's journal in `targetFolder` (FolderJournal) and
// checked whole (data, CRC, size, room on the disk), every place it will take is checked (no
// symbolic link on the way or at the name, folders matched whatever their letter case, nothing
// in the way of a folder, names the file system takes, files that may be replaced and read,
// one file system), and only then does any entry take its place, its old version kept and the
// step written down first. An archive that is of another kind, encrypted, damaged anywhere,
// holds an entry that would land outside `targetFolder` (an absolute name, a ".." part, a path
// through a link), asks for a link or a device named *.txt, or would leave the disk with less
// than its reserve (DiskSpace) is refused before anything is placed; so is `cancel`, looked at
// between entries and blocks.
//
// With `run`, the extraction is a step of that run, and on failure the caller puts the run back
// (Run::putBack), which restores every file placed; without one it is a run of its own, committed
// or put back here. Either way a failed extraction leaves the folder as it was; `error` says
// why. `extracted` receives the full path of each file written.
//
// With a `passphrase`, encrypted ZIP entries are decrypted with it; each entry to extract is
// staged before anything is placed, so a password that fails on any of them (WrongPassword)
// changes nothing. Without one an encrypted entry is refused (Encrypted, see takesPassword()).
//
// `onProgress`, when given, is called on the extracting thread as each entry to extract starts
// and after each block of its data.
struct ExtractionProgress {
    QString entry;          // as the archive names it
    qint64 archiveRead = 0; // bytes of the archive read so far
    qint64 archiveSize = 0;
};
using ExtractionProgressFunction = std::function<void(const ExtractionProgress&)>;

bool extractTextFiles(const std::filesystem::path& archive,
                      const std::filesystem::path& targetFolder, ExtractionError* error,
                      std::vector<std::filesystem::path>* extracted = nullptr,
                      const CancelToken* cancel = nullptr, Run* run = nullptr,
                      const ExtractionProgressFunction& onProgress = {},
                      const QByteArray& passphrase = {});

// Tests race the extraction: `hook` runs after every entry has been staged and checked, just
// before the first one takes its place. An empty function removes it.
void setBeforeInstallHook(std::function<void()> hook);

} // namespace lindrel
