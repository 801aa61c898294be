#pragma once

#include "fileio/FileDescriptor.h"
#include "fileio/FileError.h"
#include "fileio/FileState.h"
#include "fileio/JournalFormat.h"
#include "fileio/KeptEdits.h"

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

// What became of the files when runs were put back or undone.
struct PutBackReport {
    std::vector<std::filesystem::path> restored; // old versions back in place
    std::vector<std::filesystem::path> removed;  // files the run had made, taken away
    // Files a person changed after the run wrote them: each was set aside among the kept edits
    // (KeptEdits), as `keptAs`, before its name got the old version back.
    std::vector<std::filesystem::path> edited;
    std::vector<std::filesystem::path> keptAs;
    std::vector<FileError> failures; // what could not be put back; the run stays to be tried again
    // Runs in the journal that were not written for this folder (a folder copied with its
    // journal, or runs brought from elsewhere): left alone, as they are.
    std::vector<std::filesystem::path> foreign;
    int runs = 0; // how many runs were put back (or tried)

    bool failed() const { return !failures.empty(); }
    // Whether a failure may go away when tried again: all but an old version found lost, or a
    // folder or link standing where it would go back, which stay so however often the run is
    // put back.
    bool retryable() const;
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
        // A run of another member of the folder's group was cut short there, and only they can
        // put it back: `file` has the cause of that name.
        OtherUsersRun,
    };
    Kind kind = Kind::None;
    FileError file;

    bool failed() const { return kind != Kind::None; }
};

// The journal of one folder: the hidden folder ".lindrel" in it, which keeps, for the last runs
// in the folder, what each replaced or made (each run's log, JournalFormat.h) and the old
// versions, so that a run can be put back after a failure, a stop or a crash, and undone later.
//
//   .lindrel/runs/<date-time-random>/journal   the run's log
//                                    kept-N    an old version, as a hard link (a copy where the
//                                              file system has none)
//                                    scratch/  the extraction's staged entries, while it works
//
// Every step is written down, and flushed, before it is done; the old version of a file is kept
// before its name gets the new one. A version a person made that a put-back or an undo takes
// from its name is never kept here but among the kept edits (KeptEdits), which no pruning
// touches.
//
// The object holds the folder's lock from open() to its end, so two runs in one folder never
// mix: a lock on the folder itself, which nobody can replace while it is held (on a file system
// that locks no folders, a lock file in the journal). It moves through two states:
//
//   Locked   open() took the lock, put back any run a crash left open, and opened ".lindrel"
//            where the folder has one; nothing is written, and a folder without a journal gets
//            none, until a run begins.
//   RunOpen  begin() made the journal where there was none, removed the runs past the keeping
//            rules and wrote the new run's head: keep(), record(), drop() and scratchFolder()
//            work on it, until commit() or putBack() takes the journal back to Locked.
//
// Only the runs this user wrote for this very folder (its FolderId in their head) are put back,
// undone or removed; runs are ordered by their sequence number, never by their names' times.
//
// What the kept old versions may take: at most twice the size of the files the runs wrote (as
// they wrote them last), or 8 MiB where that is less; at most the last 10 runs, none older than
// 7 days. The oldest runs go first; a file system that would keep less than its reserve free
// (DiskSpace) gets room the same way (makeRoom()).
class FolderJournal {
public:
    enum class Wait { No, Yes };
    // Told, with the folder, when the lock is held by another run and the wait begins.
    using WaitNotice = std::function<void(const std::filesystem::path& folder)>;

    FolderJournal(const FolderJournal&) = delete;
    FolderJournal& operator=(const FolderJournal&) = delete;
    ~FolderJournal();

    // Takes the lock of the folder open as `folderFd` (`folderPath` for messages), waiting for
    // another run to end or failing with Busy (a wait is told to `onWait` before it begins), and
    // opens its journal and puts back any run a crash left open there. With `create`, the
    // journal is made at once; otherwise a folder without one gets it only at begin().
    static std::unique_ptr<FolderJournal> open(int folderFd,
                                               const std::filesystem::path& folderPath, bool create,
                                               Wait wait, JournalError* error,
                                               const WaitNotice& onWait = {});

    // What opening put back of runs left open by a crash.
    const PutBackReport& recovered() const { return m_recovered; }

    int folder() const { return m_folder.get(); }
    const std::filesystem::path& folderPath() const { return m_folderPath; }
    // Whether the folder has a journal now.
    bool exists() const { return m_journal.isOpen(); }
    // Whether a run is open here.
    bool hasRun() const { return m_run.isOpen(); }

