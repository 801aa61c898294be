#include "fileio/SafeRewrite.h"

#include "fileio/FileAttributes.h"
#include "fileio/SwapIn.h"
#include "fileio/WriteAll.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// Opens the old file to read its attributes: never blocks (a FIFO swapped in), never follows a
// link, never makes a terminal ours.
constexpr int kOldFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

// "NAME.XXXXXX", the form editors give their temporary names too; a name too long for that
// is cut short, so that any name the file system takes can be rewritten.
std::string temporaryName(const std::string& name)
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kSuffix = 7;
    std::string result = name.substr(0, NAME_MAX - kSuffix) + '.';
    for (int i = 0; i < 6; ++i)
        result += kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))];
    return result;
}

} // namespace

SafeRewrite::SafeRewrite(const FilePlace& place)
    : m_place(place)
{
    m_error.path = place.shown();
}

SafeRewrite::~SafeRewrite()
{
    discard();
}

bool SafeRewrite::fail(FileError::Step step, int systemError, FileError::Cause cause)
{
    m_error.step = step;
    m_error.cause = cause;
    m_error.systemError = systemError;
    discard();
    return false;
}

void SafeRewrite::discard()
{
    // A step written down but never done is taken back, so that neither a put-back nor an undo
    // acts on a file the run did not replace.
    if (m_recorded) {
        m_journal->drop(m_journalPlace.path);
        m_recorded = false;
    }
    if (!m_tempName.empty()) {
        ::unlinkat(m_place.folder(), m_tempName.c_str(), 0);
        m_tempName.clear();
    }
    m_new.reset(); // unwritten data was never meant to be kept
}

// Whether the old file `st` may be replaced.
bool SafeRewrite::checkOld(const struct stat& st)
{
    using Cause = FileError::Cause;
    if (S_ISDIR(st.st_mode))
        return fail(FileError::Step::Create, EISDIR);
    if (S_ISLNK(st.st_mode))
        return fail(FileError::Step::Create, 0, Cause::SymbolicLink);
    if (!S_ISREG(st.st_mode))
        return fail(FileError::Step::Create, 0, Cause::NotRegularFile);
    // Root passes access(), so a read-only file is judged by its permission bits as well.
    const bool writable =
        ::faccessat(m_place.folder(), m_place.name().c_str(), W_OK, AT_SYMLINK_NOFOLLOW) == 0;
    if ((st.st_mode & kWriteBits) == 0 || !writable)
        return fail(FileError::Step::Create, EACCES);
    return true;
}

