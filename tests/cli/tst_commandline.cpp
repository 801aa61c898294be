// The program run from scripts: real processes in a temporary folder, no display.

#include "archives/Rar5Writer.h"
#include "archives/ZipWriter.h"
#include "convert/TextRecoder.h"
#include "jobs/DefaultFileList.h"
#include "settings/SettingsFile.h"
#include "support/BlockedWriter.h"
#include "support/InterruptedRun.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

struct Run {
    int exitCode = -1; // -1: the program crashed
    QByteArray out;
    QByteArray err;
    QStringList lines;      // standard output
    QStringList errorLines; // standard error
};

QByteArray listing866(const QString& name)
{
    return test::cp866(
        QStringLiteral("Программа %1\r\n07:00 Доброе утро\r\n08:00 Новости дня\r\n").arg(name));
}

// QProcess hands arguments over as UTF-8; a name that is not UTF-8 has to go through the shell.
QString shellWord(const QByteArray& bytes)
{
    QString word = QStringLiteral("\"$(printf '");
    for (const char c : bytes)
        word += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
    return word + QStringLiteral("')\"");
}

// Files by their bytes, for names that QFile cannot address.
void writeNative(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

QByteArray readNative(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "(missing)";
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

// The names in `folder` but the journal's, which runs keep there.
QList<QByteArray> nativeNames(const QByteArray& folder)
{
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* entry = dir ? ::readdir(dir) : nullptr)
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0 &&
            qstrcmp(entry->d_name, ".lindrel") != 0)
            names << QByteArray(entry->d_name);
    if (dir)
        ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QProcessEnvironment environment(bool display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (display) // offscreen stands in for a display; xcb without one would make a window fail
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral(".config")));
        return env;
    }

    Run start(const QString& program, const QStringList& arguments, bool display = true)
    {
        return startIn(environment(display), program, arguments);
    }

    Run startIn(const QProcessEnvironment& env, const QString& program,
                const QStringList& arguments)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.start(program, arguments);
        if (!p.waitForFinished(30000))
            qFatal("lindrel did not finish");
        Run run;
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = p.readAllStandardOutput();
        run.err = p.readAllStandardError();
        run.lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
        run.errorLines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
        return run;
    }

    Run lindrel(const QStringList& arguments, bool display = true)
    {
        return start(QStringLiteral(LINDREL_PROGRAM), arguments, display);
    }

    // `arguments` is shell text, for names that are not UTF-8.
    Run lindrelInShell(const QString& arguments)
    {
        return start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + arguments,
                      QStringLiteral(LINDREL_PROGRAM)});
    }

    // Today's archive of every listing, as "day.zip" in the folder.
    void writeDayArchive()
    {
        test::ZipWriter zip;
        for (const QString& name : DefaultFileList())
            zip.addFile(name, listing866(name));
        writeBytes(here(QStringLiteral("day.zip")), zip.archive());
    }

    Run extractDay()
    {
        return lindrel({QStringLiteral("--extract-and-convert"), QStringLiteral("--archive"),
                        QStringLiteral("day.zip")});
    }

    // Whether a file outside the journal holds `bytes`, at a listing's name or among the kept
    // edits.
    bool keptOutsideTheJournal(const QByteArray& bytes) const
    {
        const QList<QByteArray> top = nativeNames(QFile::encodeName(m_dir.path()));
        QStringList files;
        for (const QByteArray& name : top)
            if (QFileInfo(here(QFile::decodeName(name))).isFile())
                files << here(QFile::decodeName(name));
        const QDir edits(here(QStringLiteral("Правки, сохранённые Lindrel")));
        for (const QString& name : edits.entryList(QDir::Files))
            files << edits.filePath(name);
        return std::any_of(files.begin(), files.end(),
                           [&](const QString& file) { return readBytes(file) == bytes; });
    }

    static QString keptAs(const Run& run)
    {
        for (const QString& line : run.lines) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("kept as:? (.+)$")).match(line);
            if (match.hasMatch())
                return match.captured(1);
        }
        return {};
    }

    QString here(const QString& name) const { return m_dir.filePath(name); }
    QByteArray nativeHere(const QByteArray& name) const
    {
        return QFile::encodeName(m_dir.path()) + '/' + name;
    }

    // Starts `lindrel --recode NAME` while another run holds the folder: it says once that it
    // waits, and leaves the file (`bytes`) untouched meanwhile.
    void startWaitingRecode(QProcess& p, const QString& name, const QByteArray& bytes)
    {
        p.setProcessEnvironment(environment(true));
        p.setWorkingDirectory(m_dir.path());
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(LINDREL_PROGRAM), {QStringLiteral("--recode"), name});
        QByteArray said;
        while (!said.contains('\n') && p.waitForReadyRead(30000))
            said += p.readAllStandardError();
        QCOMPARE(QString::fromUtf8(said),
                 QStringLiteral("lindrel: waiting for another Lindrel run in %1 to end\n")
                     .arg(m_dir.path()));
        QCOMPARE(p.state(), QProcess::Running);
        QCOMPARE(readBytes(here(name)), bytes);
    }

