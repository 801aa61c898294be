#include "fileio/Journal.h"

#include "fileio/FileAttributes.h"
#include "fileio/FilePlace.h"
#include "fileio/NameMatch.h"
#include "fileio/WriteAll.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

constexpr int kKeptRuns = 10;
constexpr qint64 kKeptSeconds = 7 * 24 * 60 * 60;
constexpr char kRunsFolder[] = "runs";
constexpr char kLockFile[] = "lock";
constexpr char kLogFile[] = "journal";
constexpr char kScratchFolder[] = "scratch";
constexpr char kMagic[] = "lindrel journal 1";

const char* commandName(RunCommand command)
{
    switch (command) {
    case RunCommand::OneClick:
        return "one-click";
    case RunCommand::ExtractOnly:
        return "extract";
    case RunCommand::ListConversion:
        return "list";
    case RunCommand::ChosenFile:
        return "chosen-file";
    case RunCommand::DroppedFiles:
        return "dropped-files";
    case RunCommand::Recode:
        return "recode";
    }
    return "recode";
}

RunCommand commandNamed(const QByteArray& name)
{
    for (RunCommand c : {RunCommand::OneClick, RunCommand::ExtractOnly, RunCommand::ListConversion,
                         RunCommand::ChosenFile, RunCommand::DroppedFiles, RunCommand::Recode})
        if (name == commandName(c))
            return c;
    return RunCommand::Recode;
}

QByteArray hexOf(const std::string& bytes)
{
    return bytes.empty() ? QByteArray("-") : QByteArray::fromStdString(bytes).toHex();
}

std::string fromHex(const QByteArray& hex)
{
    return hex == "-" ? std::string() : QByteArray::fromHex(hex).toStdString();
}

std::string keptName(int number)
{
    return "kept-" + std::to_string(number);
}

// A run as its journal file tells it.
struct RunLog {
    enum class State { Open, Committed, Undoing, Undone, PutBack };
    bool valid = false; // a journal Lindrel wrote: the right first line, every path inside
    RunCommand command = RunCommand::Recode;
    qint64 started = 0;
    State state = State::Open;
    std::vector<RunStep> steps;
};

