// A full file system: the user's files lie on a small file system of the test's own (a tmpfs in
// a mount namespace of its own), filled up to a few bytes before the real program runs. Each
// file must afterwards be what it was or its complete new version, and no temporary file may
// be left.

#include "faults/ChildProgram.h"
#include "faults/SmallFileSystem.h"
#include "faults/UserFiles.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lindrel;
using namespace lindrel::test;

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 kFileSystemSize = 16 * MiB;
constexpr qint64 kEntry = 256 * KiB;

} // namespace

class TestFullFileSystem : public QObject {
    Q_OBJECT

public:
    explicit TestFullFileSystem(QString namespaceRefusal)
        : m_namespaceRefusal(std::move(namespaceRefusal))
    {
    }

private:
    const QString m_namespaceRefusal;
    SmallFileSystem m_disk;
    QTemporaryDir m_archives; // on the ordinary disk
    ListingArchive m_archive;
    Content m_launcher;

    // Fills the disk up to `room` bytes, runs the job and checks the files.
    void runFull(const Job& job, qint64 room, int exitCode, const QStringList& errorParts,
                 const QStringList& after)
    {
        QVERIFY(m_disk.fill(room));
        QVERIFY2(m_disk.freeBytes() <= room + 4 * KiB,
                 qPrintable(QStringLiteral("%1 bytes free").arg(m_disk.freeBytes())));
        const ProgramRun run = runProgram(job.start);

        QVERIFY2(run.refusal.isEmpty(), qPrintable(run.refusal));
        QCOMPARE(run.exitCode, exitCode);
        const QStringList errors = run.lines.filter(QRegularExpression(QStringLiteral("^error: ")));
        // A line for each file that failed: the one-click run goes on past a listing.
        QVERIFY2(!errors.isEmpty(), qPrintable(run.lines.join(u'\n')));
        for (const QString& part : errorParts)
            QVERIFY2(errors[0].contains(part), qPrintable(errors[0]));
        QString report;
        QVERIFY2(job.statesMatch(after, &report), qPrintable(report));
        QCOMPARE(job.leftovers(), QStringList());
    }

private slots:
    void initTestCase()
    {
        if (!m_namespaceRefusal.isEmpty())
            QSKIP(
                qPrintable(QStringLiteral("no mount namespace of our own: ") + m_namespaceRefusal));
        if (!m_disk.mount(kFileSystemSize))
            QSKIP(qPrintable(QStringLiteral("no small file system could be mounted: ") +
                             m_disk.refusal()));
        qInfo("the full file system: %s", qPrintable(m_disk.kind()));
        m_archive = writeListingArchive(m_archives.filePath(QStringLiteral("!region.rar")),
                                        QList<qint64>(8, kEntry));
        m_launcher = referenceLauncher();
    }

    void init() { m_disk.clear(); }

    void recode_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("errorPart");

