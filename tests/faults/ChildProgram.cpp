/*
 * Runs a program as a child process, gathers its output and exit code, and can kill it at a chosen
 * moment while it writes files. runProgram forks, lets one thread drain the output pipe and a
 * watchdog thread limit the running time, and waits in the calling thread. That wait is a plain
 * waitpid, a ptrace loop that feeds each system call to Tracer, or a poll of /proc from outside.
 * The ptrace loop has to stay in the thread that forked, as the kernel takes trace requests from
 * no other. The result is filled in along the way, and its killed flag is settled only once the
 * exit status is known.
 */
#include "faults/ChildProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lindrel::test {
namespace {

// No run of these tests takes near this long; a hanging program is killed and reported.
constexpr auto kWatchdog = std::chrono::minutes(3);

// Exit codes the child uses between fork() and the start of the program. traceToEnd turns 125 into
// a refusal, while 127, the shell's code for a command not found, reaches the caller as the exit
// code.
constexpr int kCannotTrace = 125;
constexpr int kCannotStart = 127;

// The target of a /proc link as the kernel writes it, " (deleted)" and all.
QString procLink(const QByteArray& path)
{
    char buffer[4096];
    // readlink writes no terminator, so the length comes from its result. A failed read, such as
    // for a descriptor already closed, gives an empty string, which matches no folder.
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

// stat follows the /proc link to the open file itself, so this works for files that have no name
// or were deleted. A failure gives -1, smaller than any real size.
qint64 sizeBehind(const QByteArray& procFdPath)
{
    struct stat st {};
    return ::stat(procFdPath.constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

QByteArray fdPath(pid_t pid, long long fd)
{
    return "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd);
}

bool opensForWriting(long long flags)
{
    // O_TMPFILE shares a bit with O_DIRECTORY, so all its bits have to be compared and a plain &
    // would also match opened folders. The access mode is a two-bit value in which O_RDONLY is 0,
    // not a flag.
    return (flags & O_TMPFILE) == O_TMPFILE || (flags & O_ACCMODE) != O_RDONLY;
}

// Stops the program when it outlives the watchdog.
class Watchdog {
public:
    explicit Watchdog(pid_t pid)
        : m_thread([this, pid] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // wait_for returns the predicate's value, so false means that the time ran out with
            // the program still being waited for. A destructor that was quicker than the start of
            // this thread is noticed at once, as the predicate is tested before waiting.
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
            // Setting the flag under the mutex keeps the wake-up from falling between the thread's
            // test of the predicate and its wait, where it would be lost and the join would last
            // the full three minutes.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Atomic because fired() reads it without the mutex while the thread may still be running.
    std::atomic<bool> m_fired{false};
    // Declared last because the thread starts in the initialiser list and uses the members above,
    // which have to be constructed by then.
    std::thread m_thread;
};

// Follows the system calls of a traced program and kills it at the planned point.
class Tracer {
public:
    // /proc links show resolved paths, so the folder is resolved too. The trailing slash keeps
    // "/tmp/a" from matching "/tmp/ab". The folder has to exist: canonicalFilePath() is empty for
    // a missing one, and "/" would match every path.
    Tracer(pid_t pid, const Kill& plan)
        : m_pid(pid)
        , m_plan(plan)
        , m_folder(QFileInfo(plan.folder).canonicalFilePath() + u'/')
    {
    }

    // A call stops its thread twice, at entry with the arguments and at exit with the result
    // alone. The arguments are kept by thread in between, since calls of several threads
    // interleave. Planned kills during a write or sync happen at entry, those after a link or
    // rename at exit.
    void onSyscallStop(pid_t tid)
    {
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) <= 0) {
            // These two errors mean that the request itself is unknown. Others, such as ESRCH for
            // a thread that has just died, say nothing about the system and are passed over.
            m_blind = m_blind || errno == EIO || errno == EINVAL; // before Linux 5.3
            return;
        }
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            Call call{info.entry.nr, {}};
            std::copy(std::begin(info.entry.args), std::end(info.entry.args), call.args);
            m_pending[tid] = call;
            onEntry(tid, call);
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            const auto found = m_pending.find(tid);
            // An exit whose entry was not seen has no arguments to judge it by.
            if (found == m_pending.end())
                return;
            // Copied because erase() invalidates the iterator.
            const Call call = *found;
            m_pending.erase(found);
            if (!info.exit.is_error)
                onSuccess(tid, call, info.exit.rval);
        }
    }

    bool killed() const { return !m_killedAt.isEmpty(); }
    // Whether the system would not tell which system calls the program made.
    bool blind() const { return m_blind; }
    QString killedAt() const { return m_killedAt; }

private:
    struct Call {
        unsigned long long nr = 0;
        unsigned long long args[6] = {};
    };
    // One file open for writing. Its number comes from the order of first writes, starting at 1,
    // and is what the plan's file refers to.
    struct NewVersion {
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

    // Some architectures, arm64 among them, have openat but neither open nor creat, hence the
    // guard.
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
        if (!path.startsWith(m_folder))
            return false;
        // With the folder "/d", "/d/.lindrel/log" does not count, but
        // "/d/.lindrel/1/scratch/a.txt" and "/d/a.txt" do.
        return !path.contains(QLatin1String("/.lindrel/")) ||
               path.contains(QLatin1String("/scratch/"));
    }

    void kill(const QString& what)
    {
        // The text doubles as the killed() flag, so it must not be empty. Once it is set, onEntry
        // and onSuccess ignore whatever the remaining threads still report.
        m_killedAt = what;
        ::kill(m_pid, SIGKILL);
    }

    void onEntry(pid_t tid, const Call& call)
    {
        if (killed())
            return;
        // Threads share one descriptor table, so the number alone identifies the file, whichever
        // thread makes the call.
        const long long fd = static_cast<long long>(call.args[0]);
        if (isWrite(call.nr) && m_versions.contains(fd)) {
            NewVersion& version = m_versions[fd];
            // Files that are opened but not written take no number. If A is opened before B but B
            // is written first, B is file 1 and A is file 2.
            if (version.file == 0)
                version.file = ++m_filesWritten;
            // This is the size before the present write. With a plan of 5000 bytes and writes of
            // 4096, the stops see 0, 4096 and 8192, and the third one kills with 8192 bytes in the
            // file. A plan of 0 bytes kills at the first write.
            const qint64 size = sizeBehind(fdPath(tid, fd));
            if (m_plan.point == WritePoint::Writing && version.file == m_plan.file &&
                size >= m_plan.bytes)
                kill(QStringLiteral("writing %1 at %2 bytes").arg(version.name).arg(size));
        } else if ((call.nr == SYS_fsync || call.nr == SYS_fdatasync) && m_versions.contains(fd)) {
            const NewVersion& version = m_versions[fd];
            // Caught at entry: the data are written, but this sync has not been carried out.
            if (m_plan.point == WritePoint::Syncing && version.file == m_plan.file)
                kill(QStringLiteral("syncing %1 at %2 bytes")
                         .arg(version.name)
                         .arg(sizeBehind(fdPath(tid, fd))));
        }
    }

    void onSuccess(pid_t tid, const Call& call, long long result)
    {
        if (killed())
            return;
        const auto nr = call.nr;
        if (isOpen(nr)) {
            // creat has no flags argument and implies O_WRONLY. open has its flags second, and
            // openat third, behind the folder descriptor.
            long long flags = O_WRONLY; // creat
#ifdef SYS_open
            if (nr == SYS_open)
                flags = static_cast<long long>(call.args[1]);
#endif
            if (nr == SYS_openat)
                flags = static_cast<long long>(call.args[2]);
            // The name is taken from the new descriptor, not from the call's path, so relative
            // paths and symbolic links are already resolved. An unnamed file shows as something
            // like "#123 (deleted)" inside its folder and so passes inFolder as well.
            const QString name = procLink(fdPath(tid, result));
            // Descriptor numbers are reused, so a number that now stands for another file must
            // lose its old record.
            if (opensForWriting(flags) && inFolder(name))
                m_versions.insert(result, NewVersion{0, name});
            else
                m_versions.remove(result);
        } else if (nr == SYS_close) {
            // A file written, closed and renamed later (the extraction's staged entries).
            const NewVersion version = m_versions.take(static_cast<long long>(call.args[0]));
            // The descriptor is gone after this, so a later rename can find the file's number only
            // through its name.
            if (version.file != 0)
                m_closed.insert(version.name, version.file);
        } else if (nr == SYS_linkat) {
            const QString newPath = resolve(tid, call.args[2], call.args[3]);
            if (!inFolder(newPath))
                return;
            const QString oldPath = readString(tid, call.args[1]);
            // Stays 0 when the source is not an open descriptor, which matches no numbered file.
            int file = 0;
            // An unnamed file is linked through /proc/self/fd/N.
            static const QString self = QStringLiteral("/proc/self/fd/");
            // "self" means the traced program here, so the link is not followed from this process.
            // For "/proc/self/fd/7" the 7 is looked up among the program's open files.
            if (oldPath.startsWith(self))
                file = m_versions.value(oldPath.mid(self.size()).toLongLong()).file;
            // Kept even when the plan does not kill here, because the new name may be a temporary
            // one that a rename then moves into place.
            m_linked.insert(newPath, file);
            if (m_plan.point == WritePoint::Linked && file == m_plan.file)
                kill(QStringLiteral("linked as %1").arg(newPath));
        } else if (isRename(nr)) {
            // rename has its two paths in arguments 0 and 1. renameat and renameat2 put a folder
            // descriptor before each path, which moves the paths to 1 and 3.
            const bool at = static_cast<long long>(nr) != renameNumber();
            const QString oldPath = at ? resolve(tid, call.args[0], call.args[1])
                                       : resolve(tid, AT_FDCWD, call.args[0]);
            const QString newPath = at ? resolve(tid, call.args[2], call.args[3])
                                       : resolve(tid, AT_FDCWD, call.args[1]);
            if (!inFolder(newPath))
                return;
            // The old name may come from a link, from a file already closed or, in the loop below,
            // from one still open, which takes precedence. If none knows it, the number is 0.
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
        return SYS_rename;
#else
        // No real call has this number, so on such systems every rename is read with folder
        // descriptors.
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

    // Reads the path from the traced program's memory while its thread is stopped. It ends at the
    // NUL, at a failed read or at 4096 bytes, the kernel's limit for a path. Reading single bytes
    // without a buffer avoids touching an unmapped page just behind the string.
    QString readString(pid_t tid, unsigned long long address) const
    {
        QFile memory(QStringLiteral("/proc/%1/mem").arg(tid));
        if (!memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
            !memory.seek(qint64(address)))
            return {};
        QByteArray text;
        while (text.size() < 4096) {
            char c = 0;
            if (memory.read(&c, 1) != 1 || c == 0)
                break;
            text += c;
        }
        return QFile::decodeName(text);
    }

    // A path argument made absolute, against the folder of `dirFd` or the current folder.
    QString resolve(pid_t tid, unsigned long long dirFd, unsigned long long pathAddress) const
    {
        const QString path = readString(tid, pathAddress);
        if (path.isEmpty() || path.startsWith(u'/'))
            return QDir::cleanPath(path);
        // AT_FDCWD is -100, but the register is reported as an unsigned 64-bit value. Cutting it
        // to int gives -100 again, whether or not the upper half was sign-extended.
        const int fd = static_cast<int>(dirFd);
        const QString base = fd == AT_FDCWD ? procLink("/proc/" + QByteArray::number(tid) + "/cwd")
                                            : procLink(fdPath(tid, fd));
        return QDir::cleanPath(base + u'/' + path);
    }

    const pid_t m_pid;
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
    // The number given out last.
    int m_filesWritten = 0;
    QString m_killedAt;
    bool m_blind = false;
};

// Waits for the program, tracing it, until it and all its threads are gone.
void traceToEnd(pid_t child, const Kill& plan, ProgramRun* run, int* status)
{
    // The first stop is the SIGSTOP the child raises before starting the program. The options have
    // to be set during it, so that no call of the program is missed. On failure the exit status is
    // already in *status.
    if (::waitpid(child, status, __WALL) != child || !WIFSTOPPED(*status)) {
        run->refusal =
            WIFEXITED(*status) && WEXITSTATUS(*status) == kCannotTrace
                ? QStringLiteral("this system does not let a test trace its child (ptrace)")
                : QStringLiteral("the traced child did not stop before starting the program");
        return;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, 0,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, child, 0, 0);
    Tracer tracer(child, plan);
    QSet<pid_t> started{child};
    // The program's threads report one by one; the test has no other child meanwhile.
    for (;;) {
        int st = 0;
        // Each thread is traced on its own and reports under its own id. __WALL includes threads,
        // which a plain waitpid would leave out.
        const pid_t tid = ::waitpid(-1, &st, __WALL);
        if (tid < 0) {
            if (errno == EINTR)
                continue;
            break; // ECHILD: every thread is gone
        }
        if (WIFEXITED(st) || WIFSIGNALED(st)) {
            // The end of another thread is no end of the program, so only the first thread's
            // status is kept.
            if (tid == child)
                *status = st;
            continue;
        }
        if (!WIFSTOPPED(st))
            continue;
        const int signal = WSTOPSIG(st);
        int deliver = 0;
        // PTRACE_O_TRACESYSGOOD adds 0x80 to the signal number of system call stops, which tells
        // them from a genuine SIGTRAP.
        if (signal == (SIGTRAP | 0x80)) {
            tracer.onSyscallStop(tid);
        } else if ((st >> 16) != 0) {
            // A new thread or the start of the program: nothing to do.
        } else if (signal == SIGSTOP && !started.contains(tid)) {
            // A new thread's first stop.
        } else {
            // Tracing intercepts signals meant for the program. Unless it is passed on when the
            // thread resumes, the signal is lost and the program behaves differently from an
            // untraced run.
            deliver = signal;
        }
        // From its second stop on, a SIGSTOP for this thread is a real one and gets delivered.
        started.insert(tid);
        ::ptrace(PTRACE_SYSCALL, tid, 0, deliver);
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
    // Polls about every half millisecond while the program runs at full speed, so the moment of
    // the kill varies from run to run. plan.file and plan.point are not consulted: the first file
    // found large enough decides.
    for (;;) {
        // Returns 0 while the child runs. If it ended by itself, its status is stored and killed
        // stays unset.
        if (::waitpid(child, status, WNOHANG) == child)
            return;
        const QStringList entries =
            QDir(QFile::decodeName(fds)).entryList(QDir::Files | QDir::System);
        for (const QString& entry : entries) {
            const QByteArray path = fds + '/' + QFile::encodeName(entry);
            const QString name = procLink(path);
            // The list is a snapshot. A descriptor closed since then gives an empty name and drops
            // out here, as do pipes and sockets.
            if (!name.startsWith(folder))
                continue;
            QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(child).arg(entry));
            long long flags = 0;
            if (info.open(QIODevice::ReadOnly))
                for (const QByteArray& line : info.readAll().split('\n'))
                    if (line.startsWith("flags:"))
                        flags = line.mid(6).trimmed().toLongLong(nullptr, 8);
            const qint64 size = sizeBehind(path);
            if (opensForWriting(flags) && size >= plan.bytes) {
                ::kill(child, SIGKILL);
                // Provisional, as the program may have ended between the look and the signal.
                // runProgram takes it back if the status shows another end.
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

ProgramRun runProgram(const ProgramStart& start)
{
    // Everything the child needs is made before fork(): after it, only system calls.
    const QByteArray program = QFile::encodeName(start.program);
    const QByteArray folder = QFile::encodeName(start.folder);
    // Owns the bytes behind argv and envp, so it has to live until execve. The pointers are taken
    // once the list is complete.
    std::vector<QByteArray> strings;
    strings.push_back(program);
    for (const QString& argument : start.arguments)
        strings.push_back(QFile::encodeName(argument));
    // Marks where the arguments end and the environment begins. With two arguments it is 3:
    // strings 0 to 2 go to argv and the rest to envp.
    const size_t argc = strings.size();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program must not find the desktop of whoever runs the tests. The caller's variables are
    // added afterwards and can set a display again.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (auto it = start.environment.cbegin(); it != start.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    for (const QString& entry : environment.toStringList())
        strings.push_back(QFile::encodeName(entry));
    std::vector<char*> argv, envp;
    for (size_t i = 0; i < strings.size(); ++i)
        (i < argc ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    ProgramRun run;
    int output[2];
    // O_CLOEXEC closes both pipe ends when the program starts. It keeps only the copies on
    // standard output and standard error, which dup2 makes without that flag.
    if (::pipe2(output, O_CLOEXEC) != 0)
        qFatal("pipe2");
    const bool traced = start.kill.how == Kill::How::AtPoint;
    const pid_t child = ::fork();
    if (child < 0)
        qFatal("fork");
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        // _exit skips the exit handlers and buffered output the child inherited, which belong to
        // the parent.
        if (::chdir(folder.constData()) != 0)
            ::_exit(kCannotStart);
        if (start.fileSizeLimit != RLIM_INFINITY) {
            // Writing past the limit raises SIGXFSZ, which ends a process by default. Ignored, it
            // lets the write fail with EFBIG instead, so the program's own error handling is put
            // to work.
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGXFSZ, &ignore, nullptr); // stays ignored in the program
            const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The stop gives traceToEnd its chance to set the trace options before the program starts.
        if (traced) {
            if (::ptrace(PTRACE_TRACEME, 0, 0, 0) != 0)
                ::_exit(kCannotTrace);
            ::raise(SIGSTOP);
        }
        ::execve(program.constData(), argv.data(), envp.data());
        ::_exit(kCannotStart);
    }
    ::close(output[1]);
    QByteArray text;
    // Output has to be drained while the program runs: a full pipe would block it and the wait
    // below would not end. The loop finishes when the last write end is closed, which is why the
    // parent has closed its own. Until the join, text belongs to this thread.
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
        const Watchdog watchdog(child);
        if (traced)
            traceToEnd(child, start.kill, &run, &status);
        else if (start.kill.how == Kill::How::FromOutside)
            killFromOutside(child, start.kill, &run, &status);
        else
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        // Asked after the wait is over, and it replaces any refusal noted earlier, since a program
        // stopped by the watchdog has no meaningful result.
        if (watchdog.fired())
            run.refusal = QStringLiteral("the program did not end and was stopped");
    }
    // Has to come before text is read.
    reader.join();
    ::close(output[0]);

    run.lines = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    // After death by a signal there is no exit code, and the field keeps its initial value.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    if (run.killed && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        run.killed = false; // it ended before the signal came
    return run;
}

} // namespace lindrel::test
