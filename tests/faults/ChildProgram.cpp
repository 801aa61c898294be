/*
 * Starts a program in a child process, collects what it prints and, as planned, kills it at a
 * chosen moment of its disk work or lists the changes it makes. runProgram() prepares everything,
 * forks, and then hands the child to one of three followers: Tracer, which numbers new files and
 * waits for a point in the life of one; ChangeTracer, which words each disk change in a watched
 * folder; or killFromOutside(), which polls /proc without ptrace. Both tracers are driven by
 * traceToEnd() and only judge a stopped thread, while the loop resumes it. A Watchdog thread
 * bounds the whole run.
 */
#include "faults/ChildProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lindrel::test {
namespace {

// No run of these tests takes near this long; a hanging program is killed and reported.
constexpr auto kWatchdog = std::chrono::minutes(3);

// Exit codes the child uses before the program has replaced it. traceToEnd() recognises the first
// and turns it into a refusal; the second reaches the caller as the run's exit code.
constexpr int kCannotTrace = 125;
constexpr int kCannotStart = 127;

// The target of a /proc link as the kernel writes it, " (deleted)" and all.
QString procLink(const QByteArray& path)
{
    // readlink() writes no terminating zero, so the length comes from its result. An empty string
    // means the link could not be read, for instance because the descriptor was closed meanwhile;
    // callers then find no folder prefix in it and ignore it.
    char buffer[4096];
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

// stat() follows the /proc link to the open file itself, so this works for a file that has no name
// or was deleted. The result is -1 when the descriptor is gone.
qint64 sizeBehind(const QByteArray& procFdPath)
{
    struct stat st {};
    return ::stat(procFdPath.constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

// Works for a thread id as well as a process id, since /proc answers for threads too.
QByteArray fdPath(pid_t pid, long long fd)
{
    return "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd);
}

bool opensForWriting(long long flags)
{
    // O_TMPFILE contains the bit of O_DIRECTORY, so all its bits must be compared: a plain test
    // for a common bit would take every folder opened with O_DIRECTORY for an unnamed file.
    return (flags & O_TMPFILE) == O_TMPFILE || (flags & O_ACCMODE) != O_RDONLY;
}

// A string the traced thread `tid` holds at `address`.
QString readString(pid_t tid, unsigned long long address)
{
    // The thread must be stopped, or its memory could change while it is read. An unreadable or
    // null address gives an empty string, the same as an empty text.
    QFile memory(QStringLiteral("/proc/%1/mem").arg(tid));
    if (!memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !memory.seek(qint64(address)))
        return {};
    QByteArray text;
    // One byte at a time, because the string may end just before an unmapped page, where a larger
    // read could come back short or fail. The size limit ends the loop when no zero byte turns up.
    while (text.size() < 4096) {
        char c = 0;
        if (memory.read(&c, 1) != 1 || c == 0)
            break;
        text += c;
    }
    return QFile::decodeName(text);
}

// A path argument made absolute, against the folder of `dirFd` or the current folder.
QString resolve(pid_t tid, unsigned long long dirFd, unsigned long long pathAddress)
{
    // An absolute path ignores `dirFd`, as the kernel does, and an empty one stays empty. Links
    // are not followed here: cleanPath() works on the text alone, so this also serves after a
    // rename, when the old name no longer exists.
    const QString path = readString(tid, pathAddress);
    if (path.isEmpty() || path.startsWith(u'/'))
        return QDir::cleanPath(path);
    // Registers are 64 bits wide but the descriptor is an int. AT_FDCWD is -100 and may arrive as
    // 0xFFFFFF9C with a zero upper half; only the narrowed value compares equal.
    const int fd = static_cast<int>(dirFd);
    const QString base = fd == AT_FDCWD ? procLink("/proc/" + QByteArray::number(tid) + "/cwd")
                                        : procLink(fdPath(tid, fd));
    return QDir::cleanPath(base + u'/' + path);
}

// Stops the program when it outlives the watchdog.
class Watchdog {
public:
    // The thread sleeps until the destructor sets m_finished or the time runs out. wait_for()
    // returns the predicate's value, so false means a real timeout, not a spurious wake-up, and a
    // finish set before the wait began is noticed at once.
    explicit Watchdog(pid_t pid)
        : m_thread([this, pid] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, kWatchdog, [this] { return m_finished; })) {
                m_fired = true;
                ::kill(pid, SIGKILL);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            // The flag is set under the lock, so it cannot slip in between the thread's check of
            // it and its sleep, which would lose the notification and make join() wait for the
            // full time.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    // May be asked while the thread still runs, hence the atomic.
    bool fired() const { return m_fired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_fired{false};
    // Declared last because the thread starts during construction and uses the members above at
    // once; they must be initialised by then.
    std::thread m_thread;
};

// Follows the system calls of a traced program and kills it at the planned point.
class Tracer {
public:
    // The folder has to exist already: canonicalFilePath() is empty otherwise, and the prefix
    // would shrink to "/" and match every absolute path. The slash at the end keeps
    // "/tmp/target2/a" out of "/tmp/target/".
    Tracer(pid_t pid, const Kill& plan)
        : m_pid(pid)
        , m_plan(plan)
        , m_folder(QFileInfo(plan.folder).canonicalFilePath() + u'/')
    {
    }

    // Called at both stops of each system call. Writes and syncs are judged at the entry, before
    // they run; opens, closes, links and renames at the exit, once they are known to have
    // succeeded.
    void onSyscallStop(pid_t tid)
    {
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) <= 0) {
            // Other errors, such as ESRCH for a thread that has just been killed, say nothing
            // about the system and do not count as blindness.
            m_blind = m_blind || errno == EIO || errno == EINVAL; // before Linux 5.3
            return;
        }
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            // The exit stop reports only the result, so number and arguments are kept per thread
            // until then. Threads interleave: one may enter a call while another is still inside
            // its own.
            Call call{info.entry.nr, {}};
            std::copy(std::begin(info.entry.args), std::end(info.entry.args), call.args);
            m_pending[tid] = call;
            onEntry(tid, call);
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            const auto found = m_pending.find(tid);
            // An exit whose entry was not seen cannot be matched to a call and is passed over.
            if (found == m_pending.end())
                return;
            const Call call = *found;
            m_pending.erase(found);
            // A failed call changes none of the tables: a refused open gives no descriptor, and a
            // refused rename leaves the names as they were.
            if (!info.exit.is_error)
                onSuccess(tid, call, info.exit.rval);
        }
    }

    // m_killedAt doubles as the flag, so a description given to kill() must never be empty.
    bool killed() const { return !m_killedAt.isEmpty(); }
    // Whether the system would not tell which system calls the program made.
    bool blind() const { return m_blind; }
    QString killedAt() const { return m_killedAt; }

private:
    struct Call {
        unsigned long long nr = 0;
        unsigned long long args[6] = {};
    };
    struct NewVersion {
        // The number Kill::file is compared with. Files are numbered from 1 in the order of their
        // first write, not of their opening, so one opened and never written takes no number.
        int file = 0; // 0 until the first write
        QString name;
    };

    static bool isWrite(unsigned long long nr)
    {
        return nr == SYS_write || nr == SYS_pwrite64 || nr == SYS_writev || nr == SYS_pwritev
#ifdef SYS_pwritev2
               || nr == SYS_pwritev2
#endif
            ;
    }

    static bool isOpen(unsigned long long nr)
    {
        return nr == SYS_openat
#ifdef SYS_open
               || nr == SYS_open || nr == SYS_creat
#endif
            ;
    }

    // The user's files and their new versions: not the program's journal, where only the
    // extraction's staged entries count.
    bool inFolder(const QString& path) const
    {
        // The prefix is compared with paths from /proc or from resolve(), both absolute.
        if (!path.startsWith(m_folder))
            return false;
        return !path.contains(QLatin1String("/.lindrel/")) ||
               path.contains(QLatin1String("/scratch/"));
    }

    void kill(const QString& what)
    {
        // Recorded before the signal, so that stops of other threads which still arrive are
        // ignored by onEntry() and onSuccess().
        m_killedAt = what;
        ::kill(m_pid, SIGKILL);
    }

    void onEntry(pid_t tid, const Call& call)
    {
        // Other threads may have stopped before the signal reached them; their calls must not
        // replace the recorded point.
        if (killed())
            return;
        const long long fd = static_cast<long long>(call.args[0]);
        if (isWrite(call.nr) && m_versions.contains(fd)) {
            NewVersion& version = m_versions[fd];
            if (version.file == 0)
                version.file = ++m_filesWritten;
            // This is the size before the write now being entered. With a plan of 5000 bytes and
            // writes of 4096, the entries see 0, 4096 and 8192, so the kill comes at the third,
            // with 8192 bytes in the file. A plan of 0 bytes kills at the first write, leaving the
            // file empty.
            const qint64 size = sizeBehind(fdPath(tid, fd));
            if (m_plan.point == WritePoint::Writing && version.file == m_plan.file &&
                size >= m_plan.bytes)
                kill(QStringLiteral("writing %1 at %2 bytes").arg(version.name).arg(size));
        } else if ((call.nr == SYS_fsync || call.nr == SYS_fdatasync) && m_versions.contains(fd)) {
            // Only descriptors opened for writing are in m_versions, so the sync of a folder
            // opened read-only does not get here. The kill leaves the file fully written but this
            // sync not done.
            const NewVersion& version = m_versions[fd];
            if (m_plan.point == WritePoint::Syncing && version.file == m_plan.file)
                kill(QStringLiteral("syncing %1 at %2 bytes")
                         .arg(version.name)
                         .arg(sizeBehind(fdPath(tid, fd))));
        }
    }

    // Everything here has already taken effect on the disk, so a kill at Linked or Installed
    // leaves the new name in place.
    void onSuccess(pid_t tid, const Call& call, long long result)
    {
        if (killed())
            return;
        const auto nr = call.nr;
        if (isOpen(nr)) {
            // creat() has no flags argument and opens for writing, so this default stands for it;
            // the two other calls overwrite it from their own argument position.
            long long flags = O_WRONLY; // creat
#ifdef SYS_open
            if (nr == SYS_open)
                flags = static_cast<long long>(call.args[1]);
#endif
            if (nr == SYS_openat)
                flags = static_cast<long long>(call.args[2]);
            // The name is asked of the kernel, not taken from the argument: it is absolute, and an
            // unnamed file shows up as an entry of its folder with " (deleted)" behind, which
            // still passes inFolder().
            const QString name = procLink(fdPath(tid, result));
            if (opensForWriting(flags) && inFolder(name))
                m_versions.insert(result, NewVersion{0, name});
            else
                m_versions.remove(result);
        } else if (nr == SYS_close) {
            // A file written, closed and renamed later (the extraction's staged entries).
            const NewVersion version = m_versions.take(static_cast<long long>(call.args[0]));
            // Dropping the descriptor at its close matters because the kernel hands out the lowest
            // free number again: a later, unrelated file would inherit the old version. Only
            // written versions are remembered by name, for a rename that follows the close.
            if (version.file != 0)
                m_closed.insert(version.name, version.file);
        } else if (nr == SYS_linkat) {
            const QString newPath = resolve(tid, call.args[2], call.args[3]);
            if (!inFolder(newPath))
                return;
            // Left as the program wrote it, since resolving it would gain nothing: only the
            // literal /proc/self/fd/ form is looked for.
            const QString oldPath = readString(tid, call.args[1]);
            int file = 0;
            // An unnamed file is linked through /proc/self/fd/N.
            static const QString self = QStringLiteral("/proc/self/fd/");
            if (oldPath.startsWith(self))
                file = m_versions.value(oldPath.mid(self.size()).toLongLong()).file;
            // A link made from an ordinary name is stored with number 0, so a later rename of it
            // is not taken for a numbered new version.
            m_linked.insert(newPath, file);
            if (m_plan.point == WritePoint::Linked && file == m_plan.file)
                kill(QStringLiteral("linked as %1").arg(newPath));
        } else if (isRename(nr)) {
            // The plain rename carries its two paths in arguments 0 and 1; the at-forms put a
            // folder descriptor before each path, in 0 to 3.
            const bool at = static_cast<long long>(nr) != renameNumber();
            const QString oldPath = at ? resolve(tid, call.args[0], call.args[1])
                                       : resolve(tid, AT_FDCWD, call.args[0]);
            const QString newPath = at ? resolve(tid, call.args[2], call.args[3])
                                       : resolve(tid, AT_FDCWD, call.args[1]);
            if (!inFolder(newPath))
                return;
            // For example, descriptor 7 is opened unnamed and its first write makes it file 1;
            // linking /proc/self/fd/7 as A stores A with 1; renaming A to B finds 1 here, and a
            // plan for file 1 at Installed kills. Without a link, the name recorded at the close
            // is used, and a version still open under the old name overrides both.
            int file = m_linked.value(oldPath, m_closed.value(oldPath));
            for (const NewVersion& version : std::as_const(m_versions))
                if (version.name == oldPath)
                    file = version.file; // a named temporary file
            if (m_plan.point == WritePoint::Installed && file == m_plan.file)
                kill(QStringLiteral("installed as %1").arg(newPath));
        }
    }

    static long long renameNumber()
    {
#ifdef SYS_rename
        // Some architectures have no plain rename call. The -1 used there equals no system call
        // number, so every rename is then read in the at-form.
        return SYS_rename;
#else
        return -1;
#endif
    }

    static bool isRename(unsigned long long nr)
    {
        return static_cast<long long>(nr) == renameNumber()
#ifdef SYS_renameat
               || nr == SYS_renameat
#endif
               || nr == SYS_renameat2;
    }

    const pid_t m_pid;
    // A copy, so the plan does not depend on the lifetime of the caller's object.
    const Kill m_plan;
    const QString m_folder;
    // System calls entered, by thread.
    QHash<pid_t, Call> m_pending;
    // Files opened for writing in the folder, by descriptor.
    QHash<long long, NewVersion> m_versions;
    // The names new versions were linked as.
    QHash<QString, int> m_linked;
    // New versions written and closed, by name.
    QHash<QString, int> m_closed;
    // Counts first writes; the increment hands out the next file number.
    int m_filesWritten = 0;
    QString m_killedAt;
    bool m_blind = false;
};

// The system calls that may change the disk, as ChangeTracer words them. The open calls of
// kOpenCalls count only with flags that may make a file.
constexpr long kChangeCalls[] = {
    SYS_write,        SYS_pwrite64,    SYS_writev,       SYS_pwritev,   SYS_copy_file_range,
    SYS_splice,       SYS_sendfile,    SYS_fsync,        SYS_fdatasync, SYS_syncfs,
    SYS_ftruncate,    SYS_truncate,    SYS_fallocate,    SYS_fchmod,    SYS_fchmodat,
    SYS_fchown,       SYS_fchownat,    SYS_fsetxattr,    SYS_setxattr,  SYS_lsetxattr,
    SYS_fremovexattr, SYS_removexattr, SYS_lremovexattr, SYS_utimensat, SYS_openat2,
    SYS_mkdirat,      SYS_mknodat,     SYS_unlinkat,     SYS_linkat,    SYS_symlinkat,
    SYS_renameat2,
#ifdef SYS_pwritev2
    SYS_pwritev2,
#endif
#ifdef SYS_fchmodat2
    SYS_fchmodat2,
#endif
#ifdef SYS_renameat
    SYS_renameat,
#endif
#ifdef SYS_open
    SYS_creat,        SYS_mkdir,       SYS_mknod,        SYS_rmdir,     SYS_unlink,
    SYS_link,         SYS_symlink,     SYS_rename,       SYS_chmod,     SYS_chown,
    SYS_lchown,       SYS_utime,       SYS_utimes,       SYS_futimesat,
#endif
};
// An open whose flags travel in a register, where the filter can test them. openat2 keeps its
// flags in a structure in memory, which a filter cannot read, so it stands in the list above and
// is sorted out by ChangeTracer::describe().
struct OpenCall {
    long nr;
    int flags; // the argument that holds the flags
};
constexpr OpenCall kOpenCalls[] = {
    {SYS_openat, 2},
#ifdef SYS_open
    {SYS_open, 1},
#endif
};

// A seccomp filter that hands the tracer the calls above and lets every other call through
// unseen. Empty where the architecture is not known here: the tracer then sees every call.
std::vector<sock_filter> changeFilter()
{
#if defined(__x86_64__)
    constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
    constexpr unsigned kArchitecture = 0;
#endif
    // The kernel refuses an empty filter, so the child then reports '0' and traceToEnd() falls
    // back to stopping at every call: slower, with the same changes recognised.
    if (kArchitecture == 0)
        return {};
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the flags are the low half");
    std::vector<sock_filter> filter;
    // Each load replaces the one value the filter can hold. Comparisons that follow use whatever
    // was loaded last.
    const auto load = [&filter](unsigned offset) {
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
    };
    const auto answer = [&filter](unsigned action) {
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    };
    load(offsetof(seccomp_data, arch));
    // The last two numbers of a jump are how many instructions to skip when true and when false.
    // On the expected architecture the next answer is skipped; on another, the calls are let
    // through, as the numbers below would mean other calls there.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0));
    answer(SECCOMP_RET_ALLOW);
    load(offsetof(seccomp_data, nr));
    for (const long nr : kChangeCalls) {
        // A match goes on to the answer right behind it; a mismatch skips that one instruction and
        // reaches the next comparison.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(nr), 0, 1));
        answer(SECCOMP_RET_TRACE);
    }
    for (const OpenCall& call : kOpenCalls) {
        // A mismatch skips exactly the four instructions added below: load, flag test and two
        // answers. Adding or removing one means changing this 4.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call.nr), 0, 4));
        // The arguments start at byte 16 and take 8 bytes each, so the flags of openat, argument
        // 2, are loaded from byte 32 and those of open, argument 1, from byte 24. A load takes 32
        // bits.
        load(offsetof(seccomp_data, args) + unsigned(call.flags) * sizeof(__u64));
        // The test is true when any one of the bits is set. O_DIRECTORY is therefore taken out of
        // O_TMPFILE, or every folder opened for reading would stop the program.
        filter.push_back(
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT | (O_TMPFILE & ~O_DIRECTORY), 0, 1));
        answer(SECCOMP_RET_TRACE);
        // The flags have replaced the call number by now, so falling through to the next
        // comparison would test the wrong value. The answer must be given here.
        answer(SECCOMP_RET_ALLOW);
    }
    answer(SECCOMP_RET_ALLOW);
    return filter;
}

// Follows the system calls of a traced program as each is entered, lists those that change the
// disk inside the watched folder, and kills the program at the planned one, before it happens.
class ChangeTracer {
public:
    ChangeTracer(pid_t pid, const Kill& plan)
        : m_pid(pid)
        , m_plan(plan)
        , m_folder(QFileInfo(plan.folder).canonicalFilePath())
        , m_shownFrom(QFileInfo(m_folder).path() + u'/')
    {
    }

