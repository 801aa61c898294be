#pragma once

#include "fileio/Journal.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace lindrel {

// One command's changes to files: a run in the journal of each folder it changes files in
// (FolderJournal). It ends committed, or put back: every file it replaced gets its old version
// again, every file it made goes.
class Run {
public:
    // With Wait::Yes, a folder another run holds is waited for, told first to `onWait`.
    explicit Run(RunCommand command, FolderJournal::Wait wait = FolderJournal::Wait::No,
                 FolderJournal::WaitNotice onWait = {});
    ~Run(); // a run neither committed nor put back is put back
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    RunCommand command() const { return m_command; }

    // The journal of the folder open as `folderFd` (`folderPath` for messages), opened, locked
    // and begun on first use; whatever a crash left open there is put back first.
    FolderJournal* journal(int folderFd, const std::filesystem::path& folderPath,
                           JournalError* error);

    // Files this run replaced that had been changed since Lindrel last wrote them.
    void noteEdited(const std::filesystem::path& path) { m_edited.push_back(path); }
    const std::vector<std::filesystem::path>& edited() const { return m_edited; }

    // What opening the journals put back of runs a crash had left open, and in which folders.
    const PutBackReport& recovered() const { return m_recovered; }
    const std::vector<std::filesystem::path>& recoveredIn() const { return m_recoveredIn; }
    // Whether the run has changed a file or a folder so far.
    bool changedFiles() const;

    // Commits the run in every folder. A folder whose journal cannot record the end stays open,
    // for putBack().
    bool commit(FileError* error);
    PutBackReport putBack();

private:
    struct Folder {
        quint64 device = 0;
        quint64 inode = 0;
        std::unique_ptr<FolderJournal> journal;
    };
    RunCommand m_command;
    FolderJournal::Wait m_wait;
    FolderJournal::WaitNotice m_onWait;
    std::vector<Folder> m_journals;
    std::vector<std::filesystem::path> m_edited;
    PutBackReport m_recovered;
    std::vector<std::filesystem::path> m_recoveredIn;
    bool m_ended = false;
};

// The journal a rewrite records itself in: a run's journal of a folder, and the file's path
// below that folder.
struct JournalPlace {
    FolderJournal* journal = nullptr;
    std::filesystem::path path;
    Run* run = nullptr; // told of files changed since Lindrel last wrote them
};

} // namespace lindrel