bool SafeRewrite::open()
{
    struct stat st {};
    if (::fstatat(m_place.folder(), m_place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return fail(FileError::Step::Create, errno);
        return createNew(-1); // a new file
    }
    if (!checkOld(st))
        return false;
    const FileDescriptor old(::openat(m_place.folder(), m_place.name().c_str(), kOldFlags));
    if (!old.isOpen())
        return fail(FileError::Step::Create, errno);
    struct stat opened {};
    if (::fstat(old.get(), &opened) != 0)
        return fail(FileError::Step::Create, errno);
    if (!FileState::of(st).is(opened))
        return fail(FileError::Step::Changed, 0);
    return open(old.get(), opened);
}

bool SafeRewrite::open(int oldFd, const struct stat& readState)
{
    if (!checkOld(readState))
        return false;
    m_hasOld = true;
    m_old = readState;
    if (m_journalPlace) {
        m_oldCopy.reset(::fcntl(oldFd, F_DUPFD_CLOEXEC, 0));
        if (!m_oldCopy.isOpen())
            return fail(FileError::Step::Create, errno);
    }
    return createNew(oldFd);
}

// Keeps the old version in the run's journal (once) and writes the step down, flushed, before the
// new version gets a name in the folder: a crash at any later moment is put back from it.
bool SafeRewrite::journalFailed(int systemError)
{
    m_error.target = m_journalPlace.folderPath / FolderJournal::kFolderName;
    m_error.journalBytes = m_journalPlace.run->journalBytes(m_journalPlace.folderFd);
    return fail(FileError::Step::Create, systemError, FileError::Cause::JournalNotWritten);
}

bool SafeRewrite::openJournal()
{
    // The journal is made, and the run begun in it, only once a file is about to change.
    if (m_journal)
        return true;
    JournalError opened;
    m_journal =
        m_journalPlace.run->journal(m_journalPlace.folderFd, m_journalPlace.folderPath, &opened);
    if (m_journal)
        return true;
    if (opened.kind == JournalError::Kind::Busy)
        return fail(FileError::Step::Busy, 0);
    if (opened.kind != JournalError::Kind::NoJournal) {
        m_error = opened.file; // a journal Lindrel may not use, named as such
        return fail(opened.file.step, opened.file.systemError, opened.file.cause);
    }
    // What keeps the run from being written down refuses the rewrite, naming the journal.
    return journalFailed(opened.file.systemError);
}

bool SafeRewrite::writeDown(const std::string& temporary)
{
    if (!m_journalPlace)
        return true;
    if (!openJournal())
        return false;
    RunStep step;
    step.path = m_journalPlace.path;
    step.temporary = temporary;
    struct stat written {};
    if (::fstat(m_new.get(), &written) != 0)
        return fail(FileError::Step::Create, errno);
    step.written = FileState::of(written);
    if (m_hasOld)
        step.old = FileState::of(m_old);
    // A version this run wrote itself is not kept: undoing the run goes back past it.
    if (m_hasOld && m_kept < 0 && !m_journal->writtenByThisRun(m_journalPlace.path, m_old)) {
        FileError kept;
        m_kept = m_journal->keep(m_oldCopy.get(), m_journalPlace.path, &m_keptState, &kept);
        if (m_kept < 0)
            return journalFailed(kept.systemError);
    }
    step.kept = m_kept;
    step.keptState = m_keptState;
    FileError recorded;
    if (!m_journal->record(step, &recorded))
        return journalFailed(recorded.systemError);
    m_recorded = true;
    return true;
}

bool SafeRewrite::createNew(int oldFd)
{
    const int folder = m_place.folder();
    // Unnamed until commit(), so that a failure or a kill leaves nothing behind. Private until
    // the old file's permissions are copied; a new file gets what the umask allows.
    const mode_t mode = oldFd >= 0 ? 0600 : 0666;
    m_new.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!m_new.isOpen() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a run writes the name down first, so that a
        // crash while the new version is written leaves nothing behind either.
        for (int attempt = 0; attempt < 100 && !m_new.isOpen(); ++attempt) {
            m_tempName = temporaryName(m_place.name().native());
            FileError recorded;
            if (m_journalPlace &&
                (!openJournal() ||
                 !m_journal->recordTemporary(m_journalPlace.path, m_tempName, &recorded))) {
                m_tempName.clear();
                return m_error.failed() ? false : journalFailed(recorded.systemError);
            }
            m_new.reset(::openat(folder, m_tempName.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!m_new.isOpen() && errno != EEXIST)
                break;
        }
        if (!m_new.isOpen())
            m_tempName.clear();
    }
    if (!m_new.isOpen())
        return fail(FileError::Step::Create, errno);
    if (oldFd >= 0 && !keepFileAttributes(oldFd, m_new.get(), &m_error))
        return fail(FileError::Step::Create, m_error.systemError, m_error.cause);
    return true;
}

bool SafeRewrite::write(const char* data, qint64 size)
{
    if (m_error.failed())
        return false;
    if (!m_new.isOpen())
        return fail(FileError::Step::Write, EBADF);
    if (const int failure = writeAll(m_new.get(), data, std::size_t(size)); failure != 0)
        return fail(FileError::Step::Write, failure);
    return true;
}

bool SafeRewrite::addExecuteBits()
{
    if (m_error.failed())
        return false;
    if (!m_new.isOpen())
        return fail(FileError::Step::MakeExecutable, EBADF);
    struct stat st {};
    if (::fstat(m_new.get(), &st) != 0)
        return fail(FileError::Step::MakeExecutable, errno);
    const mode_t readable = st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
    if (::fchmod(m_new.get(), (st.st_mode & 07777) | (readable >> 2)) != 0)
        return fail(FileError::Step::MakeExecutable, errno);
    return true;
}

bool SafeRewrite::commit()
{
    if (m_error.failed())
        return false;
    if (!m_new.isOpen())
        return fail(FileError::Step::Write, EBADF);
    // Every byte on the disk before the new version gets the name; a file system without a
    // flush (EINVAL) has nothing to flush.
    if (::fdatasync(m_new.get()) != 0 && errno != EINVAL)
        return fail(FileError::Step::Write, errno);
    const bool done = m_hasOld ? installOverOld() : installAsNew();
    if (done) {
        m_recorded = false; // done, as written down
        m_new.reset();
    }
    return done;
}

// Links the unnamed new version under a temporary name.
bool SafeRewrite::giveTemporaryName()
{
    if (!m_tempName.empty())
        return writeDown(m_tempName);
    const std::string self = "/proc/self/fd/" + std::to_string(m_new.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(m_place.name().native());
        if (!writeDown(name))
            return false;
        if (::linkat(AT_FDCWD, self.c_str(), m_place.folder(), name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            m_tempName = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(FileError::Step::Create, errno);
        if (m_recorded) { // the step named a temporary name that was someone else's
            m_journal->drop(m_journalPlace.path);
            m_recorded = false;
        }
    }
    return fail(FileError::Step::Create, EEXIST);
}

// Whether `name` in the folder is the old file as it was read.
bool SafeRewrite::stillTheOld(const std::string& name)
{
    struct stat now {};
    return ::fstatat(m_place.folder(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           FileState::of(m_old).is(now);
}

bool SafeRewrite::installOverOld()
{
    if (!giveTemporaryName())
        return false;
    const int folder = m_place.folder();
    const char* name = m_place.name().c_str();
    // Swapped in one step, then the file that left the name is checked: were it not the old one
    // as it was read, it is swapped back, so nobody's newer file is ever lost. A run's journal
    // keeps the old version, and takes away the one swapped out should the program die before
    // it does; outside a run the old version goes with the rename itself.
    if (m_journalPlace) {
        switch (swapIn(folder, m_tempName.c_str(), folder, name,
                       [this](const struct stat& left) { return FileState::of(m_old).is(left); })) {
        case SwapOutcome::Swapped:
            ::unlinkat(folder, m_tempName.c_str(), 0); // the old version
            m_tempName.clear();
            return true;
        case SwapOutcome::SwappedBack:
            return fail(FileError::Step::Changed, 0);
        case SwapOutcome::Stuck:
            // The newer file keeps the temporary name, never removed, and the new version
            // stays at the name: the step was done.
            m_tempName.clear();
            m_recorded = false;
            return fail(FileError::Step::Changed, 0);
        case SwapOutcome::Failed:
            if (errno == ENOENT)
                return fail(FileError::Step::Changed, 0); // the file went meanwhile
            return fail(FileError::Step::Create, errno);
        case SwapOutcome::NotSupported:
            break;
        }
    }
    // Checked just before the rename instead.
    if (!stillTheOld(m_place.name().native()))
        return fail(FileError::Step::Changed, 0);
    if (::renameat(folder, m_tempName.c_str(), folder, name) != 0)
        return fail(FileError::Step::Create, errno);
    m_tempName.clear();
    return true;
}

bool SafeRewrite::installAsNew()
{
    const int folder = m_place.folder();
    const char* name = m_place.name().c_str();
    if (!writeDown(m_tempName))
        return false;
    // Never over a file that appeared meanwhile.
    if (m_tempName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_new.get());
        if (::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0)
            return true;
        return fail(errno == EEXIST ? FileError::Step::Changed : FileError::Step::Create, errno);
    }
    if (::renameat2(folder, m_tempName.c_str(), folder, name, RENAME_NOREPLACE) == 0) {
        m_tempName.clear();
        return true;
    }
    if (errno == EEXIST)
        return fail(FileError::Step::Changed, 0);
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail(FileError::Step::Create, errno);
    if (::linkat(folder, m_tempName.c_str(), folder, name, 0) != 0)
        return fail(errno == EEXIST ? FileError::Step::Changed : FileError::Step::Create, errno);
    ::unlinkat(folder, m_tempName.c_str(), 0);
    m_tempName.clear();
    return true;
}

} // namespace lindrel
