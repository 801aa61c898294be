// The real program killed at every system call that changes the disk, one row for each: four
// jobs, the one-click run, the window's list conversion, an undo and the putting back of a run
// a crash left open, each traced once unkilled to list its changes, then killed as it enters
// each of them (the call never happens) and started once more in the folder. That next start
// changes none of the user's files itself (it leaves a 1251 note as it is) but first puts back
// what the crash left open. Then:
//
// - the user's files (the working folder, less the journal and the folder of kept edits) are
//   exactly as before the job or exactly as after it: the same names, bytes and permission
//   bits, nothing left over, nothing missing, never a mix of both;
// - a listing a person edited after Lindrel wrote it is never lost: its edited bytes are at its
//   name or in a file of the visible folder "Правки, сохранённые Lindrel".

#include "archives/Rar5Writer.h"
#include "convert/TextRecoder.h"
#include "faults/ChildProgram.h"
#include "faults/UserFiles.h"
#include "jobs/DefaultFileList.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace lindrel;
using namespace lindrel::test;

namespace {

// Enough for the detector to be sure of a listing's code page, and no more.
constexpr qint64 kListing = 300;

const QString kEditsFolder = QStringLiteral("Правки, сохранённые Lindrel");
const QString kNote = QStringLiteral("NOTE.TXT");
const QString kArchive = QStringLiteral("!region.rar");
// The listing a person edits.
const QString kEdited = QStringLiteral("UT1.TXT");

QByteArray lastWeeks(int listing)
{
    return listingText(kListing, 100 + listing);
}

QByteArray todays(int listing)
{
    return listingText(kListing, 1 + listing);
}

// A line a person appends to a listing, in the listing's code page 1251.
QByteArray editedLine()
{
    return cp1251(QStringLiteral("Правка: фильм перенесён на 23:40\r\n"));
}

QByteArray noteText()
{
    return cp1251(QStringLiteral("Сдать полосу к пятнице\r\n"));
}

QByteArray listingArchive(QByteArray (*text)(int))
{
    Rar5Writer rar;
    for (int i = 0; i < 8; ++i)
        rar.addFile(DefaultFileList()[i], text(i));
    return rar.archive();
}

// A file or folder of the user's, as it is compared.
struct Entry {
    bool folder = false;
    bool link = false;
    QByteArray bytes; // a symbolic link: its target
    uint mode = 0;    // the permission bits

    bool operator==(const Entry& other) const
    {
        return folder == other.folder && link == other.link && bytes == other.bytes &&
               mode == other.mode;
    }
    bool operator!=(const Entry& other) const { return !(*this == other); }
};

// The user's files, by path below the working folder.
using Files = QMap<QString, Entry>;

void addFiles(const QString& folder, const QString& below, bool top, Files* files)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (top && (name == QLatin1String(".lindrel") || name == kEditsFolder))
            continue;
        const QString path = QDir(folder).filePath(name);
        const QString relative = below + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        Entry entry;
        entry.mode = st.st_mode & 07777;
        entry.folder = S_ISDIR(st.st_mode);
        entry.link = S_ISLNK(st.st_mode);
        if (entry.link)
            entry.bytes = QFile::encodeName(QFileInfo(path).symLinkTarget());
        else if (S_ISREG(st.st_mode))
            entry.bytes = readBytes(path);
        files->insert(relative, entry);
        if (entry.folder)
            addFiles(path, relative + u'/', false, files);
    }
}

// Everything in the working folder but the journal and the folder of kept edits.
Files userFiles(const QString& work)
{
    Files files;
    addFiles(work, {}, true, &files);
    return files;
}

// Every file below `folder` that holds `bytes`, by path below `from`.
QStringList filesHolding(const QString& folder, const QByteArray& bytes, const QDir& from)
{
    QStringList found;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            found += filesHolding(entry.filePath(), bytes, from);
        else if (entry.isFile() && entry.size() == bytes.size() &&
                 readBytes(entry.filePath()) == bytes)
            found << from.relativeFilePath(entry.filePath());
    }
    return found;
}