    // Handles a stop from the filter and an ordinary entry stop alike, so it works whether or not
    // the filter was installed. Exit stops leave `change` empty and are dropped.
    void onSyscallStop(pid_t tid)
    {
        // Once the kill is sent, calls of other threads are no longer listed, so changes() holds
        // just what came before the planned one.
        if (killed())
            return;
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) <= 0) {
            m_blind = m_blind || errno == EIO || errno == EINVAL; // before Linux 5.3
            return;
        }
        QString change;
        if (info.op == PTRACE_SYSCALL_INFO_SECCOMP)
            change = describe(tid, info.seccomp.nr, info.seccomp.args);
        else if (info.op == PTRACE_SYSCALL_INFO_ENTRY)
            change = describe(tid, info.entry.nr, info.entry.args);
        if (change.isEmpty())
            return;
        // With a plan of 3, the first two changes are listed and the third is kept in m_killedAt
        // only. When changes are merely counted, this is never true and the program runs to its
        // end.
        if (m_plan.how == Kill::How::AtChange && m_changes.size() + 1 >= m_plan.change) {
            m_killedAt = change;
            ::kill(m_pid, SIGKILL); // the call is skipped: the thread wakes to die
            return;
        }
        // Listed on entry, before the result is known, so a call that then fails is listed too.
        m_changes << change;
    }

    bool killed() const { return !m_killedAt.isEmpty(); }
    bool blind() const { return m_blind; }
    QString killedAt() const { return m_killedAt; }
    QStringList changes() const { return m_changes; }

