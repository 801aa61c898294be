#include "jobs/Undo.h"

#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"

#include <cerrno>

namespace lindrel {

UndoReport undoLastRun(const std::filesystem::path& folder, const FolderJournal::WaitNotice& onWait)
{
    UndoReport report;
    const FileDescriptor folderFd(openFolder(folder));
    if (!folderFd.isOpen()) {
        report.journal.kind = JournalError::Kind::NoJournal;
        report.journal.file = FileError::system(FileError::Step::Open, folder, errno);
        return report;
    }
    const std::unique_ptr<FolderJournal> journal = FolderJournal::open(
        folderFd.get(), folder, false, FolderJournal::Wait::Yes, &report.journal, onWait);
    if (!journal)
        return report;
    report.recovered = journal->recovered();
    if (report.recovered.runs > 0) {
        report.more = journal->canUndo();
        return report;
    }
    report.files = journal->undoLast(&report.found, &report.command, &report.started);
    report.more = journal->canUndo();
    return report;
}

PutBackReport recoverInterruptedRuns(const std::filesystem::path& folder)
{
    const FileDescriptor folderFd(openFolder(folder));
    if (!folderFd.isOpen())
        return {};
    JournalError error;
    const std::unique_ptr<FolderJournal> journal =
        FolderJournal::open(folderFd.get(), folder, false, FolderJournal::Wait::No, &error);
    return journal ? journal->recovered() : PutBackReport();
}

} // namespace lindrel
