/*
 * Opens the journal of a folder to undo its last run or to see what state it is in. Opening also
 * puts back a run that a crash left open, so the functions here ask the open journal for
 * recovered(). The undo can wait for a busy folder, while the two checks go through openIfIdle,
 * which does not wait and drops the reason when it gets no journal.
 */
#include "jobs/Undo.h"

#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"

#include <cerrno>

namespace lindrel {

UndoReport undoLastRun(const std::filesystem::path& folder, FolderJournal::Wait wait,
                       const FolderJournal::WaitNotice& onWait)
{
    UndoReport report;
    const FileDescriptor folderFd(openFolder(folder));
    if (!folderFd.isOpen()) {
        report.journal.kind = JournalError::Kind::NoJournal;
        report.journal.file = FileError::system(FileError::Step::Open, folder, errno);
        return report;
    }
    const std::unique_ptr<FolderJournal> journal =
        FolderJournal::open(folderFd.get(), folder, false, wait, &report.journal, onWait);
    if (!journal)
        return report;
    report.recovered = journal->recovered();
    // `found` stays false on this path, and `more` already speaks of the runs before the one put
    // back.
    if (report.recovered.runs > 0) {
        report.more = journal->canUndo();
        return report;
    }
    report.files = journal->undoLast(&report.found, &report.command, &report.started);
    // Asked after the undo, so that it tells of the runs still left.
    report.more = journal->canUndo();
    return report;
}

namespace {

// The journal of `folder` as it is, when there is one and no run holds it.
std::unique_ptr<FolderJournal> openIfIdle(const std::filesystem::path& folder)
{
    const FileDescriptor folderFd(openFolder(folder));
    if (!folderFd.isOpen())
        return nullptr;
    JournalError error;
    return FolderJournal::open(folderFd.get(), folder, false, FolderJournal::Wait::No, &error);
}

} // namespace

PutBackReport recoverInterruptedRuns(const std::filesystem::path& folder)
{
    const std::unique_ptr<FolderJournal> journal = openIfIdle(folder);
    // An empty report stands both for a journal that could not be opened and for one with nothing
    // to put back.
    return journal ? journal->recovered() : PutBackReport();
}

FolderCheck checkFolder(const std::filesystem::path& folder)
{
    FolderCheck check;
    if (const std::unique_ptr<FolderJournal> journal = openIfIdle(folder)) {
        check.recovered = journal->recovered();
        check.canUndo = journal->canUndo();
    }
    return check;
}

} // namespace lindrel
