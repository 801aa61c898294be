// The words of the closing messages, from reports made by hand: how a run put back reads
// whatever its command had done, what a crash's put-back says, and the sentences that join a
// reason to what follows it.

#include "support/ClosingTexts.h"
#include "words/Messages.h"

#include <QTest>

#include <cerrno>

using namespace lindrel;
namespace fs = std::filesystem;

namespace {

// No test here creates this folder; it only gives the reports full paths. Expected texts take it
// through arg, so a change here carries over to them.
const fs::path kFolder = "/home/tv/listings";

// The source is Cp866 because the success sentence for that kind names no encoding, as the "866"
// row below expects. Tests that need another source overwrite it afterwards.
FileOutcome recoded(const QString& name)
{
    FileOutcome outcome;
    outcome.name = kFolder / name.toStdString();
    outcome.verdict = RecodeOutcome::Recoded;
    outcome.source = TextKind::Cp866;
    return outcome;
}

// The system error is 0 because a cancelled step has no failed system call behind it. The verdict
// stays at its default, so the error alone marks this file as stopped.
FileOutcome stoppedAt(const QString& name)
{
    FileOutcome outcome;
    outcome.name = kFolder / name.toStdString();
    outcome.error = FileError::system(FileError::Step::Cancelled, outcome.name, 0);
    return outcome;
}

// What a command did before its run ended: all done, or stopped after the first file.
struct Work {
    // Feeds the list, dropped-files, chosen-file and one-click messages; the extraction message
    // does not look at it.
    RecodeReport files;
    // Used by the extraction command alone, and left at its default when the work was not stopped.
    ExtractionError extraction;
};

// Stopped, the report holds UT1.TXT recoded, UT2.TXT cancelled and INTER.TXT not reached;
// otherwise it holds UT1.TXT and UT2.TXT, both recoded. Either way there are two outcomes, so
// messageOf may take the last one.
Work workOf(bool stopped)
{
    Work work;
    work.files.outcomes << recoded(QStringLiteral("UT1.TXT"));
    if (stopped) {
        work.files.outcomes << stoppedAt(QStringLiteral("UT2.TXT"));
        // A file not reached has no outcome of its own. Together with the two outcomes this
        // accounts for the three files that messageOf lists as extracted.
        work.files.notReached.push_back(kFolder / "INTER.TXT");
        work.extraction.kind = ExtractionError::Kind::Cancelled;
        work.extraction.archive = kFolder / "!region.rar";
    } else {
        work.files.outcomes << recoded(QStringLiteral("UT2.TXT"));
    }
    return work;
}

// The command names must match those in runPutBack_data letter for letter. A name that matches
// none of the comparisons falls through to the one-click message, so a misspelt one would test the
// wrong function without an error.
JobMessage messageOf(const QString& command, const Work& work, const RunEnding& ending)
{
    if (command == u"list")
        return listConversionMessage(work.files, ending);
    // The last outcome is UT2.TXT: cancelled in stopped work, recoded in finished work. The list
    // must not be empty, since last() requires an element.
    if (command == u"chosen file")
        return chosenFileMessage(work.files.outcomes.last(), ending);
    if (command == u"dropped files")
        return droppedFilesMessage(work.files, ending);
    if (command == u"extraction")
        return extractionMessage(work.extraction, ending);
    // The one-click run, stopped while it recoded the listings it had extracted.
    OneClickReport report;
    report.extracted = {kFolder / "UT1.TXT", kFolder / "UT2.TXT", kFolder / "INTER.TXT"};
    report.recoding = work.files;
    return oneClickMessage(report, ending);
}

} // namespace

