// The program run from scripts: real processes in a temporary folder, no display.

#include "convert/TextRecoder.h"
#include "settings/SettingsFile.h"
#include "support/Rar5Writer.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

// What one finished process left behind. An exit code of -1 stands for a crash, so a comparison
// with 0, 1 or 2 also proves a normal exit. Only standard output is kept in the lines.
struct Run {
    int exitCode = -1;
    QStringList lines;
};

// The name goes into the text, so two listings differ in content and a mix-up between files shows
// in a byte comparison.
QByteArray listing866(const QString& name)
{
    return test::cp866(QStringLiteral("Программа %1\r\n07:00 Доброе утро\r\n08:00 Новости дня\r\n").arg(name));
}

} // namespace

// The tests share one temporary folder and nothing empties it between them, so files left by one
// are there for the next. Qt Test runs the slots in the order declared; a new test should write
// the files it depends on itself.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs the program to its end and blocks meanwhile, so it suits only commands that exit by
    // themselves. A process still running after 30 seconds aborts the whole test program through
    // qFatal.
    Run lindrel(const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // a window would fail
        // Keeps the settings of whoever runs the tests out of the result.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral(".config")));
        p.setProcessEnvironment(env);
        // Relative arguments such as "a.txt" are resolved against this folder.
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral(LINDREL_PROGRAM), arguments);
        if (!p.waitForFinished(30000))
            qFatal("lindrel did not finish");
        Run run;
        // QProcess gives a meaningful exit code only after a normal exit.
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Skipping empty parts drops the piece after the final newline; otherwise the line counts
        // below would be one too high.
        run.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return run;
    }

    QString here(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void recodesFiles()
    {
        writeBytes(here(QStringLiteral("a.txt")), listing866(QStringLiteral("A")));
        writeBytes(here(QStringLiteral("b.txt")), recodeText(listing866(QStringLiteral("B")))); // already 1251
        const Run run = lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                 QStringLiteral("missing.txt")});
        // One missing file is enough for exit code 1, though the files before it are still
        // handled.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines.size(), 3);
        QCOMPARE(run.lines[0], QStringLiteral("recoded: a.txt"));
        QCOMPARE(run.lines[1], QStringLiteral("left as it was, already in code page 1251: b.txt"));
        // The argument was relative, yet the error names the full path.
        QCOMPARE(run.lines[2], QStringLiteral("error: Cannot open file \"%1\". No such file or directory")
                                   .arg(here(QStringLiteral("missing.txt"))));
        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), recodeText(listing866(QStringLiteral("A"))));
        QCOMPARE(readBytes(here(QStringLiteral("b.txt"))), recodeText(listing866(QStringLiteral("B"))));

        // By now a.txt is in 1251; leaving it alone counts as success.
        QCOMPARE(lindrel({QStringLiteral("--recode"), QStringLiteral("a.txt")}).exitCode, 0);
    }

    void extractsAndConverts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("archive");
        // No archive is named here, so the program has to find this name by itself.
        QTest::newRow("the stored archive name") << QStringList{QStringLiteral("--extract-and-convert")}
                                                 << "!region.rar";
        QTest::newRow("--archive") << QStringList{QStringLiteral("--extract-and-convert"), QStringLiteral("--archive"),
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
        QCOMPARE(run.lines.size(), 10);
        QVERIFY(run.lines[0].endsWith(archive));
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(run.lines[2 + i], QStringLiteral("recoded: ") + DefaultFileList()[i]);
            QCOMPARE(readBytes(here(DefaultFileList()[i])), recodeText(listing866(DefaultFileList()[i])));
        }
        // Both rows use the same folder: with the first archive gone, the second row can pass only
        // by reading the one given with --archive.
        QFile::remove(here(archive));
    }

    void failedExtractionRecodesNothing()
    {
        // Overwrites any listing an earlier test left under this name, so a recoding or
        // replacement would show.
        writeBytes(here(QStringLiteral("UT1.TXT")), "stale");
        const Run run = lindrel({QStringLiteral("--extract-and-convert"), QStringLiteral("--archive"), QStringLiteral("none.rar")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.lines.last().startsWith(QStringLiteral("error: ")));
        QVERIFY(run.lines.last().contains(here(QStringLiteral("none.rar"))));
        QCOMPARE(readBytes(here(QStringLiteral("UT1.TXT"))), QByteArray("stale"));
    }

    // "Open with": files given alone open the window and are recoded there.
    void openWithRecodesInTheWindow()
    {
        const QString file = here(QStringLiteral("opened.txt"));
        writeBytes(file, listing866(QStringLiteral("Open")));
        // Started directly because the helper above waits for an exit, and this process stays
        // open.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), here(QStringLiteral(".config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral(LINDREL_PROGRAM), {file});
        // The recoding happens in another process at an unknown moment, so the file is read again
        // until it matches or 10 seconds pass.
        QTRY_COMPARE_WITH_TIMEOUT(readBytes(file), recodeText(listing866(QStringLiteral("Open"))), 10000);
        QCOMPARE(p.state(), QProcess::Running); // the window waits for its closing message to be read
        p.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        p.waitForFinished();
    }

    void helpAndVersion()
    {
        const Run help = lindrel({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.lines.join(u'\n').contains(QStringLiteral("--extract-and-convert")));
        const Run version = lindrel({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.lines, QStringList(QStringLiteral("lindrel 2.0.0.0")));
        // Without any file the command ends with 2, distinct from the 1 of a file that failed.
        QCOMPARE(lindrel({QStringLiteral("--recode")}).exitCode, 2);
    }
};

// The test itself runs without a GUI application, so it needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
