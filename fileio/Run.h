#pragma once

#include "fileio/Journal.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace lindrel {

// What a run does with a file a person changed since Lindrel last wrote it, where it would put
// other content in its place (an extraction). Unless told here, it replaces the file and keeps
// the person's version among the kept edits; with `ask`, it stops first and names the files
// (the window asks the person, then runs again with the answers). Each answer holds for the
// file as it was when asked: one changed again is asked about again.
struct EditChoices {
    bool ask = false;
    std::map<std::filesystem::path, FileState> replace; // by full path: replaced, the edit kept
    std::map<std::filesystem::path, FileState> keep;    // left as they are
};

// A file a person changed since Lindrel last wrote it, as a run found it.
struct EditFound {
    std::filesystem::path path;
    FileState state;
};

// One command's changes to files: a run in the journal of each folder it changes files in
// (FolderJournal). It ends committed, or put back: every file it replaced gets its old version
// again, every file it made goes.
//
// A folder is entered first (its lock taken, what a crash left there put back) and gets a
// journal only once the run is about to change something in it, so that a run that changes
// nothing writes nothing.
class Run {
public:
    // With Wait::Yes, a folder another run holds is waited for, told first to `onWait`; but
    // for the first folder only, so that two runs never wait for each other.
    explicit Run(RunCommand command, FolderJournal::Wait wait = FolderJournal::Wait::No,
                 FolderJournal::WaitNotice onWait = {});
    ~Run(); // a run neither committed nor put back is put back
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    RunCommand command() const { return m_command; }

    // The journal of the folder open as `folderFd` (`folderPath` for messages), locked for the
    // run, once whatever a crash left open there is put back; nothing is written yet.
    FolderJournal* enter(int folderFd, const std::filesystem::path& folderPath,
                         JournalError* error);
    // The same, with the run begun in it (the journal made where there is none): for the run's
    // first change in that folder.
    FolderJournal* journal(int folderFd, const std::filesystem::path& folderPath,
                           JournalError* error);
    // Room on the disk for `bytes` more, the oldest runs of the entered folder `folderFd`
    // removed for it where its journal allows (FolderJournal::makeRoom).
    bool makeRoom(int folderFd, qint64 bytes);
    // What the journal of the entered folder `folderFd` keeps on the disk now, in bytes.
    qint64 journalBytes(int folderFd) const;

    // What the run does with a person's edits it would replace.
    void setEditChoices(EditChoices choices) { m_choices = std::move(choices); }
    const EditChoices& editChoices() const { return m_choices; }
    // A file this run replaced that had been changed since Lindrel last wrote it, and where the
    // person's version is kept.
    void noteEdited(const std::filesystem::path& path, const std::filesystem::path& keptAs);
    const std::vector<std::filesystem::path>& edited() const { return m_edited; }
    const std::vector<std::filesystem::path>& editsKeptAs() const { return m_editsKeptAs; }
    // A file this run left as the person changed it, as they chose (EditChoices::keep).
    void noteLeftAsEdited(const std::filesystem::path& path) { m_leftAsEdited.push_back(path); }
    const std::vector<std::filesystem::path>& leftAsEdited() const { return m_leftAsEdited; }

    // What entering the folders put back of runs a crash had left open, and in which folders.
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
        FolderId id;
        std::unique_ptr<FolderJournal> journal;
    };
    Folder* entered(int folderFd);

    RunCommand m_command;
    FolderJournal::Wait m_wait;
    FolderJournal::WaitNotice m_onWait;
    std::vector<Folder> m_journals;
    EditChoices m_choices;
    std::vector<std::filesystem::path> m_edited;
    std::vector<std::filesystem::path> m_editsKeptAs;
    std::vector<std::filesystem::path> m_leftAsEdited;
    PutBackReport m_recovered;
    std::vector<std::filesystem::path> m_recoveredIn;
    bool m_ended = false;
};

// The journal a rewrite records itself in: a run, the folder of the file (open, and its path
// for messages) whose journal it is, and the file's path below that folder.
struct JournalPlace {
    Run* run = nullptr;
    int folderFd = -1;
    std::filesystem::path folderPath;
    std::filesystem::path path;

    explicit operator bool() const { return run != nullptr; }
};

} // namespace lindrel
