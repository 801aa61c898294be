/*
 * Runs RecodeFile on real files in temporary folders and compares the bytes, permission bits,
 * links and stray files left behind with what is expected. Table rows carry either plain bytes or
 * PathStep functions, which prepare a path, disturb it or inspect it afterwards. Simple cases call
 * the recoder directly through a small wrapper. The two that need a hostile environment, a file
 * size limit and a change in mid-read, run it in a child process and pass the result back to the
 * test.
 */
#include "convert/RecodeFile.h"
#include "convert/TextRecoder.h"
#include "support/TestFiles.h"
#include "words/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

// Something done to the file at `path`, as a column of a table.
using PathStep = std::function<void(const QString& path)>;
// Lets a PathStep be stored in a table column and taken out again with QFETCH.
Q_DECLARE_METATYPE(PathStep)

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Gives the tests one way in: `error` may be left null, and the encoding is detected unless a test
// names one.
RecodeOutcome recode(const QString& path, FileError* error = nullptr,
                     SourceEncoding from = SourceEncoding::Detect)
{
    return RecodeFile(test::native(path), error, from);
}

// A text of `size` bytes; past 1 MiB a CR LF pair straddles the first two reading blocks.
QByteArray largeText(qsizetype size)
{
    // In 866 this line is 33 bytes long. Since 1048575 = 33 × 31775, the CR LF pair set below
    // falls on the "07" that begins a line, so no existing line end is torn by it.
    const QByteArray line = test::cp866(QStringLiteral("07:05 Доброе утро, страна! ╔══╗\r\n"));
    QByteArray text;
    text.reserve(size);
    while (text.size() < size)
        text += line;
    text.truncate(size);
    // The check keeps index 1 << 20 inside the text; shorter texts get no such pair.
    if (size > (1 << 20)) {
        text[(1 << 20) - 1] = '\r';
        text[1 << 20] = '\n';
    }
    return text;
}

// Runs RecodeFile on `path` in a child process that may write at most `limit` bytes to any
// file; returns the child's error text.
QString recodeWithFileSizeLimit(const QString& path, rlim_t limit)
{
    // The limit binds the child alone, so the test itself can still write files. An error crosses
    // the process border as text, with "ok" standing for success.
    return test::runInChild(
        [&] {
            FileError error;
            return recode(path, &error) == RecodeOutcome::Recoded ? QStringLiteral("ok")
                                                                  : fileErrorText(error);
        },
        {limit, false});
}

// What RecodeFile said in a child process, or why it could not be run as asked.
struct ChildRecoding {
    // Look at this first: only when it is empty do `outcome` and `step` hold what the child
    // reported.
    QString refusal;
    RecodeOutcome outcome = RecodeOutcome::Failed;
    FileError::Step step = FileError::Step::None;
};

// Covers the several system calls by which a library may read a file. One left out would let the
// first read slip by unnoticed, and the change would come too late or not at all.
bool isRead(unsigned long long nr)
{
    return nr == SYS_read || nr == SYS_pread64 || nr == SYS_readv || nr == SYS_preadv
#ifdef SYS_preadv2
           || nr == SYS_preadv2
#endif
        ;
}

// The file a descriptor of process `pid` stands for.
QString fileBehind(pid_t pid, unsigned long long fd)
{
    // The kernel shows each open descriptor as a link under /proc/<pid>/fd, which leads to the
    // resolved path of the file.
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd);
    char target[4096];
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    // readlink adds no closing NUL, so the length has to come from `n`. A failure gives an empty
    // string, which matches no file.
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