private slots:
    void init()
    {
        // Each test starts in an empty folder. By the names' bytes: QDir cannot remove a file
        // whose name is not UTF-8.
        const auto remove = [](const char* path, const struct stat*, int, FTW*) {
            return ::remove(path);
        };
        ::nftw(QFile::encodeName(m_dir.path()).constData(), remove, 16, FTW_DEPTH | FTW_PHYS);
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void recodesFiles()
    {
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        writeBytes(here(QStringLiteral("b.txt")),
                   recodeText(listing866(QStringLiteral("B")))); // already 1251
        const Run run = lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt"),
                                 QStringLiteral("b.txt"), QStringLiteral("missing.txt")});
        QCOMPARE(run.exitCode, 1);
        // Every verdict, the failed file's too, goes to standard output.
        QCOMPARE(run.lines.size(), 3);
        QCOMPARE(run.lines[0], QStringLiteral("recoded: a.txt"));
        QCOMPARE(run.lines[1], QStringLiteral("left as it was, already in code page 1251: b.txt"));
        QCOMPARE(run.lines[2],
                 QStringLiteral("error: Cannot open file \"%1\". No such file or directory")
                     .arg(here(QStringLiteral("missing.txt"))));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))),
                 recodeText(listing866(QStringLiteral("A"))));
        QCOMPARE(readBytes(here(QStringLiteral("b.txt"))),
                 recodeText(listing866(QStringLiteral("B"))));

        const Run again = lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt")});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.err, QByteArray());
    }

    // --undo steps back the last run of the current folder: the file as it was, an edit made
    // since kept and named, then nothing more to undo (exit 1).
    void undoStepsBackTheLastRun()
    {
        const QByteArray original = listing866(QStringLiteral("A"));
        writeBytes(here(QStringLiteral("a.txt")), original);
        writeBytes(here(QStringLiteral("b.txt")), listing866(QStringLiteral("B")));
        QCOMPARE(
            lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt"), QStringLiteral("b.txt")})
                .exitCode,
            0);
        const QByteArray edited = readBytes(here(QStringLiteral("b.txt"))) + "edit\r\n";
        writeBytes(here(QStringLiteral("b.txt")), edited);

        const Run undone = lindrel({QStringLiteral("--undo")});
        QCOMPARE(undone.exitCode, 0);
        QCOMPARE(undone.lines.size(), 1);
        const QRegularExpression line(QStringLiteral(
            "^undone: the --recode run of \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d: 2 "
            "restored, 0 removed; the edited /.+/b\\.txt kept as (.+/Правки, сохранённые "
            "Lindrel/.+)$"));
        const QRegularExpressionMatch match = line.match(undone.lines[0]);
        QVERIFY2(match.hasMatch(), qPrintable(undone.lines[0]));
        QCOMPARE(readBytes(match.captured(1)), edited);
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), original);
        QCOMPARE(readBytes(here(QStringLiteral("b.txt"))), listing866(QStringLiteral("B")));

        const Run nothing = lindrel({QStringLiteral("--undo")});
        QCOMPARE(nothing.exitCode, 1);
        QCOMPARE(nothing.lines, QStringList{QStringLiteral("nothing to undo: ") + m_dir.path()});
    }

    // Right after a crash, --undo puts back the run the crash left open and stops there: the
    // run before it stays done until the next --undo.
    void undoAfterACrashPutsBackOnlyTheInterruptedRun()
    {
        const QByteArray a = listing866(QStringLiteral("A"));
        const QByteArray b = listing866(QStringLiteral("B"));
        writeBytes(here(QStringLiteral("a.txt")), a);
        writeBytes(here(QStringLiteral("b.txt")), b);
        QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt")}).exitCode, 0);
        test::recodeAndCrash({here(QStringLiteral("b.txt"))});
        QCOMPARE(readBytes(here(QStringLiteral("b.txt"))), recodeText(b));

        const Run recovered = lindrel({QStringLiteral("--undo")});
        QCOMPARE(recovered.exitCode, 0);
        QCOMPARE(recovered.lines,
                 QStringList{QStringLiteral("put back an interrupted run: ") + m_dir.path()});
        QCOMPARE(readBytes(here(QStringLiteral("b.txt"))), b);
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), recodeText(a));

        const Run undone = lindrel({QStringLiteral("--undo")});
        QCOMPARE(undone.exitCode, 0);
        QVERIFY2(undone.lines.value(0).startsWith(QStringLiteral("undone: the --recode run of ")),
                 qPrintable(undone.lines.join(u'\n')));
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), a);
    }

    // A run a crash left open in the folder of a file given with its folder is put back when
    // the file's run opens that folder's journal; the line, with the run's end, names that
    // folder.
    void interruptedRunInAFilesFolderIsNamed()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
        const QByteArray b = listing866(QStringLiteral("B"));
        writeBytes(here(QStringLiteral("sub/b.txt")), b);
        writeBytes(here(QStringLiteral("sub/c.txt")), listing866(QStringLiteral("C")));
        test::recodeAndCrash({here(QStringLiteral("sub/b.txt"))});

        const Run run = lindrel({QStringLiteral("--recode"), QStringLiteral("sub/c.txt")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines, QStringList({QStringLiteral("recoded: sub/c.txt"),
                                         QStringLiteral("put back an interrupted run: ") +
                                             here(QStringLiteral("sub"))}));
        QCOMPARE(readBytes(here(QStringLiteral("sub/b.txt"))), b);
    }

    // A command that changes nothing leaves no trace in the folder: no journal, nothing synced.
    void runThatChangesNothingLeavesNoJournal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("a listing already in 1251")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("a.txt")} << 0;
        QTest::newRow("--from 1251")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("--from"),
                           QStringLiteral("1251"), QStringLiteral("a.txt")}
            << 0;
        QTest::newRow("a file that is no text")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("picture.png")} << 1;
        // Staged in the journal, found damaged before anything takes its place.
        QTest::newRow("a damaged archive")
            << QStringList{QStringLiteral("--extract-and-convert"), QStringLiteral("--archive"),
                           QStringLiteral("damaged.zip")}
            << 1;
        QTest::newRow("an undo with nothing to undo") << QStringList{QStringLiteral("--undo")} << 1;
    }

    void runThatChangesNothingLeavesNoJournal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        writeBytes(here(QStringLiteral("a.txt")), test::cp1251(u"Новости\r\n"_qs));
        writeBytes(here(QStringLiteral("picture.png")),
                   QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        QByteArray zip = test::ZipWriter()
                             .addFile(QStringLiteral("UT1.TXT"), listing866(QStringLiteral("A")))
                             .archive();
        zip[zip.indexOf("07:00") + 1] = '8'; // the data no longer match their CRC
        writeBytes(here(QStringLiteral("damaged.zip")), zip);
        const QList<QByteArray> before = nativeNames(QFile::encodeName(m_dir.path()));

        const Run run = lindrel(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(!QFileInfo::exists(here(QStringLiteral(".lindrel"))),
                 qPrintable(run.lines.join(u'\n')));
        QCOMPARE(nativeNames(QFile::encodeName(m_dir.path())), before);
    }

    // An edit an undo set aside stays where the undo said, however many runs come after it:
    // the journal forgets old runs, never a person's version.
    void editSetAsideOutlivesTheRunsKept()
    {
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt")}).exitCode, 0);
        const QByteArray edited = readBytes(here(QStringLiteral("a.txt"))) + "edit\r\n";
        writeBytes(here(QStringLiteral("a.txt")), edited);
        const Run undone = lindrel({QStringLiteral("--undo")});
        QCOMPARE(undone.exitCode, 0);
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("kept as (.+)$")).match(undone.lines.value(0));
        QVERIFY2(match.hasMatch(), qPrintable(undone.lines.join(u'\n')));
        const QString keptAs = match.captured(1);
        QCOMPARE(readBytes(keptAs), edited);

        // More runs than the journal keeps, each replacing a file.
        for (int day = 0; day < 12; ++day) {
            writeBytes(here(QStringLiteral("b.txt")), listing866(QString::number(day)));
            QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("b.txt")}).exitCode, 0);
        }
        QCOMPARE(QDir(here(QStringLiteral(".lindrel/runs")))
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                     .size(),
                 10);
        QCOMPARE(readBytes(keptAs), edited);
    }

    // A run that finds the folder held by another Lindrel run says once, on standard error,
    // that it waits, then waits: it touches nothing until the other run lets the folder go.
    void waitsForAnotherRunAndSaysSo()
    {
        const QByteArray b = listing866(QStringLiteral("B"));
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt")}).exitCode, 0);
        writeBytes(here(QStringLiteral("b.txt")), b);
        // The folder held as another run holds it.
        const int lock =
            ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(lock >= 0);
        QCOMPARE(::flock(lock, LOCK_EX), 0);

        QProcess p;
        startWaitingRecode(p, QStringLiteral("b.txt"), b);

        ::close(lock);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray("recoded: b.txt\n"));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QCOMPARE(readBytes(here(QStringLiteral("b.txt"))), recodeText(b));
    }

    // In a folder a group shares, another member cannot take the lock from a run that holds
    // the folder: with the journal, its lock file or the journal folder itself replaced, the
    // next run still waits for the first, and touches nothing meanwhile.
    void lockHoldsAgainstAnotherMemberOfTheGroup()
    {
        if (::geteuid() != 0)
            QSKIP("a member of the folder's group other than this user needs root");
        const QByteArray folder = QFile::encodeName(m_dir.path());
        QCOMPARE(::chown(folder.constData(), 0, 65534), 0);
        QCOMPARE(::chmod(folder.constData(), 02775), 0);
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt")}).exitCode, 0);
        const QByteArray b = listing866(QStringLiteral("B"));
        writeBytes(here(QStringLiteral("b.txt")), b);
        // A run holds the folder.
        const int held = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);

        // The other member replaces what they can: a lock file, and the journal folder.
        const QString replaced = test::runInChild(
            [this] {
                const QByteArray journal = QFile::encodeName(here(QStringLiteral(".lindrel")));
                const int lock =
                    ::open((journal + "/lock.new").constData(), O_WRONLY | O_CREAT | O_EXCL, 0660);
                if (lock < 0 || ::rename((journal + "/lock.new").constData(),
                                         (journal + "/lock").constData()) != 0)
                    return QStringLiteral("lock file: %1").arg(errno);
                ::close(lock);
                if (::rename(journal.constData(), (journal + ".theirs").constData()) != 0 ||
                    ::mkdir(journal.constData(), 02770) != 0)
                    return QStringLiteral("journal: %1").arg(errno);
                return QString();
            },
            {RLIM_INFINITY, true});
        QCOMPARE(replaced, QString());

        QProcess p;
        startWaitingRecode(p, QStringLiteral("b.txt"), b);
        ::close(held);
        QVERIFY(p.waitForFinished(30000));
    }

    // Each kind of file gets its own verdict line, and --from overrides the judgement.
    void verdictPerKindOfFile_data()
    {
        QTest::addColumn<QStringList>("options"); // before the file name
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("line"); // %1 = the file name
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("exitCode");
        const QString text = QStringLiteral("Программа передач «Время» — №1\n");
        const QByteArray dos = test::cp866(QStringLiteral("Программа передач \"Время\" - N1\n"));
        const QByteArray utf8 = text.toUtf8();
        const QByteArray koi8 =
            QStringEncoder("KOI8-R").encode(QStringLiteral("Программа передач\n"));
        const QByteArray png =
            QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(64, '\0');
        const QStringList none;
        const QStringList recode = {QStringLiteral("--recode")};
        QTest::newRow("866") << recode << dos << "recoded: %1" << recodeText(dos) << 0;
        QTest::newRow("UTF-8") << recode << utf8 << "converted from UTF-8: %1"
                               << test::cp1251(QStringLiteral("Программа передач «Время» — №1\r\n"))
                               << 0;
        QTest::newRow("UTF-8 with a byte-order mark")
            << recode << QByteArray("\xEF\xBB\xBF") + utf8 << "converted from UTF-8: %1"
            << test::cp1251(QStringLiteral("Программа передач «Время» — №1\r\n")) << 0;
        QTest::newRow("KOI8-R") << recode << koi8 << "converted from KOI8-R: %1"
                                << test::cp1251(QStringLiteral("Программа передач\r\n")) << 0;
        QTest::newRow("a picture") << recode << png << "refused, not a text file: %1" << png << 1;
        // Ukrainian texts are converted with their own letters; texts in code pages Lindrel does
        // not convert are named; a file in two code pages is not one text.
        const QString ukrainian = QStringLiteral(
            "06:00 Доброго ранку, Україно!\n09:15 Мультфільми\n10:00 Художній фільм \"Тіні "
            "забутих предків\"\n12:20 Сільська година\n18:00 Вечірні новини. З'єднання\n");
        const QByteArray ukrainianIn1251 =
            test::cp1251(QString(ukrainian).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        QTest::newRow("KOI8-U") << recode << QByteArray(QStringEncoder("KOI8-U").encode(ukrainian))
                                << "converted from KOI8-U: %1" << ukrainianIn1251 << 0;
        // 1125 is 866 with і, ї and є at 0xF7, 0xF9 and 0xF5.
        QByteArray cp1125;
        for (const QChar c : ukrainian)
            cp1125 += c == u'і'   ? QByteArray("\xF7")
                      : c == u'ї' ? QByteArray("\xF9")
                      : c == u'є' ? QByteArray("\xF5")
                                  : test::cp866(QString(c));
        QTest::newRow("1125") << recode << cp1125 << "converted from code page 1125: %1"
                              << ukrainianIn1251 << 0;
        const QByteArray cp855 = QStringEncoder("IBM855").encode(
            QStringLiteral("06:00 Новости\n06:10 Доброе утро, страна!\n09:00 Художественный фильм "
                           "\"Весна на Заречной улице\"\n12:00 Вечерние новости\n"));
        QTest::newRow("855")
            << recode << cp855
            << "refused, it is in code page 855, which Lindrel does not convert: %1" << cp855 << 1;
        // Hebrew in 1255 has its letters where KOI8-R has capitals: named, not converted.
        const QByteArray hebrew =
            QStringEncoder("windows-1255")
                .encode(QStringLiteral("06:00 חדשות הבוקר\n09:00 סרט: הבית "
                                       "ברחוב הגפן\n12:00 מבזק חדשות\n18:00 "
                                       "ספורט\n21:00 סרט תיעודי על ירושלים\n"));
        QTest::newRow("Hebrew in 1255")
            << recode << hebrew
            << "refused, it is in code page 1255, which Lindrel does not convert: %1" << hebrew
            << 1;
        QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray utf16 =
            toUtf16.encode(QStringLiteral("Программа передач \"Время\" - N1\r\n"));
        QTest::newRow("UTF-16LE")
            << recode << utf16
            << "refused, it is a text in UTF-16LE, which Lindrel does not convert: %1" << utf16
            << 1;
        const QByteArray thai = QStringEncoder("TIS-620").encode(
            QStringLiteral("06:00 ข่าวเช้า\n09:00 ภาพยนตร์เรื่อง บ้านริมน้ำ\n"
                           "12:00 รายการกีฬา และพยากรณ์อากาศ\n"));
        QTest::newRow("Thai") << recode << thai
                              << "refused, it is a text in an encoding Lindrel does not know: %1"
                              << thai << 1;
        const QByteArray mixed = dos + dos +
                                 test::cp1251(QStringLiteral("Внимание! В программе передач "
                                                             "возможны изменения.\n"));
        QTest::newRow("866 with a 1251 note")
            << recode << mixed
            << "refused, its parts are in different code pages (866 from line 1, 1251 from line "
               "3; see --from): %1"
            << mixed << 1;
        QTest::newRow("866 with a 1251 note, --from 866")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("--from"),
                           QStringLiteral("866")}
            << mixed << "recoded: %1" << recodeText(mixed) << 0;
        // Left by a transfer: a NUL in the middle and NULs padding the last block.
        const QByteArray withNuls = dos + QByteArray(1, '\0') + dos + QByteArray(20, '\0');
        QTest::newRow("a listing with NULs")
            << recode << withNuls << "recoded: %1" << recodeText(withNuls) << 0;
        QTest::newRow("an emoji in UTF-8")
            << recode << QByteArray("Программа \xF0\x9F\x98\x80\n")
            << "refused, it holds a character code page 1251 cannot: %1"
            << QByteArray("Программа \xF0\x9F\x98\x80\n") << 1;
        const QByteArray oneLetter("\x8F\n");
        QTest::newRow("one letter")
            << recode << oneLetter << "refused, its code page is not certain (see --from): %1"
            << oneLetter << 1;
        QTest::newRow("one letter, --from 866")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("--from"),
                           QStringLiteral("866")}
            << oneLetter << "recoded: %1" << QByteArray("\xCF\r\n") << 0;
        QTest::newRow("--from 1251 leaves the file")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("--from=1251")} << dos
            << "left as it was, already in code page 1251: %1" << dos << 0;
        QTest::newRow("--from utf-8 on a file that is not")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("--from"),
                           QStringLiteral("utf-8")}
            << dos << "refused, it holds a character code page 1251 cannot: %1" << dos << 1;
    }

    void verdictPerKindOfFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, before);
        QFETCH(QString, line);
        QFETCH(QByteArray, after);
        QFETCH(int, exitCode);
        writeBytes(here(QStringLiteral("x.txt")), before);
        const Run run = lindrel(options + QStringList{QStringLiteral("x.txt")});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.lines, QStringList{line.arg(QStringLiteral("x.txt"))});
        QCOMPARE(readBytes(here(QStringLiteral("x.txt"))), after);
    }

    // Names that are not regular files are refused without being opened in a way that waits,
    // and stay what they were.
    void specialFilesAreRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("writerWaits"); // a FIFO's writer waits for a reader
        QTest::newRow("a FIFO") << int(S_IFIFO) << false;
        QTest::newRow("a FIFO with a writer waiting") << int(S_IFIFO) << true;
        QTest::newRow("a socket") << int(S_IFSOCK) << false;
        QTest::newRow("a character device") << int(S_IFCHR) << false;
        QTest::newRow("a folder") << int(S_IFDIR) << false;
    }

    void specialFilesAreRefused()
    {
        QFETCH(int, type);
        QFETCH(bool, writerWaits);
        const QByteArray path = QFile::encodeName(here(QStringLiteral("special.txt")));
        const QByteArray data("06:00 \x8D\xAE\xA2\xAE\xE1\xE2\xA8\n");
        test::BlockedWriter writer;
        if (writerWaits) {
            QVERIFY(writer.start(here(QStringLiteral("special.txt")), data));
            QVERIFY(writer.waitUntilBlocked());
        } else if (type == S_IFDIR)
            QCOMPARE(::mkdir(path.constData(), 0755), 0);
        else if (type == S_IFCHR && ::geteuid() != 0)
            QSKIP("making a device needs root");
        else
            QCOMPARE(
                ::mknod(path.constData(), mode_t(type) | 0644, type == S_IFCHR ? makedev(1, 3) : 0),
                0);
        const Run run = lindrel({QStringLiteral("--recode"), QStringLiteral("special.txt")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines,
                 QStringList{QStringLiteral("refused, not a regular file: special.txt")});
        struct stat st {};
        QCOMPARE(::lstat(path.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & S_IFMT), type);
        if (writerWaits) { // never opened: the writer still waits, and its data is all there
            QVERIFY(writer.isBlocked());
            QCOMPARE(writer.release(), data);
        }
    }

    void fromNeedsAKnownCodePage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("an unknown code page")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("--from"),
                           QStringLiteral("latin1"), QStringLiteral("a.txt")};
        QTest::newRow("--from without --recode")
            << QStringList{QStringLiteral("--extract-and-convert"), QStringLiteral("--from"),
                           QStringLiteral("866")};
    }

    void fromNeedsAKnownCodePage()
    {
        QFETCH(QStringList, arguments);
        const Run run = lindrel(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.errorLines.size(), 1);
        QVERIFY2(run.errorLines[0].startsWith(QStringLiteral("lindrel: ")),
                 qPrintable(run.errorLines[0]));
        QVERIFY(run.lines.isEmpty());
    }

    void extractsAndConverts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("archive");
        QTest::newRow("the stored archive name")
            << QStringList{QStringLiteral("--extract-and-convert")} << "!region.rar";
        QTest::newRow("--archive")
            << QStringList{QStringLiteral("--extract-and-convert"), QStringLiteral("--archive"),
                           QStringLiteral("week 51.rar")}
            << "week 51.rar";
    }

    void extractsAndConverts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, archive);
        test::Rar5Writer rar;
        for (const QString& name : DefaultFileList())
            rar.addFile(name, listing866(name));
        writeBytes(here(archive), rar.archive());
        const Run run = lindrel(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.lines.size(), 10);
        QVERIFY(run.lines[0].endsWith(archive));
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(run.lines[2 + i], QStringLiteral("recoded: ") + DefaultFileList()[i]);
            QCOMPARE(readBytes(here(DefaultFileList()[i])),
                     recodeText(listing866(DefaultFileList()[i])));
        }
    }

    // A listing today's archive lacks fails the run, which recodes the other seven all the same;
    // the missing one is named last, with the file of that name already in the folder, or alone
    // when there is none.
    void listingMissingFromTheArchive_data()
    {
        QTest::addColumn<QString>("previous"); // the file already in the folder, or empty
        QTest::addColumn<QString>("error");    // %1 = the folder
        QTest::newRow("yesterday's listing there, in lower case")
            << "simon.txt"
            << "error: В архиве нет файла SIMON.TXT: прежний файл «%1/simon.txt» оставлен как был "
               "и не перекодирован.";
        QTest::newRow("no such file there")
            << QString()
            << "error: В архиве нет файла SIMON.TXT, а в папке нет прежнего файла "
               "«%1/SIMON.TXT».";
    }

    void listingMissingFromTheArchive()
    {
        QFETCH(QString, previous);
        QFETCH(QString, error);
        test::Rar5Writer rar;
        for (const QString& name : DefaultFileList())
            if (name != QLatin1String("SIMON.TXT"))
                rar.addFile(name.toLower(), listing866(name));
        writeBytes(here(QStringLiteral("!region.rar")), rar.archive());
        if (!previous.isEmpty())
            writeBytes(here(previous), "yesterday\r\n");

        const Run run = lindrel({QStringLiteral("--extract-and-convert")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray());
        QStringList expected = {QStringLiteral("archive: ") + here(QStringLiteral("!region.rar")),
                                QStringLiteral("extracted into: ") + m_dir.path()};
        for (int i = 0; i < 8; ++i)
            if (i != 4)
                expected << QStringLiteral("recoded: ") + DefaultFileList()[i].toLower();
        expected << error.arg(m_dir.path());
        QCOMPARE(run.lines, expected);
        for (int i = 5; i < 8; ++i)
            QVERIFY(readBytes(here(DefaultFileList()[i].toLower())) !=
                    listing866(DefaultFileList()[i]));
        if (!previous.isEmpty())
            QCOMPARE(readBytes(here(previous)), QByteArray("yesterday\r\n"));
    }

    // A failed extraction changes nothing. One that failed once its run had begun in the
    // folder's journal says it was put back.
    void failedExtractionRecodesNothing_data()
    {
        QTest::addColumn<QByteArray>("archive"); // empty: there is none
        QTest::addColumn<QStringList>("before"); // the lines between "archive:" and the error
        QTest::newRow("no archive") << QByteArray() << QStringList();
        QTest::newRow("a link in the archive")
            << test::ZipWriter()
                   .addFile(QStringLiteral("UT2.TXT"), listing866(QStringLiteral("UT2")))
                   .addSymlink(QStringLiteral("UT1.TXT"), QStringLiteral("/etc/passwd"))
                   .archive()
            << QStringList{QStringLiteral("put back: the run failed, and its files are as they "
                                          "were")};
    }

    void failedExtractionRecodesNothing()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QStringList, before);
        writeBytes(here(QStringLiteral("UT1.TXT")), "stale");
        if (!archive.isEmpty())
            writeBytes(here(QStringLiteral("none.rar")), archive);
        const Run run = lindrel({QStringLiteral("--extract-and-convert"),
                                 QStringLiteral("--archive"), QStringLiteral("none.rar")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines.mid(1, run.lines.size() - 2), before);
        QVERIFY2(run.lines.last().endsWith(QStringLiteral(". Файлы в папке не изменены.")),
                 qPrintable(run.lines.last()));
        // The archive's failure is its verdict: on standard output, like a failed file's.
        QVERIFY(run.lines.last().startsWith(QStringLiteral("error: ")));
        QVERIFY(run.lines.last().contains(here(QStringLiteral("none.rar"))));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(readBytes(here(QStringLiteral("UT1.TXT"))), QByteArray("stale"));
    }

    // Wrong usage: exit code 2, one line on standard error that says what is wrong, nothing
    // on standard output, no file touched.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        const QString recode = QStringLiteral("--recode");
        const QString run = QStringLiteral("--extract-and-convert");
        const QString archive = QStringLiteral("--archive");
        const QString file = QStringLiteral("a.txt");
        QTest::newRow("an unknown option")
            << QStringList{QStringLiteral("--frob")}
            << "lindrel: unknown option '--frob'. Try 'lindrel --help'.";
        QTest::newRow("an unknown short option")
            << QStringList{QStringLiteral("-q"), file} << "unknown option '-q'.";
        QTest::newRow("an unknown option beside --recode")
            << QStringList{recode, QStringLiteral("--frob"), file} << "unknown option '--frob'.";
        QTest::newRow("--recode without files")
            << QStringList{recode} << "--recode needs at least one file.";
        QTest::newRow("--recode with an empty name")
            << QStringList{recode, file, QString()} << "an empty file name was given to --recode.";
        QTest::newRow("--recode with --extract-and-convert")
            << QStringList{recode, file, run}
            << "--recode and --extract-and-convert cannot be used together.";
        QTest::newRow("--archive alone") << QStringList{archive, QStringLiteral("x.rar")}
                                         << "--archive goes only with --extract-and-convert.";
        QTest::newRow("--archive with --recode")
            << QStringList{recode, file, archive, QStringLiteral("x.rar")}
            << "--archive goes only with --extract-and-convert.";
        QTest::newRow("files with --extract-and-convert")
            << QStringList{run, file} << "--extract-and-convert takes no file names";
        QTest::newRow("--archive with an empty name")
            << QStringList{run, archive, QString()}
            << "the archive name given with --archive is empty.";
        QTest::newRow("--archive without its name") << QStringList{run, archive} << "'--archive'";
        QTest::newRow("the window's option beside --recode")
            << QStringList{QStringLiteral("--saved-folder"), recode, file}
            << "--saved-folder opens the window";
        QTest::newRow("no option, only file names after --")
            << QStringList{QStringLiteral("--"), file} << "nothing to do";
        // --help and --version go alone: what is beside them is named, never dropped.
        const QString help = QStringLiteral("--help");
        const QString version = QStringLiteral("--version");
        QTest::newRow("--version with a word after it")
            << QStringList{version, QStringLiteral("extra")}
            << "--version goes alone, but got 'extra' beside it.";
        QTest::newRow("--help with a file")
            << QStringList{help, file} << "--help goes alone, but got 'a.txt' beside it.";
        QTest::newRow("-V twice") << QStringList{QStringLiteral("-V"), QStringLiteral("-V")}
                                  << "--version goes alone, but got '-V' beside it.";
        QTest::newRow("--help after --recode")
            << QStringList{recode, help} << "--help goes alone, but got '--recode' beside it.";
        QTest::newRow("--help with --version")
            << QStringList{help, version} << "--help goes alone, but got '--version' beside it.";
        QTest::newRow("-h and -v in one word")
            << QStringList{QStringLiteral("-hv")} << "--help goes alone, but got '-hv' beside it.";
        QTest::newRow("--version before --")
            << QStringList{version, QStringLiteral("--")} << "but got '--' beside it.";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        const Run run = lindrel(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.errorLines.size(), 1);
        QVERIFY2(run.errorLines[0].startsWith(QStringLiteral("lindrel: ")), run.err.constData());
        QVERIFY2(run.errorLines[0].endsWith(QStringLiteral(" Try 'lindrel --help'.")),
                 run.err.constData());
        QVERIFY2(run.errorLines[0].contains(says), run.err.constData());
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), listing866(QStringLiteral("A")));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shows");
        // Every option and every kind of line a script may read: the manual page is made
        // from this text.
        const QStringList help = {
            QStringLiteral("Usage: lindrel [options]"),
            QStringLiteral("--recode"),
            QStringLiteral("--from <CODEPAGE>"),
            QStringLiteral("--extract-and-convert"),
            QStringLiteral("--archive <NAME>"),
            QStringLiteral("--saved-folder"),
            QStringLiteral("-v, -V, --version"),
            QStringLiteral("\"recoded: NAME\""),
            QStringLiteral("\"converted from UTF-8:\nNAME\""),
            QStringLiteral("\"converted from KOI8-R: NAME\""),
            QStringLiteral("\"converted from KOI8-U: NAME\""),
            QStringLiteral("koi8-r, koi8-u or 1125"),
            QStringLiteral("\"left as it was, already in code page 1251:\nNAME\""),
            QStringLiteral("\"refused, WHY: NAME\""),
            QStringLiteral("\"error: REASON\""),
            QStringLiteral("\"archive: PATH\""),
            QStringLiteral("\"extracted into: FOLDER\""),
            QStringLiteral("English on purpose")};
        const QStringList version = {QStringLiteral("lindrel " LINDREL_PROJECT_VERSION)};
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << help;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << help;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
        QTest::newRow("-V") << QStringList{QStringLiteral("-V")} << version;
    }

    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shows);
        const Run run = lindrel(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QString text = run.lines.join(u'\n');
        for (const QString& part : shows)
            QVERIFY2(text.contains(part), qPrintable(part));
        if (shows.size() == 1)
            QCOMPARE(run.lines, shows);
    }

    // A window without a display: one line that points at the command line, instead of Qt
    // aborting with a core dump. File names alone and the menu entry's --saved-folder ask for
    // the window, not for the command line. (What the window does with handed files belongs to
    // the window's tests.)
    void noDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList{};
        QTest::newRow("a file to open") << QStringList{QStringLiteral("a.txt")};
        QTest::newRow("the menu entry's --saved-folder")
            << QStringList{QStringLiteral("--saved-folder")};
    }

    void noDisplay()
    {
        QFETCH(QStringList, arguments);
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        const Run run = lindrel(arguments, false);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.errorLines.size(), 1);
        QVERIFY(
            run.errorLines[0].startsWith(QStringLiteral("lindrel: the window needs a display")));
        QVERIFY(run.errorLines[0].contains(QStringLiteral("--recode")));
        QVERIFY(run.errorLines[0].contains(QStringLiteral("--extract-and-convert")));
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), listing866(QStringLiteral("A")));
    }

    // A platform chosen by hand that has no display to reach: the same line, not Qt's abort.
    // XDG_RUNTIME_DIR points where no Wayland socket is, DISPLAY and WAYLAND_DISPLAY are unset
    // unless the row names a display.
    void noDisplayForTheChosenPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::newRow("xcb") << u"xcb"_qs << QString();
        QTest::newRow("wayland;xcb") << u"wayland;xcb"_qs << QString();
        QTest::newRow("xcb with options") << u"xcb:nograb"_qs << QString();
        // No X server listens at display 4711, by socket or by TCP port 10711.
        QTest::newRow("xcb, a display no server answers") << u"xcb"_qs << u":4711"_qs;
        // Left to Qt, whose failure is caught.
        QTest::newRow("a platform Qt does not have") << u"nosuchplatform"_qs << QString();
    }

    void noDisplayForTheChosenPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        QProcessEnvironment env = environment(false);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        const Run run = startIn(env, QStringLiteral(LINDREL_PROGRAM), {QStringLiteral("a.txt")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.errorLines.size(), 1);
        QVERIFY2(
            run.errorLines[0].startsWith(QStringLiteral("lindrel: the window needs a display")),
            run.err.constData());
        QVERIFY(run.errorLines[0].contains(QStringLiteral("--recode")));
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), listing866(QStringLiteral("A")));
    }

    // A name that is not UTF-8 reaches the system as the bytes given, and is printed with
    // those bytes escaped.
    void nameNotUtf8_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line");
        const QByteArray listing = listing866(QStringLiteral("FF"));
        QTest::newRow("recoded") << listing << recodeText(listing) << 0
                                 << QStringLiteral("recoded: listing\\xFF.txt");
        QTest::newRow("already in 1251")
            << recodeText(listing) << recodeText(listing) << 0
            << QStringLiteral("left as it was, already in code page 1251: "
                              "listing\\xFF.txt");
        QTest::newRow("missing") << QByteArray() << QByteArray("(missing)") << 1
                                 << QStringLiteral(
                                        "error: Cannot open file \"%1/listing\\xFF.txt\". "
                                        "No such file or directory");
    }

    void nameNotUtf8()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        const QByteArray name = "listing\xFF.txt";
        if (!content.isEmpty())
            writeNative(nativeHere(name), content);
        const QList<QByteArray> before = nativeNames(QFile::encodeName(m_dir.path()));
        const Run run = lindrelInShell(QStringLiteral("--recode ") + shellWord(name));
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.lines, QStringList(QString(line).replace(QStringLiteral("%1"), m_dir.path())));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(readNative(nativeHere(name)), expected);
        QCOMPARE(nativeNames(QFile::encodeName(m_dir.path())), before); // no stand-in left behind
    }

    void archiveNameNotUtf8()
    {
        const QByteArray archive = "week\xFF.rar";
        test::Rar5Writer rar;
        for (const QString& name : DefaultFileList())
            rar.addFile(name, listing866(name));
        writeNative(nativeHere(archive), rar.archive());
        const Run run =
            lindrelInShell(QStringLiteral("--extract-and-convert --archive ") + shellWord(archive));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.value(0), QStringLiteral("archive: %1/week\\xFF.rar").arg(m_dir.path()));
        QCOMPARE(run.lines.size(), 10);
        for (const QString& name : DefaultFileList())
            QCOMPARE(readBytes(here(name)), recodeText(listing866(name)));
        QCOMPARE(nativeNames(QFile::encodeName(m_dir.path())).size(), 9);
    }

    // Names reach the terminal with their control characters escaped, so a file name cannot
    // send escape sequences.
    void controlCharactersEscaped_data()
    {
        QTest::addColumn<QString>("file"); // made before the run, if not empty
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown"); // on standard output or standard error
        const QString red = QStringLiteral("red\x1B[31m.txt");
        QTest::newRow("a recoded file") << red << QStringList{QStringLiteral("--recode"), red}
                                        << QStringLiteral("recoded: red\\x1B[31m.txt");
        QTest::newRow("a missing file") << QString() << QStringList{QStringLiteral("--recode"), red}
                                        << QStringLiteral("red\\x1B[31m.txt\". No such file");
        QTest::newRow("a line break in a name")
            << QStringLiteral("two\nlines.txt")
            << QStringList{QStringLiteral("--recode"), QStringLiteral("two\nlines.txt")}
            << QStringLiteral("recoded: two\\x0Alines.txt");
        QTest::newRow("a missing archive")
            << QString()
            << QStringList{QStringLiteral("--extract-and-convert"), QStringLiteral("--archive"),
                           red.chopped(4)}
            << QStringLiteral("red\\x1B[31m");
        QTest::newRow("an unknown option")
            << QString() << QStringList{QStringLiteral("--fr\x1B[2Job")}
            << QStringLiteral("unknown option '--fr\\x1B[2Job'.");
    }

    void controlCharactersEscaped()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        if (!file.isEmpty())
            writeBytes(here(file), listing866(QStringLiteral("A")));
        const Run run = lindrel(arguments);
        QVERIFY(run.exitCode >= 0);
        QVERIFY(!run.out.contains('\x1B') && !run.err.contains('\x1B'));
        QVERIFY2((run.lines + run.errorLines).join(u'\n').contains(shown),
                 (run.out + run.err).constData());
        QCOMPARE(run.lines.size() + run.errorLines.size(),
                 arguments.contains(QStringLiteral("--archive")) ? 2 : 1);
    }
    // A listing the person changed is kept among the edits when the archive replaces it, however
    // many runs of other files came between; it is still there after more runs than are kept.
    void editReplacedByTheArchiveIsKept_data()
    {
        QTest::addColumn<int>("runsBetween");
        QTest::newRow("the next day") << 0;
        QTest::newRow("after more runs than are kept") << 12;
    }

    void editReplacedByTheArchiveIsKept()
    {
        QFETCH(int, runsBetween);
        writeDayArchive();
        QCOMPARE(extractDay().exitCode, 0);
        const QByteArray edited = readBytes(here(QStringLiteral("UT1.TXT"))) + "edit\r\n";
        writeBytes(here(QStringLiteral("UT1.TXT")), edited);
        const auto otherRuns = [this] {
            for (int day = 0; day < 12; ++day) {
                writeBytes(here(QStringLiteral("b.txt")), listing866(QString::number(day)));
                QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("b.txt")}).exitCode,
                         0);
            }
        };
        if (runsBetween > 0)
            otherRuns();

        const Run replaced = extractDay();
        QCOMPARE(replaced.exitCode, 0);
        otherRuns();
        QVERIFY2(keptOutsideTheJournal(edited), qPrintable(replaced.lines.join(u'\n')));
    }

    // The person's version kept among the edits stays as it was kept when the listing it was
    // taken from is saved again after an undo brought it back.
    void keptEditStaysAsItWasKept_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("the listing saved as a new file") << false;
        QTest::newRow("the listing saved in place") << true;
    }

    void keptEditStaysAsItWasKept()
    {
        QFETCH(bool, inPlace);
        writeDayArchive();
        QCOMPARE(extractDay().exitCode, 0);
        const QString listing = here(QStringLiteral("UT1.TXT"));
        const QByteArray edited = readBytes(listing) + "edit\r\n";
        writeBytes(listing, edited);
        const QString kept = keptAs(extractDay());
        QVERIFY(!kept.isEmpty());
        QCOMPARE(lindrel({QStringLiteral("--undo")}).exitCode, 0);
        QCOMPARE(readBytes(listing), edited);

        if (!inPlace)
            QVERIFY(QFile::remove(listing));
        writeBytes(listing, edited + "more\r\n");
        QCOMPARE(readBytes(kept), edited);
    }

    // An undo that finds one kept version changed (here the kept edit, which the person saved
    // again) leaves that listing at its name, and the folder's later runs still to be undone.
    void undoOfARunWithAKeptVersionChanged()
    {
        writeDayArchive();
        QCOMPARE(extractDay().exitCode, 0);
        const QString listing = here(QStringLiteral("UT1.TXT"));
        writeBytes(listing, readBytes(listing) + "edit\r\n");
        const QString kept = keptAs(extractDay());
        QVERIFY(!kept.isEmpty());
        {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("more\r\n") > 0);
        }
        lindrel({QStringLiteral("--undo")});
        QVERIFY(QFileInfo::exists(listing));

        const QByteArray c = listing866(QStringLiteral("C"));
        writeBytes(here(QStringLiteral("c.txt")), c);
        QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("c.txt")}).exitCode, 0);
        const Run undone = lindrel({QStringLiteral("--undo")});
        QVERIFY2(undone.lines.value(0).startsWith(QStringLiteral("undone: the --recode run of ")),
                 qPrintable(undone.lines.join(u'\n')));
        QCOMPARE(readBytes(here(QStringLiteral("c.txt"))), c);
    }

    // An undo that meets something that is no file where a listing goes back (a folder, a
    // link) names it and leaves it, and ends: the next undo goes on to the run before.
    void undoPastAFolderAtAListingsName()
    {
        writeDayArchive();
        QCOMPARE(extractDay().exitCode, 0);
        QCOMPARE(extractDay().exitCode, 0); // the same day's archive again, over the first
        QVERIFY(QFile::remove(here(QStringLiteral("UT1.TXT"))));
        QVERIFY(QDir().mkdir(here(QStringLiteral("UT1.TXT"))));

        const Run undone = lindrel({QStringLiteral("--undo")});
        QCOMPARE(undone.exitCode, 1);
        QVERIFY2(undone.lines.value(0).startsWith(u"undone: the one-click run"_qs) &&
                     undone.lines.filter(u"UT1.TXT"_qs).size() == 1,
                 qPrintable(undone.lines.join(u'\n')));
        QVERIFY(QFileInfo(here(QStringLiteral("UT1.TXT"))).isDir());
        // The run before is undone next: its listings, made by it, go; the folder stays.
        const Run earlier = lindrel({QStringLiteral("--undo")});
        QVERIFY2(earlier.lines.value(0).startsWith(u"undone: the one-click run"_qs),
                 qPrintable(earlier.lines.join(u'\n')));
        QVERIFY(!QFileInfo::exists(here(QStringLiteral("UT2.TXT"))));
        QVERIFY(QFileInfo(here(QStringLiteral("UT1.TXT"))).isDir());
        QCOMPARE(lindrel({QStringLiteral("--undo")}).exitCode, 1); // nothing more
    }

    // Where a person's version cannot be set aside (the kept edits' name taken by a file), the
    // undo changes nothing and says why; once the name is free, it undoes the run whole.
    void undoWaitsForTheKeptEditsToBeWritable()
    {
        writeDayArchive();
        QCOMPARE(extractDay().exitCode, 0);
        QCOMPARE(extractDay().exitCode, 0);
        const QString listing = here(QStringLiteral("UT1.TXT"));
        const QByteArray edited = readBytes(listing) + "edit\r\n";
        writeBytes(listing, edited);
        const QString kept = here(QStringLiteral("Правки, сохранённые Lindrel"));
        writeBytes(kept, "in the way\n");
        const QList<QByteArray> names = nativeNames(QFile::encodeName(m_dir.path()));
        QByteArrayList bytes;
        for (const QByteArray& name : names)
            bytes << readNative(nativeHere(name));

        const Run refused = lindrel({QStringLiteral("--undo")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.out.contains(QFile::encodeName(kept)), refused.out.constData());
        QByteArrayList now;
        for (const QByteArray& name : nativeNames(QFile::encodeName(m_dir.path())))
            now << readNative(nativeHere(name));
        QCOMPARE(now, bytes);

        QVERIFY(QFile::remove(kept));
        const Run undone = lindrel({QStringLiteral("--undo")});
        QCOMPARE(undone.exitCode, 0);
        QVERIFY(keptOutsideTheJournal(edited));
    }

    // Any name the file system takes can be recoded.
    void longNamesAreRecoded_data()
    {
        QTest::addColumn<int>("length"); // bytes, with ".txt"
        QTest::newRow("200 bytes") << 200;
        QTest::newRow("249 bytes") << 249;
        QTest::newRow("255 bytes") << 255;
    }

    void longNamesAreRecoded()
    {
        QFETCH(int, length);
        const QString name = QString(length - 4, u'a') + QStringLiteral(".txt");
        writeBytes(here(name), listing866(QStringLiteral("A")));
        const Run run = lindrel({QStringLiteral("--recode"), name});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readBytes(here(name)), recodeText(listing866(QStringLiteral("A"))));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
