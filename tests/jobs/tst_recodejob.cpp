// The jobs that recode several files: listed names found in the working folder, the order, the
// stop at a failure, and a job stopped by the user.

#include "jobs/RecodeJob.h"
#include "jobs/RunEnding.h"
#include "support/BlockedWriter.h"
#include "support/TestFiles.h"
#include "words/Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

// Keeps the order and gives an empty string its own entry instead of dropping it, so the skipping
// of empty names is left to recodeEach, which is what the tests below exercise.
std::vector<std::filesystem::path> paths(const QStringList& names)
{
    std::vector<std::filesystem::path> result;
    for (const QString& name : names)
        result.push_back(test::native(name));
    return result;
}

} // namespace

// Every test works in a temporary folder of its own, so rows share no files. Inputs are written as
// CP866 bytes and read back as bytes: CP1251 means the file was recoded, the original bytes mean
// it was left alone.
class TestRecodeJob : public QObject {
    Q_OBJECT

private slots:
    // A listed name finds its file whatever its letter case, inside the working folder only,
    // and a list holds file names: a name with a folder part is refused.
    void listedNamesAreFoundInTheFolder_data()
    {
        QTest::addColumn<QStringList>("files"); // in the folder; "name>target" is a link
        QTest::addColumn<QString>("listed");    // the name in the list
        QTest::addColumn<QString>("recoded");   // the file that must be recoded, or empty
        QTest::addColumn<int>("step");          // the FileError step when refused
        using Step = FileError::Step;
        const QString ut1 = QStringLiteral("UT1.TXT");
        // The file is recoded under the spelling it has on disk, ut1.txt, not under the listed
        // one.
        QTest::newRow("another letter case")
            << QStringList{u"ut1.txt"_qs} << ut1 << u"ut1.txt"_qs << int(Step::None);
        // Both spellings must exist as separate files, so this row and the next need a file system
        // that tells letter case apart.
        QTest::newRow("the exact spelling wins")
            << QStringList{u"ut1.txt"_qs, u"UT1.TXT"_qs} << ut1 << u"UT1.TXT"_qs << int(Step::None);
        // With no exact match to prefer, neither file may be chosen: the expected name is empty,
        // so both must keep their bytes.
        QTest::newRow("several spellings, none exact") << QStringList{u"ut1.txt"_qs, u"Ut1.Txt"_qs}
                                                       << ut1 << QString() << int(Step::Ambiguous);
        QTest::newRow("a link inside the folder")
            << QStringList{u"sub/real.txt"_qs, u"UT1.TXT>sub/real.txt"_qs} << ut1
            << u"sub/real.txt"_qs << int(Step::None);
        QTest::newRow("a link leading outside") << QStringList{u"UT1.TXT>../outside.txt"_qs} << ut1
                                                << QString() << int(Step::OutsideFolder);
        // The link text up/outside.txt has no ".." in it. It leaves the folder only once up is
        // itself followed to "..", so a check of the text alone would miss it.
        QTest::newRow("a link leading outside through a folder link")
            << QStringList{u"up>.."_qs, u"UT1.TXT>up/outside.txt"_qs} << ut1 << QString()
            << int(Step::OutsideFolder);
        // The file really exists at sub/UT1.TXT, so the refusal must come from the form of the
        // name and not from a failed search.
        QTest::newRow("a folder part in the list")
            << QStringList{u"sub/UT1.TXT"_qs} << u"sub/UT1.TXT"_qs << QString()
            << int(Step::NotAFileName);
        QTest::newRow("a way out in the list")
            << QStringList{} << u"../outside.txt"_qs << QString() << int(Step::NotAFileName);
        QTest::newRow("two ways out in the list")
            << QStringList{} << u"../../outside.txt"_qs << QString() << int(Step::NotAFileName);
        QTest::newRow("an absolute name in the list")
            << QStringList{} << u"/etc/x"_qs << QString() << int(Step::NotAFileName);
        // Unlike the rows where UT1.TXT is a link, here the listed name itself passes through the
        // link, so it counts as a name with a folder part and gives NotAFileName, not
        // OutsideFolder.
        QTest::newRow("a link to a folder outside, then a name")
            << QStringList{u"linkdir>.."_qs} << u"linkdir/outside.txt"_qs << QString()
            << int(Step::NotAFileName);
    }