private:
    using Args = decltype(__ptrace_syscall_info::entry.args);

    bool inside(const QString& path) const
    {
        // The folder itself counts, as when it is synced. The slash in the comparison keeps a
        // neighbour such as "target2" out of "target".
        return path == m_folder || path.startsWith(m_folder + u'/');
    }

    QString shown(const QString& path) const
    {
        // With the folder at /tmp/x/target, the file /tmp/x/target/UT1.TXT is shown as
        // "target/UT1.TXT", so lists from runs in different temporary folders can be compared.
        // Paths from elsewhere stay absolute.
        return path.startsWith(m_shownFrom) ? path.mid(m_shownFrom.size()) : path;
    }

    // What the descriptor `fd` of the thread `tid` (or AT_FDCWD) is open on.
    static QString fdTarget(pid_t tid, unsigned long long fd)
    {
        // Narrowed to int for the same reason as in resolve().
        if (static_cast<int>(fd) == AT_FDCWD)
            return procLink("/proc/" + QByteArray::number(tid) + "/cwd");
        return procLink(fdPath(tid, static_cast<long long>(fd)));
    }

    // A path argument, absolute, its folder as the system names it: a link on the way to the
    // folder leads where the program's call would go. The last name is not followed.
    static QString pathAt(pid_t tid, unsigned long long dirFd, unsigned long long address)
    {
        // m_folder is canonical, so the parent must be made canonical as well or a path through a
        // link would not match it. When the parent does not exist, or no last name is left, the
        // resolved text is used as it is.
        const QString path = resolve(tid, dirFd, address);
        const QFileInfo info(path);
        const QString folder = QFileInfo(info.path()).canonicalFilePath();
        return folder.isEmpty() || info.fileName().isEmpty()
                   ? path
                   : QDir::cleanPath(folder + u'/' + info.fileName());
    }

    // The path a call at a descriptor names: the descriptor itself for a null or, with
    // AT_EMPTY_PATH, an empty path.
    static QString pathOrFd(pid_t tid, unsigned long long dirFd, unsigned long long address,
                            unsigned long long flags)
    {
        // Without AT_EMPTY_PATH an empty path is no name for the descriptor, and the memory is
        // read only when the flag makes the difference.
        if (address == 0 || ((flags & AT_EMPTY_PATH) && readString(tid, address).isEmpty()))
            return fdTarget(tid, dirFd);
        return pathAt(tid, dirFd, address);
    }

    // The old name of a link: "/proc/self/fd/N" names the file open there in the program.
    static QString linkSource(pid_t tid, unsigned long long dirFd, unsigned long long address,
                              unsigned long long flags)
    {
        static const QRegularExpression procFd(QStringLiteral("^/proc/(self|\\d+)/fd/(\\d+)$"));
        // The link text is matched before any resolving: in this process "/proc/self" would lead
        // to the tracer's own descriptors, so "self" is replaced by the id of the traced thread.
        const QRegularExpressionMatch match = procFd.match(readString(tid, address));
        if (!match.hasMatch())
            return pathOrFd(tid, dirFd, address, flags);
        const QString process =
            match.captured(1) == QLatin1String("self") ? QString::number(tid) : match.captured(1);
        return procLink("/proc/" + process.toLatin1() + "/fd/" + match.captured(2).toLatin1());
    }

    // The bytes an array of `count` iovecs at `address` holds.
    static qint64 vectorBytes(pid_t tid, unsigned long long address, unsigned long long count)
    {
        QFile memory(QStringLiteral("/proc/%1/mem").arg(tid));
        // The count comes from the program and decides how much memory is allocated here, so it is
        // bounded first. Every failure gives -1, which is shown in the line; the call is still
        // listed.
        if (count > 1024 || !memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
            !memory.seek(qint64(address)))
            return -1;
        std::vector<iovec> vector(count);
        const qint64 size = qint64(count * sizeof(iovec));
        if (memory.read(reinterpret_cast<char*>(vector.data()), size) != size)
            return -1;
        qint64 bytes = 0;
        for (const iovec& piece : vector)
            bytes += qint64(piece.iov_len);
        // The sum of what the pieces ask for, which may be more than the call then writes. Two
        // pieces of 100 and 28 bytes give 128.
        return bytes;
    }

    static QString bytes(long long count) { return QStringLiteral(" (%1 bytes)").arg(count); }
    static QString bytesAt(long long count, long long offset)
    {
        return QStringLiteral(" (%1 bytes at %2)").arg(count).arg(offset);
    }
    static QString mode(unsigned long long mode)
    {
        // Only the permission bits are kept and written as four octal digits: 0644 becomes " to
        // 0644".
        return QStringLiteral(" to %1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
    }
    static QString owner(unsigned long long user, unsigned long long group)
    {
        // An id of -1 tells the kernel to leave that side unchanged. As an int it is shown as -1
        // and not as 4294967295, so a change of group alone reads like " to -1:100".
        return QStringLiteral(" to %1:%2").arg(static_cast<int>(user)).arg(static_cast<int>(group));
    }
    static QString openFlags(unsigned long long flags)
    {
        // Tested first, since an unnamed file is made without O_CREAT. The empty result for other
        // opens tells describe() to leave the call out.
        if ((flags & O_TMPFILE) == O_TMPFILE)
            return QStringLiteral(" (O_TMPFILE)");
        if (!(flags & O_CREAT))
            return {};
        return (flags & O_EXCL) ? QStringLiteral(" (O_CREAT|O_EXCL)")
                                : QStringLiteral(" (O_CREAT)");
    }
    static QString renameFlags(unsigned long long flags)
    {
        QString text;
        if (flags & RENAME_NOREPLACE)
            text += QStringLiteral(" (no replace)");
        if (flags & RENAME_EXCHANGE)
            text += QStringLiteral(" (exchange)");
        if (flags & RENAME_WHITEOUT)
            text += QStringLiteral(" (whiteout)");
        return text;
    }

    // The call in one line when it changes the disk inside the folder; empty otherwise.
    QString describe(pid_t tid, unsigned long long nr, const Args& a) const
    {
        // A call on the file open as `fd`.
        const auto atFd = [&](const char* name, unsigned long long fd, const QString& detail) {
            // The target is looked up on entry, while the descriptor is still open, and an
            // unreadable one gives an empty path, which is not inside.
            const QString target = fdTarget(tid, fd);
            return inside(target) ? QLatin1String(name) + u' ' + shown(target) + detail : QString();
        };
        // A call on the file at `path`.
        const auto atPath = [&](const char* name, const QString& path, const QString& detail) {
            return inside(path) ? QLatin1String(name) + u' ' + shown(path) + detail : QString();
        };
        const auto path = [&](unsigned long long address) {
            // The older calls take no folder descriptor, so their paths start from the thread's
            // current folder.
            return pathAt(tid, AT_FDCWD, address);
        };
        const auto opened = [&](const char* name, const QString& at, unsigned long long flags) {
            const QString how = openFlags(flags);
            return how.isEmpty() ? QString() : atPath(name, at, how);
        };
        // A new name for `from`, given inside the folder.
        const auto linked = [&](const char* name, const QString& from, const QString& to) {
            // Only the new name decides, because linking adds an entry there and nowhere else; the
            // source may lie outside and is then shown in full.
            return inside(to) ? QStringLiteral("%1 %2 -> %3")
                                    .arg(QLatin1String(name), shown(from), shown(to))
                              : QString();
        };
        // A file moved within, into or out of the folder.
        const auto renamed = [&](const char* name, const QString& from, const QString& to,
                                 unsigned long long flags) {
            // Either side is enough: a file moved out changes the folder as much as one moved in.
            if (!inside(from) && !inside(to))
                return QString();
            return QStringLiteral("%1 %2 %3 %4%5")
                .arg(QLatin1String(name), shown(from),
                     (flags & RENAME_EXCHANGE) ? QStringLiteral("<->") : QStringLiteral("->"),
                     shown(to), renameFlags(flags));
        };
        // Each call in kChangeCalls and kOpenCalls needs its case here, or it stops the program
        // and is then ignored. A case missing from those lists works only where no filter is
        // installed.
        switch (nr) {
        case SYS_write:
            return atFd("write", a[0], bytes(a[2]));
        case SYS_pwrite64:
            return atFd("pwrite64", a[0], bytesAt(a[2], a[3]));
        case SYS_writev:
            return atFd("writev", a[0], bytes(vectorBytes(tid, a[1], a[2])));
        case SYS_pwritev:
            return atFd("pwritev", a[0], bytesAt(vectorBytes(tid, a[1], a[2]), a[3]));
#ifdef SYS_pwritev2
        case SYS_pwritev2:
            return atFd("pwritev2", a[0], bytesAt(vectorBytes(tid, a[1], a[2]), a[3]));
#endif
        case SYS_copy_file_range:
            // For calls that copy between two descriptors only the one written to counts: argument
            // 2 here and for splice, argument 0 for sendfile.
            return atFd("copy_file_range", a[2], bytes(a[4]));
        case SYS_splice:
            return atFd("splice", a[2], bytes(a[4]));
        case SYS_sendfile:
            return atFd("sendfile", a[0], bytes(a[3]));
        case SYS_fsync:
            return atFd("fsync", a[0], {});
        case SYS_fdatasync:
            return atFd("fdatasync", a[0], {});
        case SYS_syncfs:
            return atFd("syncfs", a[0], {});
        case SYS_ftruncate:
            return atFd("ftruncate", a[0], QStringLiteral(" to %1 bytes").arg(a[1]));
        case SYS_truncate:
            return atPath("truncate", path(a[0]), QStringLiteral(" to %1 bytes").arg(a[1]));
        case SYS_fallocate:
            // The arguments are offset, then length, while bytesAt() takes the length first.
            return atFd("fallocate", a[0], bytesAt(a[3], a[2]));
        case SYS_fchmod:
            return atFd("fchmod", a[0], mode(a[1]));
        case SYS_fchmodat:
            // The kernel's fchmodat has no flags argument, although the C library's function has
            // one, so 0 is passed and an unset register is not read. futimesat below is treated
            // the same way.
            return atPath("fchmodat", pathOrFd(tid, a[0], a[1], 0), mode(a[2]));
#ifdef SYS_fchmodat2
        case SYS_fchmodat2:
            return atPath("fchmodat2", pathOrFd(tid, a[0], a[1], a[3]), mode(a[2]));
#endif
        case SYS_fchown:
            return atFd("fchown", a[0], owner(a[1], a[2]));
        case SYS_fchownat:
            return atPath("fchownat", pathOrFd(tid, a[0], a[1], a[4]), owner(a[2], a[3]));
        case SYS_fsetxattr:
            return atFd("fsetxattr", a[0], u' ' + readString(tid, a[1]));
        case SYS_setxattr:
            return atPath("setxattr", path(a[0]), u' ' + readString(tid, a[1]));
        case SYS_lsetxattr:
            return atPath("lsetxattr", path(a[0]), u' ' + readString(tid, a[1]));
        case SYS_fremovexattr:
            return atFd("fremovexattr", a[0], u' ' + readString(tid, a[1]));
        case SYS_removexattr:
            return atPath("removexattr", path(a[0]), u' ' + readString(tid, a[1]));
        case SYS_lremovexattr:
            return atPath("lremovexattr", path(a[0]), u' ' + readString(tid, a[1]));
        case SYS_utimensat:
            // The C library's futimens() arrives as utimensat with a null path, and is listed
            // under the name the program called it by.
            return atPath(a[1] == 0 ? "futimens" : "utimensat", pathOrFd(tid, a[0], a[1], a[3]),
                          {});
        case SYS_openat:
            return opened("openat", pathAt(tid, a[0], a[1]), a[2]);
        // The filter hands over every openat2, so plain opens for reading come here as well and
        // are dropped by opened() once the flags are known.
        case SYS_openat2: {
            // struct open_how begins with the flags.
            QFile memory(QStringLiteral("/proc/%1/mem").arg(tid));
            quint64 flags = 0;
            if (!memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
                !memory.seek(qint64(a[2])) ||
                memory.read(reinterpret_cast<char*>(&flags), sizeof flags) != sizeof flags)
                flags = O_CREAT; // unread: counted, to be safe
            return opened("openat2", pathAt(tid, a[0], a[1]), flags);
        }
        case SYS_mkdirat:
            return atPath("mkdirat", pathAt(tid, a[0], a[1]), {});
        case SYS_mknodat:
            return atPath("mknodat", pathAt(tid, a[0], a[1]), {});
        case SYS_unlinkat:
            return atPath("unlinkat", pathAt(tid, a[0], a[1]),
                          (a[2] & AT_REMOVEDIR) ? QStringLiteral(" (folder)") : QString());
        case SYS_linkat:
            return linked("linkat", linkSource(tid, a[0], a[1], a[4]), pathAt(tid, a[2], a[3]));
        case SYS_symlinkat:
            // The first argument is the text stored in the link, not a path to resolve, so it is
            // shown as the program gave it unless it begins with the folder's parent.
            return linked("symlinkat", readString(tid, a[0]), pathAt(tid, a[1], a[2]));
        case SYS_renameat2:
            return renamed("renameat2", pathAt(tid, a[0], a[1]), pathAt(tid, a[2], a[3]), a[4]);
#ifdef SYS_renameat
        case SYS_renameat:
            return renamed("renameat", pathAt(tid, a[0], a[1]), pathAt(tid, a[2], a[3]), 0);
#endif
#ifdef SYS_open
        // The calls of the older kinds, on paths from the current folder.
        case SYS_open:
            return opened("open", path(a[0]), a[1]);
        case SYS_creat:
            // creat() makes its file without naming any flags; O_CREAT stands in so that opened()
            // does not take it for a plain open.
            return opened("creat", path(a[0]), O_CREAT);
        case SYS_mkdir:
            return atPath("mkdir", path(a[0]), {});
        case SYS_mknod:
            return atPath("mknod", path(a[0]), {});
        case SYS_rmdir:
            return atPath("rmdir", path(a[0]), {});
        case SYS_unlink:
            return atPath("unlink", path(a[0]), {});
        case SYS_link:
            return linked("link", path(a[0]), path(a[1]));
        case SYS_symlink:
            return linked("symlink", readString(tid, a[0]), path(a[1]));
        case SYS_rename:
            return renamed("rename", path(a[0]), path(a[1]), 0);
        case SYS_chmod:
            return atPath("chmod", path(a[0]), mode(a[1]));
        case SYS_chown:
            return atPath("chown", path(a[0]), owner(a[1], a[2]));
        case SYS_lchown:
            return atPath("lchown", path(a[0]), owner(a[1], a[2]));
        case SYS_utime:
            return atPath("utime", path(a[0]), {});
        case SYS_utimes:
            return atPath("utimes", path(a[0]), {});
        case SYS_futimesat:
            return atPath("futimesat", pathOrFd(tid, a[0], a[1], 0), {});
#endif
        default:
            return {};
        }
    }

    const pid_t m_pid;
    const Kill m_plan;
    // Declared before m_shownFrom, whose initialiser reads it.
    const QString m_folder;
    const QString m_shownFrom; // the folder's parent, which shown paths start from
    QStringList m_changes;
    QString m_killedAt;
    bool m_blind = false;
};