// The versions of the files the tests write or the program makes, by their bytes.
QString versionOf(const QByteArray& bytes)
{
    static const QList<std::pair<QByteArray, QString>> versions = [] {
        QList<std::pair<QByteArray, QString>> list;
        for (int i = 0; i < 8; ++i) {
            const QString name = DefaultFileList()[i];
            list.append({recodeText(lastWeeks(i)), QStringLiteral("last week's %1").arg(name)});
            list.append({todays(i), QStringLiteral("today's %1 in 866").arg(name)});
            list.append({recodeText(todays(i)), QStringLiteral("today's %1 recoded").arg(name)});
            if (name == kEdited) {
                list.append({recodeText(lastWeeks(i)) + editedLine(),
                             QStringLiteral("last week's %1 as a person edited it").arg(name)});
                list.append({recodeText(todays(i)) + editedLine(),
                             QStringLiteral("today's %1 as a person edited it").arg(name)});
            }
        }
        list.append({noteText(), QStringLiteral("the note")});
        list.append({listingArchive(todays), QStringLiteral("today's archive")});
        return list;
    }();
    for (const auto& [known, name] : versions)
        if (known == bytes)
            return name;
    return QStringLiteral("%1 other bytes").arg(bytes.size());
}

QString describe(const Files& files, const QString& path)
{
    const auto found = files.find(path);
    if (found == files.end())
        return QStringLiteral("nothing");
    const QString mode = QStringLiteral("%1").arg(found->mode, 4, 8, QLatin1Char('0'));
    if (found->folder)
        return QStringLiteral("a folder, %1").arg(mode);
    if (found->link)
        return QStringLiteral("a link to %1").arg(QFile::decodeName(found->bytes));
    return QStringLiteral("%1, %2").arg(versionOf(found->bytes), mode);
}

// A state the user's files may be found in.
struct State {
    QString name;
    Files files;
};

// Whether `files` has at `path` what `now` has there, nothing included.
bool sameAt(const Files& files, const Files& now, const QString& path)
{
    return files.contains(path) == now.contains(path) && files.value(path) == now.value(path);
}

// The paths where `files` and `now` differ.
QStringList differingPaths(const Files& files, const Files& now)
{
    QStringList paths = files.keys() + now.keys();
    paths = QSet<QString>(paths.begin(), paths.end()).values();
    paths.sort();
    paths.removeIf([&](const QString& path) { return sameAt(files, now, path); });
    return paths;
}

// How `now` differs from the nearest of `states`: each path, what it holds now (and which other
// state has that, for a mix) and what that state has there.
QString differences(const Files& now, const QList<State>& states)
{
    const State& nearest =
        *std::min_element(states.begin(), states.end(), [&now](const State& a, const State& b) {
            return differingPaths(a.files, now).size() < differingPaths(b.files, now).size();
        });
    QStringList lines{QStringLiteral("nearest is \"%1\", but:").arg(nearest.name)};
    for (const QString& path : differingPaths(nearest.files, now)) {
        QString line = QStringLiteral("  %1: now %2").arg(path, describe(now, path));
        for (const State& state : states)
            if (&state != &nearest && sameAt(state.files, now, path))
                line += QStringLiteral(" (%1)").arg(state.name);
        lines << line + QStringLiteral(", there ") + describe(nearest.files, path);
    }
    return lines.join(u'\n');
}

// A change as a row names it: the parts that differ from run to run (the run's folder, a
// temporary name's letters, an unnamed file's inode) put as words.
QString steadyText(const QString& change)
{
    static const QRegularExpression runId(QStringLiteral("\\d{8}-\\d{6}-\\d{3}-[0-9a-f]{4}"));
    static const QRegularExpression temporary(QStringLiteral("\\.[A-Za-z0-9]{6}(?=$|[ /)])"));
    static const QRegularExpression unnamed(QStringLiteral("/#\\d+ \\(deleted\\)"));
    return QString(change)
        .replace(runId, QStringLiteral("RUN"))
        .replace(temporary, QStringLiteral(".XXXXXX"))
        .replace(unnamed, QStringLiteral("/(unnamed file)"));
}

