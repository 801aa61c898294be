// Writes that fail part-way: the real program runs under a file size limit (RLIMIT_FSIZE, with
// SIGXFSZ ignored), so every write past it fails with EFBIG. Whatever it was writing, each of
// the user's files must afterwards be what it was or its complete new version, and no
// temporary file may be left.

#include "faults/ChildProgram.h"
#include "faults/UserFiles.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lindrel;
using namespace lindrel::test;

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

} // namespace

class TestFileSizeLimit : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_archives;
    Content m_launcher;

    void checkFiles(const Job& job, const QStringList& after)
    {
        QString report;
        QVERIFY2(job.statesMatch(after, &report), qPrintable(report));
        QCOMPARE(job.leftovers(), QStringList());
    }

    // The program ran to its end and reported the failure in its last line.
    void checkReported(const ProgramRun& run, int exitCode, const QStringList& errorParts)
    {
        QVERIFY2(run.refusal.isEmpty(), qPrintable(run.refusal));
        QCOMPARE(run.exitCode, exitCode);
        const QStringList errors = run.lines.filter(QRegularExpression(QStringLiteral("^error: ")));
        // A line for each file that failed: the one-click run goes on past a listing.
        QVERIFY2(!errors.isEmpty(), qPrintable(run.lines.join(u'\n')));
        for (const QString& part : errorParts)
            QVERIFY2(errors[0].contains(part), qPrintable(errors[0]));
    }

private slots:
    void initTestCase() { m_launcher = referenceLauncher(); }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_archives = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_root.reset();
        m_archives.reset();
    }

    void recode_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("limit inside the file")
            << QList<qint64>{4 * MiB} << 1 * MiB << states("old");
        // CR LF line breaks make the recoded file longer.
        QTest::newRow("old file fits, recoded one does not")
            << QList<qint64>{1 * MiB} << 1 * MiB << states("old");
        QTest::newRow("second of three over the limit")
            << QList<qint64>{64 * KiB, 2 * MiB, 64 * KiB} << 1 * MiB
            << states("recoded old recoded");
    }

    // lindrel --recode goes on with the next file after one failed.
    void recode()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, limit);
        QFETCH(QStringList, after);
        Job job = recodeJob(m_root->path(), sizes);
        job.start.fileSizeLimit = rlim_t(limit);
        const ProgramRun run = runProgram(job.start);

        checkReported(run, 1,
                      {QStringLiteral("Stream write error"), QStringLiteral("File too large")});
        QStringList lines;
        for (int i = 0; i < sizes.size(); ++i) {
            const QString name = QStringLiteral("listing%1.txt").arg(i + 1);
            lines << (after[i] == QLatin1String("recoded")
                          ? QStringLiteral("recoded: ") + name
                          : QStringLiteral("error: Stream write error: \"%1\". File too large")
                                .arg(QDir::toNativeSeparators(job.files[i].path)));
        }
        QCOMPARE(run.lines, lines);
        checkFiles(job, after);
    }

    void extractAndConvert_data()
    {
        QTest::addColumn<QList<qint64>>("entrySizes");
        QTest::addColumn<qint64>("oldSize"); // last week's listings, or -1 for none
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("errorParts");

        const QList<qint64> bigInter = {64 * KiB, 64 * KiB, 2 * MiB,  64 * KiB,
                                        64 * KiB, 64 * KiB, 64 * KiB, 64 * KiB};
        const QStringList interFails = {QStringLiteral("INTER.TXT"),
                                        QStringLiteral("File too large")};
        QTest::newRow("an entry over the limit, last week's listings there")
            << bigInter << 16 * KiB << 1 * MiB << states("old*8") << interFails;
        // A write that gets only part of its bytes out tells no reason; the next one does.
        QTest::newRow("an entry over the limit, limit inside a write")
            << bigInter << 16 * KiB << 1 * MiB + 1000 << states("old*8") << interFails;
        QTest::newRow("an entry over the limit, no listings yet")
            << bigInter << qint64(-1) << 1 * MiB << states("none*8") << interFails;
        // N_KAN.TXT is extracted whole; recoded, it grows past the limit.
        QList<qint64> nkanNearLimit(8, 64 * KiB);
        nkanNearLimit[3] = 1 * MiB - 4 * KiB;
        QTest::newRow("archive fits, a recoded listing does not")
            << nkanNearLimit << 16 * KiB << 1 * MiB << states("recoded*3 extracted recoded*4")
            << QStringList{QStringLiteral("Stream write error")};
    }

    // Nothing is recoded unless everything was extracted; a listing that fails leaves the others
    // to be recoded.
    void extractAndConvert()
    {
        QFETCH(QList<qint64>, entrySizes);
        QFETCH(qint64, oldSize);
        QFETCH(qint64, limit);
        QFETCH(QStringList, after);
        QFETCH(QStringList, errorParts);
        const ListingArchive archive =
            writeListingArchive(m_archives->filePath(QStringLiteral("!region.rar")), entrySizes);
        Job job = extractJob(m_root->path(), archive, oldSize);
        job.start.fileSizeLimit = rlim_t(limit);
        const ProgramRun run = runProgram(job.start);

        checkReported(run, 1, errorParts);
        checkFiles(job, after);
    }

    void settings_data()
    {
        QTest::addColumn<qint64>("oldSize"); // -1: no rad_ir.ini yet
        QTest::addColumn<qint64>("limitBelowNew");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("limit long before the end") << 64 * KiB << 48 * KiB << states("old");
        QTest::newRow("only the last byte past the limit") << 4 * KiB << qint64(1) << states("old");
        QTest::newRow("no rad_ir.ini yet") << qint64(-1) << qint64(1) << states("none");
    }

    // "Применить" in the settings panel of the real window.
    void settings()
    {
        QFETCH(qint64, oldSize);
        QFETCH(qint64, limitBelowNew);
        QFETCH(QStringList, after);
        Job job = settingsJob(m_root->path(), oldSize);
        job.start.fileSizeLimit = rlim_t(job.files[0].states[1].second.size - limitBelowNew);
        const ProgramRun run = runProgram(job.start);

        checkReported(run, 0, {QStringLiteral("Unable to write to rad_ir.ini.")});
        checkFiles(job, after);
    }

    void launcher_data()
    {
        QTest::addColumn<bool>("oldLauncher");
        QTest::addColumn<qint64>("limitBelowNew");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("an older launcher, only the last byte past the limit")
            << true << qint64(1) << states("old");
        QTest::newRow("an older launcher, limit at 16 bytes")
            << true << qint64(-16) << states("old");
        QTest::newRow("no launcher yet") << false << qint64(1) << states("none");
    }

    // "Создать ярлык программы на рабочем столе" in the real window.
    void launcher()
    {
        QFETCH(bool, oldLauncher);
        QFETCH(qint64, limitBelowNew);
        QFETCH(QStringList, after);
        Job job = launcherJob(m_root->path(), oldLauncher, m_launcher);
        // A negative value is the limit itself.
        job.start.fileSizeLimit =
            rlim_t(limitBelowNew < 0 ? -limitBelowNew : m_launcher.size - limitBelowNew);
        const ProgramRun run = runProgram(job.start);

        checkReported(run, 0,
                      {QStringLiteral("Cannot write file \"%1\"").arg(job.files[0].path),
                       QStringLiteral("File too large")});
        checkFiles(job, after);
    }
};

QTEST_GUILESS_MAIN(TestFileSizeLimit)
#include "tst_filesizelimit.moc"
