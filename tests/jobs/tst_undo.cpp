// Undoing runs: every kind of run steps back to the folder as it was, byte for byte; an edit made
// after a run is never lost, neither by the next run nor by an undo; two runs in one folder
// never mix; a listing today's archive did not hold is missing, not yesterday's file.

#include "archives/ZipWriter.h"
#include "extract/ExtractArchive.h"
#include "jobs/DefaultFileList.h"
#include "jobs/OneClickJob.h"
#include "jobs/RecodeJob.h"
#include "jobs/RunEnding.h"
#include "jobs/Undo.h"
#include "support/InterruptedRun.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

// Every file and folder below `folder` but the journal, as path -> mode and bytes.
using Tree = QMap<QString, QByteArray>;
Tree snapshot(const QString& folder)
{
    Tree tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name == u".lindrel" || name.startsWith(u".lindrel/"))
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            qFatal("cannot look at %s", qPrintable(path));
        const QByteArray mode = QByteArray::number(st.st_mode, 8) + ' ';
        tree[name] = S_ISDIR(st.st_mode) ? mode : mode + readBytes(path);
    }
    return tree;
}

QByteArray listing(const QString& text)
{
    return test::cp866(text + QStringLiteral("\r\n"));
}

// Today's listing of a channel, as the archive holds it.
QByteArray todaysListing(const QString& name)
{
    return listing(QStringLiteral("Сегодня, канал ") + name);
}

// The archive of the day: the eight listings, and a note beside them; `replaced` puts other
// bytes in place of a listing.
QByteArray todaysArchive(const QStringList& leftOut = {}, bool lowerCase = false,
                         const QHash<QString, QByteArray>& replaced = {})
{
    test::ZipWriter zip;
    for (const QString& name : DefaultFileList())
        if (!name.isEmpty() && !leftOut.contains(name))
            zip.addFile(lowerCase ? name.toLower() : name,
                        replaced.value(name, todaysListing(name)));
    zip.addFile(QStringLiteral("note.txt"), listing(QStringLiteral("Записка редакции")));
    return zip.archive();
}

// A folder holding yesterday's recoded listings and an old archive.
struct Folder {
    QTemporaryDir dir;
    QString path = dir.path();
    std::filesystem::path native = test::native(path);
    QString archive = path + QStringLiteral("/tv.zip");

    Folder()
    {
        for (const QString& name : DefaultFileList())
            if (!name.isEmpty())
                writeBytes(path + u'/' + name,
                           test::cp1251(QStringLiteral("Вчера, канал ") + name + u"\r\n"_qs));
        writeBytes(archive, todaysArchive());
    }
    QString file(const QString& name) const { return path + u'/' + name; }
};

// The one-click run on the folder's archive, in `run`.
OneClickReport oneClick(const Folder& folder, Run& run)
{
    return extractAndConvert(OneClickRequest(test::native(folder.archive), folder.native, run));
}

// A kind of run: what the user does to the folder before it, then the run itself.
struct RunKind {
    std::function<void(const Folder&)> prepare;
    std::function<bool(const Folder&, Run&)> run;
};

void todaysListingsUnconverted(const Folder& folder)
{
    for (const QString& name : DefaultFileList())
        if (!name.isEmpty())
            writeBytes(folder.file(name), todaysListing(name));
}