// QTest columns and QFETCH need these types known to the meta-type system. The macro has to stand
// at global scope, ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(lindrel::RunEnding)
Q_DECLARE_METATYPE(lindrel::PutBackReport)

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // A run put back is reported as an error, says how it was put back, and names every file
    // that could not be: never a success, and never the files done before as if they stayed.
    void runPutBack_data()
    {
        // The column names are the link to runPutBack: QFETCH looks them up by the name of its
        // variable, so renaming one side alone makes the test fail at run time.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<RunEnding>("ending");
        QTest::addColumn<QString>("text");

        // The plain case: one run put back, one file restored, no failures. The two endings below
        // start as copies of it, so a change here reaches them too.
        RunEnding clean;
        clean.putBack = true;
        clean.putBackReport.runs = 1;
        clean.putBackReport.restored = {kFolder / "UT1.TXT"};
        // Keeps the restored UT1.TXT from the copy and adds two failures. The expected text lists
        // only the failures, in this order, one per line.
        RunEnding partly = clean;
        partly.putBackReport.failures = {
            FileError::system(FileError::Step::Create, kFolder / "UT1.TXT", EACCES),
            FileError::system(FileError::Step::Create, kFolder / "UT2.TXT", EROFS)};
        // Copied from the plain ending, not from the one with failures, so the put-back itself
        // succeeded. What went wrong is the write to the run's log, held in the ending's own
        // failure and not in putBackReport.
        RunEnding unrecorded = clean;
        unrecorded.failure =
            FileError::system(FileError::Step::Write, kFolder / ".lindrel/runs/r/log", ENOSPC);
        const QString triedAgain = QStringLiteral("\n\nLindrel попробует вернуть это снова, когда "
                                                  "в следующий раз начнёт работу в этой папке.");
        // One arg call fills both places, because it replaces each occurrence of the
        // lowest-numbered marker. The reasons are the system's own words for EACCES and EROFS.
        const QString failures =
            QStringLiteral("Cannot create file \"%1/UT1.TXT\". Permission denied.\n"
                           "Cannot create file \"%1/UT2.TXT\". Read-only file system.")
                .arg(QString::fromStdString(kFolder.native()));

        // Five commands with three endings make fifteen rows. The expected text does not depend on
        // the command, so wording that one command adds to its message fails its row.
        for (const char* command :
             {"list", "chosen file", "dropped files", "extraction", "one-click run"}) {
            QTest::addRow("%s, stopped", command)
                << command << true << clean << test::stoppedAndPutBack();
            QTest::addRow("%s, stopped, two files not put back", command)
                << command << true << partly
                << QStringLiteral("Работа остановлена, но вернуть всё, что она успела сделать, "
                                  "не удалось:\n") +
                       failures + triedAgain;
            // Here the command had finished, so stopped is false: the message must still tell of
            // the undoing and must not report the recoded files as a success.
            QTest::addRow("%s, done, its end not recorded", command)
                << command << false << unrecorded
                << QStringLiteral("Журнал Lindrel не удалось дописать: Stream write error: "
                                  "\"%1/.lindrel/runs/r/log\". No space left on device. Всё, что "
                                  "сделал этот запуск, отменено: файлы в папке такие же, как до "
                                  "его начала.")
                       .arg(QString::fromStdString(kFolder.native()));
        }
    }

    void runPutBack()
    {
        QFETCH(QString, command);
        QFETCH(bool, stopped);
        QFETCH(RunEnding, ending);
        QFETCH(QString, text);
        const JobMessage message = messageOf(command, workOf(stopped), ending);
        // Checked apart from the text because the flag is a separate field. It must be set even in
        // the rows where the command itself completed.
        QVERIFY(message.error);
        QCOMPARE(message.text, text);
    }

    // A failed extraction put back around a file a person saved meanwhile says where that
    // version is kept: the folder is as it was, but for what was kept aside.
    void aFailedExtractionNamesTheEditsKeptAside()
    {
        ExtractionError damaged;
        damaged.kind = ExtractionError::Kind::CannotOpen;
        damaged.archive = kFolder / "!region.rar";
        // The file that could not be opened is the archive itself, hence the same path twice;
        // ENOENT gives the reason.
        damaged.path = damaged.archive;
        damaged.systemError = ENOENT;
        RunEnding ending;
        ending.putBack = true;
        ending.putBackReport.runs = 1;
        // The edited file and its kept copy stand at the same position in two lists, and the
        // message joins them into one line: UT1.TXT, then where its version is. Fill both lists
        // together.
        ending.putBackReport.edited = {kFolder / "UT1.TXT"};
        ending.putBackReport.keptAs = {kFolder / ".lindrel/runs/r/edited-1"};
        const JobMessage message = extractionMessage(damaged, ending);
        QVERIFY(message.error);
        // Only the part about the kept version is compared, so the opening words about the archive
        // may change without touching this test. The last argument prints the whole message when
        // the part is not found.
        QVERIFY2(
            message.text.contains(QStringLiteral("изменённые версии сохранены:\nUT1.TXT — в %1/"
                                                 ".lindrel/runs/r/edited-1")
                                      .arg(QString::fromStdString(kFolder.native()))),
            qPrintable(message.text));
    }

    // A run a crash left open, put back at the next start: worded by what putting it back did,
    // naming the person's files kept, not the journal's copies alone.
    void interruptedRunPutBack_data()
    {
        // The text column holds only what follows the common opening sentence, which
        // interruptedRunPutBack adds itself. An empty text stands for no message at all, not for
        // the opening sentence alone.
        QTest::addColumn<PutBackReport>("recovered");
        QTest::addColumn<QString>("text"); // after "Прошлая работа ... была прервана."
        const QString folder = QString::fromStdString(kFolder.native());

        PutBackReport none;
        QTest::newRow("nothing left open") << none << QString();
        // One open run with nothing restored and nothing failed. It differs from the report above
        // only in the run count, and that is enough to require a message.
        PutBackReport untouched;
        untouched.runs = 1;
        QTest::newRow("open, nothing changed yet")
            << untouched << QStringLiteral(" Изменить что-либо она не успела.");
        PutBackReport restored = untouched;
        restored.restored = {kFolder / "UT1.TXT"};
        QTest::newRow("put back") << restored
                                  << QStringLiteral(" Всё, что она успела изменить, возвращено "
                                                    "как было.");
        // Starts from the report without restored files, so the failure is all there is to tell.
        // Starting from the restored one would mix a success into a row that expects none.
        PutBackReport failed = untouched;
        failed.failures = {FileError::system(FileError::Step::Create, kFolder / "UT1.TXT", EROFS)};
        QTest::newRow("nothing could be put back")
            << failed
            << QStringLiteral(" Вернуть то, что она успела изменить, не удалось:\nCannot create "
                              "file \"%1/UT1.TXT\". Read-only file system.\n\nLindrel попробует "
                              "вернуть это снова, когда в следующий раз начнёт работу в этой "
                              "папке.")
                   .arg(folder);
        // The edit does not count as a failure: the sentence that all was put back stays, and the
        // paragraph about the kept version follows it.
        PutBackReport edited = restored;
        edited.edited = {kFolder / "UT1.TXT"};
        edited.keptAs = {kFolder / ".lindrel/runs/r/edited-1"};
        QTest::newRow("an edit made after it kept")
            << edited
            << QStringLiteral(" Всё, что она успела изменить, возвращено как было.\n\nЭти файлы "
                              "были изменены после прерванной работы; их изменённые версии "
                              "сохранены:\nUT1.TXT — в %1/.lindrel/runs/r/edited-1")
                   .arg(folder);
    }

    void interruptedRunPutBack()
    {
        QFETCH(PutBackReport, recovered);
        QFETCH(QString, text);
        const QString shown = recoveredText(recovered, kFolder);
        // With no run recovered there is nothing to show, not even the opening sentence. The
        // return also skips the undo check, which applies only when a put-back has something to
        // answer with.
        if (text.isEmpty()) {
            QCOMPARE(shown, QString());
            return;
        }
        QCOMPARE(shown, QStringLiteral("Прошлая работа Lindrel в папке «%1» была прервана.")
                                .arg(QString::fromStdString(kFolder.native())) +
                            text);
        // Asked to undo right after the crash, the put-back is the answer.
        UndoReport undo;
        // Only the recovered part is filled; the rest of the undo report keeps its defaults. The
        // undo message must then equal the recovery text exactly, so the two cannot drift apart.
        undo.recovered = recovered;
        QCOMPARE(undoMessage(undo, kFolder).text, shown);
    }

    // A chosen file converted through Unicode says where it came from; the UTF-8 and KOI8-R
    // sentences are the program's own, word for word.
    void chosenFileConverted_data()
    {
        // The kind travels as an int and is cast back in the test, which spares TextKind a
        // meta-type declaration of its own.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << int(TextKind::Utf8)
                               << "Избранный файл был в кодировке UTF-8 и отконвертирован успешно";
        QTest::newRow("KOI8-R")
            << int(TextKind::Koi8r)
            << "Избранный файл был в кодировке KOI8-R и отконвертирован успешно";
        QTest::newRow("KOI8-U") << int(TextKind::Koi8u)
                                << "Избранный файл был в украинской кодировке KOI8-U и "
                                   "отконвертирован успешно";
        QTest::newRow("1125") << int(TextKind::Cp1125)
                              << "Избранный файл был в украинской кодировке DOS 1125 и "
                                 "отконвертирован успешно";
        // The usual source: the sentence names no encoding, unlike the four rows above.
        QTest::newRow("866") << int(TextKind::Cp866) << "Избранный файл отконвертирован успешно";
    }

    void chosenFileConverted()
    {
        QFETCH(int, source);
        QFETCH(QString, text);
        // Starts as a successful recoding from 866, then only the source changes, so a difference
        // between the rows' messages comes from the encoding alone.
        FileOutcome outcome = recoded(QStringLiteral("UT1.TXT"));
        outcome.source = TextKind(source);
        // No ending is passed, so the default one applies: this is a run that ended normally, and
        // the message must not be an error.
        const JobMessage message = chosenFileMessage(outcome);
        QVERIFY(!message.error);
        QCOMPARE(message.text, text);
    }

    // Sentences as a reader takes them: a reason ends before the next sentence starts, and
    // the words agree.
    void sentences_data()
    {
        // The messages are made here, while the table is being built, and sentences() only
        // compares two strings. A crash in a message function therefore happens before the first
        // row runs.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        const QString folder = QString::fromStdString(kFolder.native());

        // No room for a run, where the journal keeps old versions: it is named, with its size.
        FileError full = FileError::because(FileError::Step::Write, kFolder / "UT1.TXT",
                                            FileError::Cause::NoRoom, ENOSPC);
        // Sizes are in bytes, and a shift by 20 multiplies by 1048576, so 20 << 20 is 20971520
        // bytes, shown as 20 МиБ. With 12 МиБ free, a file of 20 cannot leave the reserve of 8.
        // The reserve is expected as "8,0", with a decimal, while 12, 20 and 121 have none.
        full.bytes = 20 << 20;
        full.freeBytes = 12 << 20;
        full.reserve = 8 << 20;
        full.journalBytes = 121 << 20;
        QTest::newRow("no room, the journal large")
            << fileErrorText(full)
            << QStringLiteral("Файл «%1/UT1.TXT» не перекодирован: его новые 20 МиБ оставили бы "
                              "на диске меньше 8,0 МиБ свободного места (свободно 12 МиБ). Он "
                              "оставлен без изменений. Прежние версии файлов, которые Lindrel "
                              "хранит для отмены запусков в папке «%1/.lindrel», занимают 121 МиБ; "
                              "если отменять прошлые запуски не нужно, эту папку можно удалить.")
                   .arg(folder);

        // The same kind of failure as in the put-back test above, but with path left unset: the
        // sentence takes its file name from archive. The reason ends with a full stop before the
        // next sentence begins.
        ExtractionError missing;
        missing.kind = ExtractionError::Kind::CannotOpen;
        missing.archive = kFolder / "!region.rar";
        missing.systemError = ENOENT;
        QTest::newRow("a failed extraction")
            << extractionErrorText(missing)
            << QStringLiteral("Не удаётся открыть архив \"%1/!region.rar\". No such file or "
                              "directory. Файлы в папке не изменены.")
                   .arg(folder);
        QTest::newRow("settings that cannot be read")
            << settingsProblemText(
                   FileError::system(FileError::Step::Open, kFolder / "rad_ir.ini", EISDIR))
            << QStringLiteral("Cannot open file \"%1/rad_ir.ini\". Is a directory. The default "
                              "settings are used.")
                   .arg(folder);
        QTest::newRow("a folder that cannot be worked in")
            << workFolderUnusableText(folder, EACCES)
            << QStringLiteral("Не удалось перейти в папку «%1». Permission denied. Папка не "
                              "выбрана.")
                   .arg(folder);

        // No system call failed, so the system error is 0 and the sentence carries no system
        // reason. It is built from the line, the byte and the UTF-8 flag set below.
        FileError broken =
            FileError::system(FileError::Step::Unconvertible, kFolder / "UT1.TXT", 0);
        broken.line = 12;
        broken.character = QStringLiteral("0xC3");
        broken.brokenUtf8 = true;
        QTest::newRow("broken UTF-8")
            << fileErrorText(broken)
            << QStringLiteral("В файле «%1/UT1.TXT» в строке 12 испорчена последовательность "
                              "UTF-8 (байт 0xC3): такой текст нельзя перекодировать в "
                              "Windows-1251. Файл оставлен без изменений.")
                   .arg(folder);

        FileError otherCodePage =
            FileError::system(FileError::Step::OtherCodePage, kFolder / "UT1.TXT", 0);
        // The bare name "855" is expected to come out as "DOS 855 (кириллица)": the message adds
        // the family and the script.
        otherCodePage.encoding = "855";
        QTest::newRow("a text in another code page")
            << fileErrorText(otherCodePage)
            << QStringLiteral("Файл «%1/UT1.TXT» написан не в той кодировке, которую "
                              "перекодирует Lindrel (DOS 866, Windows-1251, KOI8-R, UTF-8): "
                              "похоже, это DOS 855 (кириллица). Он оставлен без изменений.")
                   .arg(folder);
        // Copied to keep the step and the path; only the encoding and the multi-byte flag change.
        // The sentence stays the same up to the name, which now reads "EUC-KR (корейская)".
        FileError korean = otherCodePage;
        korean.encoding = "EUC-KR";
        korean.multiByte = true;
        QTest::newRow("a text in another encoding")
            << fileErrorText(korean)
            << QStringLiteral("Файл «%1/UT1.TXT» написан не в той кодировке, которую "
                              "перекодирует Lindrel (DOS 866, Windows-1251, KOI8-R, UTF-8): "
                              "похоже, это EUC-KR (корейская). Он оставлен без изменений.")
                   .arg(folder);
        // With the name emptied, the message can neither guess at an encoding nor list the ones
        // Lindrel recodes, so a shorter sentence is expected.
        FileError unknown = otherCodePage;
        unknown.encoding.clear();
        QTest::newRow("a text in an encoding Lindrel does not know")
            << fileErrorText(unknown)
            << QStringLiteral("Файл «%1/UT1.TXT» — текст в кодировке, которой Lindrel не знает. "
                              "Он оставлен без изменений.")
                   .arg(folder);
        FileError mixed = FileError::system(FileError::Step::Mixed, kFolder / "UT1.TXT", 0);
        mixed.parts = {{1, "866"}, {40, "1255"}, {41, "UTF-8"}};
        QTest::newRow("a file in parts")
            << fileErrorText(mixed)
            << QStringLiteral("Части файла «%1/UT1.TXT» написаны в разных кодировках (со строки "
                              "1 — DOS 866, со строки 40 — Windows-1255 (иврит), со строки 41 — "
                              "UTF-8), "
                              "поэтому перекодировать его целиком нельзя. Он оставлен без "
                              "изменений. Если весь файл всё же в одной кодировке, её можно "
                              "указать при перекодировании из командной строки: lindrel "
                              "--recode --from КОДИРОВКА ФАЙЛ.")
                   .arg(folder);

        // The target is left unset, which stands for no earlier file in the folder; the message
        // then names the path where one was looked for.
        FileError notInArchive =
            FileError::system(FileError::Step::NotInArchive, kFolder / "TRK.TXT", 0);
        QTest::newRow("a listing not in the archive, none in the folder")
            << fileErrorText(notInArchive)
            << QStringLiteral("В архиве нет файла TRK.TXT, а в папке нет прежнего файла "
                              "«%1/TRK.TXT».")
                   .arg(folder);
        // The same error is reused, which is fine because the row above has already made its text.
        // The target differs from the listing's name in case, so the message must use TRK.TXT for
        // the archive and trk.txt for the file in the folder.
        notInArchive.target = kFolder / "trk.txt";
        QTest::newRow("a listing not in the archive, yesterday's in the folder")
            << fileErrorText(notInArchive)
            << QStringLiteral("В архиве нет файла TRK.TXT: прежний файл «%1/trk.txt» оставлен "
                              "как был и не перекодирован.")
                   .arg(folder);

        // A ".lindrel" Lindrel may not use: named with its folder, and why, and what was left.
        QTest::newRow("another user's journal, recoding")
            << fileErrorText(FileError::because(FileError::Step::Create, kFolder / ".lindrel",
                                                FileError::Cause::JournalOfAnotherUser))
            << QStringLiteral("Папка .lindrel в «%1» принадлежит другому пользователю: Lindrel "
                              "ведёт там журнал своих запусков, а в чужой журнал не пишет. Файлы "
                              "в этой папке не изменены.")
                   .arg(folder);
        ExtractionError noFolder;
        noFolder.kind = ExtractionError::Kind::NoJournal;
        noFolder.archive = kFolder / "!region.rar";
        noFolder.path = kFolder / ".lindrel";
        // The cause picks the explanation. The message needs both paths: the archive for its first
        // sentence, and the ".lindrel" path for the name and folder in the second.
        noFolder.cause = FileError::Cause::JournalNotAFolder;
        QTest::newRow("a journal that is no folder, extraction")
            << extractionErrorText(noFolder)
            << QStringLiteral("Не удаётся извлечь файлы из архива \"%1/!region.rar\". .lindrel "
                              "в «%1» — не папка: Lindrel ведёт под этим именем журнал своих "
                              "запусков и не трогает того, что там лежит. Файлы в папке не "
                              "изменены.")
                   .arg(folder);

        // Nothing was put back here, so the success sentence stays, and the replaced files follow
        // in the order of this list. Finished work is passed in, since stopped work would not give
        // that sentence.
        RunEnding edits;
        edits.edited = {kFolder / "UT1.TXT", kFolder / "ICTV.TXT"};
        QTest::newRow("edited files replaced")
            << listConversionMessage(workOf(false).files, edits).text
            << QStringLiteral("Операция выполнена!\n\nЗаменены файлы, которые изменялись после "
                              "того, как Lindrel записал их в прошлый раз: UT1.TXT, ICTV.TXT. Их "
                              "прежние версии сохранены; чтобы вернуть их, отмените этот запуск "
                              "(Ctrl+Z).");
    }

    void sentences()
    {
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QCOMPARE(shown, text);
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display. The class is
// declared in a .cpp file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
