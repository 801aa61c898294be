#include "fileio/Journal.h"

#include "fileio/CopyFile.h"
#include "fileio/DiskSpace.h"
#include "fileio/FilePlace.h"
#include "fileio/FolderAccess.h"
#include "fileio/NameMatch.h"
#include "fileio/PutBackDecision.h"
#include "fileio/SwapIn.h"
#include "fileio/WriteAll.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

constexpr int kKeptRuns = 10;
constexpr qint64 kKeptSeconds = 7 * 24 * 60 * 60;
// What the kept versions may take at least, however small the files: ten days of a usual set of
// listings.
constexpr qint64 kSmallestAllowance = 8LL << 20;
constexpr char kRunsFolder[] = "runs";
constexpr char kLockFile[] = "lock";
constexpr char kLogFile[] = "journal";
constexpr char kScratchFolder[] = "scratch";
// The log of a run an older Lindrel wrote: never acted on, removed by the keeping rules.
constexpr char kOlderLog[] = "lindrel journal 1\n";

std::string keptName(int number)
{
    return "kept-" + std::to_string(number);
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The whole of a log: a regular file of `owner`'s (this user's unless told), of a size a log
// has. Anything else (a FIFO, a link, a file someone else planted) reads as nothing.
QByteArray readAll(int folderFd, const char* name, uid_t owner = ::geteuid())
{
    constexpr qint64 kLargestLog = 256 << 20;
    const FileDescriptor fd(
        ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != owner ||
        st.st_size > kLargestLog)
        return {};
    QByteArray text;
    text.reserve(qsizetype(st.st_size));
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || text.size() + got > kLargestLog)
            break;
        text.append(block, got);
    }
    return text;
}