bool recodeList(const Folder& folder, Run& run)
{
    const QStringList names(DefaultFileList().begin(), DefaultFileList().end());
    return !recodeListed(ListedRecodeRequest(folder.native, names).inRun(&run)).failed();
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    // Each kind of run, undone: the folder is as it was before the run, and there is nothing
    // more to undo.
    void undoStepsBackEveryKindOfRun_data()
    {
        QTest::addColumn<RunCommand>("command");
        QTest::addColumn<RunKind>("kind");
        const auto nothing = [](const Folder&) {};
        QTest::newRow("extract and convert")
            << RunCommand::OneClick
            << RunKind{nothing, [](const Folder& f, Run& run) {
                           return !extractAndConvert(
                                       OneClickRequest(test::native(f.archive), f.native, run))
                                       .failed();
                       }};
        QTest::newRow("extract only")
            << RunCommand::ExtractOnly
            << RunKind{nothing, [](const Folder& f, Run& run) {
                           ExtractionError error;
                           return extractTextFiles(
                               ExtractRequest(test::native(f.archive), f.native).inRun(&run),
                               &error);
                       }};
        QTest::newRow("the list of files")
            << RunCommand::ListConversion << RunKind{todaysListingsUnconverted, recodeList};
        QTest::newRow("one chosen file")
            << RunCommand::ChosenFile
            << RunKind{[](const Folder& f) {
                           writeBytes(f.file(u"pick.txt"_qs), listing(u"Выбранный файл"_qs));
                       },
                       [](const Folder& f, Run& run) {
                           return !recodeEach(RecodeRequest({test::native(f.file(u"pick.txt"_qs))})
                                                  .inRun(&run))
                                       .failed();
                       }};
    }

    void undoStepsBackEveryKindOfRun()
    {
        QFETCH(RunCommand, command);
        QFETCH(RunKind, kind);
        Folder folder;
        kind.prepare(folder);
        const Tree before = snapshot(folder.path);
        {
            Run run(command);
            QVERIFY(kind.run(folder, run));
            QVERIFY(finishRun(run, false).undoable);
        }
        QVERIFY(snapshot(folder.path) != before);

        // Another folder's journal is not this one's: its undo finds nothing.
        QTemporaryDir other;
        QVERIFY(!undoLastRun(test::native(other.path())).found);

        const UndoReport undone = undoLastRun(folder.native);
        QVERIFY(undone.found);
        QCOMPARE(undone.command, command);
        QVERIFY(!undone.files.failed());
        QVERIFY(undone.files.changedAnything());
        QVERIFY(undone.files.edited.empty());
        QVERIFY(!undone.more);
        QCOMPARE(snapshot(folder.path), before);
        QVERIFY(!undoLastRun(folder.native).found);
    }

    // A person edits a converted listing. The next run replaces it and says so; undoing that
    // run brings the edit back; undoing the run before keeps the edit in the journal, and says
    // where.
    void editsAreNeverLost()
    {
        Folder folder;
        const QString ut1 = folder.file(QStringLiteral("UT1.TXT"));
        todaysListingsUnconverted(folder);
        {
            Run first(RunCommand::ListConversion);
            QVERIFY(recodeList(folder, first));
            QVERIFY(finishRun(first, false).edited.empty());
        }
        const QByteArray converted = readBytes(ut1);
        const QByteArray edited = converted + test::cp1251(QStringLiteral("Правка вёрстки\r\n"));
        writeBytes(ut1, edited);

        {
            Run second(RunCommand::OneClick);
            QVERIFY(!extractAndConvert(
                         OneClickRequest(test::native(folder.archive), folder.native, second))
                         .failed());
            const RunEnding ending = finishRun(second, false);
            QCOMPARE(test::fromNative(ending.edited), QStringList{ut1});
        }
        QCOMPARE(readBytes(ut1), converted); // today's archive holds the same text

        UndoReport undone = undoLastRun(folder.native);
        QVERIFY(undone.found && !undone.files.failed());
        QVERIFY(undone.more); // the first run
        QCOMPARE(readBytes(ut1), edited);

        // The first run is undone over the edit: the edit is kept, and named.
        writeBytes(ut1, edited + "more\r\n");
        undone = undoLastRun(folder.native);
        QVERIFY(undone.found && !undone.files.failed());
        QCOMPARE(test::fromNative(undone.files.edited), QStringList{ut1});
        QCOMPARE(undone.files.keptAs.size(), size_t(1));
        QCOMPARE(readBytes(test::fromNative(undone.files.keptAs.front())), edited + "more\r\n");
        QCOMPARE(readBytes(ut1), listing(QStringLiteral("Сегодня, канал UT1.TXT")));
    }

    // Two runs in one folder at once: the second is refused while the first holds the folder,
    // and nothing of it mixes with the first.
    void secondRunAtOnceIsRefused()
    {
        Folder folder;
        todaysListingsUnconverted(folder);
        Run first(RunCommand::ListConversion);
        QVERIFY(recodeList(folder, first));
        const Tree during = snapshot(folder.path);

        Run second(RunCommand::ExtractOnly);
        ExtractionError error;
        QVERIFY(!extractTextFiles(
            ExtractRequest(test::native(folder.archive), folder.native).inRun(&second), &error));
        QCOMPARE(error.kind, ExtractionError::Kind::Busy);
        QCOMPARE(snapshot(folder.path), during);

        QVERIFY(finishRun(first, false).undoable);
        QVERIFY(undoLastRun(folder.native).found);
    }

    // Right after a crash, the run the crash left open is the last run: undoing puts it back
    // and stops there, and the run before it stays done until the next undo.
    void undoRightAfterACrashPutsBackOnlyThatRun()
    {
        Folder folder;
        todaysListingsUnconverted(folder);
        {
            Run first(RunCommand::ListConversion);
            QVERIFY(recodeList(folder, first));
            QVERIFY(finishRun(first, false).undoable);
        }
        writeBytes(folder.file(u"pick.txt"_qs), listing(u"Выбранный файл"_qs));
        const Tree beforeCrash = snapshot(folder.path);
        test::recodeAndCrash({folder.file(u"pick.txt"_qs)});
        QVERIFY(snapshot(folder.path) != beforeCrash);

        const UndoReport recovered = undoLastRun(folder.native);
        QCOMPARE(recovered.recovered.runs, 1);
        QCOMPARE(test::fromNative(recovered.recovered.restored),
                 QStringList{folder.file(u"pick.txt"_qs)});
        QVERIFY(!recovered.found);
        QVERIFY(recovered.more); // the list conversion
        QCOMPARE(snapshot(folder.path), beforeCrash);

        const UndoReport undone = undoLastRun(folder.native);
        QVERIFY(undone.found);
        QCOMPARE(undone.command, RunCommand::ListConversion);
        QCOMPARE(undone.recovered.runs, 0);
        QCOMPARE(readBytes(folder.file(DefaultFileList()[0])), todaysListing(DefaultFileList()[0]));
    }

    // A listing today's archive did not hold fails the one-click run, and nothing else: the
    // other seven are recoded all the same; yesterday's file of that name is left as it was, and
    // named as missing from the archive, with the file of that name in the folder as the disk
    // spells it, if there is one.
    void listingMissingFromTheArchiveIsMissing_data()
    {
        QTest::addColumn<QString>("yesterdays"); // the missing listing as the folder holds it
        QTest::addColumn<bool>("lowerCase");     // the archive's names, and today's on the disk
        const QString missing = DefaultFileList()[3];
        QTest::newRow("yesterday's listings there") << missing << false;
        QTest::newRow("only yesterday's missing one there, in lower case, listings so too")
            << missing.toLower() << true;
        QTest::newRow("no listing there") << QString() << false;
    }

    void listingMissingFromTheArchiveIsMissing()
    {
        QFETCH(QString, yesterdays);
        QFETCH(bool, lowerCase);
        Folder folder;
        const QString missing = DefaultFileList()[3];
        writeBytes(folder.archive, todaysArchive({missing}, lowerCase));
        if (yesterdays != missing)
            for (const QString& name : DefaultFileList())
                QVERIFY(QFile::remove(folder.file(name)));
        if (!yesterdays.isEmpty() && yesterdays != missing)
            writeBytes(folder.file(yesterdays), "yesterday\r\n");
        const QByteArray before =
            yesterdays.isEmpty() ? QByteArray() : readBytes(folder.file(yesterdays));

        Run run(RunCommand::OneClick);
        const OneClickReport report = oneClick(folder, run);
        QVERIFY(report.failed());
        const QList<FileError> errors = report.recoding.errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.front().step, FileError::Step::NotInArchive);
        QCOMPARE(test::fromNative(errors.front().path), folder.file(missing));
        QCOMPARE(test::fromNative(errors.front().target),
                 yesterdays.isEmpty() ? QString() : folder.file(yesterdays));
        if (!yesterdays.isEmpty())
            QCOMPARE(readBytes(folder.file(yesterdays)), before);
        QCOMPARE(report.recoding.outcomes.size(), 8);
        QCOMPARE(report.recoding.namesWith(RecodeOutcome::Recoded).size(), std::size_t(7));
        QVERIFY(report.recoding.notReached.empty());
        QVERIFY(report.extractedNotRecoded().empty());
        for (const QString& name : DefaultFileList())
            if (name != missing)
                QCOMPARE(readBytes(folder.file(lowerCase ? name.toLower() : name)),
                         test::cp1251(QStringLiteral("Сегодня, канал ") + name + u"\r\n"_qs));
        // The note beside the listings is extracted, not recoded.
        QCOMPARE(test::fromNative(report.others), QStringList{folder.file(u"note.txt"_qs)});
        QCOMPARE(readBytes(folder.file(u"note.txt"_qs)), listing(u"Записка редакции"_qs));
        finishRun(run, false);
    }

    // A listing the detector leaves alone (a note added in 1251 to a 866 listing) is left as
    // the archive brought it and named; the other seven are recoded all the same, and undone
    // with the run.
    void listingLeftAloneLeavesTheOthersRecoded()
    {
        Folder folder;
        const QString alone = DefaultFileList()[3];
        const QByteArray mixed =
            todaysListing(alone) +
            test::cp1251(QStringLiteral("Внимание! В программе передач возможны изменения.\r\n"));
        writeBytes(folder.archive, todaysArchive({}, false, {{alone, mixed}}));
        const QByteArray yesterdays = readBytes(folder.file(DefaultFileList()[0]));

        Run run(RunCommand::OneClick);
        const OneClickReport report = oneClick(folder, run);
        QVERIFY(report.failed());
        const QList<FileError> errors = report.recoding.errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.front().step, FileError::Step::Mixed);
        QCOMPARE(readBytes(folder.file(alone)), mixed);
        QCOMPARE(report.recoding.namesWith(RecodeOutcome::Recoded).size(), std::size_t(7));
        QCOMPARE(test::fromNative(report.extractedNotRecoded()), QStringList{folder.file(alone)});
        finishRun(run, false);

        QVERIFY(undoLastRun(folder.native).found);
        QCOMPARE(readBytes(folder.file(DefaultFileList()[0])), yesterdays);
    }
};

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
