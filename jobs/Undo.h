#pragma once

#include "fileio/Journal.h"

#include <filesystem>

namespace lindrel {

// What undoing the last run of a folder did.
struct UndoReport {
    bool found = false; // there was a run to undo (not looked for after `recovered`)
    RunCommand command = RunCommand::Recode;
    qint64 started = 0;   // when that run started, in seconds since the epoch
    PutBackReport files;  // what the undo did to the files
    JournalError journal; // the folder's journal could not be opened
    // A run a crash had left open: it was the last run, so putting it back is the undo asked
    // for, and nothing more is undone.
    PutBackReport recovered;
    bool more = false; // an earlier run remains to be undone
};

// Undoes the last run in `folder` not yet undone: every file it replaced gets its old version
// back, byte for byte with its attributes, and every file it made goes. A file changed since the
// run wrote it is kept in the journal first. A run working in the folder is waited for (told
// first to `onWait`), or, with Wait::No, refuses the undo (the journal error Busy). A run a crash
// left open is the last run: it is put back, and that is all.
UndoReport undoLastRun(const std::filesystem::path& folder,
                       FolderJournal::Wait wait = FolderJournal::Wait::Yes,
                       const FolderJournal::WaitNotice& onWait = {});

// What a folder's journal tells the window when it starts to work there.
struct FolderCheck {
    PutBackReport recovered; // a run a crash left open, put back
    bool canUndo = false;    // a run remains to be undone
};

// Puts back a run a crash left open in `folder`, if any, and tells whether a run can be undone
// there; nothing happens without a journal, or while another run works there.
FolderCheck checkFolder(const std::filesystem::path& folder);

// Puts back a run a crash left open in `folder`, if any; nothing happens without a journal, or
// while another run works there.
PutBackReport recoverInterruptedRuns(const std::filesystem::path& folder);

} // namespace lindrel