// Runs RecodeFile on `path` in a child process that this one traces, and does `change` to the
// file the moment the child first reads it: after the child has opened the file and taken its
// state, before it has read a byte. The order comes from the system's stops, not from timing.
ChildRecoding recodeChangedAtFirstRead(const QString& path, const PathStep& change)
{
    constexpr int kCannotTrace = 125;
    // Links are resolved here because the path is later compared with the one /proc gives, which
    // has none.
    const QString file = QFileInfo(path).canonicalFilePath();
    // Carries two ints from child to parent: the outcome and the step that failed.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        qFatal("pipe2");
    const pid_t child = ::fork();
    if (child < 0)
        qFatal("fork");
    // The child asks to be traced and then stops itself, which gives the parent time to set its
    // options before any recoding starts. It leaves through _exit, so the exit handlers copied
    // from the test program do not run a second time.
    if (child == 0) {
        ::close(report[0]);
        if (::ptrace(PTRACE_TRACEME, 0, 0, 0) != 0)
            ::_exit(kCannotTrace);
        ::raise(SIGSTOP);
        FileError error;
        const int result[2] = {int(recode(path, &error)), int(error.step)};
        (void)!::write(report[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(report[1]);

    ChildRecoding run;
    int status = 0;
    // A child that was refused tracing exits with kCannotTrace instead of stopping, and so ends up
    // here.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        // fileChangingWhileReadIsLeft looks for the word "ptrace" in this text to skip rather than
        // fail, so keep the word here and out of the other refusals.
        run.refusal = QStringLiteral("this system does not let a test trace its child (ptrace)");
    } else {
        ::ptrace(PTRACE_SETOPTIONS, child, 0, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
        bool changed = false;
        int deliver = 0;
        // Each round lets the child run to its next stop. The first passes signal 0, which
        // swallows the SIGSTOP the child raised.
        while (!changed && ::ptrace(PTRACE_SYSCALL, child, 0, deliver) == 0 &&
               ::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
            // With PTRACE_O_TRACESYSGOOD a system call stop shows as SIGTRAP | 0x80, that is 5 +
            // 128 = 133. Any other stop is a signal meant for the child and is handed on in the
            // next round.
            deliver = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
            __ptrace_syscall_info info{};
            // A call stops the child twice, on entry and on exit. Only the entry will do, as the
            // kernel has not yet copied any bytes; the first argument of these calls is the
            // descriptor.
            if (deliver != 0 || ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0 ||
                info.op != PTRACE_SYSCALL_INFO_ENTRY || !isRead(info.entry.nr) ||
                fileBehind(child, info.entry.args[0]) != file)
                continue;
            // Runs in the parent while the child stands still, so the change is complete before
            // the read goes ahead. Detaching then lets the child finish untraced.
            change(path);
            changed = true;
            ::ptrace(PTRACE_DETACH, child, 0, 0);
        }
        if (!changed)
            run.refusal = QStringLiteral("the child never read the file, or could not be traced");
    }
    // Waits for the end of a detached child. If it was already reaped above, waitpid fails with
    // ECHILD and the loop ends at once.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int result[2] = {-1, -1};
    // Reading after the child's end cannot block: its two ints fit in the pipe's buffer, and with
    // the writing ends closed an unwritten pipe gives end of file, hence a short count.
    const bool reported = ::read(report[0], result, sizeof result) == sizeof result;
    ::close(report[0]);
    if (run.refusal.isEmpty() && !reported)
        run.refusal = QStringLiteral("the child ended without a result");
    run.outcome = RecodeOutcome(result[0]);
    run.step = FileError::Step(result[1]);
    return run;
}

} // namespace

// Qt Test runs each slot once for every row its `_data` partner adds, and makes a new temporary
// folder per row where the slot declares one.
class TestRecodeFile : public QObject {
    Q_OBJECT

private slots:
    void recodesInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("empty file stays empty") << QByteArray() << QByteArray();
        QTest::newRow("ascii with CR LF is unchanged")
            << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF grows to CR LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        // Six letters, one byte each in both code pages: П is 8F in 866 and CF in 1251, р is E0
        // and F0.
        QTest::newRow("Привет") << QByteArray::fromHex("8FE0A8A2A5E2")
                                << QByteArray::fromHex("CFF0E8E2E5F2");
        QTest::newRow("a NUL does not cut the file")
            << QByteArray("\x8F\0\x8F\n", 4) << QByteArray("\xCF\0\xCF\r\n", 5);
        // The expected bytes come from recoding the whole text in one piece, so any difference
        // points to the handling of block borders.
        const QByteArray large = largeText(3 * (1 << 20) + 17);
        QTest::newRow("3 MiB, CR LF across a block edge") << large << recodeText(large);
        // The first block ends in CR and the next begins with "y", so the recoder cannot tell that
        // the CR is alone until it sees the next block. It must then add exactly one LF.
        QByteArray crAtEdge(1 << 20, 'x');
        crAtEdge[(1 << 20) - 1] = '\r';
        QTest::newRow("lone CR at the end of a block")
            << crAtEdge + "y" << QByteArray(crAtEdge + "\ny");
    }

    void recodesInPlace()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UT1.TXT"));
        writeBytes(path, before);
        FileError error;
        // The rules of the recoding itself, whatever the detector would say of such scraps.
        QVERIFY2(recode(path, &error, SourceEncoding::Cp866) == RecodeOutcome::Recoded,
                 qPrintable(fileErrorText(error)));
        QCOMPARE(readBytes(path), after);
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("UT1.TXT")}), QStringList());
    }

    void takesBareNamesInTheCurrentFolder()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("INTER.TXT")),
                   test::cp866(QStringLiteral("Интер\n")));
        // Declared after `dir` and therefore destroyed before it, ahead of the folder's removal.
        test::CurrentFolder inside(dir.path());
        FileError error;
        QVERIFY2(recode(QStringLiteral("INTER.TXT"), &error) == RecodeOutcome::Recoded,
                 qPrintable(fileErrorText(error)));
        // Read back by full path, which proves that the bare name meant the file in this folder.
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("INTER.TXT"))),
                 test::cp1251(QStringLiteral("Интер\r\n")));
    }

    void reportsFailuresAndKeepsTheFile_data()
    {
        // The steps run only after this function has returned, so the functions below capture what
        // they need by value.
        QTest::addColumn<PathStep>("setUp");
        QTest::addColumn<QString>("expectedMessage"); // %1 = the file's full path
        QTest::addColumn<PathStep>("check");          // what is left at the path afterwards
        const QByteArray content("\x8F\xE0\xA8\xA2\xA5\xE2\n");
        const PathStep nothing = [](const QString&) {};
        const PathStep nothingCreated = [](const QString& path) {
            QVERIFY(!QFileInfo::exists(path));
        };
        QTest::newRow("missing") << nothing
                                 << QStringLiteral(
                                        "Cannot open file \"%1\". No such file or directory")
                                 << nothingCreated;
        QTest::newRow("a folder") << PathStep([](const QString& path) {
            QVERIFY(QDir().mkdir(path));
        }) << QStringLiteral("«%1» — папка, а не обычный файл.")
                                  << PathStep([](const QString& path) {
                                         QVERIFY(QFileInfo(path).isDir());
                                     });
        // Opening a pipe for reading would wait for a writer for ever.
        QTest::newRow("a FIFO") << PathStep([](const QString& path) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }) << QStringLiteral("«%1» — канал (FIFO), а не обычный файл.")
                                << PathStep([](const QString& path) {
                                       // lstat looks at the FIFO without opening it, so the check
                                       // cannot hang either.
                                       struct stat st {};
                                       QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st),
                                                0);
                                       QVERIFY(S_ISFIFO(st.st_mode));
                                   });
        QTest::newRow("read-only")
            << PathStep([content](const QString& path) {
                   writeBytes(path, content);
                   QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup |
                                                           QFile::ReadOther));
               })
            << QStringLiteral("Cannot create file \"%1\". Permission denied")
            << PathStep([content](const QString& path) {
                   // Replacing a file by renaming needs write permission on the folder only, so a
                   // read-only file is protected here by the recoder's own refusal. Bytes and mode
                   // 0444 must both survive.
                   QCOMPARE(readBytes(path), content);
                   struct stat st {};
                   QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
                   QCOMPARE(st.st_mode & 07777, mode_t(0444));
               });
    }

    void reportsFailuresAndKeepsTheFile()
    {
        QFETCH(PathStep, setUp);
        QFETCH(QString, expectedMessage);
        QFETCH(PathStep, check);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UT2.TXT"));
        setUp(path);
        // A QVERIFY that fails inside a PathStep returns from that function only, so the test has
        // to ask and stop by itself.
        if (QTest::currentTestFailed())
            return;

        FileError failure;
        QCOMPARE(recode(path, &failure), RecodeOutcome::Failed);
        const QString error = fileErrorText(failure);
        // Only the beginning is compared; the message may go on after it.
        QVERIFY2(error.startsWith(expectedMessage.arg(native(path))), qPrintable(error));
        check(path);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("UT2.TXT")}), QStringList());
    }

    void keepsPermissionBitsAndLinks()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.txt"));
        const QString link = dir.filePath(QStringLiteral("UT1.TXT"));
        writeBytes(target, test::cp866(QStringLiteral("Первый\n")));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QVERIFY(QFile::link(target, link));

        FileError error;
        QVERIFY2(recode(link, &error) == RecodeOutcome::Recoded, qPrintable(fileErrorText(error)));
        // Renaming a new file over the link would leave a regular file here and the old text in
        // the target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), test::cp1251(QStringLiteral("Первый\r\n")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        // The mask drops the file type bits. A new file put in place of the old one would not have
        // 0640 unless it was given it.
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // A write that fails part-way (here: the file size limit) leaves the old file as it was.
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("N_KAN.TXT"));
        // At 256 KiB the text is four times the limit below, and recoding 866 to 1251 does not
        // shorten it, so the write must fail part-way.
        const QByteArray before = largeText(256 * 1024);
        writeBytes(path, before);

        const QString error = recodeWithFileSizeLimit(path, 64 * 1024);
        QCOMPARE(error,
                 QStringLiteral("Stream write error: \"%1\". File too large").arg(native(path)));
        QCOMPARE(readBytes(path), before);
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("N_KAN.TXT")}), QStringList());
    }

    // A listing another program writes to while it is read is left as that program made it:
    // never replaced by a recoding of a piece of it or of an older version.
    void fileChangingWhileReadIsLeft_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<PathStep>("change");
        QTest::addColumn<QByteArray>("after");
        const QByteArray line = test::cp866(QStringLiteral("07:00 Новости\n"));
        // One line is 14 bytes, so the text is 896 bytes; "cut short" leaves 448 of them, which is
        // 32 whole lines.
        const QByteArray before = line.repeated(64);
        QTest::newRow("grown") << before << PathStep([line](const QString& path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QCOMPARE(file.write(line), line.size());
        }) << before + line;
        QTest::newRow("cut short")
            << before << PathStep([half = before.size() / 2](const QString& path) {
                   QVERIFY(QFile::resize(path, half));
               })
            << before.left(before.size() / 2);
        // The size stays; the time of the last change tells.
        const QByteArray other = test::cp866(QStringLiteral("07:00 Погода \n"));
        QTest::newRow("rewritten in place, same size")
            << before << PathStep([other](const QString& path) {
                   QFile file(path);
                   // ReadWrite keeps the existing content, where WriteOnly alone would empty the
                   // file. `other` is also 14 bytes, so it covers the first line exactly.
                   QVERIFY(file.open(QIODevice::ReadWrite));
                   QCOMPARE(file.write(other), other.size());
               })
            << other + before.mid(other.size());
    }

    void fileChangingWhileReadIsLeft()
    {
        QFETCH(QByteArray, before);
        QFETCH(PathStep, change);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UT1.TXT"));
        writeBytes(path, before);
        // Written long ago, so that any write now gives it another time of change.
        const timespec longAgo[2] = {{946684800, 0}, {946684800, 0}};
        // The second entry is the modification time. Without this, the setup and the change could
        // fall within one tick of the file system's clock and look alike.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), longAgo, 0), 0);

        const ChildRecoding run = recodeChangedAtFirstRead(path, change);
        if (run.refusal.contains(QLatin1String("ptrace")))
            QSKIP(qPrintable(run.refusal));
        // Any refusal other than missing trace rights is a failure, as the case was then not
        // tested.
        QVERIFY2(run.refusal.isEmpty(), qPrintable(run.refusal));
        QCOMPARE(run.outcome, RecodeOutcome::Failed);
        QCOMPARE(int(run.step), int(FileError::Step::Changed));
        QCOMPARE(readBytes(path), after); // still the 866 text, as changed
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("UT1.TXT")}), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRecodeFile)
#include "tst_recodefile.moc"
