#pragma once

#include "extract/ExtractArchive.h"
#include "jobs/OneClickJob.h"
#include "jobs/RecodeJob.h"
#include "jobs/RunEnding.h"

#include <QByteArray>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <vector>

namespace lindrel {

// The body of every command that changes files, for the window and the command line alike:
// each opens its run, does its work and ends the run (committed, or put back after a failure or
// a stop), and returns what was done and how the run ended, for them to word. The undo and the
// check of a folder are in Undo.h.

// How a command meets another run in its folder: the command line waits (saying so first), the
// window does not.
struct Waiting {
    FolderJournal::Wait wait = FolderJournal::Wait::No;
    FolderJournal::WaitNotice onWait;
};

struct RecodedFiles {
    RecodeReport report;
    RunEnding ending;
};

// "Конвертировать список файлов в текущей папке": the files of the list, found in `folder`.
RecodedFiles convertList(const std::filesystem::path& folder, const QStringList& names,
                         const CancelToken* cancel);

// The chosen file, files dropped on the window or handed to it, and `lindrel --recode`: each file
// as it is named, in the journal of its own folder, as the run `command`.
struct RecodeFilesCommand {
    RecodeFilesCommand(RunCommand kind, RecodeRequest files)
        : command(kind)
        , request(std::move(files))
    {
    }
    RunCommand command;
    RecodeRequest request; // its run is the command's own
    Waiting waiting;
};
RecodedFiles recodeFiles(const RecodeFilesCommand& command);

struct Extracted {
    bool done = false;
    ExtractionError error;
    RunEnding ending;
};

// The picture button: the archive extracted into `folder`, a person's edits as `choices` say.
Extracted extractOnly(const std::filesystem::path& archive, const std::filesystem::path& folder,
                      const EditChoices& choices, const CancelToken* cancel);

struct OneClickDone {
    OneClickReport report;
    RunEnding ending;
};

// "Извлеч и отконвертировать в текущую папку" and `lindrel --extract-and-convert`.
struct OneClickCommand {
    OneClickCommand(std::filesystem::path archiveFile, std::filesystem::path workFolder)
        : archive(std::move(archiveFile))
        , folder(std::move(workFolder))
    {
    }
    std::filesystem::path archive;
    std::filesystem::path folder;
    EditChoices choices; // what becomes of a person's edits the archive would replace
    Waiting waiting;
    std::function<void(const OneClickStep&)> onStep;
    const CancelToken* cancel = nullptr;
    QByteArray passphrase;
};
OneClickDone runOneClick(const OneClickCommand& command);

} // namespace lindrel
