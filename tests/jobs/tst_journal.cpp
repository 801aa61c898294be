// The journal of a folder against what others put there: a ".lindrel" that is another user's or
// no folder at all is left alone and named in the message; run folders and journals planted or
// damaged are never acted on; and what a run writes down is what it undoes, no more.

#include "archives/ZipWriter.h"
#include "extract/ExtractArchive.h"
#include "jobs/DefaultFileList.h"
#include "jobs/OneClickJob.h"
#include "jobs/RecodeJob.h"
#include "jobs/RunEnding.h"
#include "jobs/Undo.h"
#include "support/TestFiles.h"
#include "words/Messages.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

constexpr uid_t kOtherUser = 65534;

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

// Everything below `root`, the journal too unless `withJournal` is false: path -> type, mode,
// owner and bytes (a link's target).
using Tree = QMap<QString, QByteArray>;
Tree snapshot(const QString& root, bool withJournal = true)
{
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (!withJournal && name.contains(u".lindrel"))
            continue;
        struct stat st {};
        if (::lstat(local(path).constData(), &st) != 0)
            qFatal("cannot look at %s", qPrintable(path));
        QByteArray entry =
            QByteArray::number(st.st_mode, 8) + ' ' + QByteArray::number(st.st_uid) + ' ';
        if (S_ISLNK(st.st_mode))
            entry += QFile::symLinkTarget(path).toUtf8();
        else if (S_ISREG(st.st_mode))
            entry += readBytes(path);
        tree[name] = entry;
    }
    return tree;
}

// A folder "work" with a listing and an archive holding its new version, beside a folder
// "outside" with a file that must stay as it is. The root may be entered by anyone.
struct Scene {
    QTemporaryDir root;
    QString work = root.filePath(u"work"_qs);
    QString outside = root.filePath(u"outside"_qs);
    QString listing = work + u"/UT1.TXT"_qs;
    QString archive = root.filePath(u"tv.zip"_qs);
    QString victim = outside + u"/victim"_qs;

    Scene()
    {
        QDir(root.path()).mkdir(u"work"_qs);
        QDir(root.path()).mkdir(u"outside"_qs);
        ::chmod(local(root.path()).constData(), 0755);
        writeBytes(listing, test::cp866(u"Новости\r\n"_qs));
        writeBytes(victim, "victim\n");
        writeBytes(
            archive,
            test::ZipWriter().addFile(u"UT1.TXT"_qs, test::cp866(u"Погода\r\n"_qs)).archive());
    }
    std::filesystem::path folder() const { return test::native(work); }
    QString journal() const { return work + u"/.lindrel"_qs; }
};

// The messages the commands that change files give in the scene's folder, one a line: the
// recoding of the listing, the extraction, the undo.
QString messagesOfEveryCommand(const Scene& scene)
{
    QStringList messages;
    {
        Run run(RunCommand::ChosenFile);
        const RecodeReport report =
            recodeEach(RecodeRequest({test::native(scene.listing)}).inRun(&run));
        finishRun(run, false);
        messages << (report.failed() ? outcomeErrorText(report.outcomes.front()) : u"recoded"_qs);
    }
    {
        Run run(RunCommand::ExtractOnly);
        ExtractionError error;
        const bool ok = extractTextFiles(
            ExtractRequest(test::native(scene.archive), scene.folder()).inRun(&run), &error);
        const RunEnding ending = finishRun(run, !ok);
        messages << (ok ? u"extracted"_qs : extractionErrorText(error, ending));
    }
    messages << undoMessage(undoLastRun(scene.folder()), scene.folder()).text;
    return messages.join(u'\n');
}

using Plant = std::function<void(const Scene&)>;

// A run folder planted in the scene's journal, with `log` as its journal file.
QString plantRun(const Scene& scene, const QByteArray& log)
{
    const QString runs = scene.journal() + u"/runs"_qs;
    QDir().mkpath(runs);
    QString run = runs + u"/20200101-000000-000-abcd"_qs;
    QDir().mkpath(run);
    if (!log.isNull())
        writeBytes(run + u"/journal"_qs, log);
    return run;
}

QByteArray hex(const QByteArray& bytes)
{
    return bytes.toHex();
}