    void listedNamesAreFoundInTheFolder()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, listed);
        QFETCH(QString, recoded);
        QFETCH(int, step);
        QTemporaryDir root;
        // The working folder sits one level below the temporary root, so "../outside.txt" leads to
        // a real file that the test can check afterwards.
        const QString folder = root.filePath(QStringLiteral("work"));
        // Made for every row, because some rows write into sub or link to a file there.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        const QByteArray text = test::cp866(QStringLiteral("Программа передач\n"));
        writeBytes(root.filePath(QStringLiteral("outside.txt")), text);
        for (const QString& file : files) {
            // "UT1.TXT>sub/real.txt" splits into the link's name and its target, while a plain
            // "ut1.txt" gives one part and is written as a file. A relative target is resolved
            // from the folder that holds the link.
            const QStringList link = file.split(u'>');
            if (link.size() == 2)
                QVERIFY(QFile::link(link[1], QDir(folder).filePath(link[0])));
            else
                writeBytes(QDir(folder).filePath(file), text);
        }
        const RecodeReport report =
            recodeListed(ListedRecodeRequest(test::native(folder), {listed}));
        // A refused name still yields an outcome, which carries the step compared next.
        QCOMPARE(report.outcomes.size(), 1);
        QCOMPARE(int(report.outcomes[0].error.step), step);
        QCOMPARE(readBytes(root.filePath(QStringLiteral("outside.txt"))), text);
        for (const QString& file : files) {
            const QString name = file.section(u'>', 0, 0);
            // A link has no bytes of its own to compare. Its target is checked under its own entry
            // in the list, or as outside.txt above.
            if (file.contains(u'>'))
                continue;
            // A recoded file changes in two ways: the letters go from CP866 to CP1251 and the line
            // end from LF to CRLF. In refused rows the expected name is empty and matches no file,
            // so every file must keep its text.
            const QByteArray expected =
                name == recoded ? test::cp1251(QStringLiteral("Программа передач\r\n")) : text;
            QCOMPARE(readBytes(QDir(folder).filePath(name)), expected);
        }
    }

    // The message of a refused listed name names its field of the list, whatever way out the
    // name takes.
    void aFolderPartNamesTheField_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::newRow("a folder part") << u"news/UT2.TXT"_qs;
        QTest::newRow("two ways out") << u"../../x"_qs;
        QTest::newRow("an absolute name") << u"/etc/x"_qs;
        QTest::newRow("a link to a folder outside, then a name") << u"linkdir/UT1.TXT"_qs;
    }

    void aFolderPartNamesTheField()
    {
        QFETCH(QString, listed);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("work"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(outside));
        const QByteArray text = test::cp866(QStringLiteral("Программа передач\n"));
        // Gives linkdir/UT1.TXT a real file to reach, so that row is not refused merely because
        // nothing is there.
        writeBytes(outside + QStringLiteral("/UT1.TXT"), text);
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/linkdir")));
        // The empty first name yields no outcome but still counts as a field. The one outcome
        // therefore has position 2, counted from 1, and the message says «Файл 2».
        const RecodeReport report =
            recodeListed(ListedRecodeRequest(test::native(folder), {QString(), listed}));
        QCOMPARE(report.outcomes.size(), 1);
        QCOMPARE(report.outcomes[0].position, 2);
        QCOMPARE(listConversionMessage(report).text,
                 QStringLiteral("В поле «Файл 2» указано «%1»: в списке файлов указываются "
                                "только имена файлов в рабочей папке, без других папок. Файл не "
                                "перекодирован.")
                     .arg(listed));
        QCOMPARE(readBytes(outside + QStringLiteral("/UT1.TXT")), text);
    }

    // A listed name that is a FIFO, a socket, or a link to one inside the folder is refused as
    // not a regular file without being opened: a writer waiting on the FIFO keeps waiting, and
    // its data stays for its reader.
    void listedSpecialFilesAreNeverOpened_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("throughLink"); // UT1.TXT is a link to sub/special
        QTest::newRow("a FIFO with a writer waiting") << int(S_IFIFO) << false;
        QTest::newRow("a link to a FIFO with a writer waiting") << int(S_IFIFO) << true;
        QTest::newRow("a socket") << int(S_IFSOCK) << false;
        QTest::newRow("a link to a socket") << int(S_IFSOCK) << true;
    }

    void listedSpecialFilesAreNeverOpened()
    {
        QFETCH(int, type);
        QFETCH(bool, throughLink);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        const QString special = folder.filePath(throughLink ? QStringLiteral("sub/special")
                                                            : QStringLiteral("UT1.TXT"));
        // The link is made before its target exists, which a symbolic link allows;
        // placeSpecialFile then creates sub/special.
        if (throughLink)
            QVERIFY(QFile::link(QStringLiteral("sub/special"),
                                folder.filePath(QStringLiteral("UT1.TXT"))));
        const QByteArray data("06:00 \x8D\xAE\xA2\xAE\xE1\xE2\xA8\n");
        test::BlockedWriter writer;
        QVERIFY(test::placeSpecialFile(type, special, data, writer));
        Run run(RunCommand::ListConversion);
        // The name is listed in lower case while the entry is UT1.TXT, so the refusal is tested
        // after the search that ignores letter case.
        const RecodeReport report = recodeListed(
            ListedRecodeRequest(test::native(folder.path()), {QStringLiteral("ut1.txt")})
                .inRun(&run));
        // The run is finished before the checks, because a failed QCOMPARE returns from the
        // function at once and would skip it.
        finishRun(run, false);
        QCOMPARE(report.outcomes.size(), 1);
        QCOMPARE(int(report.outcomes[0].error.step), int(FileError::Step::NotRegular));
        // The helper returns an empty string when the special file was left alone, and otherwise
        // the text shown as the failure message.
        const QString leftAlone = test::specialFileLeftAlone(type, special, data, writer);
        QVERIFY2(leftAlone.isEmpty(), qPrintable(leftAlone));
    }

    void listSkipsEmptyNamesAndStopsAtTheFirstFailure()
    {
        QTemporaryDir dir;
        // The names below are relative and count on this folder being current. Being declared
        // after dir, it is destroyed before dir removes the folder.
        test::CurrentFolder inside(dir.path());
        writeBytes(QStringLiteral("A.TXT"), test::cp866(QStringLiteral("Анонс")));
        writeBytes(QStringLiteral("C.TXT"), test::cp866(QStringLiteral("Бокс")));
        // A.TXT is recoded, the empty name is passed over, B.TXT does not exist and fails, and
        // C.TXT is not reached. No failure policy is given, so this also pins stopping as the
        // default.
        const RecodeReport stopped =
            recodeEach(RecodeRequest(paths({QStringLiteral("A.TXT"), QString(),
                                            QStringLiteral("B.TXT"), QStringLiteral("C.TXT")})));
        QVERIFY(stopped.failed());
        const QString error = fileErrorText(stopped.errors().value(0));
        // B.TXT is missing from this list because it was tried: a failed file is reported among
        // the errors.
        QCOMPARE(test::fromNative(stopped.notReached), QStringList{QStringLiteral("C.TXT")});
        // The message gives the full path although the name was passed as a relative one. Only its
        // beginning is compared, so the wording after the file name is left open.
        QVERIFY2(error.startsWith(
                     QStringLiteral("Cannot open file \"%1\"")
                         .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("B.TXT"))))),
                 qPrintable(error));
        QCOMPARE(readBytes(QStringLiteral("A.TXT")), test::cp1251(QStringLiteral("Анонс")));
        QCOMPARE(readBytes(QStringLiteral("C.TXT")),
                 test::cp866(QStringLiteral("Бокс"))); // not reached

        // C.TXT is still in CP866 from the stopped job, so this run has real work to do. Empty
        // names on both sides show that they are skipped at the start and at the end too.
        QVERIFY(!recodeEach(RecodeRequest(paths({QString(), QStringLiteral("C.TXT"), QString()})))
                     .failed());
        QCOMPARE(readBytes(QStringLiteral("C.TXT")), test::cp1251(QStringLiteral("Бокс")));
    }

    // A job the user stops leaves every file it had not finished as it was, whatever its
    // policy, and says which it did not reach.
    void aStoppedJobLeavesTheRest_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("the list conversion") << true;
        QTest::newRow("dropped files") << false;
    }

    void aStoppedJobLeavesTheRest()
    {
        QFETCH(bool, listed);
        QTemporaryDir dir;
        const QStringList names = {QStringLiteral("A.TXT"), QStringLiteral("B.TXT"),
                                   QStringLiteral("C.TXT")};
        const QByteArray text = test::cp866(QStringLiteral("Анонс недели"));
        for (const QString& name : names)
            writeBytes(dir.filePath(name), text);
        // The sink holds this token by reference and the job gets its address, so it must outlive
        // the call.
        CancelToken cancel;
        // Stopped once the first file is done.
        const OutcomeSink stopAfterFirst = [&cancel](const FileOutcome&) { cancel.cancel(); };
        // recodeEach takes no folder and needs full paths, while recodeListed gets the folder and
        // the bare names.
        QStringList full;
        for (const QString& name : names)
            full << dir.filePath(name);
        // GoOn would carry the second job past a failed file, so its ending early can be due only
        // to the cancelled token.
        const RecodeReport report =
            listed ? recodeListed(ListedRecodeRequest(test::native(dir.path()), names)
                                      .reporting(stopAfterFirst)
                                      .cancelledBy(&cancel))
                   : recodeEach(RecodeRequest(paths(full))
                                    .onFailure(OnFailure::GoOn)
                                    .reporting(stopAfterFirst)
                                    .cancelledBy(&cancel));
        // Of three files, A.TXT is recoded and its report cancels the token, B.TXT gets the
        // Cancelled outcome, and C.TXT gets none and is counted in notReached: two outcomes and
        // one name left.
        QCOMPARE(report.outcomes.size(), 2);
        QCOMPARE(report.outcomes[0].verdict, RecodeOutcome::Recoded);
        QCOMPARE(report.outcomes[1].error.step, FileError::Step::Cancelled);
        // The cast is needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(report.notReached.size(), std::size_t(1));
        // Stopping does not undo finished work: the first file keeps its new encoding.
        QCOMPARE(readBytes(dir.filePath(names[0])), test::cp1251(QStringLiteral("Анонс недели")));
        QCOMPARE(readBytes(dir.filePath(names[1])), text);
        QCOMPARE(readBytes(dir.filePath(names[2])), text);
    }
};

// Runs the tests without a GUI application, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecodeJob)
#include "tst_recodejob.moc"