// A path a step may name: below the journal's folder, never out of it.
bool insideFolder(const fs::path& path)
{
    if (path.empty() || path.is_absolute())
        return false;
    for (const fs::path& part : path)
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

// Four numbers from `at` in `f`; false when one is no number.
bool stateFrom(const QList<QByteArray>& f, int at, FileState* state)
{
    bool ok[4] = {};
    *state = {f[at].toULongLong(&ok[0]), f[at + 1].toULongLong(&ok[1]),
              f[at + 2].toLongLong(&ok[2]), f[at + 3].toLongLong(&ok[3])};
    return ok[0] && ok[1] && ok[2] && ok[3];
}

// Bytes written as hex, or "-" for none; false when `hex` is neither.
bool bytesFrom(const QByteArray& hex, std::string* bytes)
{
    *bytes = fromHex(hex);
    return hex == "-" || (!hex.isEmpty() && hexOf(*bytes) == hex.toLower());
}

QByteArray textOf(const FileState& state)
{
    return QByteArray::number(state.device) + ' ' + QByteArray::number(state.inode) + ' ' +
           QByteArray::number(state.size) + ' ' + QByteArray::number(state.modifiedNs);
}

RunLog parseLog(const QByteArray& text)
{
    RunLog log;
    const qsizetype end = text.lastIndexOf('\n'); // a line cut by a crash was never acted on
    const QList<QByteArray> lines = text.left(end < 0 ? 0 : end).split('\n');
    if (lines.isEmpty() || lines.front() != kMagic)
        return log;
    // Any line Lindrel does not write makes it no journal of ours (damage, or planted): nothing
    // in it is acted on.
    const auto invalid = [&log] {
        log.valid = false;
        log.steps.clear();
        return log;
    };
    log.valid = true;
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> f = line.split(' ');
        if (f[0] == "command" && f.size() == 2) {
            log.command = commandNamed(f[1]);
        } else if (f[0] == "started" && f.size() == 2) {
            bool ok = false;
            log.started = f[1].toLongLong(&ok);
            if (!ok)
                return invalid();
        } else if ((f[0] == "folder" && f.size() == 2) ||
                   (f[0] == "replaced" && (f.size() == 8 || f.size() == 12))) {
            RunStep step;
            std::string path;
            if (!bytesFrom(f[1], &path) || !insideFolder(path))
                return invalid();
            step.path = path;
            if (f[0] == "folder") {
                step.kind = RunStep::Kind::FolderMade;
            } else {
                bool keptOk = f[2] == "-";
                step.kept = keptOk ? -1 : f[2].toInt(&keptOk);
                if (!keptOk || step.kept < -1 || !stateFrom(f, 3, &step.written) ||
                    !bytesFrom(f[7], &step.temporary) ||
                    step.temporary.find('/') != std::string::npos ||
                    (f.size() == 12 && !stateFrom(f, 8, &step.old)))
                    return invalid();
            }
            log.steps.push_back(step);
        } else if (f[0] == "dropped" && f.size() == 2) {
            std::string bytes;
            if (!bytesFrom(f[1], &bytes))
                return invalid();
            const fs::path path = bytes;
            const auto last = std::find_if(log.steps.rbegin(), log.steps.rend(),
                                           [&](const RunStep& step) { return step.path == path; });
            if (last != log.steps.rend())
                log.steps.erase(std::next(last).base());
        } else if (line == "committed") {
            log.state = RunLog::State::Committed;
        } else if (line == "undoing") {
            log.state = RunLog::State::Undoing;
        } else if (line == "undone") {
            log.state = RunLog::State::Undone;
        } else if (line == "put-back") {
            log.state = RunLog::State::PutBack;
        } else {
            return invalid();
        }
    }
    return log;
}