// Waits for the program, tracing it with `tracer`, until it and all its threads are gone.
// With `seccomp`, the program stops only at the calls its filter gives to the tracer (see
// changeFilter()), which is many times quicker than stopping at every call.
template <typename T>
void traceToEnd(pid_t child, T& tracer, bool seccomp, ProgramRun* run, int* status)
{
    // The child stops itself with SIGSTOP just before execve(), which gives the time to set the
    // options. Had it ended instead, its exit code tells why. Nothing is left to trace then, and
    // `status` already holds the end.
    if (::waitpid(child, status, __WALL) != child || !WIFSTOPPED(*status)) {
        run->refusal =
            WIFEXITED(*status) && WEXITSTATUS(*status) == kCannotTrace
                ? QStringLiteral("this system does not let a test trace its child (ptrace)")
                : QStringLiteral("the traced child did not stop before starting the program");
        return;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, 0,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL |
                 (seccomp ? PTRACE_O_TRACESECCOMP : 0));
    // With the filter, PTRACE_CONT lets the program run until the filter stops it. PTRACE_SYSCALL
    // stops it at the entry and exit of every call, which Tracer needs for its results.
    const auto resume = seccomp ? PTRACE_CONT : PTRACE_SYSCALL;
    ::ptrace(resume, child, 0, 0);
    // The child is in from the beginning because its own first SIGSTOP was taken above; a later
    // one is a real signal for the program.
    QSet<pid_t> started{child};
    // The program's threads report one by one; the test has no other child meanwhile.
    for (;;) {
        int st = 0;
        // __WALL also reports threads made by clone(), which a plain wait could leave out. After a
        // kill the loop goes on until every thread is collected.
        const pid_t tid = ::waitpid(-1, &st, __WALL);
        if (tid < 0) {
            if (errno == EINTR)
                continue;
            break; // ECHILD: every thread is gone
        }
        if (WIFEXITED(st) || WIFSIGNALED(st)) {
            // The end of the other threads is not the program's result; only the first thread's
            // status is kept.
            if (tid == child)
                *status = st;
            continue;
        }
        if (!WIFSTOPPED(st))
            continue;
        const int signal = WSTOPSIG(st);
        int deliver = 0;
        // PTRACE_O_TRACESYSGOOD adds 0x80 to the SIGTRAP of a system call stop, which sets it
        // apart from a real SIGTRAP. A filter stop has the event number above the signal: SIGTRAP
        // is 5 and the event 7, so the shifted status is 0x705. This test must come before the
        // general one for events.
        if (signal == (SIGTRAP | 0x80) || (st >> 8) == (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8))) {
            tracer.onSyscallStop(tid);
        } else if ((st >> 16) != 0 || (signal == SIGSTOP && !started.contains(tid))) {
            // A new thread or the start of the program, or a new thread's first stop: nothing
            // to pass on.
        } else {
            // Any other stop is a signal on its way to the program. It has to be passed on when
            // resuming, or the program would never receive it and would behave differently under
            // the tracer.
            deliver = signal;
        }
        // Recorded after the test above, which relies on a new thread not being known at its first
        // stop.
        started.insert(tid);
        ::ptrace(resume, tid, 0, deliver);
    }
    run->killed = tracer.killed();
    run->killedAt = tracer.killedAt();
    if (tracer.blind())
        run->refusal = QStringLiteral("ptrace cannot report the program's system calls here");
}