// Whether two runs made the same call at the same place: byte counts, modes and inodes aside.
bool sameCall(const QString& one, const QString& other)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return steadyText(one).replace(digits, QStringLiteral("#")) ==
           steadyText(other).replace(digits, QStringLiteral("#"));
}

// What a job needs: its folder made, the command the rows kill, and a person's edit.
struct Fixture {
    QString work;
    ProgramStart start;
    // The user's files before the job; for the put-back of a killed run, before that run.
    Files before;
    QString edited;  // the name of the listing a person edited, or empty
    QByteArray edit; // its edited bytes
    QString failure; // why the fixture could not be made
};

} // namespace

class TestCrashAtEveryStep : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Found by the test function's _data(): the user's files after the unkilled job, and for the
    // put-back, the change the one-click run is killed at.
    Files m_after;
    int m_oneClickStop = 0;

    static ProgramStart command(const QString& work, const QStringList& arguments)
    {
        ProgramStart start;
        start.program = QStringLiteral(LINDREL_FAULT_PROGRAM);
        start.arguments = arguments;
        start.folder = work;
        start.environment = {
            {QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(work).path() + QStringLiteral("/config")},
            {QStringLiteral("LINDREL_TEST_DISK_RESERVE"), QStringLiteral("0")}};
        start.kill.folder = work;
        return start;
    }

    // The next start of the program in the folder: it changes nothing itself.
    static ProgramStart nextStart(const QString& work)
    {
        return command(work, {QStringLiteral("--recode"), QStringLiteral("--from"),
                              QStringLiteral("1251"), kNote});
    }

    // Why `run` did not end well, or nothing.
    static QString failureOf(const ProgramStart& start, const ProgramRun& run)
    {
        const QString what =
            QFileInfo(start.program).fileName() + u' ' + start.arguments.join(u' ');
        if (!run.refusal.isEmpty())
            return what + QStringLiteral(": ") + run.refusal;
        if (run.killed)
            return what + QStringLiteral(" was killed");
        if (run.exitCode != 0 ||
            !run.lines.filter(QRegularExpression(QStringLiteral("^error: "))).isEmpty())
            return QStringLiteral("%1 ended with %2:\n%3")
                .arg(what)
                .arg(run.exitCode)
                .arg(run.lines.join(u'\n'));
        return {};
    }

    static QString runToEnd(const ProgramStart& start)
    {
        return failureOf(start, runProgram(start));
    }

    static QString work(const QString& root)
    {
        QString folder = QDir(root).filePath(QStringLiteral("work"));
        QDir().mkpath(folder);
        writeBytes(QDir(folder).filePath(kNote), noteText());
        return folder;
    }

    static void edit(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::Append) || file.write(editedLine()) != editedLine().size())
            qFatal("cannot edit %s", qPrintable(path));
    }

    // Last week's listings as Lindrel's one-click run left them, today's archive beside them.
    static Fixture lastWeeksListings(const QString& root)
    {
        Fixture fixture;
        fixture.work = work(root);
        writeBytes(QDir(fixture.work).filePath(kArchive), listingArchive(todays));
        const QString lastWeeksArchive = QDir(root).filePath(QStringLiteral("last week.rar"));
        writeBytes(lastWeeksArchive, listingArchive(lastWeeks));
        fixture.failure =
            runToEnd(command(fixture.work, {QStringLiteral("--extract-and-convert"),
                                            QStringLiteral("--archive"), lastWeeksArchive}));
        fixture.start = command(fixture.work, {QStringLiteral("--extract-and-convert"),
                                               QStringLiteral("--archive"), kArchive});
        return fixture;
    }

    // The one-click run over last week's listings, one of them edited since.
    static Fixture oneClickFixture(const QString& root)
    {
        Fixture fixture = lastWeeksListings(root);
        edit(QDir(fixture.work).filePath(kEdited));
        fixture.before = userFiles(fixture.work);
        fixture.edited = kEdited;
        fixture.edit = recodeText(lastWeeks(0)) + editedLine();
        return fixture;
    }

    // The window's list conversion of eight listings in 866, with the default list.
    static Fixture listFixture(const QString& root)
    {
        Fixture fixture;
        fixture.work = work(root);
        for (int i = 0; i < 8; ++i)
            writeBytes(QDir(fixture.work).filePath(DefaultFileList()[i]), todays(i));
        fixture.start = command(fixture.work, {QStringLiteral("list")});
        fixture.start.program = QStringLiteral(LINDREL_WINDOW_DRIVER);
        fixture.start.environment.insert(quietWindowEnvironment(root));
        fixture.before = userFiles(fixture.work);
        return fixture;
    }

    // The undo of today's one-click run, a listing edited after it.
    // lindrel --recode of three listings in 866 on a file system without unnamed files: each
    // new version is written under a temporary name beside its file.
    static Fixture withoutUnnamedFilesFixture(const QString& root)
    {
        Fixture fixture;
        fixture.work = work(root);
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            names << DefaultFileList()[i];
            writeBytes(QDir(fixture.work).filePath(names.back()), todays(i));
        }
        fixture.start = command(fixture.work, QStringList(QStringLiteral("--recode")) + names);
        fixture.start.environment.insert(QStringLiteral("LD_PRELOAD"),
                                         QStringLiteral(LINDREL_NO_UNNAMED_FILES));
        // Under AddressSanitizer the library comes before its runtime, which is then told so.
        fixture.start.environment.insert(QStringLiteral("ASAN_OPTIONS"),
                                         qEnvironmentVariable("ASAN_OPTIONS") +
                                             QStringLiteral(":verify_asan_link_order=0"));
        fixture.before = userFiles(fixture.work);
        return fixture;
    }

    static Fixture undoFixture(const QString& root)
    {
        Fixture fixture = lastWeeksListings(root);
        if (fixture.failure.isEmpty())
            fixture.failure = runToEnd(fixture.start);
        edit(QDir(fixture.work).filePath(kEdited));
        fixture.start = command(fixture.work, {QStringLiteral("--undo")});
        fixture.before = userFiles(fixture.work);
        fixture.edited = kEdited;
        fixture.edit = recodeText(todays(0)) + editedLine();
        return fixture;
    }

    // Today's one-click run killed at its change `stop`, a listing it had already recoded
    // edited since; the job is the next start, which puts the killed run back.
    static Fixture recoveryFixture(const QString& root, int stop)
    {
        Fixture fixture = lastWeeksListings(root);
        fixture.before = userFiles(fixture.work);
        ProgramStart oneClick = fixture.start;
        oneClick.kill.how = Kill::How::AtChange;
        oneClick.kill.change = stop;
        const ProgramRun run = runProgram(oneClick);
        if (fixture.failure.isEmpty() && !run.killed)
            fixture.failure = QStringLiteral("the one-click run was not killed at change %1: %2")
                                  .arg(stop)
                                  .arg(failureOf(oneClick, run));
        edit(QDir(fixture.work).filePath(kEdited));
        fixture.start = nextStart(fixture.work);
        fixture.edited = kEdited;
        fixture.edit = recodeText(todays(0)) + editedLine();
        return fixture;
    }

    static void addColumns()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("call"); // as the unkilled run made it
    }

    // The one row of a job that could not be run unkilled: change 0, and why.
    static void failedRow(const QString& why) { QTest::newRow("the unkilled job") << 0 << why; }

    // The job traced unkilled: a row for each of its changes; m_after is what it left.
    void addRows(const Fixture& fixture)
    {
        if (!fixture.failure.isEmpty())
            return failedRow(fixture.failure);
        ProgramStart start = fixture.start;
        start.kill.how = Kill::How::CountChanges;
        const ProgramRun run = runProgram(start);
        if (!failureOf(start, run).isEmpty())
            return failedRow(failureOf(start, run));
        if (run.changes.isEmpty())
            return failedRow(QStringLiteral("the job changed nothing in its folder"));
        m_after = userFiles(fixture.work);
        for (int i = 0; i < run.changes.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2")
                                         .arg(i + 1, 3, 10, QLatin1Char('0'))
                                         .arg(steadyText(run.changes[i]))))
                << i + 1 << run.changes[i];
    }

    // The job killed at the row's change, then the next start; the user's files must then be
    // in one of `allowed`, and the person's edit kept.
    void killAndStartAgain(const Fixture& fixture, const QList<State>& allowed)
    {
        QFETCH(int, change);
        QFETCH(QString, call);
        if (change == 0)
            QFAIL(qPrintable(call));
        QVERIFY2(fixture.failure.isEmpty(), qPrintable(fixture.failure));
        ProgramStart start = fixture.start;
        start.kill.how = Kill::How::AtChange;
        start.kill.change = change;
        const ProgramRun run = runProgram(start);
        QVERIFY2(run.refusal.isEmpty(), qPrintable(run.refusal));
        QVERIFY2(run.killed, qPrintable(QStringLiteral("change %1 (%2) never came: %3")
                                            .arg(change)
                                            .arg(call, failureOf(start, run))));
        const QString killed =
            QStringLiteral("killed at change %1, %2").arg(change).arg(run.killedAt);
        QVERIFY2(sameCall(run.killedAt, call),
                 qPrintable(killed + QStringLiteral(", where the unkilled run made ") + call));

        const ProgramStart next = nextStart(fixture.work);
        const ProgramRun rerun = runProgram(next);
        QVERIFY2(
            failureOf(next, rerun).isEmpty(),
            qPrintable(killed + QStringLiteral("; the next start: ") + failureOf(next, rerun)));

        const Files now = userFiles(fixture.work);
        const bool inAllowedState =
            std::any_of(allowed.begin(), allowed.end(),
                        [&now](const State& state) { return state.files == now; });
        QVERIFY2(inAllowedState,
                 qPrintable(killed +
                            QStringLiteral("; after the next start the user's files are "
                                           "in none of the states allowed:\n") +
                            differences(now, allowed)));
        if (!fixture.edited.isEmpty()) {
            const QString lost = editLost(fixture, now);
            QVERIFY2(lost.isEmpty(), qPrintable(killed + QStringLiteral("; ") + lost));
        }
        // The kept edits hold the person's versions only: no old version of Lindrel's, no
        // second name of a listing.
        const QDir kept(QDir(fixture.work).filePath(kEditsFolder));
        for (const QFileInfo& file : kept.entryInfoList(QDir::Files | QDir::Hidden)) {
            QVERIFY2(!fixture.edited.isEmpty() && readBytes(file.filePath()) == fixture.edit,
                     qPrintable(killed + QStringLiteral("; the kept edits hold ") +
                                file.fileName() +
                                QStringLiteral(", which is no version of the person's")));
            struct stat st {};
            QVERIFY2(::lstat(QFile::encodeName(file.filePath()).constData(), &st) == 0 &&
                         st.st_nlink == 1,
                     qPrintable(killed + QStringLiteral("; the kept ") + file.fileName() +
                                QStringLiteral(" is a second name of another file")));
        }
    }

    // Where the person's edit is, when it is neither at its name nor in the folder of kept
    // edits.
    static QString editLost(const Fixture& fixture, const Files& now)
    {
        if (now.value(fixture.edited).bytes == fixture.edit)
            return {};
        const QDir work(fixture.work);
        const QString kept = work.filePath(kEditsFolder);
        if (!filesHolding(kept, fixture.edit, work).isEmpty())
            return {};
        const QStringList elsewhere = filesHolding(fixture.work, fixture.edit, work);
        return QStringLiteral("the edited %1 is lost: %1 holds %2, %3, and %4")
            .arg(fixture.edited, describe(now, fixture.edited),
                 QFileInfo(kept).isDir()
                     ? QStringLiteral("no file in \"%1\" holds it").arg(kEditsFolder)
                     : QStringLiteral("there is no folder \"%1\"").arg(kEditsFolder),
                 elsewhere.isEmpty()
                     ? QStringLiteral("it is nowhere in the folder")
                     : QStringLiteral("it is only in ") + elsewhere.join(QStringLiteral(", ")));
    }

    QList<State> beforeOrAfter(const Fixture& fixture, const QString& job) const
    {
        return {{QStringLiteral("as before the ") + job, fixture.before},
                {QStringLiteral("as after the ") + job, m_after}};
    }