// The whole of a journal file of ours: a regular file of this user's, of a size a journal has.
// Anything else (a FIFO, a link, a file someone else planted) reads as nothing.
QByteArray readAll(int folderFd, const char* name)
{
    constexpr qint64 kLargestLog = 256 << 20;
    const FileDescriptor fd(
        ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || st.st_size > kLargestLog)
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

// The names in a folder, sorted: run folders are named so that they sort as the runs came.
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
    if (fd.isOpen()) {
        for (const std::string& entry : namesIn(fd.get())) {
            if (::unlinkat(fd.get(), entry.c_str(), 0) != 0 && (errno == EISDIR || errno == EPERM))
                removeTree(fd.get(), entry);
        }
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

// Copies the file `fromFd` as the new file `name` in `folderFd`, with its attributes.
bool copyFile(int fromFd, int folderFd, const std::string& name, FileError* error)
{
    FileDescriptor to(::openat(folderFd, name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!to.isOpen()) {
        error->systemError = errno;
        return false;
    }
    char block[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fromFd, block, sizeof block, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error->systemError = errno;
            ::unlinkat(folderFd, name.c_str(), 0);
            return false;
        }
        if (got == 0)
            break;
        if (const int failure = writeAll(to.get(), block, std::size_t(got)); failure != 0) {
            error->systemError = failure;
            ::unlinkat(folderFd, name.c_str(), 0);
            return false;
        }
        at += got;
    }
    // The copy is the old version: its times too, so that it is known again when put back.
    struct stat from {};
    bool timed = ::fstat(fromFd, &from) == 0;
    if (timed) {
        const timespec times[2] = {from.st_atim, from.st_mtim};
        timed = ::futimens(to.get(), times) == 0;
    }
    if (!timed || !keepFileAttributes(fromFd, to.get(), error) || ::fdatasync(to.get()) != 0) {
        if (error->systemError == 0)
            error->systemError = errno;
        ::unlinkat(folderFd, name.c_str(), 0);
        return false;
    }
    return true;
}

// Whether the journal folder `st` is one this user may write in: their own, or one shared with a
// group of theirs (made so in a folder the group shares). Another user's journal is theirs alone,
// even where the rights would let this user in (root, or a folder writable by all).
bool mayUse(const struct stat& st)
{
    if (st.st_uid == ::geteuid())
        return true;
    if ((st.st_mode & (S_IWGRP | S_IXGRP | S_ISGID)) != (S_IWGRP | S_IXGRP | S_ISGID))
        return false;
    if (st.st_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    if (count <= 0 || ::getgroups(count, groups.data()) != count)
        return false;
    return std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
}

} // namespace

FileState FileState::of(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool FileState::isFile(const struct stat& st) const
{
    return device == quint64(st.st_dev) && inode == quint64(st.st_ino);
}

bool FileState::is(const struct stat& st) const
{
    return *this == of(st);
}

bool FileState::operator==(const FileState& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

std::unique_ptr<FolderJournal> FolderJournal::open(int folderFd, const fs::path& folderPath,
                                                   bool create, Wait wait, JournalError* error,
                                                   const WaitNotice& onWait)
{
    const auto fail = [&](JournalError::Kind kind, int systemError) {
        if (error) {
            error->kind = kind;
            error->file =
                FileError::system(FileError::Step::Create, folderPath / kFolderName, systemError);
        }
        return nullptr;
    };
    const auto unusable = [&](JournalError::Kind kind) {
        if (error) {
            error->kind = kind;
            error->file = FileError::because(FileError::Step::Create, folderPath / kFolderName,
                                             kind == JournalError::Kind::OtherUsers
                                                 ? FileError::Cause::JournalOfAnotherUser
                                                 : FileError::Cause::JournalNotAFolder);
        }
        return nullptr;
    };
    std::unique_ptr<FolderJournal> journal(new FolderJournal);
    journal->m_folderPath = folderPath;
    journal->m_folder.reset(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (!journal->m_folder.isOpen())
        return fail(JournalError::Kind::NoJournal, errno);

    struct stat parent {};
    if (::fstat(folderFd, &parent) != 0)
        return fail(JournalError::Kind::NoJournal, errno);
    // Shared with the folder's group when the folder is, never with everybody.
    const mode_t mode = 0700 | ((parent.st_mode & S_IWGRP) ? 02070 : 0);
    if (create && ::mkdirat(folderFd, kFolderName, mode) == 0) {
        const FileDescriptor made(
            ::openat(folderFd, kFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (made.isOpen())
            ::fchmod(made.get(), mode); // whatever the umask took
    } else if (create && errno != EEXIST) {
        return fail(JournalError::Kind::NoJournal, errno);
    }
    journal->m_journal.reset(
        ::openat(folderFd, kFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat there {};
    if (!journal->m_journal.isOpen()) {
        const int failure = errno;
        if (failure == ENOENT && !create)
            return nullptr;
        if (::fstatat(folderFd, kFolderName, &there, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISDIR(there.st_mode))
                return unusable(JournalError::Kind::NotAFolder);
            if (!mayUse(there))
                return unusable(JournalError::Kind::OtherUsers);
        }
        return fail(JournalError::Kind::NoJournal, failure);
    }
    // Judged on what was opened, so that nothing swapped in meanwhile is taken.
    if (::fstat(journal->m_journal.get(), &there) != 0)
        return fail(JournalError::Kind::NoJournal, errno);
    if (!mayUse(there))
        return unusable(JournalError::Kind::OtherUsers);
    const int jfd = journal->m_journal.get();
    journal->m_lock.reset(
        ::openat(jfd, kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode & 0660));
    if (!journal->m_lock.isOpen())
        return fail(JournalError::Kind::NoJournal, errno);
    // Tried first without waiting, so that a wait can be told before it begins.
    int lockMode = LOCK_EX | LOCK_NB;
    while (::flock(journal->m_lock.get(), lockMode) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK && wait == Wait::Yes && (lockMode & LOCK_NB)) {
            if (onWait)
                onWait(folderPath);
            lockMode = LOCK_EX;
            continue;
        }
        return fail(errno == EWOULDBLOCK ? JournalError::Kind::Busy : JournalError::Kind::NoJournal,
                    errno);
    }
    if (::mkdirat(jfd, kRunsFolder, mode) != 0 && errno != EEXIST)
        return fail(JournalError::Kind::NoJournal, errno);
    journal->recover();
    return journal;
}

namespace {

int openRunsFolder(int journalFd)
{
    return ::openat(journalFd, kRunsFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// When the run named `id` started, in seconds since the epoch, from its name; 0 when the name is
// none of ours.
qint64 startedAt(const std::string& id)
{
    const QDateTime started = QDateTime::fromString(QString::fromStdString(id.substr(0, 15)),
                                                    QStringLiteral("yyyyMMdd-HHmmss"));
    return started.isValid() ? QDateTime(started.date(), started.time(), Qt::UTC).toSecsSinceEpoch()
                             : 0;
}

// A run kept in the journal: its folder, open, and its log as read.
struct KeptRun {
    std::string id;
    FileDescriptor folder;
    RunLog log;
};

// Every run of this user's in the journal's `runs` folder, oldest first. In a folder shared
// with a group, another member's runs are theirs alone.
std::vector<KeptRun> readRuns(int runsFd)
{
    std::vector<KeptRun> runs;
    for (std::string& id : namesIn(runsFd)) {
        FileDescriptor folder(
            ::openat(runsFd, id.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!folder.isOpen() || ::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid())
            continue;
        RunLog log = parseLog(readAll(folder.get(), kLogFile));
        runs.push_back({std::move(id), std::move(folder), std::move(log)});
    }
    return runs;
}

// Writes a state line at the end of a run's log, flushed; a line written in part is taken
// back. False, with errno, when it could not be.
bool markRun(int runFd, const char* line)
{
    const FileDescriptor log(
        ::openat(runFd, kLogFile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    return log.isOpen() && appendLines(log.get(), QByteArray(line)) == 0;
}

// Moves (or, with `link`, links) the file `name` in `folderFd` into the run's folder as the first
// free "PREFIX-N"; its name there, or nothing with errno set.
std::optional<std::string> moveIntoRun(int folderFd, const std::string& name, int runFd,
                                       const char* prefix, bool link)
{
    for (int number = 0; number < 100000; ++number) {
        const std::string there = prefix + std::to_string(number);
        const int moved =
            link ? ::linkat(folderFd, name.c_str(), runFd, there.c_str(), 0)
                 : ::renameat2(folderFd, name.c_str(), runFd, there.c_str(), RENAME_NOREPLACE);
        if (moved == 0)
            return there;
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

} // namespace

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
    runs += other.runs;
}

void FolderJournal::recover()
{
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return;
    for (const KeptRun& run : readRuns(runs.get())) {
        removeTree(run.folder.get(), kScratchFolder);
        const RunLog::State state = run.log.state;
        if (!run.log.valid || (state != RunLog::State::Open && state != RunLog::State::Undoing))
            continue;
        // Killed while it worked, or while it was undone: put back, or undone to the end.
        PutBackReport report = putBack(run.folder.get(), run.id, run.log.steps);
        if (!report.failed()) {
            if (state == RunLog::State::Undoing) {
                if (!markRun(run.folder.get(), "undone\n"))
                    report.failures.push_back(FileError::system(
                        FileError::Step::Write,
                        m_folderPath / kFolderName / kRunsFolder / run.id / kLogFile, errno));
            } else if (report.edited.empty()) {
                removeTree(runs.get(), run.id); // nothing of it is left to keep
            }
        }
        m_recovered.add(report);
    }
}

void FolderJournal::prune()
{
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return;
    std::vector<KeptRun> kept = readRuns(runs.get());
    // A run still open or half undone (its put-back failed) holds the only old versions: it stays
    // until it is put back.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const KeptRun& run) {
                                  return run.log.valid && (run.log.state == RunLog::State::Open ||
                                                           run.log.state == RunLog::State::Undoing);
                              }),
               kept.end());
    const qint64 oldest = QDateTime::currentSecsSinceEpoch() - kKeptSeconds;
    // Room for the run about to start; the newest runs stay, none older than the time kept.
    const std::size_t room = kKeptRuns - 1;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!kept[i].log.valid || kept.size() - i > room || startedAt(kept[i].id) < oldest)
            removeTree(runs.get(), kept[i].id);
}

bool FolderJournal::begin(RunCommand command, FileError* error)
{
    m_writtenNow.clear();
    m_writtenBefore.reset();
    m_steps = 0;
    prune();
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    const auto fail = [&](int systemError) {
        if (error)
            *error =
                FileError::system(FileError::Step::Create, m_folderPath / kFolderName, systemError);
        return false;
    };
    if (!runs.isOpen())
        return fail(errno);
    // Named by the time it starts, so that the names sort as the runs came.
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
    }
    if (!m_run.isOpen())
        return fail(errno);
    m_log.reset(::openat(m_run.get(), kLogFile,
                         O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m_log.isOpen())
        return fail(errno);
    m_nextKept = 0;
    const QByteArray head = QByteArray(kMagic) + "\ncommand " + commandName(command) +
                            "\nstarted " + QByteArray::number(now.toSecsSinceEpoch()) + '\n';
    FileError failure;
    if (!append(head, &failure))
        return fail(failure.systemError);
    ::fsync(runs.get());
    return true;
}

int FolderJournal::scratchFolder()
{
    if (!m_run.isOpen()) {
        errno = EBADF;
        return -1;
    }
    if (::mkdirat(m_run.get(), kScratchFolder, 0700) != 0 && errno != EEXIST)
        return -1;
    return ::openat(m_run.get(), kScratchFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

fs::path FolderJournal::scratchPath() const
{
    return m_folderPath / kFolderName / kRunsFolder / m_runId / kScratchFolder;
}

std::optional<std::string> FolderJournal::keepAside(int folderFd, const std::string& name)
{
    if (!m_run.isOpen())
        return std::nullopt;
    return moveIntoRun(folderFd, name, m_run.get(), "edited-", false);
}

int FolderJournal::keep(int oldFd, FileError* error)
{
    const int number = m_nextKept++;
    const std::string name = keptName(number);
    const std::string self = "/proc/self/fd/" + std::to_string(oldFd);
    if (::linkat(AT_FDCWD, self.c_str(), m_run.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return number;
    // A file system without hard links, or a file the user may not link: a copy.
    FileError copied;
    if (copyFile(oldFd, m_run.get(), name, &copied))
        return number;
    if (error) {
        error->step = FileError::Step::Create;
        error->path = m_folderPath / kFolderName / kRunsFolder / m_runId / name;
        error->cause = copied.cause;
        error->systemError = copied.systemError;
    }
    return -1;
}

bool FolderJournal::append(const QByteArray& lines, FileError* error)
{
    // The step must be on the disk before it is done, and the kept versions with it.
    if (const int failure = appendLines(m_log.get(), lines); failure != 0) {
        if (error)
            *error = FileError::system(
                FileError::Step::Write,
                m_folderPath / kFolderName / kRunsFolder / m_runId / kLogFile, failure);
        return false;
    }
    ::fsync(m_run.get());
    return true;
}

bool FolderJournal::record(const RunStep& step, FileError* error)
{
    return record(std::vector<RunStep>{step}, error);
}

bool FolderJournal::record(const std::vector<RunStep>& steps, FileError* error)
{
    QByteArray lines;
    for (const RunStep& step : steps) {
        if (step.kind == RunStep::Kind::FolderMade) {
            lines += "folder " + hexOf(step.path.native()) + '\n';
            continue;
        }
        lines += "replaced " + hexOf(step.path.native()) + ' ' +
                 (step.kept < 0 ? QByteArray("-") : QByteArray::number(step.kept)) + ' ' +
                 textOf(step.written) + ' ' + hexOf(step.temporary) + ' ' + textOf(step.old) + '\n';
    }
    if (!append(lines, error))
        return false;
    for (const RunStep& step : steps) {
        ++m_steps;
        if (step.kind == RunStep::Kind::Replaced)
            m_writtenNow[step.path].push_back(step.written);
    }
    return true;
}

void FolderJournal::drop(const fs::path& path)
{
    const auto written = m_writtenNow.find(path);
    if (written == m_writtenNow.end() || written->second.empty())
        return;
    // Should this line be lost, the step is put back with the run, as if it had been done.
    if (!append("dropped " + hexOf(path.native()) + '\n', nullptr))
        return;
    written->second.pop_back();
    if (written->second.empty())
        m_writtenNow.erase(written);
    --m_steps;
}

bool FolderJournal::commit(FileError* error)
{
    if (m_steps == 0) {
        // Nothing was changed: nothing to undo, and no place taken among the runs kept.
        m_log.reset();
        m_run.reset();
        const FileDescriptor runs(openRunsFolder(m_journal.get()));
        if (runs.isOpen())
            removeTree(runs.get(), m_runId);
        return true;
    }
    // The new names on the disk before the journal says they are there.
    std::set<fs::path> folders;
    for (const auto& [path, written] : m_writtenNow)
        folders.insert(path.parent_path());
    for (const fs::path& folder : folders)
        flushFolder(folderBelow(m_folder.get(), folder).get());
    if (!append("committed\n", error))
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
    PutBackReport report;
    if (!m_run.isOpen())
        return report;
    m_writtenNow.clear();
    m_steps = 0;
    removeTree(m_run.get(), kScratchFolder);
    const RunLog log = parseLog(readAll(m_run.get(), kLogFile));
    report = putBack(m_run.get(), m_runId, log.steps);
    if (!report.failed())
        append("put-back\n", nullptr);
    m_log.reset();
    m_run.reset();
    // A run put back whole keeps nothing worth keeping, unless a person's edit went into it.
    if (!report.failed() && report.edited.empty()) {
        const FileDescriptor runs(openRunsFolder(m_journal.get()));
        if (runs.isOpen())
            removeTree(runs.get(), m_runId);
    }
    return report;
}

PutBackReport FolderJournal::putBack(int runFd, const std::string& runId,
                                     const std::vector<RunStep>& steps)
{
    PutBackReport report;
    report.runs = 1;
    const fs::path runPath = m_folderPath / kFolderName / kRunsFolder / runId;
    std::set<fs::path> changedFolders;
    const auto failed = [&](const fs::path& shown, int systemError) {
        report.failures.push_back(FileError::system(FileError::Step::Create, shown, systemError));
    };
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
        const std::string kept = step->kept < 0 ? std::string() : keptName(step->kept);
        struct stat keptState {};
        const bool haveKept =
            !kept.empty() && ::fstatat(runFd, kept.c_str(), &keptState, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(keptState.st_mode);
        if (!parent.isOpen()) {
            if (haveKept)
                failed(shown, errno);
            continue;
        }
        // The old version, as the run found it: the kept link itself, or the state it had.
        const auto isOld = [&](const struct stat& st) {
            return (haveKept && FileState::of(keptState).isFile(st)) ||
                   (step->old.inode != 0 && step->old.is(st));
        };
        // A new version never swapped in, or an old one swapped out and not yet removed.
        struct stat temp {};
        if (!step->temporary.empty() &&
            ::fstatat(parent.get(), step->temporary.c_str(), &temp, AT_SYMLINK_NOFOLLOW) == 0 &&
            (step->written.isFile(temp) || isOld(temp)))
            ::unlinkat(parent.get(), step->temporary.c_str(), 0);

        struct stat now {};
        const bool present = ::fstatat(parent.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (present && isOld(now))
            continue; // the old version never left
        const bool ours = present && step->written.isFile(now);
        if (present && !ours && !haveKept)
            continue; // someone else's file, where the run had made none: not the run's business
        if (present && !step->written.is(now)) {
            // Changed after the run wrote it: kept in the journal before the name is given back.
            const std::optional<std::string> keptEdit =
                moveIntoRun(parent.get(), name, runFd, "edited-", ours);
            if (!keptEdit) {
                failed(shown, errno);
                continue;
            }
            report.edited.push_back(shown);
            report.keptAs.push_back(runPath / *keptEdit);
        }
        changedFolders.insert(step->path.parent_path());
        if (haveKept) {
            // Swapped in one step, then what left the name is checked: a file someone saved
            // there meanwhile is kept as an edit, never lost.
            if (::renameat2(runFd, kept.c_str(), parent.get(), name.c_str(), RENAME_EXCHANGE) ==
                0) {
                struct stat out {};
                if (::fstatat(runFd, kept.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 &&
                    !step->written.isFile(out)) {
                    if (const auto saved = moveIntoRun(runFd, kept, runFd, "edited-", false)) {
                        report.edited.push_back(shown);
                        report.keptAs.push_back(runPath / *saved);
                    }
                } else {
                    ::unlinkat(runFd, kept.c_str(), 0); // the run's version, kept if edited
                }
            } else {
                // Nothing at the name (never over a file that appeared meanwhile), or a file
                // system that cannot swap.
                const unsigned flags = errno == ENOENT ? RENAME_NOREPLACE : 0;
                if (::renameat2(runFd, kept.c_str(), parent.get(), name.c_str(), flags) != 0) {
                    failed(shown, errno);
                    continue;
                }
            }
            report.restored.push_back(shown);
        } else if (ours) {
            // Taken into the run's folder first, and checked there: only the run's own file goes.
            const std::optional<std::string> taken =
                moveIntoRun(parent.get(), name, runFd, "taken-", false);
            if (!taken) {
                failed(shown, errno);
                continue;
            }
            struct stat out {};
            if (::fstatat(runFd, taken->c_str(), &out, AT_SYMLINK_NOFOLLOW) != 0 ||
                !step->written.isFile(out)) {
                ::renameat2(runFd, taken->c_str(), parent.get(), name.c_str(), RENAME_NOREPLACE);
                report.failures.push_back(FileError::system(FileError::Step::Changed, shown, 0));
                continue;
            }
            ::unlinkat(runFd, taken->c_str(), 0);
            report.removed.push_back(shown);
        }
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
        const FileDescriptor runs(openRunsFolder(m_journal.get()));
        if (runs.isOpen())
            for (const KeptRun& run : readRuns(runs.get()))
                if (run.log.valid && run.log.state == RunLog::State::Committed)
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
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return false;
    const std::vector<KeptRun> kept = readRuns(runs.get());
    return std::any_of(kept.begin(), kept.end(), [](const KeptRun& run) {
        return run.log.valid && run.log.state == RunLog::State::Committed;
    });
}

PutBackReport FolderJournal::undoLast(bool* found, RunCommand* command, qint64* started)
{
    *found = false;
    m_writtenBefore.reset();
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return {};
    std::vector<KeptRun> kept = readRuns(runs.get());
    const auto last = std::find_if(kept.rbegin(), kept.rend(), [](const KeptRun& run) {
        return run.log.valid && run.log.state == RunLog::State::Committed;
    });
    if (last == kept.rend())
        return {};
    *found = true;
    if (command)
        *command = last->log.command;
    if (started)
        *started = last->log.started;
    // Written down first, so that a crash halfway is undone to the end by the next start.
    const fs::path log = m_folderPath / kFolderName / kRunsFolder / last->id / kLogFile;
    if (!markRun(last->folder.get(), "undoing\n")) {
        PutBackReport refused;
        refused.failures.push_back(FileError::system(FileError::Step::Write, log, errno));
        return refused;
    }
    PutBackReport report = putBack(last->folder.get(), last->id, last->log.steps);
    if (!report.failed() && !markRun(last->folder.get(), "undone\n"))
        report.failures.push_back(FileError::system(FileError::Step::Write, log, errno));
    return report;
}

} // namespace lindrel
