#include "fileio/Journal.h"

#include "fileio/FileAttributes.h"
#include "fileio/FilePlace.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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
    std::string id;
    RunCommand command = RunCommand::Recode;
    qint64 started = 0;
    State state = State::Open;
    std::vector<RunStep> steps;
    int nextKept = 0;
};

RunLog parseLog(const QByteArray& text)
{
    RunLog log;
    const qsizetype end = text.lastIndexOf('\n'); // a line cut by a crash was never acted on
    const QList<QByteArray> lines = text.left(end < 0 ? 0 : end).split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split(' ');
        if (f[0] == "command" && f.size() == 2) {
            log.command = commandNamed(f[1]);
        } else if (f[0] == "started" && f.size() == 2) {
            log.started = f[1].toLongLong();
        } else if (f[0] == "folder" && f.size() == 2) {
            RunStep step;
            step.kind = RunStep::Kind::FolderMade;
            step.path = fromHex(f[1]);
            log.steps.push_back(step);
        } else if (f[0] == "replaced" && f.size() == 8) {
            RunStep step;
            step.path = fromHex(f[1]);
            step.kept = f[2] == "-" ? -1 : f[2].toInt();
            step.written.device = f[3].toULongLong();
            step.written.inode = f[4].toULongLong();
            step.written.size = f[5].toLongLong();
            step.written.modifiedNs = f[6].toLongLong();
            step.temporary = fromHex(f[7]);
            log.nextKept = std::max(log.nextKept, step.kept + 1);
            log.steps.push_back(step);
        } else if (f[0] == "committed") {
            log.state = RunLog::State::Committed;
        } else if (f[0] == "undoing") {
            log.state = RunLog::State::Undoing;
        } else if (f[0] == "undone") {
            log.state = RunLog::State::Undone;
        } else if (f[0] == "put-back") {
            log.state = RunLog::State::PutBack;
        }
    }
    return log;
}

QByteArray readAll(int folderFd, const char* name)
{
    const FileDescriptor fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    QByteArray text;
    if (!fd.isOpen())
        return text;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(block, got);
    }
    return text;
}

