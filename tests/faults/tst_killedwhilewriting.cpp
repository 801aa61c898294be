// The real program killed with SIGKILL in the middle of rewriting a file: at exact points of the
// rewrite, found by tracing its system calls, and from outside at whatever moment a look at its
// open files finds it writing. Each of the user's files must afterwards be what it was or its
// complete new version.
//
// The recoding and the one-click run are runs with a journal: the next start of the program in
// the folder puts a killed run back, so that every file is as it was before the run.
//
// The settings file and the desktop launcher are no runs, and one gap remains there, which the
// rows that reach it say: Linux cannot link an unnamed file over an existing one, so the program
// links the finished, flushed new version as "NAME.XXXXXX" beside the file and renames it over
// the file. Killed between the two calls, the program leaves that complete copy behind; the file
// itself keeps its old content.

#include "faults/ChildProgram.h"
#include "faults/UserFiles.h"
#include "settings/SettingsFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace lindrel;
using namespace lindrel::test;

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 kListing = 2 * MiB;
// A kill at a traced point is exact whatever the size. A kill from outside needs a new version
// that takes long enough to write for a look at the program's open files to find it half done.
constexpr qint64 kTracedFile = 4 * MiB;
constexpr qint64 kLargeFile = 128 * MiB;

Kill at(WritePoint point, int file = 1, qint64 bytes = 0)
{
    return {Kill::How::AtPoint, point, file, bytes, {}};
}

Kill fromOutside(qint64 bytes)
{
    return {Kill::How::FromOutside, WritePoint::Writing, 1, bytes, {}};
}

} // namespace

Q_DECLARE_METATYPE(lindrel::test::Kill)

class TestKilledWhileWriting : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    QTemporaryDir m_shared; // what every run takes from outside its folder
    ListingArchive m_archive;
    ListingArchive m_smallArchive; // for kills at traced points, where the size does not matter
    QString m_largeListing;
    std::pair<Content, Content> m_largeContents; // as written, as recoded
    Content m_launcher;

    void addColumns()
    {
        QTest::addColumn<Kill>("kill");
        QTest::addColumn<QStringList>("after");
        // The state of the complete copy a kill between linking and renaming leaves, or empty.
        QTest::addColumn<QString>("copyLeft");
    }

    // A run killed, then the next command of the program in its folder: `lindrel --undo`, which
    // puts back the run the kill left open, the last run there, and stops at that.
    void killRunAndStartAgain(const Job& job, const QStringList& nextStart)
    {
        bool killed = false;
        killAndCheck(job, &killed);
        if (!killed)
            return;
        ProgramStart next = job.start;
        next.kill = Kill();
        next.arguments = {QStringLiteral("--undo")};
        // A run killed before its first change has made no journal: there is nothing to put
        // back, and nothing to undo.
        const bool journalled =
            QFileInfo::exists(job.start.folder + QStringLiteral("/.lindrel/runs"));
        const ProgramRun rerun = runProgram(next);
        QVERIFY2(rerun.refusal.isEmpty(), qPrintable(rerun.refusal));
        if (!journalled) {
            QCOMPARE(rerun.exitCode, 1);
            QCOMPARE(rerun.lines, QStringList{QStringLiteral("nothing to undo: ") +
                                              QFileInfo(job.start.folder).absoluteFilePath()});
        } else {
            QCOMPARE(rerun.exitCode, 0);
            QVERIFY2(rerun.lines.filter(QStringLiteral("put back an interrupted run: ")).size() ==
                         1,
                     qPrintable(rerun.lines.join(u'\n')));
            QVERIFY2(
                rerun.lines.filter(QRegularExpression(QStringLiteral("^(undone|nothing to undo):")))
                    .isEmpty(),
                qPrintable(rerun.lines.join(u'\n')));
        }
        QString report;
        QVERIFY2(job.statesMatch(nextStart, &report), qPrintable(report));
        QCOMPARE(job.leftovers(), QStringList());
    }

    // The kill, and the files in an allowed state after it. For a run, `killed` is set once the
    // kill came and left an allowed state (a test that cannot trace is skipped); the next start
    // tidies up then.
    void killAndCheck(Job job, bool* killed = nullptr)
    {
        QFETCH(Kill, kill);
        QFETCH(QStringList, after);
        QFETCH(QString, copyLeft);
        kill.folder = job.start.kill.folder;
        job.start.kill = kill;
        const ProgramRun run = runProgram(job.start);
        if (run.refusal.contains(QLatin1String("ptrace")))
            QSKIP(qPrintable(run.refusal));
        QVERIFY2(run.refusal.isEmpty(), qPrintable(run.refusal));
        QVERIFY2(run.killed,
                 qPrintable(QStringLiteral("the program ended before the kill (exit code %1): %2")
                                .arg(run.exitCode)
                                .arg(run.lines.join(u'\n'))));
        qInfo("killed %s", qPrintable(run.killedAt));

        QString report;
        QVERIFY2(job.statesMatch(after, &report), qPrintable(report));
        if (killed) {
            *killed = true;
            return;
        }
        const QStringList left = job.leftovers();
        if (!copyLeft.isEmpty())
            QEXPECT_FAIL("", "killed between linking and renaming: a complete copy stays",
                         Continue);
        QCOMPARE(left, QStringList());
        if (copyLeft.isEmpty())
            return;
        // What is left is a complete version under a temporary name, never a part of one.
        QCOMPARE(left.size(), 1);
        const auto copyOf =
            std::find_if(job.files.cbegin(), job.files.cend(), [&left](const UserFile& file) {
                return QRegularExpression(QRegularExpression::anchoredPattern(
                                              QRegularExpression::escape(file.path) +
                                              QStringLiteral("\\.[A-Za-z0-9]{6}")))
                    .match(left[0])
                    .hasMatch();
            });
        QVERIFY2(copyOf != job.files.cend(), qPrintable(left[0]));
        UserFile copy = *copyOf;
        copy.path = left[0];
        QCOMPARE(copy.stateNow(), copyLeft);
    }