        // No room even for the journal that keeps the old version.
        QTest::newRow("no room at all") << QList<qint64>{256 * KiB} << qint64(0) << states("old")
                                        << QStringLiteral("No space left on device");
        QTest::newRow("room for half the recoded file")
            << QList<qint64>{1 * MiB} << 512 * KiB << states("old")
            << QStringLiteral("Stream write error");
        QTest::newRow("room for the first of two")
            << QList<qint64>{64 * KiB, 1 * MiB} << 200 * KiB << states("recoded old")
            << QStringLiteral("Stream write error");
    }

    void recode()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, room);
        QFETCH(QStringList, after);
        QFETCH(QString, errorPart);
        runFull(recodeJob(m_disk.path(), sizes), room, 1, {errorPart}, after);
    }

    void extractAndConvert_data()
    {
        QTest::addColumn<qint64>("oldSize"); // last week's listings, or -1 for none
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("errorParts");

        // Every listing takes kEntry; three and a half fit. The extraction is all or nothing.
        const QStringList fourthFails = {QStringLiteral("N_KAN.TXT"),
                                         QStringLiteral("свободного места")};
        QTest::newRow("room for three listings, last week's there")
            << 4 * KiB << kEntry * 7 / 2 << states("old*8") << fourthFails;
        QTest::newRow("room for three listings, none there yet")
            << qint64(-1) << kEntry * 7 / 2 << states("none*8") << fourthFails;
        QTest::newRow("room to extract, not to recode")
            << qint64(-1) << kEntry * 17 / 2 << states("extracted*8")
            << QStringList{QStringLiteral("UT1.TXT"), QStringLiteral("свободного места")};
    }

    void extractAndConvert()
    {
        QFETCH(qint64, oldSize);
        QFETCH(qint64, room);
        QFETCH(QStringList, after);
        QFETCH(QStringList, errorParts);
        runFull(extractJob(m_disk.path(), m_archive, oldSize), room, 1, errorParts, after);
    }

    // With its reserve, the extraction refuses before the disk gets near full: this 16 MiB
    // disk keeps 5 % of itself free.
    void extractionKeepsTheDisksReserve()
    {
        Job job = extractJob(m_disk.path(), m_archive, 4 * KiB);
        job.start.environment.remove(QStringLiteral("LINDREL_TEST_DISK_RESERVE"));
        runFull(job, kEntry * 17 / 2, 1, {QStringLiteral("0,8 МиБ свободного места")},
                states("old*8"));
    }

    // Files that need no new version are judged without writing one: a full disk leaves them
    // as they are, as it would a disk with room.
    void filesThatNeedNoChangeOnAFullDisk()
    {
        const QString folder = m_disk.path() + QStringLiteral("/listings");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray windows =
            test::cp1251(QStringLiteral("Понедельник, 20:00 Новости. Программа передач\r\n"))
                .repeated(4000);
        writeBytes(folder + QStringLiteral("/windows.txt"), windows);
        const QByteArray ascii = QByteArray("20:00 News, then a film\r\n").repeated(4000);
        writeBytes(folder + QStringLiteral("/ascii.txt"), ascii);
        QVERIFY(m_disk.fill(16 * KiB));
        ProgramStart start;
        start.program = QStringLiteral(LINDREL_PROGRAM);
        start.folder = folder;
        start.arguments = {QStringLiteral("--recode"), QStringLiteral("windows.txt"),
                           QStringLiteral("ascii.txt")};
        const ProgramRun run = runProgram(start);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines, QStringList({QStringLiteral("left as it was, already in code page "
                                                        "1251: windows.txt"),
                                         QStringLiteral("recoded: ascii.txt")}));
        QCOMPARE(readBytes(folder + QStringLiteral("/windows.txt")), windows);
        QCOMPARE(readBytes(folder + QStringLiteral("/ascii.txt")), ascii);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/.lindrel")));
    }

    // A large listing renewed every day and recoded for two weeks on a small disk: the journal
    // keeps old versions for at most twice the listing, the oldest runs going first, so that
    // every day's run works and the disk keeps its reserve; the last run can still be undone.
    void aDailyListingForTwoWeeksLeavesTheDiskUsable()
    {
        constexpr qint64 kListing = 6 * MiB;
        SmallFileSystem disk;
        if (!disk.mount(40 * MiB))
            QSKIP(qPrintable(disk.refusal()));
        const QString folder = disk.path() + QStringLiteral("/listings");
        QVERIFY(QDir().mkpath(folder));
        const QString listing = folder + QStringLiteral("/UT1.TXT");
        const QString arriving = disk.path() + QStringLiteral("/arriving.txt");
        ProgramStart start;
        start.program = QStringLiteral(LINDREL_PROGRAM);
        start.folder = folder;
        start.environment = {{QStringLiteral("XDG_CONFIG_HOME"), disk.path() + u"/config"_qs}};
        const auto journalBytes = [&] {
            qint64 bytes = 0;
            QDirIterator it(folder + QStringLiteral("/.lindrel"), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                struct stat st {};
                if (::lstat(QFile::encodeName(it.next()).constData(), &st) == 0 && st.st_nlink == 1)
                    bytes += qint64(st.st_blocks) * 512;
            }
            return bytes;
        };
        Content yesterday;
        for (int day = 1; day <= 14; ++day) {
            // The day's listing arrives as a new file under the old name.
            const auto written = writeListing(arriving, kListing, day);
            QVERIFY(::rename(QFile::encodeName(arriving).constData(),
                             QFile::encodeName(listing).constData()) == 0);
            start.arguments = {QStringLiteral("--recode"), QStringLiteral("UT1.TXT")};
            const ProgramRun run = runProgram(start);
            QVERIFY2(run.exitCode == 0,
                     qPrintable(QStringLiteral("day %1: %2").arg(day).arg(run.lines.join(u'\n'))));
            QVERIFY(written.second.matches(Content::ofFile(listing)));
            const qint64 kept = journalBytes();
            QVERIFY2(kept <= 2 * kListing + 2 * MiB,
                     qPrintable(
                         QStringLiteral("day %1: the journal keeps %2 bytes").arg(day).arg(kept)));
            QVERIFY2(
                disk.freeBytes() >= 2 * MiB,
                qPrintable(QStringLiteral("day %1: %2 bytes free").arg(day).arg(disk.freeBytes())));
            yesterday = written.first;
        }
        start.arguments = {QStringLiteral("--undo")};
        QCOMPARE(runProgram(start).exitCode, 0);
        QVERIFY(yesterday.matches(Content::ofFile(listing)));
    }

    // The program as released keeps the disk's reserve, 5 % of a small disk, and knows no
    // switch to lift it: a listing fits on a small stick, a rewrite that would eat into the
    // reserve is refused before a byte is written, and so is a file of zeros whatever its
    // size, after its first blocks (here 4 GiB, sparse, on the 16 MiB disk).
    void theReleasedProgramKeepsTheReserve_data()
    {
        QTest::addColumn<qint64>("listingSize"); // 0: a sparse file of zeros instead
        QTest::addColumn<qint64>("room");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("state");
        QTest::newRow("a listing with room beside the reserve")
            << 5 * KiB << 2 * MiB << 0 << QStringLiteral("recoded: listing1.txt")
            << QStringLiteral("recoded");
        QTest::newRow("a listing that would eat into the reserve")
            << 300 * KiB << 900 * KiB << 1 << QStringLiteral("МиБ свободного места")
            << QStringLiteral("old");
        QTest::newRow("4 GiB of zeros")
            << qint64(0) << 2 * MiB << 1 << QStringLiteral("refused, not a text file: ")
            << QStringLiteral("old");
    }

    void theReleasedProgramKeepsTheReserve()
    {
        QFETCH(qint64, listingSize);
        QFETCH(qint64, room);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        QFETCH(QString, state);
        Job job = recodeJob(m_disk.path(), QList<qint64>{listingSize ? listingSize : 1});
        QString sparse;
        job.start.program = QStringLiteral(LINDREL_PROGRAM);
        if (!listingSize) {
            const QString zeros =
                QFileInfo(job.files[0].path).dir().filePath(QStringLiteral("zeros.bin"));
            QFile file(zeros);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(4LL << 30));
            file.close();
            job.start.arguments = {QStringLiteral("--recode"), zeros};
            // Its bytes are not read again: still sparse, it holds what it held.
            job.files.clear();
            job.tidyFolders.first() << QStringLiteral("zeros.bin");
            sparse = zeros;
        }
        QVERIFY(m_disk.fill(room));
        const qint64 freeBefore = m_disk.freeBytes();
        const ProgramRun run = runProgram(job.start);

        QVERIFY2(run.refusal.isEmpty(), qPrintable(run.refusal));
        QVERIFY2(run.exitCode == exitCode && !run.lines.filter(line).isEmpty(),
                 qPrintable(run.lines.join(u'\n')));
        QString report;
        QVERIFY2(job.statesMatch(QStringList(job.files.size(), state), &report),
                 qPrintable(report));
        QCOMPARE(job.leftovers(), QStringList());
        if (state == QLatin1String("old"))
            QVERIFY(m_disk.freeBytes() >= freeBefore - 64 * KiB); // the journal's few blocks
        if (!sparse.isEmpty()) {
            struct stat st {};
            QVERIFY(::stat(QFile::encodeName(sparse).constData(), &st) == 0);
            QCOMPARE(qint64(st.st_size), 4LL << 30);
            QCOMPARE(qint64(st.st_blocks), qint64(0));
        }
    }

    // A disk far smaller than 200 MiB, a USB stick, takes the day's archive: the reserve of
    // the program as released is 5 % of it.
    void theReleasedProgramExtractsOntoASmallDisk()
    {
        Job job = extractJob(m_disk.path(), m_archive, -1);
        job.start.program = QStringLiteral(LINDREL_PROGRAM);
        QVERIFY(m_disk.fill(6 * MiB));
        const ProgramRun run = runProgram(job.start);
        QVERIFY2(run.refusal.isEmpty(), qPrintable(run.refusal));
        QVERIFY2(run.exitCode == 0, qPrintable(run.lines.join(u'\n')));
        QString report;
        QVERIFY2(job.statesMatch(states("recoded*8"), &report), qPrintable(report));
        QCOMPARE(job.leftovers(), QStringList());
    }

    void settings_data()
    {
        QTest::addColumn<qint64>("oldSize"); // -1: no rad_ir.ini yet
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("no room at all") << 2 * KiB << qint64(0) << states("old");
        QTest::newRow("room for half of it") << 64 * KiB << 32 * KiB << states("old");
        QTest::newRow("no rad_ir.ini yet, no room") << qint64(-1) << qint64(0) << states("none");
    }

    void settings()
    {
        QFETCH(qint64, oldSize);
        QFETCH(qint64, room);
        QFETCH(QStringList, after);
        runFull(settingsJob(m_disk.path(), oldSize), room, 0,
                {QStringLiteral("Unable to write to rad_ir.ini.")}, after);
    }

    void launcher_data()
    {
        QTest::addColumn<bool>("oldLauncher");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("an older launcher there") << true << states("old");
        QTest::newRow("no launcher yet") << false << states("none");
    }

    void launcher()
    {
        QFETCH(bool, oldLauncher);
        QFETCH(QStringList, after);
        const Job job = launcherJob(m_disk.path(), oldLauncher, m_launcher);
        runFull(job, 0, 0,
                {QStringLiteral("Cannot write file \"%1\"").arg(job.files[0].path),
                 QStringLiteral("No space left on device")},
                after);
    }
};

int main(int argc, char* argv[])
{
    // A mount namespace is entered by one thread: before Qt starts any other.
    const QString refusal = enterPrivateMountNamespace();
    QCoreApplication app(argc, argv);
    TestFullFileSystem test(refusal);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fullfilesystem.moc"