// Looks at the program's open files from outside until a new version in the folder holds
// `plan.bytes`, then kills it.
void killFromOutside(pid_t child, const Kill& plan, ProgramRun* run, int* status)
{
    const QString folder = QFileInfo(plan.folder).canonicalFilePath() + u'/';
    const QByteArray fds = "/proc/" + QByteArray::number(child) + "/fd";
    for (;;) {
        // Checked first in each round: a program that ends before reaching the size is collected
        // here, and `run` stays unmarked.
        if (::waitpid(child, status, WNOHANG) == child)
            return;
        const QStringList entries =
            QDir(QFile::decodeName(fds)).entryList(QDir::Files | QDir::System);
        for (const QString& entry : entries) {
            // Descriptors may be closed between listing and reading. The link is then unreadable,
            // its name empty, and the entry is passed over.
            const QByteArray path = fds + '/' + QFile::encodeName(entry);
            const QString name = procLink(path);
            if (!name.startsWith(folder))
                continue;
            QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(child).arg(entry));
            // The fdinfo text gives the flags in octal: "0100002" has access bits 2, open for
            // reading and writing. If nothing can be read, 0 remains, which means read-only, and
            // the file is not taken for a new version.
            long long flags = 0;
            if (info.open(QIODevice::ReadOnly))
                for (const QByteArray& line : info.readAll().split('\n'))
                    if (line.startsWith("flags:"))
                        flags = line.mid(6).trimmed().toLongLong(nullptr, 8);
            const qint64 size = sizeBehind(path);
            if (opensForWriting(flags) && size >= plan.bytes) {
                ::kill(child, SIGKILL);
                // The program keeps running until the signal arrives, so the file may be larger
                // than the size recorded here, hence "or more". runProgram() takes the mark back
                // if the program ended by itself first.
                run->killed = true;
                run->killedAt =
                    QStringLiteral("writing %1 at %2 bytes or more").arg(name).arg(size);
                ::waitpid(child, status, 0);
                return;
            }
        }
        ::usleep(500);
    }
}

} // namespace