std::vector<std::string> namesIn(int folderFd)
{
    std::vector<std::string> names;
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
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

// The folder that holds `path` (below `folderFd`), walked without following a link.
FileDescriptor folderOf(int folderFd, const fs::path& path)
{
    FileDescriptor folder(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    for (const fs::path& part : path.parent_path()) {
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
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to.get(), block + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                error->systemError = put < 0 ? errno : ENOSPC;
                ::unlinkat(folderFd, name.c_str(), 0);
                return false;
            }
            done += put;
        }
        at += got;
    }
    if (!keepFileAttributes(fromFd, to.get(), error) || ::fdatasync(to.get()) != 0) {
        if (error->systemError == 0)
            error->systemError = errno;
        ::unlinkat(folderFd, name.c_str(), 0);
        return false;
    }
    return true;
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

FolderJournal::~FolderJournal()
{
    // The lock goes with its descriptor.
}

std::unique_ptr<FolderJournal> FolderJournal::open(int folderFd, const fs::path& folderPath,
                                                   bool create, Wait wait, JournalError* error)
{
    const auto fail = [&](JournalError::Kind kind, int systemError) {
        if (error) {
            error->kind = kind;
            error->file =
                FileError::system(FileError::Step::Create, folderPath / kFolderName, systemError);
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
    if (!journal->m_journal.isOpen()) {
        if (errno == ENOENT && !create)
            return nullptr;
        return fail(JournalError::Kind::NoJournal, errno == ELOOP ? ENOTDIR : errno);
    }
    const int jfd = journal->m_journal.get();
    journal->m_lock.reset(
        ::openat(jfd, kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode & 0660));
    if (!journal->m_lock.isOpen())
        return fail(JournalError::Kind::NoJournal, errno);
    while (::flock(journal->m_lock.get(), LOCK_EX | (wait == Wait::Yes ? 0 : LOCK_NB)) != 0) {
        if (errno == EINTR)
            continue;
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

} // namespace

void FolderJournal::recover()
{
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return;
    for (const std::string& id : namesIn(runs.get())) {
        const FileDescriptor run(
            ::openat(runs.get(), id.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!run.isOpen())
            continue;
        const RunLog log = parseLog(readAll(run.get(), kLogFile));
        removeTree(run.get(), kScratchFolder);
        if (log.state != RunLog::State::Open && log.state != RunLog::State::Undoing)
            continue;
        // Killed while it worked, or while it was undone: put back, or undone to the end.
        const bool undo = log.state == RunLog::State::Undoing;
        PutBackReport report = putBack(run.get(), id, log.steps);
        if (!report.failed()) {
            if (undo) {
                const FileDescriptor logFd(
                    ::openat(run.get(), kLogFile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
                if (logFd.isOpen() && ::write(logFd.get(), "undone\n", 7) > 0)
                    ::fdatasync(logFd.get());
            } else if (report.edited.empty()) {
                removeTree(runs.get(), id); // nothing of it is left to keep
            }
        }
        for (auto& path : report.restored)
            m_recovered.restored.push_back(path);
        for (auto& path : report.removed)
            m_recovered.removed.push_back(path);
        for (auto& path : report.edited)
            m_recovered.edited.push_back(path);
        for (auto& path : report.keptAs)
            m_recovered.keptAs.push_back(path);
        for (auto& failure : report.failures)
            m_recovered.failures.push_back(failure);
    }
}

void FolderJournal::prune()
{
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return;
    const std::vector<std::string> ids = namesIn(runs.get());
    const qint64 oldest = QDateTime::currentSecsSinceEpoch() - kKeptSeconds;
    // Room for the run about to start.
    const std::size_t kept = kKeptRuns - 1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const FileDescriptor run(
            ::openat(runs.get(), ids[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const RunLog log = parseLog(run.isOpen() ? readAll(run.get(), kLogFile) : QByteArray());
        const bool tooMany = ids.size() - i > kept;
        if (tooMany || log.started < oldest)
            removeTree(runs.get(), ids[i]);
    }
}

bool FolderJournal::begin(RunCommand command, FileError* error)
{
    m_writtenNow.clear();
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
    const char* data = lines.constData();
    qsizetype left = lines.size();
    while (left > 0) {
        const ssize_t done = ::write(m_log.get(), data, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (error)
                *error =
                    FileError::system(FileError::Step::Write,
                                      m_folderPath / kFolderName / kRunsFolder / m_runId / kLogFile,
                                      done < 0 ? errno : ENOSPC);
            return false;
        }
        data += done;
        left -= done;
    }
    // The step must be on the disk before it is done, and the kept versions with it.
    if (::fdatasync(m_log.get()) != 0 && errno != EINVAL) {
        if (error)
            *error = FileError::system(
                FileError::Step::Write,
                m_folderPath / kFolderName / kRunsFolder / m_runId / kLogFile, errno);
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
        const FileState& w = step.written;
        m_writtenNow[step.path] = w;
        lines += "replaced " + hexOf(step.path.native()) + ' ' +
                 (step.kept < 0 ? QByteArray("-") : QByteArray::number(step.kept)) + ' ' +
                 QByteArray::number(w.device) + ' ' + QByteArray::number(w.inode) + ' ' +
                 QByteArray::number(w.size) + ' ' + QByteArray::number(w.modifiedNs) + ' ' +
                 hexOf(step.temporary) + '\n';
    }
    return append(lines, error);
}

bool FolderJournal::commit(FileError* error)
{
    if (!append("committed\n", error))
        return false;
    m_writtenNow.clear();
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
    const int folderFd = m_folder.get();
    int edits = 0;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const FileDescriptor parent = folderOf(folderFd, step->path);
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
            !kept.empty() && ::fstatat(runFd, kept.c_str(), &keptState, AT_SYMLINK_NOFOLLOW) == 0;
        if (!parent.isOpen()) {
            if (haveKept)
                report.failures.push_back(FileError::system(FileError::Step::Create, shown, errno));
            continue;
        }
        // A new version never swapped in, or an old one swapped out and not yet removed.
        struct stat temp {};
        if (!step->temporary.empty() &&
            ::fstatat(parent.get(), step->temporary.c_str(), &temp, AT_SYMLINK_NOFOLLOW) == 0 &&
            (step->written.isFile(temp) || (haveKept && FileState::of(keptState).isFile(temp))))
            ::unlinkat(parent.get(), step->temporary.c_str(), 0);

        struct stat now {};
        const bool present = ::fstatat(parent.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (present && haveKept && FileState::of(keptState).isFile(now))
            continue; // the old version never left
        const bool ours = present && step->written.isFile(now);
        if (present && !ours && !haveKept)
            continue; // someone else's file, where the run had made none: not the run's business
        if (present && !step->written.is(now)) {
            // Changed after the run wrote it: kept in the journal before the name is given back.
            const std::string keptEdit = "edited-" + std::to_string(edits++);
            const int moved = ours
                                  ? ::linkat(parent.get(), name.c_str(), runFd, keptEdit.c_str(), 0)
                                  : ::renameat(parent.get(), name.c_str(), runFd, keptEdit.c_str());
            if (moved != 0) {
                report.failures.push_back(FileError::system(FileError::Step::Create, shown, errno));
                continue;
            }
            report.edited.push_back(shown);
            report.keptAs.push_back(m_folderPath / kFolderName / kRunsFolder / runId / keptEdit);
        }
        if (haveKept) {
            if (::renameat(runFd, kept.c_str(), parent.get(), name.c_str()) != 0) {
                report.failures.push_back(FileError::system(FileError::Step::Create, shown, errno));
                continue;
            }
            ::fsync(parent.get());
            report.restored.push_back(shown);
        } else if (present && ours) {
            if (::unlinkat(parent.get(), name.c_str(), 0) != 0) {
                report.failures.push_back(FileError::system(FileError::Step::Create, shown, errno));
                continue;
            }
            report.removed.push_back(shown);
        }
    }
    return report;
}

std::optional<FileState> FolderJournal::lastWritten(const fs::path& path) const
{
    if (const auto now = m_writtenNow.find(path); now != m_writtenNow.end())
        return now->second;
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return std::nullopt;
    std::vector<std::string> ids = namesIn(runs.get());
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        if (*id == m_runId)
            continue;
        const FileDescriptor run(
            ::openat(runs.get(), id->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!run.isOpen())
            continue;
        const RunLog log = parseLog(readAll(run.get(), kLogFile));
        if (log.state != RunLog::State::Committed)
            continue;
        for (auto step = log.steps.rbegin(); step != log.steps.rend(); ++step)
            if (step->kind == RunStep::Kind::Replaced && step->path == path)
                return step->written;
    }
    return std::nullopt;
}

bool FolderJournal::canUndo() const
{
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return false;
    for (const std::string& id : namesIn(runs.get())) {
        const FileDescriptor run(
            ::openat(runs.get(), id.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (run.isOpen() &&
            parseLog(readAll(run.get(), kLogFile)).state == RunLog::State::Committed)
            return true;
    }
    return false;
}

PutBackReport FolderJournal::undoLast(bool* found, RunCommand* command, qint64* started)
{
    *found = false;
    PutBackReport report;
    const FileDescriptor runs(openRunsFolder(m_journal.get()));
    if (!runs.isOpen())
        return report;
    std::vector<std::string> ids = namesIn(runs.get());
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        const FileDescriptor run(
            ::openat(runs.get(), id->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!run.isOpen())
            continue;
        const RunLog log = parseLog(readAll(run.get(), kLogFile));
        if (log.state != RunLog::State::Committed)
            continue;
        *found = true;
        if (command)
            *command = log.command;
        if (started)
            *started = log.started;
        const FileDescriptor logFd(
            ::openat(run.get(), kLogFile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
        const auto mark = [&logFd](const char* line) {
            if (logFd.isOpen() && ::write(logFd.get(), line, std::strlen(line)) > 0)
                ::fdatasync(logFd.get());
        };
        mark("undoing\n");
        report = putBack(run.get(), *id, log.steps);
        if (!report.failed())
            mark("undone\n");
        break;
    }
    return report;
}

} // namespace lindrel
