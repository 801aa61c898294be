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

// `onProgress`, when given, is called on the extracting thread as each entry to extract starts
// and after each block of its data.
struct ExtractionProgress {
    QString entry;          // as the archive names it
    qint64 archiveRead = 0; // bytes of the archive read so far
    qint64 archiveSize = 0;
};
using ExtractionProgressFunction = std::function<void(const ExtractionProgress&)>;

// What an extraction is asked to do, option by option, each named where it is given:
//   extractTextFiles(ExtractRequest(archive, folder).cancelledBy(cancel).inRun(&run), &error)
struct ExtractRequest {
    ExtractRequest(std::filesystem::path archiveFile, std::filesystem::path targetFolder)
        : archive(std::move(archiveFile))
        , folder(std::move(targetFolder))
    {
    }
    std::filesystem::path archive; // a relative name is taken in the current folder
    std::filesystem::path folder;
    const CancelToken* cancel = nullptr;
    // The run the extraction is a step of; none: a run of its own, committed or put back here.
    Run* run = nullptr;
    ExtractionProgressFunction onProgress;
    QByteArray passphrase; // opens an encrypted ZIP archive
    // Called once every entry is staged and every place checked, just before the first place
    // is taken: where tests race the extraction.
    std::function<void()> beforeInstall;

    ExtractRequest& cancelledBy(const CancelToken* value) { return set(cancel, value); }
    ExtractRequest& inRun(Run* value) { return set(run, value); }
    ExtractRequest& reporting(ExtractionProgressFunction value)
    {
        return set(onProgress, std::move(value));
    }
    ExtractRequest& withPassphrase(QByteArray value) { return set(passphrase, std::move(value)); }
    ExtractRequest& beforeInstalling(std::function<void()> value)
    {
        return set(beforeInstall, std::move(value));
    }

private:
    template <typename T, typename V> ExtractRequest& set(T& field, V&& value)
    {
        field = std::forward<V>(value);
        return *this;
    }
};

// Extracts every regular-file entry whose name ends in ".txt" (any letter case) from the RAR 4,
// RAR 5 or ZIP archive into the target folder, keeping the folders it has inside the archive.
// Existing files are replaced (a person's edits as the run's EditChoices say), and an existing
// file whose name differs only in letter case is replaced under its own name; other entries are
// left alone.
//
// One unit (ExtractionPhases.h): every entry is written into the run's journal in the target
// folder (FolderJournal) and checked whole (data, CRC, size, room on the disk), every place it
// will take is checked (no symbolic link on the way or at the name, folders matched whatever
// their letter case, nothing in the way of a folder, names the file system takes, files that
// may be replaced and read, one file system), and only then does any entry take its place, its
// old version kept and the step written down first. An archive that is of another kind,
// encrypted, damaged anywhere, holds an entry that would land outside the folder (an absolute
// name, a ".." part, a path through a link), asks for a link or a device named *.txt, or would
// leave the disk with less than its reserve (DiskSpace) is refused before anything is placed;
// so is a cancel, looked at between entries and blocks.
//
// In a run, the extraction is a step of it, and on failure the caller puts the run back
// (Run::putBack), which restores every file placed; without one it is a run of its own.
// Either way a failed extraction leaves the folder as it was; `error` says why. `extracted`
// receives the full path of each file written.
//
// With a passphrase, encrypted ZIP entries are decrypted with it; each entry to extract is
// staged before anything is placed, so a password that fails on any of them (WrongPassword)
// changes nothing. Without one an encrypted entry is refused (Encrypted, see takesPassword()).
bool extractTextFiles(const ExtractRequest& request, ExtractionError* error,
                      std::vector<std::filesystem::path>* extracted = nullptr);

} // namespace lindrel
