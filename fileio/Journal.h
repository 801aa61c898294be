#pragma once

#include "fileio/FileDescriptor.h"
#include "fileio/FileError.h"

#include <QtGlobal>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace lindrel {

// What a file was when a run left it, to know it again later: the same inode, size and time.
struct FileState {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileState of(const struct stat& st);
    bool isFile(const struct stat& st) const; // the same inode
    bool is(const struct stat& st) const;     // the same inode, size and time
    bool operator==(const FileState& other) const;
};

// The commands that change files, each one run.
enum class RunCommand {
    OneClick,       // extract and convert
    ExtractOnly,    // the picture button
    ListConversion, // the list of files
    ChosenFile,     // the file picked in the dialog
    DroppedFiles,   // dropped on the window, or handed to it
    Recode,         // lindrel --recode
};

// One step of a run, as its journal holds it. Paths are below the journal's folder.
struct RunStep {
    enum class Kind {
        FolderMade, // the run made this folder
        Replaced,   // the run put a new version at `path`; the old one is kept as `kept`
    };
    Kind kind = Kind::Replaced;
    std::filesystem::path path;
    int kept = -1;         // Replaced: the number of the kept old version; -1 when there was none
    FileState written;     // Replaced: the new version
    FileState old;         // Replaced: the version it replaced, when there was one (inode 0: none)
    std::string temporary; // Replaced: the new version's name beside the file before the swap
};

// What became of the files when runs were put back or undone.
struct PutBackReport {
    std::vector<std::filesystem::path> restored; // old versions back in place
    std::vector<std::filesystem::path> removed;  // files the run had made, taken away
    // Files changed after the run wrote them: each is kept in the journal, as `keptAs`, before
    // its name gets the old version back.
    std::vector<std::filesystem::path> edited;
    std::vector<std::filesystem::path> keptAs;
    std::vector<FileError> failures; // what could not be put back; the run stays to be tried again
    int runs = 0;                    // how many runs were put back (or tried)

    bool failed() const { return !failures.empty(); }
    bool changedAnything() const { return !restored.empty() || !removed.empty(); }
    void add(const PutBackReport& other);
};

// Why a folder's journal cannot be used.
struct JournalError {
    enum class Kind {
        None,
        Busy,      // another run works in the folder now
        NoJournal, // the journal cannot be made or read: `file` says why
        // ".lindrel" in the folder is not a journal Lindrel may use; nothing in it is touched, no
        // link is followed. `file` has the cause of the same name.
        OtherUsers, // another user's folder (a folder shared by all, as /tmp)
        NotAFolder, // a symbolic link, a file, a pipe...
    };
    Kind kind = Kind::None;
    FileError file;

    bool failed() const { return kind != Kind::None; }
};

// The journal of one folder: the hidden folder ".lindrel" in it, which keeps, for the last runs
// in the folder, what each replaced or made, and the old versions, so that a run can be put back
// after a failure, a stop or a crash, and undone later.
//
// Every step is written down, and flushed, before it is done; the old version of a file is kept
// as a hard link (a copy where the file system has none) before its name gets the new one. A
// lock on ".lindrel/lock" is held while the journal is open, so two runs in one folder never mix;
// a run found open by the next command to open the journal was stopped by a crash, and is put
// back then, before anything else. Keeps the last 10 runs of the folder, none older than 7 days.
class FolderJournal {
public:
    enum class Wait { No, Yes };
    // Told, with the folder, when the lock is held by another run and the wait begins.
    using WaitNotice = std::function<void(const std::filesystem::path& folder)>;

    FolderJournal(const FolderJournal&) = delete;
    FolderJournal& operator=(const FolderJournal&) = delete;

    // Opens the journal of the folder open as `folderFd` (`folderPath` for messages), making it
    // when `create`, takes its lock (waiting for another run to end, or failing with Busy), and
    // puts back any run a crash left open. Nothing, and no error, when there is no journal and
    // `create` is false. A wait is told to `onWait` before it begins.
    static std::unique_ptr<FolderJournal> open(int folderFd,
                                               const std::filesystem::path& folderPath, bool create,
                                               Wait wait, JournalError* error,
                                               const WaitNotice& onWait = {});

    // What opening put back of runs left open by a crash.
    const PutBackReport& recovered() const { return m_recovered; }

    int folder() const { return m_folder.get(); }
    const std::filesystem::path& folderPath() const { return m_folderPath; }

    // Starts a new run here: older runs past the keeping rules are removed first.
    bool begin(RunCommand command, FileError* error);
    // A folder inside the journal for the run's own use (the extraction's staging), removed with
    // the run's end; -1 with errno on failure.
    int scratchFolder();
    std::filesystem::path scratchPath() const;

    // Keeps the old version `oldFd` (open, a regular file) of `path` for the run: a hard link,
    // or a copy with its attributes where the file system has none. Returns its number.
    int keep(int oldFd, FileError* error);
    // Moves the file `name` in `folderFd` into the run's folder as an edited version, so that
    // removing that folder (the staging) never takes it; its name there, or nothing.
    std::optional<std::string> keepAside(int folderFd, const std::string& name);
    // Writes `step` down, flushed, before it is done.
    bool record(const RunStep& step, FileError* error);
    // The same for many steps at once, with one flush.
    bool record(const std::vector<RunStep>& steps, FileError* error);
    // Takes back the last step written down for `path`: it failed before it was done.
    void drop(const std::filesystem::path& path);
    // Whether the open run has a step written down (and not taken back).
    bool hasSteps() const { return m_steps > 0; }

    // The run's end: every step done and kept. A run without a step leaves nothing behind.
    bool commit(FileError* error);
    // Puts back every step of the run, newest first.
    PutBackReport putBack();

    // Whether the open run itself wrote the file at `path` now found as `state` (extracted, then
    // recoded): its old version is then the one kept for the run's first step.
    bool writtenByThisRun(const std::filesystem::path& path, const struct stat& state) const;
    // What Lindrel last wrote at `path` in a run still kept and not undone; nothing when none.
    std::optional<FileState> lastWritten(const std::filesystem::path& path) const;

    // Undoes the newest committed run not yet undone; `found` says whether there was one.
    PutBackReport undoLast(bool* found, RunCommand* command = nullptr, qint64* started = nullptr);
    // Whether a run remains that undoLast() would undo.
    bool canUndo() const;

    static constexpr const char* kFolderName = ".lindrel";

private:
    FolderJournal() = default;
    void recover();
    void prune();
    PutBackReport putBack(int runFd, const std::string& runId, const std::vector<RunStep>& steps);
    bool append(const QByteArray& lines, FileError* error);

    FileDescriptor m_folder;  // the folder the journal belongs to (O_PATH)
    FileDescriptor m_journal; // .lindrel
    FileDescriptor m_lock;
    FileDescriptor m_run; // .lindrel/runs/<id>, while a run is open
    FileDescriptor m_log; // its journal file
    std::string m_runId;
    // What the open run wrote, by path: a file it writes twice (extracted, then recoded) is no
    // person's edit.
    std::map<std::filesystem::path, std::vector<FileState>> m_writtenNow;
    int m_steps = 0;
    // What the committed runs kept here wrote last, by path; read at the first question.
    mutable std::optional<std::map<std::filesystem::path, FileState>> m_writtenBefore;
    int m_nextKept = 0;
    std::filesystem::path m_folderPath;
    PutBackReport m_recovered;
};

} // namespace lindrel