    // Starts a new run here (Locked -> RunOpen), making the journal first where there is none.
    bool begin(RunCommand command, FileError* error);
    // A folder inside the journal for the run's own use (the extraction's staging), removed with
    // the run's end; -1 with errno on failure.
    int scratchFolder();
    std::filesystem::path scratchPath() const;

    // Keeps the old version `oldFd` (open, a regular file) of the file at `path` for the run: a
    // hard link, or a copy with its attributes where the file system has none. Returns its
    // number, and its state in `state`; older runs go first where the versions kept would take
    // more than they may.
    int keep(int oldFd, const std::filesystem::path& path, FileState* state, FileError* error);
    // Writes the steps down, flushed, before they are done.
    bool record(const std::vector<RunStep>& steps, FileError* error);
    bool record(const RunStep& step, FileError* error);
    // Writes down, flushed, that a new version of `path` is about to be written as the file
    // `name` beside it (a file system without unnamed files), so that a crash leaves nothing of
    // it behind. Not a change of the run's.
    bool recordTemporary(const std::filesystem::path& path, const std::string& name,
                         FileError* error);
    // Takes back the last step written down for `path`: it failed before it was done.
    void drop(const std::filesystem::path& path);
    // Whether the open run has a step written down (and not taken back).
    bool hasSteps() const { return m_steps > 0; }

    // The person's versions the runs set aside.
    KeptEdits& keptEdits() { return m_edits; }

    // The run's end (RunOpen -> Locked): every step done and kept. A run without a step leaves
    // nothing behind, nor does a journal made for it.
    bool commit(FileError* error);
    // Puts back every step of the open run, newest first (RunOpen -> Locked).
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

    // Removes the oldest runs, as far as the keeping rules allow (never the open run), until the
    // file system has `bytes` more room than its reserve; whether it has.
    bool makeRoom(qint64 bytes);
    // What the journal's kept old versions take on the disk now, in bytes.
    qint64 keptBytes() const;

    static constexpr const char* kFolderName = kJournalFolderName;

private:
    struct KeptRun;
    enum class State { Locked, RunOpen };

    FolderJournal();
    bool lock(Wait wait, const WaitNotice& onWait, JournalError* error);
    bool lockFile(Wait wait, const WaitNotice& onWait, JournalError* error);
    bool openJournal(bool create, JournalError* error);
    void recover();
    // The runs of this user for this folder, in their order; those of another folder in
    // `foreign`, and other members' runs cut short here in `othersOpen`.
    std::vector<KeptRun> ownRuns(std::vector<KeptRun>* foreign = nullptr,
                                 std::vector<KeptRun>* othersOpen = nullptr) const;
    std::filesystem::path runPath(const std::string& id) const;
    void removeRun(const KeptRun& run);
    void prune(qint64 adding);
    PutBackReport putBackSteps(int runFd, const std::vector<RunStep>& steps);
    bool editsCanBeSetAside(int runFd, const std::vector<RunStep>& steps, PutBackReport* report);
    bool append(const QByteArray& lines, FileError* error);
    void forgetJournalIfUnused();
    void checkState(State expected) const;

    FolderId m_folderId;
    FileDescriptor m_folder;     // the folder the journal belongs to (O_PATH)
    FileDescriptor m_folderLock; // the folder, open for its lock
    FileDescriptor m_journal;    // .lindrel, when the folder has one
    FileDescriptor m_lockFile;   // .lindrel/lock, where the folder cannot be locked
    bool m_needsLockFile = false;
    bool m_groupShared = false; // the journal is shared with the folder's group
    Wait m_wait = Wait::No;
    WaitNotice m_onWait;
    FileDescriptor m_run; // .lindrel/runs/<id>, while a run is open
    FileDescriptor m_log; // its log
    std::string m_runId;
    RunHead m_head;
    // What the open run wrote, by path: a file it writes twice (extracted, then recoded) is no
    // person's edit.
    std::map<std::filesystem::path, std::vector<FileState>> m_writtenNow;
    int m_steps = 0;
    qint64 m_keptNow = 0; // the bytes the open run's kept versions take
    // The sizes of the files the open run keeps old versions of, by path.
    std::map<std::filesystem::path, qint64> m_sizesNow;
    // As the last pruning found them: what the other runs' kept versions take, and may take.
    qint64 m_keptByOthers = 0;
    qint64 m_allowance = 0;
    // What the committed runs kept here wrote last, by path; read at the first question.
    mutable std::optional<std::map<std::filesystem::path, FileState>> m_writtenBefore;
    int m_nextKept = 0;
    std::filesystem::path m_folderPath;
    PutBackReport m_recovered;
    KeptEdits m_edits;
};

} // namespace lindrel