// Appends `lines` to the log `logFd` and flushes them. A failure takes back what was written
// in part, so that the next line does not run on from a cut one. Returns 0 or the errno.
int appendLines(int logFd, const QByteArray& lines)
{
    struct stat before {};
    if (::fstat(logFd, &before) != 0)
        return errno;
    int failure = writeAll(logFd, lines.constData(), std::size_t(lines.size()));
    // A file system without a flush (EINVAL) has nothing to flush.
    if (failure == 0 && ::fdatasync(logFd) != 0 && errno != EINVAL)
        failure = errno;
    if (failure != 0 && ::ftruncate(logFd, before.st_size) == 0)
        ::fdatasync(logFd);
    return failure;
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(int folderFd)
{
    std::vector<std::string> names;
    for (const QByteArray& name : namesInFolder(folderFd))
        names.emplace_back(name.constData(), std::size_t(name.size()));
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the folder `name` in `parentFd` with everything in it, never following a link.
void removeTree(int parentFd, const std::string& name)
{
    const FileDescriptor fd(
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isOpen())
        return;
    for (const std::string& entry : namesIn(fd.get())) {
        if (::unlinkat(fd.get(), entry.c_str(), 0) != 0 && (errno == EISDIR || errno == EPERM))
            removeTree(fd.get(), entry);
    }
    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

// The folder `path` below `folderFd`, walked without following a link.
FileDescriptor folderBelow(int folderFd, const fs::path& path)
{
    FileDescriptor folder(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    for (const fs::path& part : path) {
        if (!folder.isOpen())
            break;
        folder.reset(openFolderAt(folder.get(), part));
    }
    return folder;
}

int openRunsFolder(int journalFd)
{
    return journalFd < 0
               ? -1
               : ::openat(journalFd, kRunsFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Writes a state line at the end of a run's log, flushed; a line written in part is taken
// back. False, with errno, when it could not be.
bool markRun(int runFd, RunLog::State state)
{
    const FileDescriptor log(
        ::openat(runFd, kLogFile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (!log.isOpen())
        return false;
    if (const int failure = appendLines(log.get(), stateLine(state)); failure != 0) {
        errno = failure;
        return false;
    }
    return true;
}

// Moves the file `name` in `folderFd` into the run's folder as the first free "PREFIX-N"; its
// name there, or nothing with errno set.
std::optional<std::string> moveIntoRun(int folderFd, const std::string& name, int runFd,
                                       const char* prefix)
{
    for (int number = 0; number < 100000; ++number) {
        const std::string there = prefix + std::to_string(number);
        if (::renameat2(folderFd, name.c_str(), runFd, there.c_str(), RENAME_NOREPLACE) == 0)
            return there;
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

Found foundAt(int folderFd, const std::string& name)
{
    struct stat st {};
    if (folderFd < 0 || name.empty() ||
        ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Found::nothing();
    return Found::of(st);
}

// The bytes the kept versions in a run's folder hold that no other name holds: what removing
// the run gives back to the disk.
qint64 keptBytesIn(int runFd)
{
    qint64 bytes = 0;
    for (const std::string& name : namesIn(runFd)) {
        struct stat st {};
        if (startsWith(name, "kept-") &&
            ::fstatat(runFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_nlink == 1)
            bytes += qint64(st.st_blocks) * 512;
    }
    return bytes;
}

// When the run named `id` started, from its name; 0 when the name is none of ours.
qint64 startedFromName(const std::string& id)
{
    const QDateTime started = QDateTime::fromString(QString::fromStdString(id.substr(0, 15)),
                                                    QStringLiteral("yyyyMMdd-HHmmss"));
    return started.isValid() ? QDateTime(started.date(), started.time(), Qt::UTC).toSecsSinceEpoch()
                             : 0;
}

} // namespace

// A run kept in the journal: its folder, open, and its log as read.
struct FolderJournal::KeptRun {
    std::string id;
    FileDescriptor folder;
    RunLog log;
    bool older = false; // a run an older Lindrel wrote: never acted on
    uid_t owner = 0;    // another member's run: whose

    // Only what no undo needs may go: a run put back, undone or committed, never one still
    // open or half undone, which holds the only old versions.
    bool removable() const
    {
        return older || (log.state != RunLog::State::Open && log.state != RunLog::State::Undoing);
    }
    qint64 started() const { return older ? startedFromName(id) : log.head.started; }
};

void PutBackReport::add(const PutBackReport& other)
{
    const auto append = [](auto& to, const auto& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    append(restored, other.restored);
    append(removed, other.removed);
    append(edited, other.edited);
    append(keptAs, other.keptAs);
    append(failures, other.failures);
    append(foreign, other.foreign);
    runs += other.runs;
}

bool PutBackReport::retryable() const
{
    // A lost old version, or something that is no file where it would go back, stays so
    // however often the run is put back: the file is named and left.
    return std::any_of(failures.begin(), failures.end(), [](const FileError& failure) {
        return failure.cause != FileError::Cause::KeptVersionLost &&
               failure.cause != FileError::Cause::NotRegularFile;
    });
}

FolderJournal::FolderJournal() = default;
FolderJournal::~FolderJournal() = default;

void FolderJournal::checkState(State expected) const
{
    const State now = m_run.isOpen() ? State::RunOpen : State::Locked;
    Q_ASSERT_X(now == expected, "FolderJournal",
               expected == State::RunOpen ? "no run is open" : "a run is open");
    Q_UNUSED(now);
    Q_UNUSED(expected);
}

std::unique_ptr<FolderJournal> FolderJournal::open(int folderFd, const fs::path& folderPath,
                                                   bool create, Wait wait, JournalError* error,
                                                   const WaitNotice& onWait)
{
    JournalError ignored;
    if (!error)
        error = &ignored;
    std::unique_ptr<FolderJournal> journal(new FolderJournal);
    journal->m_folderPath = folderPath;
    journal->m_folder.reset(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    struct stat folder {};
    if (!journal->m_folder.isOpen() || ::fstat(folderFd, &folder) != 0) {
        error->kind = JournalError::Kind::NoJournal;
        error->file = FileError::system(FileError::Step::Create, folderPath / kFolderName, errno);
        return nullptr;
    }
    journal->m_folderId = FolderId::ofFolder(folderFd);
    journal->m_wait = wait;
    journal->m_onWait = onWait;
    journal->m_edits = KeptEdits(folderFd, folderPath);
    if (!journal->lock(wait, onWait, error) || !journal->openJournal(create, error))
        return nullptr;
    if (journal->m_needsLockFile && journal->exists() && !journal->lockFile(wait, onWait, error))
        return nullptr;
    // Another member's run cut short here left the folder half done: only they can put it back
    // (its old versions are theirs), and no run of this user's may work over it meanwhile.
    std::vector<KeptRun> othersOpen;
    journal->ownRuns(nullptr, &othersOpen);
    if (!othersOpen.empty()) {
        error->kind = JournalError::Kind::OtherUsersRun;
        error->file = FileError::because(FileError::Step::Create, folderPath / kFolderName,
                                         FileError::Cause::InterruptedRunOfAnotherUser);
        error->file.target = journal->runPath(othersOpen.front().id);
        error->file.ownerUid = othersOpen.front().owner;
        return nullptr;
    }
    journal->recover();
    return journal;
}

namespace {

// Locks `fd`, waiting when asked (told first); 0, or the errno.
int lockExclusive(int fd, FolderJournal::Wait wait, const FolderJournal::WaitNotice& onWait,
                  const fs::path& folder)
{
    // Tried first without waiting, so that a wait can be told before it begins.
    int mode = LOCK_EX | LOCK_NB;
    while (::flock(fd, mode) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK && wait == FolderJournal::Wait::Yes && (mode & LOCK_NB)) {
            if (onWait)
                onWait(folder);
            mode = LOCK_EX;
            continue;
        }
        return errno;
    }
    return 0;
}

} // namespace

bool FolderJournal::lock(Wait wait, const WaitNotice& onWait, JournalError* error)
{
    // The folder itself: another member of a group folder can replace a lock file, never the
    // folder a run holds open.
    m_folderLock.reset(::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int failure = m_folderLock.isOpen()
                            ? lockExclusive(m_folderLock.get(), wait, onWait, m_folderPath)
                            : errno;
    if (failure == 0)
        return true;
    if (failure == EWOULDBLOCK) {
        error->kind = JournalError::Kind::Busy;
        error->file =
            FileError::system(FileError::Step::Create, m_folderPath / kFolderName, failure);
        return false;
    }
    // A folder that cannot be read, or a file system that locks no folders (NFS): the lock file
    // in the journal stands in.
    m_folderLock.reset();
    m_needsLockFile = true;
    return true;
}

bool FolderJournal::lockFile(Wait wait, const WaitNotice& onWait, JournalError* error)
{
    struct stat journal {};
    ::fstat(m_journal.get(), &journal);
    m_lockFile.reset(::openat(m_journal.get(), kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                              journal.st_mode & 0660));
    const int failure =
        m_lockFile.isOpen() ? lockExclusive(m_lockFile.get(), wait, onWait, m_folderPath) : errno;
    if (failure == 0)
        return true;
    error->kind = failure == EWOULDBLOCK ? JournalError::Kind::Busy : JournalError::Kind::NoJournal;
    error->file = FileError::system(FileError::Step::Create, m_folderPath / kFolderName, failure);
    return false;
}

bool FolderJournal::openJournal(bool create, JournalError* error)
{
    const auto fail = [&](JournalError::Kind kind, int systemError) {
        error->kind = kind;
        error->file =
            FileError::system(FileError::Step::Create, m_folderPath / kFolderName, systemError);
        return false;
    };
    const auto unusable = [&](JournalError::Kind kind) {
        error->kind = kind;
        error->file = FileError::because(FileError::Step::Create, m_folderPath / kFolderName,
                                         kind == JournalError::Kind::OtherUsers
                                             ? FileError::Cause::JournalOfAnotherUser
                                             : FileError::Cause::JournalNotAFolder);
        return false;
    };
    struct stat parent {};
    if (::fstat(m_folder.get(), &parent) != 0)
        return fail(JournalError::Kind::NoJournal, errno);
    // Shared with the folder's group when the folder is (not where everybody may write, as in
    // /tmp), never with everybody.
    const bool groupFolder = (parent.st_mode & S_IWGRP) && !(parent.st_mode & S_IWOTH);
    const mode_t mode = 0700 | (groupFolder ? 02070 : 0);
    if (create && ::mkdirat(m_folder.get(), kFolderName, mode) == 0) {
        const FileDescriptor made(
            ::openat(m_folder.get(), kFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (made.isOpen())
            ::fchmod(made.get(), mode); // whatever the umask took
        // The journal's name on the disk before anything in it is relied on.
        flushFolder(m_folder.get());
    } else if (create && errno != EEXIST) {
        return fail(JournalError::Kind::NoJournal, errno);
    }
    m_journal.reset(
        ::openat(m_folder.get(), kFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat there {};
    if (!m_journal.isOpen()) {
        const int failure = errno;
        if (failure == ENOENT && !create)
            return true; // no journal: none is made until a run begins
        if (::fstatat(m_folder.get(), kFolderName, &there, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISDIR(there.st_mode))
                return unusable(JournalError::Kind::NotAFolder);
            if (!isOwnOrGroupsFolder(there))
                return unusable(JournalError::Kind::OtherUsers);
        }
        return fail(JournalError::Kind::NoJournal, failure);
    }
    // Judged on what was opened, so that nothing swapped in meanwhile is taken.
    if (::fstat(m_journal.get(), &there) != 0)
        return fail(JournalError::Kind::NoJournal, errno);
    if (!isOwnOrGroupsFolder(there)) {
        m_journal.reset();
        return unusable(JournalError::Kind::OtherUsers);
    }
    return true;
}

std::vector<FolderJournal::KeptRun> FolderJournal::ownRuns(std::vector<KeptRun>* foreign,
                                                           std::vector<KeptRun>* othersOpen) const
{
    std::vector<KeptRun> runs;
    const FileDescriptor runsFolder(openRunsFolder(m_journal.get()));
    if (!runsFolder.isOpen())
        return runs;
    // In a folder shared with a group, another member's runs are theirs alone: only looked at,
    // where they let the group read them, for one cut short here.
    for (std::string& id : namesIn(runsFolder.get())) {
        FileDescriptor folder(::openat(runsFolder.get(), id.c_str(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!folder.isOpen() || ::fstat(folder.get(), &st) != 0)
            continue;
        if (st.st_uid != ::geteuid()) {
            if (!othersOpen)
                continue;
            KeptRun other{std::move(id), std::move(folder), {}, false};
            other.log = parseRunLog(readAll(other.folder.get(), kLogFile, st.st_uid));
            other.owner = st.st_uid;
            const RunLog::State state = other.log.state;
            if (other.log.valid && other.log.head.folder == m_folderId &&
                (state == RunLog::State::Open || state == RunLog::State::Undoing))
                othersOpen->push_back(std::move(other));
            continue;
        }
        const QByteArray text = readAll(folder.get(), kLogFile);
        KeptRun run{std::move(id), std::move(folder), parseRunLog(text), false};
        if (!run.log.valid) {
            run.older = text.startsWith(kOlderLog);
            if (run.older)
                runs.push_back(std::move(run));
            continue; // damaged or planted: left as it is
        }
        if (!(run.log.head.folder == m_folderId)) {
            if (foreign)
                foreign->push_back(std::move(run));
            continue;
        }
        runs.push_back(std::move(run));
    }
    // As the runs came: by their sequence numbers (older ones first, by their names).
    std::stable_sort(runs.begin(), runs.end(), [](const KeptRun& a, const KeptRun& b) {
        if (a.older != b.older)
            return a.older;
        return a.log.head.sequence < b.log.head.sequence;
    });
    return runs;
}

fs::path FolderJournal::runPath(const std::string& id) const
{
    return m_folderPath / kFolderName / kRunsFolder / id;
}

void FolderJournal::removeRun(const KeptRun& run)
{
    // Only what the run put there goes: its log, its staging, the kept versions it recorded,
    // as it recorded them. A version Lindrel did not write that only the run still holds (it
    // replaced it, and was kept), a kept version changed since, an edit an older Lindrel kept
    // there and anything else that is a file go to the kept edits; what cannot keeps the run's
    // folder where it is.
    std::map<std::string, const RunStep*> keptBy;
    std::vector<FileState> written; // the run's own new versions, wherever a put-back left them
    for (const RunStep& step : run.log.steps) {
        if (step.keepsOld())
            keptBy[keptName(step.kept)] = &step;
        if (step.kind == RunStep::Kind::Replaced)
            written.push_back(step.written);
    }
    const int folder = run.folder.get();
    bool all = true;
    for (const std::string& name : namesIn(folder)) {
        if (name == kLogFile)
            continue;
        if (name == kScratchFolder) {
            removeTree(folder, name);
            continue;
        }
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const auto kept = keptBy.find(name);
        const bool recorded =
            kept != keptBy.end() && S_ISREG(st.st_mode) && kept->second->keptState.is(st);
        const bool outlives =
            recorded && kept->second->keptIsTheirs && run.log.state == RunLog::State::Committed;
        // A second name of a file that lives on elsewhere (an old version kept before its step
        // was written down, and never replaced) takes nothing with it, nor does a version the
        // run wrote itself (taken back, and cut short before it went).
        const bool runsOwn =
            S_ISREG(st.st_mode) && std::any_of(written.begin(), written.end(),
                                               [&st](const FileState& w) { return w.is(st); });
        if ((recorded && !outlives) || runsOwn || (S_ISREG(st.st_mode) && st.st_nlink > 1)) {
            ::unlinkat(folder, name.c_str(), 0);
            continue;
        }
        const fs::path original = recorded ? kept->second->path : fs::path(name);
        if (!S_ISREG(st.st_mode) ||
            !m_edits.moveIn(folder, name, original,
                            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec))
            all = false;
    }
    if (!all)
        return; // something stays that is no one's to remove
    ::unlinkat(folder, kLogFile, 0);
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (runs.isOpen())
        ::unlinkat(runs.get(), run.id.c_str(), AT_REMOVEDIR);
}

void FolderJournal::recover()
{
    std::vector<KeptRun> foreign;
    for (const KeptRun& run : ownRuns(&foreign)) {
        if (run.older)
            continue;
        // A run put back and cut short before its folder went holds nothing to do: the keeping
        // rules remove it in their time.
        const RunLog::State state = run.log.state;
        if (state != RunLog::State::Open && state != RunLog::State::Undoing)
            continue;
        removeTree(run.folder.get(), kScratchFolder);
        // Killed while it worked, or while it was undone: put back, or undone to the end, and
        // closed, so that nothing of it is left for a later start.
        PutBackReport report = putBackSteps(run.folder.get(), run.log.steps);
        if (!report.retryable()) {
            const RunLog::State end =
                state == RunLog::State::Undoing ? RunLog::State::Undone : RunLog::State::PutBack;
            if (!markRun(run.folder.get(), end))
                report.failures.push_back(
                    FileError::system(FileError::Step::Write, runPath(run.id) / kLogFile, errno));
            else if (end == RunLog::State::PutBack)
                removeRun(run);
        }
        m_recovered.add(report);
    }
    if (m_recovered.runs > 0 && !m_recovered.retryable())
        forgetJournalIfUnused();
    // Another folder's run left open would have been put back here: it is named instead.
    for (const KeptRun& run : foreign)
        if (run.log.state == RunLog::State::Open || run.log.state == RunLog::State::Undoing)
            m_recovered.foreign.push_back(runPath(run.id));
}

namespace {

// What the runs' kept versions may take: twice what the files they are versions of take as the
// runs wrote them last, and never less than kSmallestAllowance.
qint64 allowanceFor(const std::map<fs::path, qint64>& lastWrittenSizes)
{
    qint64 files = 0;
    for (const auto& [path, size] : lastWrittenSizes)
        files += size;
    return std::max(2 * files, kSmallestAllowance);
}

} // namespace

void FolderJournal::prune(qint64 adding)
{
    std::vector<KeptRun> runs = ownRuns();
    std::map<fs::path, qint64> sizes = m_sizesNow;
    for (const KeptRun& run : runs)
        if (!run.older && run.log.state == RunLog::State::Committed)
            for (const RunStep& step : run.log.steps)
                if (step.kind == RunStep::Kind::Replaced && !m_sizesNow.count(step.path))
                    sizes[step.path] = step.written.size;
    const qint64 allowance = allowanceFor(sizes);
    std::vector<qint64> bytes;
    qint64 byOthers = 0;
    for (const KeptRun& run : runs) {
        bytes.push_back(keptBytesIn(run.folder.get()));
        byOthers += bytes.back();
    }
    // The newest runs stay, as many as are kept (the one under way among them), none older than
    // the time kept; and no more than the kept versions may take, the oldest going first.
    const qint64 oldest = QDateTime::currentSecsSinceEpoch() - kKeptSeconds;
    constexpr std::size_t room = kKeptRuns - 1;
    std::size_t removable = 0;
    for (const KeptRun& run : runs)
        removable += run.removable() ? 1 : 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].removable())
            continue;
        const bool tooMany = removable > room;
        const bool tooOld = runs[i].started() < oldest; // a run dated in the future is new
        const bool tooLarge = byOthers + m_keptNow + adding > allowance && bytes[i] > 0;
        if (!tooMany && !tooOld && !tooLarge)
            continue;
        removeRun(runs[i]);
        byOthers -= bytes[i];
        --removable;
    }
    m_keptByOthers = byOthers;
    m_allowance = allowance;
}

bool FolderJournal::makeRoom(qint64 bytes)
{
    const DiskSpace space(m_folder.get());
    if (space.allows(bytes) || !m_journal.isOpen())
        return space.allows(bytes);
    for (const KeptRun& run : ownRuns()) {
        if (!run.removable() || keptBytesIn(run.folder.get()) == 0)
            continue;
        removeRun(run);
        if (space.allows(bytes))
            return true;
    }
    return false;
}

qint64 FolderJournal::keptBytes() const
{
    qint64 bytes = 0; // the open run's among them
    for (const KeptRun& run : ownRuns())
        bytes += keptBytesIn(run.folder.get());
    return bytes;
}

bool FolderJournal::begin(RunCommand command, FileError* error)
{
    checkState(State::Locked);
    const auto fail = [&](int systemError) {
        if (error)
            *error =
                FileError::system(FileError::Step::Create, m_folderPath / kFolderName, systemError);
        forgetJournalIfUnused(); // made for this run alone, and of no use now
        return false;
    };
    if (!m_journal.isOpen()) {
        JournalError opened;
        if (!openJournal(true, &opened) ||
            (m_needsLockFile && !lockFile(m_wait, m_onWait, &opened))) {
            if (error)
                *error = opened.file;
            return false;
        }
    }
    struct stat journal {};
    if (::fstat(m_journal.get(), &journal) != 0)
        return fail(errno);
    const bool groupShared = (journal.st_mode & (S_ISGID | S_IRWXG)) == (S_ISGID | S_IRWXG);
    const bool madeRuns = ::mkdirat(m_journal.get(), kRunsFolder, journal.st_mode & 07777) == 0;
    if (!madeRuns && errno != EEXIST)
        return fail(errno);
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return fail(errno);
    if (madeRuns) {
        // As the journal is, whatever the umask took: the other members of a group write there.
        ::fchmod(runs.get(), journal.st_mode & 07777);
        flushFolder(m_journal.get());
    }
    m_groupShared = groupShared;

    m_writtenNow.clear();
    m_writtenBefore.reset();
    m_steps = 0;
    m_keptNow = 0;
    m_sizesNow.clear();
    m_nextKept = 0;
    prune(0);
    quint64 sequence = 0;
    for (const KeptRun& run : ownRuns())
        sequence = std::max(sequence, run.log.head.sequence);

    // Named by the time it starts, for the person who looks; ordered by its sequence number.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int attempt = 0; attempt < 100 && !m_run.isOpen(); ++attempt) {
        const std::string id = now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")).toStdString() +
                               '-' +
                               QByteArray::number(QRandomGenerator::global()->bounded(0x10000), 16)
                                   .rightJustified(4, '0')
                                   .toStdString();
        if (::mkdirat(runs.get(), id.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        m_run.reset(
            ::openat(runs.get(), id.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        m_runId = id;
        // In a journal the folder's group shares, the others may read the run's log (never
        // change it, nor take its old versions): they must know of a run of this user's cut
        // short. What is made in it keeps the folder's group (set-group-ID).
        if (m_run.isOpen() && groupShared)
            ::fchmod(m_run.get(), 02750);
    }
    if (!m_run.isOpen())
        return fail(errno);
    m_log.reset(::openat(m_run.get(), kLogFile,
                         O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (m_log.isOpen() && groupShared)
        ::fchmod(m_log.get(), 0640);
    if (!m_log.isOpen()) {
        const int failure = errno;
        m_run.reset();
        removeTree(runs.get(), m_runId);
        return fail(failure);
    }
    m_head = {m_folderId, sequence + 1, command, now.toSecsSinceEpoch()};
    FileError failure;
    if (!append(headLines(m_head), &failure)) {
        m_log.reset();
        m_run.reset();
        removeTree(runs.get(), m_runId);
        return fail(failure.systemError);
    }
    // The run's folder on the disk with its log, before any step relies on it.
    ::fsync(runs.get());
    return true;
}

int FolderJournal::scratchFolder()
{
    checkState(State::RunOpen);
    if (!m_run.isOpen()) {
        errno = EBADF;
        return -1;
    }
    if (::mkdirat(m_run.get(), kScratchFolder, 0700) != 0 && errno != EEXIST)
        return -1;
    const int scratch =
        ::openat(m_run.get(), kScratchFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Staged entries get the group files made in the folder get, set-group-ID as it is.
    if (scratch >= 0 && m_groupShared)
        ::fchmod(scratch, 02700);
    return scratch;
}

fs::path FolderJournal::scratchPath() const
{
    return runPath(m_runId) / kScratchFolder;
}

int FolderJournal::keep(int oldFd, const fs::path& path, FileState* state, FileError* error)
{
    checkState(State::RunOpen);
    struct stat old {};
    if (::fstat(oldFd, &old) == 0) {
        const qint64 bytes = qint64(old.st_blocks) * 512;
        qint64& size = m_sizesNow[path];
        size = std::max(size, qint64(old.st_size));
        // The oldest runs go first where the versions kept would take more than they may.
        if (m_keptByOthers + m_keptNow + bytes > std::max(m_allowance, allowanceFor(m_sizesNow)))
            prune(bytes);
    }
    const int number = m_nextKept++;
    const std::string name = keptName(number);
    struct stat kept {};
    if (linkOrCopy(oldFd, m_run.get(), name) &&
        ::fstatat(m_run.get(), name.c_str(), &kept, AT_SYMLINK_NOFOLLOW) == 0) {
        *state = FileState::of(kept);
        m_keptNow += qint64(old.st_blocks) * 512;
        return number;
    }
    if (error)
        *error = FileError::system(FileError::Step::Create, runPath(m_runId) / name, errno);
    return -1;
}

bool FolderJournal::append(const QByteArray& lines, FileError* error)
{
    // The step must be on the disk before it is done, and the kept versions with it.
    if (const int failure = appendLines(m_log.get(), lines); failure != 0) {
        if (error)
            *error =
                FileError::system(FileError::Step::Write, runPath(m_runId) / kLogFile, failure);
        return false;
    }
    return true;
}

bool FolderJournal::record(const RunStep& step, FileError* error)
{
    return record(std::vector<RunStep>{step}, error);
}

bool FolderJournal::record(const std::vector<RunStep>& steps, FileError* error)
{
    checkState(State::RunOpen);
    // The kept versions' names on the disk with the steps that name them.
    if (std::any_of(steps.begin(), steps.end(), [](const RunStep& s) { return s.keepsOld(); }))
        ::fsync(m_run.get());
    if (!append(stepLines(steps), error))
        return false;
    for (const RunStep& step : steps) {
        ++m_steps;
        if (step.kind == RunStep::Kind::Replaced)
            m_writtenNow[step.path].push_back(step.written);
    }
    return true;
}

bool FolderJournal::recordTemporary(const fs::path& path, const std::string& name, FileError* error)
{
    checkState(State::RunOpen);
    RunStep step;
    step.kind = RunStep::Kind::Temporary;
    step.path = path;
    step.temporary = name;
    return append(stepLines({step}), error);
}

void FolderJournal::drop(const fs::path& path)
{
    checkState(State::RunOpen);
    const auto written = m_writtenNow.find(path);
    if (written == m_writtenNow.end() || written->second.empty())
        return;
    // Should this line be lost, the step is put back with the run, as if it had been done.
    if (!append(droppedLine(path), nullptr))
        return;
    written->second.pop_back();
    if (written->second.empty())
        m_writtenNow.erase(written);
    --m_steps;
}

void FolderJournal::forgetJournalIfUnused()
{
    // A journal that keeps no run goes: a folder where a run changed nothing, or where the only
    // run was put back, keeps no trace of Lindrel. The folder's lock keeps every other run out
    // of it meanwhile (a lock file in the journal would not).
    if (m_needsLockFile || !m_journal.isOpen())
        return;
    const QList<QByteArray> names = namesInFolder(m_journal.get());
    if (names.size() > 1 || (names.size() == 1 && names.front() != kRunsFolder))
        return;
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (runs.isOpen() && !namesInFolder(runs.get()).isEmpty())
        return;
    ::unlinkat(m_journal.get(), kRunsFolder, AT_REMOVEDIR);
    if (::unlinkat(m_folder.get(), kFolderName, AT_REMOVEDIR) == 0) {
        m_journal.reset();
    }
}

bool FolderJournal::commit(FileError* error)
{
    checkState(State::RunOpen);
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (m_steps == 0) {
        // Nothing was changed: nothing to undo, and no place taken among the runs kept.
        m_log.reset();
        m_run.reset();
        if (runs.isOpen())
            removeTree(runs.get(), m_runId);
        forgetJournalIfUnused();
        return true;
    }
    // The new names on the disk before the log says they are there.
    std::set<fs::path> folders;
    for (const auto& [path, written] : m_writtenNow)
        folders.insert(path.parent_path());
    for (const fs::path& folder : folders)
        flushFolder(folderBelow(m_folder.get(), folder).get());
    if (!append(stateLine(RunLog::State::Committed), error))
        return false;
    m_writtenNow.clear();
    m_steps = 0;
    removeTree(m_run.get(), kScratchFolder);
    m_log.reset();
    m_run.reset();
    return true;
}

PutBackReport FolderJournal::putBack()
{
    checkState(State::RunOpen);
    PutBackReport report;
    if (!m_run.isOpen())
        return report;
    m_writtenNow.clear();
    m_steps = 0;
    removeTree(m_run.get(), kScratchFolder);
    const RunLog log = parseRunLog(readAll(m_run.get(), kLogFile));
    report = putBackSteps(m_run.get(), log.steps);
    const bool closed = !report.retryable() && append(stateLine(RunLog::State::PutBack), nullptr);
    KeptRun run{m_runId, FileDescriptor(::fcntl(m_run.get(), F_DUPFD_CLOEXEC, 0)), log, false};
    run.log.state = RunLog::State::PutBack;
    m_log.reset();
    m_run.reset();
    // A run put back whole keeps nothing worth keeping: the edits it met are set aside.
    if (closed) {
        removeRun(run);
        forgetJournalIfUnused();
    }
    return report;
}

bool FolderJournal::editsCanBeSetAside(int runFd, const std::vector<RunStep>& steps,
                                       PutBackReport* report)
{
    // Each file's steps as the put-back takes them, newest first, each on what the one before
    // leaves at the name.
    std::map<fs::path, Found> atNames;
    bool needed = false;
    for (auto step = steps.rbegin(); step != steps.rend() && !needed; ++step) {
        if (step->kind != RunStep::Kind::Replaced)
            continue;
        const FileDescriptor parent = folderBelow(m_folder.get(), step->path.parent_path());
        auto atName = atNames.find(step->path);
        if (atName == atNames.end())
            atName =
                atNames.emplace(step->path, foundAt(parent.get(), step->path.filename().native()))
                    .first;
        const Found kept =
            step->keepsOld() ? foundAt(runFd, keptName(step->kept)) : Found::nothing();
        switch (
            decidePutBack(*step, atName->second, kept, foundAt(parent.get(), step->temporary))) {
        case PutBackAction::SetAside:
        case PutBackAction::SetAsideAndRestore:
            needed = true;
            break;
        case PutBackAction::Remove:
            atName->second = Found::nothing();
            break;
        case PutBackAction::Restore:
        case PutBackAction::RestoreIntoEmpty:
            atName->second = kept;
            break;
        case PutBackAction::Nothing:
        case PutBackAction::KeptLost:
        case PutBackAction::Blocked:
            break;
        }
    }
    if (!needed || m_edits.ready())
        return true;
    report->failures.push_back(FileError::system(
        FileError::Step::Create, m_edits.parentPath() / KeptEdits::kFolderName, errno));
    return false;
}

PutBackReport FolderJournal::putBackSteps(int runFd, const std::vector<RunStep>& steps)
{
    PutBackReport report;
    report.runs = 1;
    // Nothing is taken back where a person's version could not be set aside: the run stays
    // whole, to be put back once the folder of the kept edits can be written.
    if (!editsCanBeSetAside(runFd, steps, &report))
        return report;
    std::set<fs::path> changedFolders;
    const auto failed = [&](const fs::path& shown, int systemError,
                            FileError::Step step = FileError::Step::Create) {
        report.failures.push_back(FileError::system(step, shown, systemError));
    };
    // A file whose old version is lost (gone, or no longer the file kept) is left as it is at
    // every step, so that the later ones (a recoding after the extraction) do not take away
    // what stands there without the old version coming back.
    std::set<fs::path> lost, looked;
    for (const RunStep& step : steps) {
        if (step.kind != RunStep::Kind::Replaced || !looked.insert(step.path).second ||
            !step.keepsOld())
            continue;
        const FileDescriptor parent = folderBelow(m_folder.get(), step.path.parent_path());
        const Found kept = foundAt(runFd, keptName(step.kept));
        const Found atName = foundAt(parent.get(), step.path.filename().native());
        const bool backAlready = atName.present && atName.state.device == step.old.device &&
                                 atName.state.inode == step.old.inode;
        if (!(kept.present && kept.state == step.keptState) && !backAlready &&
            decidePutBack(step, atName, kept) == PutBackAction::KeptLost)
            lost.insert(step.path);
    }
    for (const fs::path& path : lost)
        report.failures.push_back(FileError::because(FileError::Step::Create, m_folderPath / path,
                                                     FileError::Cause::KeptVersionLost));

    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const FileDescriptor parent = folderBelow(m_folder.get(), step->path.parent_path());
        const std::string name = step->path.filename().native();
        const fs::path shown = m_folderPath / step->path;
        if (step->kind == RunStep::Kind::FolderMade) {
            // Only as the run left it: empty. A folder someone put files in stays.
            if (parent.isOpen() && ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR) == 0)
                report.removed.push_back(shown);
            continue;
        }
        if (step->kind == RunStep::Kind::Temporary) {
            // A new version cut short while it was written: the run's own file, unless a later
            // step names it (then that step knows the new version, and whose file it is).
            const bool named = std::any_of(steps.begin(), steps.end(), [&](const RunStep& later) {
                return later.kind == RunStep::Kind::Replaced && later.path == step->path &&
                       later.temporary == step->temporary;
            });
            struct stat st {};
            if (!named && parent.isOpen() &&
                ::fstatat(parent.get(), step->temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1)
                ::unlinkat(parent.get(), step->temporary.c_str(), 0);
            continue;
        }
        if (lost.count(step->path))
            continue;
        const std::string kept = step->keepsOld() ? keptName(step->kept) : std::string();
        if (!parent.isOpen()) {
            if (step->keepsOld() && foundAt(runFd, kept).present)
                failed(shown, errno);
            continue;
        }

        // A person's version leaves its name only for the kept edits.
        const auto setAside = [&](int fromFd, const std::string& from, const Found& found) {
            const std::optional<fs::path> keptAs =
                m_edits.moveIn(fromFd, from, step->path, found.state.modifiedNs);
            if (!keptAs) {
                failed(m_folderPath / KeptEdits::kFolderName, errno);
                return false;
            }
            report.edited.push_back(shown);
            report.keptAs.push_back(*keptAs);
            return true;
        };
        // The kept old version into the empty name, never over a file that appeared meanwhile.
        const auto restoreIntoEmpty = [&] {
            if (::renameat2(runFd, kept.c_str(), parent.get(), name.c_str(), RENAME_NOREPLACE) == 0)
                return true;
            if (errno != EINVAL && errno != ENOSYS)
                return false;
            if (::linkat(runFd, kept.c_str(), parent.get(), name.c_str(), 0) != 0)
                return false;
            ::unlinkat(runFd, kept.c_str(), 0);
            return true;
        };

        // Decided again once, should a file be saved at the name as the old version returns.
        const Found atTemporary = foundAt(parent.get(), step->temporary);
        for (int look = 0; look < 2; ++look) {
            const Found atName = foundAt(parent.get(), name);
            const PutBackAction action = decidePutBack(*step, atName, foundAt(runFd, kept),
                                                       look == 0 ? atTemporary : Found::nothing());
            bool again = false;
            switch (action) {
            case PutBackAction::Nothing:
                break;
            case PutBackAction::KeptLost:
                report.failures.push_back(FileError::because(FileError::Step::Create, shown,
                                                             FileError::Cause::KeptVersionLost));
                break;
            case PutBackAction::Blocked:
                report.failures.push_back(FileError::because(FileError::Step::Create, shown,
                                                             FileError::Cause::NotRegularFile));
                break;
            case PutBackAction::Restore: {
                // Only the run's version, as the run left it, goes for the old one.
                const SwapOutcome swap =
                    swapIn(runFd, kept.c_str(), parent.get(), name.c_str(),
                           [&](const struct stat& left) { return step->written.is(left); });
                if (swap == SwapOutcome::Swapped) {
                    ::unlinkat(runFd, kept.c_str(), 0); // the run's version
                } else if (swap == SwapOutcome::SwappedBack) {
                    again = true; // somebody saved there: set aside, then restored
                    break;
                } else if (swap == SwapOutcome::Stuck) {
                    // The old version is back; the file somebody saved is kept as an edit.
                    setAside(runFd, kept, foundAt(runFd, kept));
                } else if (swap == SwapOutcome::NotSupported) {
                    if (::renameat(runFd, kept.c_str(), parent.get(), name.c_str()) != 0) {
                        failed(shown, errno);
                        break;
                    }
                } else {
                    failed(shown, errno);
                    break;
                }
                changedFolders.insert(step->path.parent_path());
                report.restored.push_back(shown);
                break;
            }
            case PutBackAction::SetAsideAndRestore:
            case PutBackAction::RestoreIntoEmpty:
                if (action == PutBackAction::SetAsideAndRestore &&
                    !setAside(parent.get(), name, atName))
                    break;
                changedFolders.insert(step->path.parent_path());
                if (!restoreIntoEmpty()) {
                    failed(shown, errno);
                    break;
                }
                report.restored.push_back(shown);
                break;
            case PutBackAction::SetAside:
                if (setAside(parent.get(), name, atName))
                    changedFolders.insert(step->path.parent_path());
                break;
            case PutBackAction::Remove: {
                // Taken into the run's folder first, and checked there: only the run's own file
                // goes.
                const std::optional<std::string> taken =
                    moveIntoRun(parent.get(), name, runFd, "taken-");
                if (!taken) {
                    failed(shown, errno);
                    break;
                }
                changedFolders.insert(step->path.parent_path());
                const Found out = foundAt(runFd, *taken);
                if (!out.present || !(out.state == step->written)) {
                    // Saved there as it was taken: it goes back, or is kept as an edit.
                    if (::renameat2(runFd, taken->c_str(), parent.get(), name.c_str(),
                                    RENAME_NOREPLACE) != 0)
                        setAside(runFd, *taken, out);
                    failed(shown, 0, FileError::Step::Changed);
                    break;
                }
                ::unlinkat(runFd, taken->c_str(), 0);
                report.removed.push_back(shown);
                break;
            }
            }
            if (!again)
                break;
        }
        // A new version never swapped in, or an old one swapped out and not yet removed: gone
        // once the step is taken back, so that a crash before this still knows the step undone.
        if (isRunsTemporary(*step, foundAt(parent.get(), step->temporary)))
            ::unlinkat(parent.get(), step->temporary.c_str(), 0);
    }
    for (const fs::path& folder : changedFolders)
        flushFolder(folderBelow(m_folder.get(), folder).get());
    // A file the run replaced twice (extracted, then recoded) is named once: restored when it
    // had an old version, removed when the run had made it.
    const auto once = [](std::vector<fs::path>& paths) {
        std::vector<fs::path> unique;
        for (fs::path& path : paths)
            if (std::find(unique.begin(), unique.end(), path) == unique.end())
                unique.push_back(std::move(path));
        paths = std::move(unique);
    };
    once(report.restored);
    once(report.removed);
    report.removed.erase(std::remove_if(report.removed.begin(), report.removed.end(),
                                        [&](const fs::path& path) {
                                            return std::find(report.restored.begin(),
                                                             report.restored.end(),
                                                             path) != report.restored.end();
                                        }),
                         report.removed.end());
    return report;
}

bool FolderJournal::writtenByThisRun(const fs::path& path, const struct stat& state) const
{
    const auto now = m_writtenNow.find(path);
    return now != m_writtenNow.end() && now->second.back().is(state);
}

std::optional<FileState> FolderJournal::lastWritten(const fs::path& path) const
{
    if (const auto now = m_writtenNow.find(path); now != m_writtenNow.end())
        return now->second.back();
    // Read once a run: a run asks for each file it replaces.
    if (!m_writtenBefore) {
        m_writtenBefore.emplace();
        for (const KeptRun& run : ownRuns())
            if (!run.older && run.log.state == RunLog::State::Committed)
                for (const RunStep& step : run.log.steps)
                    if (step.kind == RunStep::Kind::Replaced)
                        (*m_writtenBefore)[step.path] = step.written;
    }
    if (const auto before = m_writtenBefore->find(path); before != m_writtenBefore->end())
        return before->second;
    return std::nullopt;
}

bool FolderJournal::canUndo() const
{
    const std::vector<KeptRun> runs = ownRuns();
    return std::any_of(runs.begin(), runs.end(), [](const KeptRun& run) {
        return !run.older && run.log.state == RunLog::State::Committed;
    });
}

PutBackReport FolderJournal::undoLast(bool* found, RunCommand* command, qint64* started)
{
    checkState(State::Locked);
    *found = false;
    m_writtenBefore.reset();
    std::vector<KeptRun> foreignRuns;
    std::vector<KeptRun> runs = ownRuns(&foreignRuns);
    const auto last = std::find_if(runs.rbegin(), runs.rend(), [](const KeptRun& run) {
        return !run.older && run.log.state == RunLog::State::Committed;
    });
    if (last == runs.rend()) {
        PutBackReport nothing;
        for (const KeptRun& run : foreignRuns) // what there is instead, left alone
            nothing.foreign.push_back(runPath(run.id));
        return nothing;
    }
    *found = true;
    if (command)
        *command = last->log.head.command;
    if (started)
        *started = last->log.head.started;
    // Written down first, so that a crash halfway is undone to the end by the next start; not
    // begun where a person's version could not be set aside.
    const fs::path log = runPath(last->id) / kLogFile;
    PutBackReport refused;
    if (!editsCanBeSetAside(last->folder.get(), last->log.steps, &refused))
        return refused;
    if (!markRun(last->folder.get(), RunLog::State::Undoing)) {
        refused.failures.push_back(FileError::system(FileError::Step::Write, log, errno));
        return refused;
    }
    PutBackReport report = putBackSteps(last->folder.get(), last->log.steps);
    if (!report.retryable() && !markRun(last->folder.get(), RunLog::State::Undone))
        report.failures.push_back(FileError::system(FileError::Step::Write, log, errno));
    return report;
}

} // namespace lindrel