private slots:
    void initTestCase()
    {
        // Tracing at all, once.
        const QTemporaryDir folder;
        ProgramStart probe = command(folder.path(), {QStringLiteral("--version")});
        probe.kill.how = Kill::How::CountChanges;
        const ProgramRun run = runProgram(probe);
        if (run.refusal.contains(QLatin1String("ptrace")))
            QSKIP(qPrintable(run.refusal));
        QVERIFY2(failureOf(probe, run).isEmpty(), qPrintable(failureOf(probe, run)));
    }

    void init() { m_root = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_root.reset(); }

    void oneClick_data()
    {
        addColumns();
        const QTemporaryDir root;
        addRows(oneClickFixture(root.path()));
    }

    // lindrel --extract-and-convert over last week's listings, UT1.TXT edited since.
    void oneClick()
    {
        const Fixture fixture = oneClickFixture(m_root->path());
        killAndStartAgain(fixture, beforeOrAfter(fixture, QStringLiteral("run")));
    }

    void listConversion_data()
    {
        addColumns();
        const QTemporaryDir root;
        addRows(listFixture(root.path()));
    }

    // "Конвертировать список файлов в текущей папке" in the real window, on eight listings in
    // 866.
    void listConversion()
    {
        const Fixture fixture = listFixture(m_root->path());
        killAndStartAgain(fixture, beforeOrAfter(fixture, QStringLiteral("run")));
    }

    void withoutUnnamedFiles_data()
    {
        addColumns();
        const QTemporaryDir root;
        addRows(withoutUnnamedFilesFixture(root.path()));
    }

    // A crash while a new version is written under its temporary name leaves nothing of it.
    void withoutUnnamedFiles()
    {
        const Fixture fixture = withoutUnnamedFilesFixture(m_root->path());
        killAndStartAgain(fixture, beforeOrAfter(fixture, QStringLiteral("run")));
    }

    void undo_data()
    {
        addColumns();
        const QTemporaryDir root;
        addRows(undoFixture(root.path()));
    }

    // lindrel --undo of today's one-click run, UT1.TXT edited after it.
    void undo()
    {
        const Fixture fixture = undoFixture(m_root->path());
        killAndStartAgain(fixture, beforeOrAfter(fixture, QStringLiteral("undo")));
    }

    void recovery_data()
    {
        addColumns();
        // The one-click run stops right after the third listing's recoded version took its
        // place.
        const QTemporaryDir probe;
        const Fixture lastWeek = lastWeeksListings(probe.path());
        if (!lastWeek.failure.isEmpty())
            return failedRow(lastWeek.failure);
        ProgramStart oneClick = lastWeek.start;
        oneClick.kill.how = Kill::How::CountChanges;
        const ProgramRun run = runProgram(oneClick);
        const QString third =
            QRegularExpression::escape(QStringLiteral("work/") + DefaultFileList()[2]);
        const QRegularExpression installed(
            QStringLiteral("renameat2 %1\\.\\w{6} <-> %1 \\(exchange\\)").arg(third));
        const qsizetype at = run.changes.indexOf(installed);
        if (at < 0)
            return failedRow(QStringLiteral("the one-click run did not install %1:\n%2")
                                 .arg(DefaultFileList()[2], run.changes.join(u'\n')));
        m_oneClickStop = int(at) + 2; // the change after it, 1-based

        const QTemporaryDir root;
        addRows(recoveryFixture(root.path(), m_oneClickStop));
    }

    // The next start after a one-click run killed half way, a listing it had recoded edited
    // since: it puts the run back, and is killed itself at each change of that. One start more
    // must leave the listings as before the one-click run, but for the edit.
    void recovery()
    {
        const Fixture fixture = recoveryFixture(m_root->path(), m_oneClickStop);
        Files edited = fixture.before;
        edited[kEdited].bytes = fixture.edit;
        killAndStartAgain(fixture, {{QStringLiteral("as before the one-click run"), fixture.before},
                                    {QStringLiteral("so, but for the edited ") + kEdited, edited}});
    }
};

QTEST_GUILESS_MAIN(TestCrashAtEveryStep)
#include "tst_crashateverystep.moc"