// Runs the program to its end or its kill and returns with the child collected and its output
// complete. The tracing loops run in the calling thread, because ptrace takes requests only from
// the thread that became the tracer, here the one that forked.
ProgramRun runProgram(const ProgramStart& start)
{
    // Everything the child needs is made before fork(): after it, only system calls.
    const QByteArray program = QFile::encodeName(start.program);
    const QByteArray folder = QFile::encodeName(start.folder);
    // Holds the bytes that argv and envp point into, so it must outlive the fork. The pointers are
    // taken only after the last string is added.
    std::vector<QByteArray> strings;
    strings.push_back(program);
    for (const QString& argument : start.arguments)
        strings.push_back(QFile::encodeName(argument));
    // The arguments come first and the environment follows in the same vector. With two arguments
    // argc is 3, so strings 0 to 2 go to argv and the rest to envp.
    const size_t argc = strings.size();
    // The display variables are removed first and the caller's own added afterwards, so a run can
    // still set them or override anything inherited.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (auto it = start.environment.cbegin(); it != start.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    for (const QString& entry : environment.toStringList())
        strings.push_back(QFile::encodeName(entry));
    std::vector<char*> argv, envp;
    for (size_t i = 0; i < strings.size(); ++i)
        (i < argc ? argv : envp).push_back(strings[i].data());
    // execve() finds the end of each array by its null pointer.
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    ProgramRun run;
    int output[2];
    // Close-on-exec keeps the pipe's own descriptors out of the program; dup2() in the child makes
    // copies without that flag as its output and error streams.
    if (::pipe2(output, O_CLOEXEC) != 0)
        qFatal("pipe2");
    const Kill::How how = start.kill.how;
    const bool countsChanges = how == Kill::How::AtChange || how == Kill::How::CountChanges;
    const bool traced = how == Kill::How::AtPoint || countsChanges;
    // Whether the child could install changeFilter(): one byte, '1' or '0', sent through a
    // socket, as send() is no call the filter hands over.
    int filterReport[2] = {-1, -1};
    if (countsChanges && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, filterReport) != 0)
        qFatal("socketpair");
    std::vector<sock_filter> filter = countsChanges ? changeFilter() : std::vector<sock_filter>();
    // Points into `filter`, which must stay alive and unchanged until the child has installed it
    // from its copy of this memory.
    const sock_fprog filterProgram{static_cast<unsigned short>(filter.size()), filter.data()};
    const pid_t child = ::fork();
    if (child < 0)
        qFatal("fork");
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        // _exit() and not exit(), so that the child does not flush buffers or run handlers copied
        // from the test process.
        if (::chdir(folder.constData()) != 0)
            ::_exit(kCannotStart);
        // With SIGXFSZ ignored, a write beyond the limit fails with EFBIG and the program can
        // handle the error; by default the signal would end it. The output pipe is not subject to
        // the limit.
        if (start.fileSizeLimit != RLIM_INFINITY) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGXFSZ, &ignore, nullptr); // stays ignored in the program
            const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (traced) {
            // Asked for before the filter is installed and before the stop, so the parent finds a
            // traced child at its first waitpid().
            if (::ptrace(PTRACE_TRACEME, 0, 0, 0) != 0)
                ::_exit(kCannotTrace);
            // Until the parent has set its seccomp option, a call the filter hands over fails with
            // ENOSYS. From here to the stop the child may therefore make only calls that the
            // filter lets through.
            if (countsChanges) {
                // No new rights are needed: the program is no setuid one.
                const char filtered =
                    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filterProgram) == 0
                        ? '1'
                        : '0';
                (void)!::send(filterReport[1], &filtered, 1, MSG_NOSIGNAL);
            }
            ::raise(SIGSTOP);
        }
        ::execve(program.constData(), argv.data(), envp.data());
        ::_exit(kCannotStart);
    }
    ::close(output[1]);
    char filtered = '0';
    // The parent's copy of the sending end is closed first, so the read returns 0 when the child
    // ends without reporting; otherwise it would wait for ever. The child sends before it stops,
    // so the byte comes without resuming it.
    if (countsChanges) {
        ::close(filterReport[1]);
        if (::read(filterReport[0], &filtered, 1) != 1)
            filtered = '0'; // the child could not be traced: traceToEnd() says so
        ::close(filterReport[0]);
    }
    QByteArray text;
    // Reads while the program runs, since a full pipe would block the program and the wait below
    // would not end. Started after fork(), so the child is not copied with this thread at work.
    // The loop ends when the last copy of the writing end is closed.
    std::thread reader([&text, fd = output[0]] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            text.append(buffer, int(n));
        }
    });

    int status = 0;
    {
        // The inner block ends the watchdog's thread before the output is joined; fired() has to
        // be asked inside it.
        const Watchdog watchdog(child);
        if (countsChanges) {
            ChangeTracer tracer(child, start.kill);
            // Anything but '1' means that no filter is at work, and every call has to be stopped
            // at.
            traceToEnd(child, tracer, filtered == '1', &run, &status);
            run.changes = tracer.changes();
        } else if (traced) {
            Tracer tracer(child, start.kill);
            // No filter for Tracer: it needs the exit stops and also close(), which changeFilter()
            // lets through unseen.
            traceToEnd(child, tracer, false, &run, &status);
        } else if (how == Kill::How::FromOutside) {
            killFromOutside(child, start.kill, &run, &status);
        } else {
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (watchdog.fired())
            run.refusal = QStringLiteral("the program did not end and was stopped");
    }
    // `text` belongs to the reader until it has ended, so it may be looked at only after this.
    reader.join();
    ::close(output[0]);

    // Output and error lines come mixed in the order they were written, without the empty ones.
    run.lines = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    // The tracers note the kill when they send it. Only a status that shows death by SIGKILL
    // confirms it; a program that exited with 0 just before is reported as not killed, with its
    // exit code.
    if (run.killed && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        run.killed = false; // it ended before the signal came
    return run;
}

} // namespace lindrel::test