private slots:
    void initTestCase()
    {
        m_archive = writeListingArchive(m_shared.filePath(QStringLiteral("!region.rar")),
                                        QList<qint64>(8, kListing));
        m_smallArchive = writeListingArchive(m_shared.filePath(QStringLiteral("!small.rar")),
                                             QList<qint64>(8, 4 * KiB));
        m_largeListing = m_shared.filePath(QStringLiteral("large.txt"));
        m_largeContents = writeListing(m_largeListing, kLargeFile, 1);
        m_launcher = referenceLauncher();
    }

    void init() { m_root = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_root.reset(); }

    void recode_data()
    {
        addColumns();
        QTest::newRow("while writing, a quarter done")
            << at(WritePoint::Writing, 1, kTracedFile / 4) << states("old") << QString();
        QTest::newRow("as the new version is flushed")
            << at(WritePoint::Syncing) << states("old") << QString();
        QTest::newRow("new version linked under a temporary name")
            << at(WritePoint::Linked) << states("old") << QString();
        QTest::newRow("right after the rename")
            << at(WritePoint::Installed) << states("recoded") << QString();
        QTest::newRow("from outside, as soon as it writes")
            << fromOutside(1) << states("old") << QString();
        QTest::newRow("from outside, half written")
            << fromOutside(kLargeFile / 2) << states("old") << QString();
    }

    // lindrel --recode on a listing of 4 MiB, or of 128 MiB for a kill from outside. The large
    // listing is written once and linked into each run's folder under a second name: the
    // program puts a new file in its place and never writes into it.
    void recode()
    {
        QFETCH(Kill, kill);
        if (kill.how != Kill::How::FromOutside) {
            killRunAndStartAgain(recodeJob(m_root->path(), {kTracedFile}), states("old"));
            return;
        }
        Job job = recodeJob(m_root->path(), {0});
        UserFile& listing = job.files[0];
        QVERIFY(QFile::remove(listing.path));
        QCOMPARE(::link(QFile::encodeName(m_largeListing).constData(),
                        QFile::encodeName(listing.path).constData()),
                 0);
        listing.states = {{QStringLiteral("old"), m_largeContents.first},
                          {QStringLiteral("recoded"), m_largeContents.second}};
        killRunAndStartAgain(job, states("old"));
    }

    void extractAndConvert_data()
    {
        addColumns();
        // Every listing is staged and checked before the first takes its place.
        QTest::newRow("while staging the third listing")
            << at(WritePoint::Writing, 3, kListing / 2) << states("old*8") << QString();
        QTest::newRow("right after the second listing took its place")
            << at(WritePoint::Installed, 2) << states("extracted*2 old*6") << QString();
        // Eight files extracted, then the fourth recoding is the twelfth file written.
        QTest::newRow("while recoding the fourth listing")
            << at(WritePoint::Writing, 12, kListing / 2) << states("recoded*3 extracted*5")
            << QString();
        QTest::newRow("from outside, as soon as it writes")
            << fromOutside(1) << states("old|extracted|recoded*8") << QString();
    }

    // lindrel --extract-and-convert on eight listings of 2 MiB, last week's listings there.
    // The one-click run is one run: whatever step the kill stopped, the next start puts the
    // whole run back, the extraction with the recoding.
    void extractAndConvert()
    {
        killRunAndStartAgain(extractJob(m_root->path(), m_archive, 16 * KiB), states("old*8"));
    }

    void oneClickRecoding_data()
    {
        addColumns();
        // The eight listings are written by the extraction first (files 1 to 8); each recoding
        // then writes a new version (files 9 to 16), flushes it, links it under a temporary
        // name and swaps it in.
        const struct {
            const char* tag;
            WritePoint point;
            int listing;
            const char* after;
        } kills[] = {
            {"flushing the first recoded listing", WritePoint::Syncing, 1, "extracted*8"},
            {"the first recoded listing linked", WritePoint::Linked, 1, "extracted*8"},
            {"right after the first recoded listing was swapped in", WritePoint::Installed, 1,
             "recoded extracted*7"},
            {"flushing the fifth recoded listing", WritePoint::Syncing, 5, "recoded*4 extracted*4"},
            {"right after the fifth recoded listing was swapped in", WritePoint::Installed, 5,
             "recoded*5 extracted*3"},
            {"flushing the last recoded listing", WritePoint::Syncing, 8, "recoded*7 extracted"},
            {"right after the last recoded listing was swapped in", WritePoint::Installed, 8,
             "recoded*8"},
        };
        for (const auto& kill : kills)
            QTest::newRow(kill.tag)
                << at(kill.point, 8 + kill.listing) << states(kill.after) << QString();
    }

    // lindrel --extract-and-convert on eight small listings, killed at each traced step of the
    // recoding: the next start puts the whole run back, so that every listing is last week's
    // again, and nothing of the run is left in the folder.
    void oneClickRecoding()
    {
        killRunAndStartAgain(extractJob(m_root->path(), m_smallArchive, KiB), states("old*8"));
    }

    // A --recode run of two listings killed just before the second swap: the first listing is
    // recoded, and the person edits it before Lindrel starts again. The first start puts the run
    // back, sets the edit aside among the kept edits and says where; the second start finds
    // nothing left to do, and the undo nothing to undo. The edit is kept all along.
    void editAfterACrashIsKeptAtTheFirstStart()
    {
        Job job = recodeJob(m_root->path(), {4 * KiB, 4 * KiB});
        job.start.kill = at(WritePoint::Linked, 2);
        job.start.kill.folder = job.start.folder;
        const ProgramRun killed = runProgram(job.start);
        if (killed.refusal.contains(QLatin1String("ptrace")))
            QSKIP(qPrintable(killed.refusal));
        QVERIFY2(killed.killed, qPrintable(killed.lines.join(u'\n')));
        QString report;
        QVERIFY2(job.statesMatch(states("recoded old"), &report), qPrintable(report));

        const QString first = job.files[0].path;
        QFile edit(first);
        QVERIFY(edit.open(QIODevice::Append));
        edit.write("\r\nПравка вёрстки\r\n");
        edit.close();
        const Content edited = Content::ofFile(first);

        ProgramStart next = job.start;
        next.kill = Kill();
        const QString note = QDir(job.start.folder).filePath(QStringLiteral("note.txt"));
        writeBytes(note, "1251\r\n");
        next.arguments = {QStringLiteral("--recode"), QStringLiteral("--from"),
                          QStringLiteral("1251"), QStringLiteral("note.txt")};
        const ProgramRun start1 = runProgram(next);
        QCOMPARE(start1.exitCode, 0);
        const QStringList kept = start1.lines.filter(QRegularExpression(QStringLiteral(
            "^kept the version edited after the interrupted run of .*/listing1\\.txt "
            "as: ")));
        QVERIFY2(kept.size() == 1, qPrintable(start1.lines.join(u'\n')));
        const QString keptAs = kept[0].section(QStringLiteral(" as: "), 1);
        QVERIFY2(keptAs.contains(QStringLiteral("/Правки, сохранённые Lindrel/")),
                 qPrintable(keptAs));
        QVERIFY(edited.matches(Content::ofFile(keptAs)));
        QVERIFY2(job.statesMatch(states("old*2"), &report), qPrintable(report));

        const ProgramRun start2 = runProgram(next);
        QCOMPARE(start2.exitCode, 0);
        QCOMPARE(start2.lines, QStringList(QStringLiteral("left as it was, already in code page "
                                                          "1251: note.txt")));
        next.arguments = {QStringLiteral("--undo")};
        const ProgramRun undo = runProgram(next);
        QCOMPARE(undo.exitCode, 1);
        QVERIFY2(undo.lines.size() == 1 && undo.lines[0].startsWith(u"nothing to undo: "),
                 qPrintable(undo.lines.join(u'\n')));
        QVERIFY2(job.statesMatch(states("old*2"), &report), qPrintable(report));
        QVERIFY(edited.matches(Content::ofFile(keptAs)));
        // Nothing of the run is left in the journal for a later start to act on.
        QCOMPARE(QDir(job.start.folder + QStringLiteral("/.lindrel/runs"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void settings_data()
    {
        addColumns();
        QTest::newRow("while writing") << at(WritePoint::Writing) << states("old") << QString();
        QTest::newRow("as the new version is flushed")
            << at(WritePoint::Syncing) << states("old") << QString();
        QTest::newRow("new version linked under a temporary name")
            << at(WritePoint::Linked) << states("old") << "new";
        QTest::newRow("right after the rename")
            << at(WritePoint::Installed) << states("new") << QString();
    }

    // "Применить" in the settings panel of the real window, over a rad_ir.ini of 64 KiB.
    void settings() { killAndCheck(settingsJob(m_root->path(), 64 * KiB)); }

    void launcher_data()
    {
        QTest::addColumn<bool>("oldLauncher");
        addColumns();
        QTest::newRow("while writing")
            << true << at(WritePoint::Writing) << states("old") << QString();
        QTest::newRow("as the new version is flushed")
            << true << at(WritePoint::Syncing) << states("old") << QString();
        QTest::newRow("new version linked under a temporary name")
            << true << at(WritePoint::Linked) << states("old") << "new";
        QTest::newRow("right after the rename")
            << true << at(WritePoint::Installed) << states("new") << QString();
        // A new launcher is linked straight under its name: from then on it must be whole,
        // execute bits included.
        QTest::newRow("no launcher yet, right after it is linked")
            << false << at(WritePoint::Linked) << states("new") << QString();
        QTest::newRow("no launcher yet, as it is flushed")
            << false << at(WritePoint::Syncing) << states("none") << QString();
    }

    // "Создать ярлык программы на рабочем столе" in the real window.
    void launcher()
    {
        QFETCH(bool, oldLauncher);
        killAndCheck(launcherJob(m_root->path(), oldLauncher, m_launcher));
    }
};

QTEST_GUILESS_MAIN(TestKilledWhileWriting)
#include "tst_killedwhilewriting.moc"