// The state of `path` as a journal line writes it.
QByteArray stateOf(const QString& path)
{
    struct stat st {};
    if (::stat(local(path).constData(), &st) != 0)
        qFatal("cannot look at %s", qPrintable(path));
    const FileState s = FileState::of(st);
    return QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) + ' ' +
           QByteArray::number(s.size) + ' ' + QByteArray::number(s.modifiedNs);
}

// The head of a log written for the folder `folder`, as a run of this folder's writes it.
QByteArray headFor(const QString& folder, int sequence = 1)
{
    const int fd = ::open(local(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const FolderId id = FolderId::ofFolder(fd);
    ::close(fd);
    if (id.device == 0)
        qFatal("cannot look at %s", qPrintable(folder));
    return "lindrel journal 2\nfolder " + QByteArray::number(id.device) + ' ' +
           QByteArray::number(id.inode) + ' ' + QByteArray::number(id.bornNs) + "\nsequence " +
           QByteArray::number(sequence) + "\ncommand recode\nstarted 1577836800\n";
}

// A log of the scene's folder whose one step says the run made the file at `step`, found now
// as `file` is: put back, it would take that file away.
QByteArray logMaking(const Scene& scene, const QByteArray& step, const QString& file,
                     const char* state)
{
    return headFor(scene.work) + "made " + hex(step) + " - " + stateOf(file) + '\n' + state;
}

} // namespace

Q_DECLARE_METATYPE(Plant)

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    // A ".lindrel" Lindrel may not use: every command that changes files refuses in that
    // folder, names it and why, changes no file, and touches nothing there or where a link
    // leads.
    void unusableJournalIsLeftAlone_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<bool>("asOtherUser"); // the commands run as another user than root
        QTest::addColumn<QString>("why");

        const QString otherUsers = u"принадлежит другому пользователю"_qs;
        const QString notAFolder = u"— не папка"_qs;
        QTest::newRow("another user's journal in a folder shared by all")
            << Plant([](const Scene& s) {
                   ::chmod(local(s.work).constData(), 01777);
                   QVERIFY(QDir().mkdir(s.journal()));
                   QVERIFY(::chmod(local(s.journal()).constData(), 0700) == 0);
                   QVERIFY(::chown(local(s.listing).constData(), kOtherUser, kOtherUser) == 0);
               })
            << true << otherUsers;
        // Root could write there, and must not.
        QTest::newRow("a journal folder planted by another user, open to all")
            << Plant([](const Scene& s) {
                   QVERIFY(QDir().mkdir(s.journal()));
                   QVERIFY(::chmod(local(s.journal()).constData(), 0777) == 0);
                   QVERIFY(::chown(local(s.journal()).constData(), kOtherUser, kOtherUser) == 0);
               })
            << false << otherUsers;
        QTest::newRow("a link to another folder")
            << Plant([](const Scene& s) { QVERIFY(QFile::link(s.outside, s.journal())); }) << false
            << notAFolder;
        QTest::newRow("a link leading nowhere") << Plant([](const Scene& s) {
            QVERIFY(QFile::link(s.root.filePath(u"nothing"_qs), s.journal()));
        }) << false << notAFolder;
        QTest::newRow("a file") << Plant([](const Scene& s) { writeBytes(s.journal(), "x"); })
                                << false << notAFolder;
    }

    void unusableJournalIsLeftAlone()
    {
        QFETCH(Plant, plant);
        QFETCH(bool, asOtherUser);
        QFETCH(QString, why);
        if (asOtherUser && ::geteuid() != 0)
            QSKIP("making a journal of another user needs root");
        Scene scene;
        plant(scene);
        if (QTest::currentTestFailed())
            return;
        const Tree before = snapshot(scene.root.path());

        const QString messages =
            asOtherUser ? test::runInChild([&] { return messagesOfEveryCommand(scene); },
                                           {RLIM_INFINITY, true})
                        : messagesOfEveryCommand(scene);

        const QStringList lines = messages.split(u'\n');
        QCOMPARE(lines.size(), 3);
        for (const QString& line : lines) {
            QVERIFY2(line.contains(why), qPrintable(line));
            QVERIFY2(line.contains(u"«"_qs + scene.work + u"»"_qs), qPrintable(line));
            QVERIFY2(line.contains(u".lindrel"_qs), qPrintable(line));
            QVERIFY2(line.contains(u"не изменены"_qs), qPrintable(line));
        }
        QCOMPARE(snapshot(scene.root.path()), before);
        QVERIFY(!QFileInfo::exists(scene.root.filePath(u"nothing"_qs)));
    }

    // In a folder a group shares, the journal is the group's: a member who did not make it
    // works with it, and undoes their own run.
    void journalSharedWithMyGroupIsUsed()
    {
        if (::geteuid() != 0)
            QSKIP("making a journal of another user needs root");
        Scene scene;
        QVERIFY(::chmod(local(scene.work).constData(), 02775) == 0);
        QVERIFY(QDir().mkdir(scene.journal()));
        QVERIFY(::chown(local(scene.journal()).constData(), kOtherUser, ::getegid()) == 0);
        QVERIFY(::chmod(local(scene.journal()).constData(), 02770) == 0);
        const QByteArray before = readBytes(scene.listing);

        const QString messages = messagesOfEveryCommand(scene);
        QCOMPARE(messages.section(u'\n', 0, 1), u"recoded\nextracted"_qs);
        QVERIFY2(messages.section(u'\n', 2).startsWith(u"Отменён запуск"_qs), qPrintable(messages));
        QVERIFY(undoLastRun(scene.folder()).found); // the recoding, before the extraction
        QCOMPARE(readBytes(scene.listing), before);
    }

    // In a folder a group shares, members with groups of their own each: what one extracts gets
    // the folder's group, the journal one made with the usual umask takes the other's runs, and
    // a run of one member cut short leaves the folder half done: the other's runs are refused
    // there, naming whose it is, and change nothing, until the first member's next start puts
    // the run back.
    void runsOfTwoMembersOfAGroup()
    {
        if (::geteuid() != 0)
            QSKIP("two members of a group need root to be made");
        constexpr uid_t kFirst = 65532, kSecond = 65533;
        const test::ChildLimits first{RLIM_INFINITY, false, kFirst};
        const test::ChildLimits second{RLIM_INFINITY, false, kSecond};
        Scene scene;
        QVERIFY(::chown(local(scene.work).constData(), 0, kOtherUser) == 0);
        QVERIFY(::chmod(local(scene.work).constData(), 02775) == 0);
        const QString other = scene.work + u"/UT2.TXT"_qs;
        writeBytes(other, test::cp866(u"Погода\r\n"_qs));
        for (const QString& file : {scene.listing, other}) {
            QVERIFY(::chown(local(file).constData(), 0, kOtherUser) == 0);
            QVERIFY(::chmod(local(file).constData(), 0664) == 0);
        }
        const auto recode = [](const QString& file) {
            Run run(RunCommand::ChosenFile);
            const RecodeReport report = recodeEach(RecodeRequest({test::native(file)}).inRun(&run));
            finishRun(run, false);
            return report.failed() ? outcomeErrorText(report.outcomes.value(0)) : QString();
        };
        // The first member extracts a note with the usual umask; the second recodes after.
        writeBytes(
            scene.archive,
            test::ZipWriter().addFile(u"NOTE.TXT"_qs, test::cp866(u"Записка\r\n"_qs)).archive());
        QCOMPARE(test::runInChild(
                     [&] {
                         ::umask(022);
                         ExtractionError error;
                         return extractTextFiles(
                                    ExtractRequest(test::native(scene.archive), scene.folder()),
                                    &error)
                                    ? QString()
                                    : extractionErrorText(error);
                     },
                     first),
                 QString());
        struct stat note {};
        QVERIFY(::stat(local(scene.work + u"/NOTE.TXT"_qs).constData(), &note) == 0);
        QCOMPARE(note.st_gid, gid_t(kOtherUser));
        QCOMPARE(test::runInChild(
                     [&] {
                         ::umask(002);
                         return recode(other);
                     },
                     second),
                 QString());
        const QByteArray weather = readBytes(other);

        // The first member's run, cut short: it never ends.
        const QByteArray listing = readBytes(scene.listing);
        QCOMPARE(test::runInChild(
                     [&] {
                         ::umask(002);
                         auto* run = new Run(RunCommand::ChosenFile);
                         return outcomeErrorText(
                             recodeEach(RecodeRequest({test::native(scene.listing)}).inRun(run))
                                 .outcomes.value(0));
                     },
                     first),
                 QString()); // no error: recoded
        const QByteArray halfDone = readBytes(scene.listing);
        QVERIFY(halfDone != listing);

        const QString refused = test::runInChild(
            [&] {
                ::umask(002);
                return recode(other) + u'\n' +
                       undoMessage(undoLastRun(scene.folder(), FolderJournal::Wait::No),
                                   scene.folder())
                           .text;
            },
            second);
        QVERIFY2(refused.count(u"прервалась работа Lindrel пользователя"_qs) == 2,
                 qPrintable(refused));
        QCOMPARE(readBytes(other), weather);
        QCOMPARE(readBytes(scene.listing), halfDone);

        // The first member starts again: their run is put back, and the folder is the others'.
        QCOMPARE(test::runInChild(
                     [&] { return QString::number(recoverInterruptedRuns(scene.folder()).runs); },
                     first),
                 u"1"_qs);
        QCOMPARE(readBytes(scene.listing), listing);
        QCOMPARE(test::runInChild(
                     [&] {
                         ::umask(002);
                         return QString::number(
                             undoLastRun(scene.folder(), FolderJournal::Wait::No).found);
                     },
                     second),
                 u"1"_qs); // the second member's own recoding, undone
        QVERIFY(readBytes(other) != weather);
    }

    // Run folders that no run of this user's wrote, or wrote and lost: recovery and undo act on
    // none of them, report nothing done, and never hang or crash.
    void plantedRunsAreNeverActedOn_data()
    {
        QTest::addColumn<Plant>("plant");
        const auto step = [](const QByteArray& step, const char* state) {
            return Plant([step, state](const Scene& s) {
                plantRun(s, logMaking(s, step, s.victim, state));
            });
        };
        QTest::newRow("a step out of the folder, the run left open")
            << step("../outside/victim", "");
        QTest::newRow("a step out of the folder, the run committed")
            << step("../outside/victim", "committed\n");
        QTest::newRow("an absolute step, the run left open") << Plant(
            [](const Scene& s) { plantRun(s, logMaking(s, local(s.victim), s.victim, "")); });
        QTest::newRow("an absolute step, the run committed") << Plant([](const Scene& s) {
            plantRun(s, logMaking(s, local(s.victim), s.victim, "committed\n"));
        });
        QTest::newRow("a step through a link in the folder") << Plant([](const Scene& s) {
            QVERIFY(QFile::link(s.outside, s.work + u"/away"_qs));
            plantRun(s, logMaking(s, "away/victim", s.victim, ""));
        });
        QTest::newRow("a pipe as the journal file") << Plant([](const Scene& s) {
            const QString run = plantRun(s, QByteArray());
            QVERIFY(::mkfifo(local(run + u"/journal"_qs).constData(), 0600) == 0);
        });
        QTest::newRow("a run folder of another user") << Plant([](const Scene& s) {
            const QString run = plantRun(s, logMaking(s, "UT1.TXT", s.listing, ""));
            QVERIFY(::chown(local(run).constData(), kOtherUser, kOtherUser) == 0);
        });
        QTest::newRow("a journal file of another user") << Plant([](const Scene& s) {
            const QString run = plantRun(s, logMaking(s, "UT1.TXT", s.listing, "committed\n"));
            QVERIFY(::chown(local(run + u"/journal"_qs).constData(), kOtherUser, kOtherUser) == 0);
        });
        QTest::newRow("a run folder that is a link") << Plant([](const Scene& s) {
            QDir().mkpath(s.journal() + u"/runs"_qs);
            writeBytes(s.outside + u"/journal"_qs, logMaking(s, "UT1.TXT", s.listing, ""));
            QVERIFY(QFile::link(s.outside, s.journal() + u"/runs/20200101-000000-000-abcd"_qs));
        });
        QTest::newRow("a journal cut in its first line")
            << Plant([](const Scene& s) { plantRun(s, "lindrel jour"); });
        QTest::newRow("a journal cut in a step") << Plant(
            [](const Scene& s) { plantRun(s, logMaking(s, "UT1.TXT", s.listing, "").chopped(6)); });
        QTest::newRow("steps with fields missing or wrong") << Plant([](const Scene& s) {
            plantRun(s, headFor(s.work) + "replaced\nreplaced zz\nmade-folder\ndropped\nreplaced " +
                            hex("UT1.TXT") + " x y z w v u t s r q\n\ncommitted\n");
        });
        QTest::newRow("bytes that are no text") << Plant([](const Scene& s) {
            plantRun(s, QByteArray("\0\xff\n\x01 \n", 6) + headFor(s.work));
        });
    }

    void plantedRunsAreNeverActedOn()
    {
        QFETCH(Plant, plant);
        if (::geteuid() != 0)
            QSKIP("planting another user's files needs root");
        Scene scene;
        QVERIFY(QDir().mkdir(scene.journal()));
        QVERIFY(::chmod(local(scene.journal()).constData(), 0700) == 0);
        plant(scene);
        if (QTest::currentTestFailed())
            return;
        const Tree before = snapshot(scene.root.path(), false);

        const PutBackReport recovered = recoverInterruptedRuns(scene.folder());
        QVERIFY(!recovered.changedAnything());
        QVERIFY(!recovered.failed());
        const UndoReport undone = undoLastRun(scene.folder(), FolderJournal::Wait::No);
        QVERIFY(!undone.journal.failed());
        QVERIFY(!undone.found);
        QVERIFY(!undone.files.changedAnything() && !undone.recovered.changedAnything());
        QVERIFY(!undone.files.failed() && !undone.recovered.failed());

        QCOMPARE(snapshot(scene.root.path(), false), before);
        QCOMPARE(readBytes(scene.victim), QByteArray("victim\n"));
    }

    // An open run planted with a kept version that would replace the listing: written for
    // another folder (copied from elsewhere), or for this one but keeping another file than the
    // one it names. Neither is put back over the listing; the first is named, the second fails
    // and says why.
    void plantedRunWithAKeptFileIsNotPutBack_data()
    {
        QTest::addColumn<bool>("thisFolder");
        QTest::newRow("written for another folder") << false;
        QTest::newRow("for this folder, the kept file not the one it names") << true;
    }

    void plantedRunWithAKeptFileIsNotPutBack()
    {
        QFETCH(bool, thisFolder);
        Scene scene;
        const QByteArray listing = readBytes(scene.listing);
        const QString run = plantRun(scene, QByteArray());
        writeBytes(run + u"/kept-0"_qs, "planted\n");
        // The run's "new version" is the listing as it is: the step would swap kept-0 in.
        const QByteArray head = thisFolder ? headFor(scene.work) : headFor(scene.outside);
        writeBytes(run + u"/journal"_qs, head + "replaced " + hex("UT1.TXT") + " - " +
                                             stateOf(scene.listing) + " 1 2 3 4 0 " +
                                             stateOf(scene.victim) + " ours\n");

        const PutBackReport recovered = recoverInterruptedRuns(scene.folder());
        QCOMPARE(readBytes(scene.listing), listing);
        QVERIFY(!recovered.changedAnything());
        if (thisFolder) {
            QCOMPARE(recovered.failures.size(), std::size_t(1));
            QCOMPARE(int(recovered.failures[0].cause), int(FileError::Cause::KeptVersionLost));
            // The run is over, and the file in its folder that is not the one it kept is no
            // one's to remove: it is among the kept edits.
            const QDir edits(scene.work + u'/' + QString::fromUtf8(KeptEdits::kFolderName));
            const QStringList kept = edits.entryList(QDir::Files);
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readBytes(edits.filePath(kept[0])), QByteArray("planted\n"));
        } else {
            QCOMPARE(readBytes(run + u"/kept-0"_qs), QByteArray("planted\n"));
            QVERIFY(!recovered.failed());
            QCOMPARE(test::fromNative(recovered.foreign), QStringList{run});
            QVERIFY2(recoveredText(recovered, scene.folder()).contains(run),
                     qPrintable(recoveredText(recovered, scene.folder())));
        }
        QVERIFY(!undoLastRun(scene.folder(), FolderJournal::Wait::No).found);
        QCOMPARE(readBytes(scene.listing), listing);
    }

    // Runs are ordered by the sequence the journal gives them, never by the times in their
    // names: a run whose name says 2099 is not the last.
    void runNamedInTheFutureIsNotTheLast()
    {
        Scene scene;
        const QByteArray original = readBytes(scene.listing);
        const auto recodeOnce = [&](RunCommand command) {
            Run run(command);
            QVERIFY(!recodeEach(RecodeRequest({test::native(scene.listing)})
                                    .from(SourceEncoding::Cp866)
                                    .inRun(&run))
                         .failed());
            QVERIFY(finishRun(run, false).undoable);
        };
        recodeOnce(RunCommand::ChosenFile);
        const QString runs = scene.journal() + u"/runs"_qs;
        const QStringList first = QDir(runs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(first.size(), 1);
        QVERIFY(QDir(runs).rename(first[0], u"20990101-000000-000-ffff"_qs));
        const QByteArray once = readBytes(scene.listing);
        recodeOnce(RunCommand::Recode); // 866 again, once more recoded as 866 was asked

        const UndoReport last = undoLastRun(scene.folder());
        QVERIFY(last.found);
        QCOMPARE(int(last.command), int(RunCommand::Recode));
        QCOMPARE(readBytes(scene.listing), once);
        const UndoReport before = undoLastRun(scene.folder());
        QCOMPARE(int(before.command), int(RunCommand::ChosenFile));
        QCOMPARE(readBytes(scene.listing), original);
    }

    // A folder copied with its journal to another place: the copy's runs were written for the
    // first folder. Undone in the copy, nothing happens there and they are named; the first
    // folder still undoes its own run.
    void folderCopiedWithItsJournal()
    {
        Scene scene;
        const QByteArray original = readBytes(scene.listing);
        {
            Run run(RunCommand::ChosenFile);
            QVERIFY(!recodeEach(RecodeRequest({test::native(scene.listing)}).inRun(&run)).failed());
            QVERIFY(finishRun(run, false).undoable);
        }
        const QString copy = scene.root.filePath(u"copy"_qs);
        QCOMPARE(QProcess::execute(u"cp"_qs, {u"-a"_qs, scene.work, copy}), 0);
        const Tree before = snapshot(copy);

        const UndoReport inCopy = undoLastRun(test::native(copy));
        QVERIFY(!inCopy.journal.failed());
        QVERIFY(!inCopy.found);
        QCOMPARE(inCopy.files.foreign.size(), std::size_t(1));
        const JobMessage said = undoMessage(inCopy, test::native(copy));
        QVERIFY2(said.text.contains(u"записанные не для этой папки"_qs), qPrintable(said.text));
        QCOMPARE(snapshot(copy), before);

        QVERIFY(undoLastRun(scene.folder()).found);
        QCOMPARE(readBytes(scene.listing), original);
    }

    // A step written down and then taken back, the run committed or killed before its end:
    // nothing of it is undone or put back.
    void droppedStepIsNeverUndone_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("run committed") << true;
        QTest::newRow("run left open, as by a crash") << false;
    }

    void droppedStepIsNeverUndone()
    {
        QFETCH(bool, committed);
        Scene scene;
        const QByteArray before = readBytes(scene.listing);
        {
            const int folderFd = ::open(local(scene.work).constData(), O_PATH | O_DIRECTORY);
            JournalError error;
            const std::unique_ptr<FolderJournal> journal = FolderJournal::open(
                folderFd, scene.folder(), true, FolderJournal::Wait::No, &error);
            ::close(folderFd);
            QVERIFY(journal);
            FileError failure;
            QVERIFY(journal->begin(RunCommand::ChosenFile, &failure));
            // A step saying the run made the listing as it is: were it acted on, the listing
            // would go.
            struct stat st {};
            QVERIFY(::stat(local(scene.listing).constData(), &st) == 0);
            RunStep step;
            step.path = "UT1.TXT";
            step.written = FileState::of(st);
            QVERIFY(journal->record(step, &failure));
            QVERIFY(journal->hasSteps());
            journal->drop("UT1.TXT");
            QVERIFY(!journal->hasSteps());
            if (committed)
                QVERIFY(journal->commit(&failure));
        }
        const UndoReport undone = undoLastRun(scene.folder(), FolderJournal::Wait::No);
        QVERIFY(!undone.found);
        QVERIFY(!undone.files.changedAnything() && !undone.recovered.changedAnything());
        QVERIFY(!undone.recovered.failed());
        QCOMPARE(readBytes(scene.listing), before);
    }

    // In a folder this user may not write in, files that need no new version are judged all
    // the same and left; only one that needs one is refused, for the folder.
    void filesThatNeedNoChangeInAReadOnlyFolder()
    {
        if (::geteuid() != 0)
            QSKIP("a folder of another user's needs root to be made");
        Scene scene;
        writeBytes(scene.work + u"/windows.txt"_qs, test::cp1251(u"Новости дня\r\nПогода\r\n"_qs));
        writeBytes(scene.work + u"/ascii.txt"_qs, "News\r\nWeather\r\n");
        QVERIFY(::chmod(local(scene.work).constData(), 0555) == 0);
        const Tree before = snapshot(scene.work);
        const QString verdicts = test::runInChild(
            [&] {
                Run run(RunCommand::DroppedFiles);
                const RecodeReport report = recodeEach(
                    RecodeRequest({scene.folder() / "windows.txt", scene.folder() / "ascii.txt",
                                   test::native(scene.listing)})
                        .onFailure(OnFailure::GoOn)
                        .inRun(&run));
                finishRun(run, false);
                QStringList lines;
                for (const FileOutcome& outcome : report.outcomes)
                    lines << QString::number(int(outcome.verdict)) + u' ' +
                                 QString::number(int(outcome.error.step)) + u' ' +
                                 QString::number(outcome.error.systemError);
                return lines.join(u'\n');
            },
            {RLIM_INFINITY, true});
        QCOMPARE(verdicts, QStringLiteral("%1 0 0\n%2 0 0\n%3 %4 %5")
                               .arg(int(RecodeOutcome::AlreadyCp1251))
                               .arg(int(RecodeOutcome::Recoded))
                               .arg(int(RecodeOutcome::Failed))
                               .arg(int(FileError::Step::Create))
                               .arg(EACCES));
        QCOMPARE(snapshot(scene.work), before);
    }

    // A run that changed nothing takes no place in the journal and leaves nothing to undo.
    void runThatChangedNothingLeavesNothingToUndo_data()
    {
        QTest::addColumn<RunCommand>("command");
        QTest::newRow("a listing already recoded") << RunCommand::ChosenFile;
        QTest::newRow("the list, its files already recoded") << RunCommand::ListConversion;
    }

    void runThatChangedNothingLeavesNothingToUndo()
    {
        QFETCH(RunCommand, command);
        Scene scene;
        writeBytes(scene.listing, test::cp1251(u"Новости\r\n"_qs));
        const Tree before = snapshot(scene.work, false);
        {
            Run run(command);
            if (command == RunCommand::ListConversion)
                recodeListed(ListedRecodeRequest(scene.folder(), {u"UT1.TXT"_qs}).inRun(&run));
            else
                recodeEach(RecodeRequest({test::native(scene.listing)}).inRun(&run));
            QVERIFY(!run.changedFiles());
            QVERIFY(!finishRun(run, false).undoable);
        }
        QCOMPARE(snapshot(scene.work, false), before);
        QCOMPARE(QDir(scene.journal() + u"/runs"_qs)
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QVERIFY(!undoLastRun(scene.folder()).found);
    }

    // The one-click run over yesterday's eight listings replaces each twice, extracted and then
    // recoded: it keeps one old version of each, and its undo names each file once.
    void oneClickRunKeepsEachOldVersionOnce()
    {
        Scene scene;
        test::ZipWriter zip;
        QStringList listings;
        for (const QString& name : DefaultFileList())
            if (!name.isEmpty()) {
                listings << scene.work + u'/' + name;
                writeBytes(listings.back(), test::cp1251(u"Вчера\r\n"_qs));
                zip.addFile(name, test::cp866(u"Сегодня\r\n"_qs));
            }
        QCOMPARE(listings.size(), 8);
        if (!listings.contains(scene.listing))
            QVERIFY(QFile::remove(scene.listing));
        writeBytes(scene.archive, zip.archive());
        const Tree before = snapshot(scene.work, false);
        {
            Run run(RunCommand::OneClick);
            QVERIFY(!extractAndConvert(
                         OneClickRequest(test::native(scene.archive), scene.folder(), run))
                         .failed());
            QVERIFY(finishRun(run, false).undoable);
        }
        const QStringList runs =
            QDir(scene.journal() + u"/runs"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(runs.size(), 1);
        const QStringList kept = QDir(scene.journal() + u"/runs/"_qs + runs.front())
                                     .entryList({u"kept-*"_qs}, QDir::Files);
        QVERIFY2(kept.size() <= 8, qPrintable(kept.join(u' ')));

        const UndoReport undone = undoLastRun(scene.folder());
        QVERIFY(undone.found && !undone.files.failed());
        QStringList restored = test::fromNative(undone.files.restored);
        QCOMPARE(QSet<QString>(restored.begin(), restored.end()).size(), restored.size());
        restored.sort();
        listings.sort();
        QCOMPARE(restored, listings);
        QCOMPARE(test::fromNative(undone.files.removed), QStringList());
        QCOMPARE(snapshot(scene.work, false), before);
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
