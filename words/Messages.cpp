/*
 * Words the results, errors and questions of Lindrel's runs for the person at the screen. Private
 * helpers word a cause, a list of files or a paragraph, and the public functions choose among them
 * by the error's step or kind and join the pieces. The closing messages take the command's own
 * report together with a RunEnding, and ask whether the run was put back before they speak of
 * success. Paragraph helpers bring their own leading line breaks and return nothing when there is
 * nothing to tell, so they can be appended without a test. The first member of a JobMessage is
 * true for a failure or a stop.
 */
#include "words/Messages.h"

#include "words/FullStop.h"
#include "words/ShownNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// The reason of a failure on a file, as the system or the program says it.
QString reasonText(FileError::Cause cause, int systemError)
{
    // Only System breaks out to the last line, where the error number alone gives the words. The
    // causes that name something not kept or not written add the number's meaning after a colon,
    // so systemError must be set for them; the others ignore it. There is no default label, so a
    // compiler that warns about unhandled enumerators can point at a new cause.
    switch (cause) {
    case FileError::Cause::System:
        break;
    case FileError::Cause::NotRegularFile:
        return QStringLiteral("Not a regular file");
    case FileError::Cause::SymbolicLink:
        return QStringLiteral("Is a symbolic link");
    case FileError::Cause::OwnerNotKept:
        return QStringLiteral("Its owner cannot be kept: ") + systemReason(systemError);
    case FileError::Cause::GroupNotKept:
        return QStringLiteral("Its group cannot be kept: ") + systemReason(systemError);
    case FileError::Cause::AclNotKept:
        return QStringLiteral("Its access control list cannot be kept: ") +
               systemReason(systemError);
    case FileError::Cause::AttributesNotKept:
        return QStringLiteral("Its extended attributes cannot be kept: ") +
               systemReason(systemError);
    case FileError::Cause::NoRoom:
        return QStringLiteral("На диске не осталось бы запаса свободного места");
    case FileError::Cause::JournalOfAnotherUser:
        return QStringLiteral("Это папка другого пользователя");
    case FileError::Cause::JournalNotAFolder:
        return QStringLiteral("Это не папка");
    case FileError::Cause::InterruptedRunOfAnotherUser:
        return QStringLiteral("Здесь прервалась работа Lindrel другого пользователя");
    case FileError::Cause::JournalNotWritten:
        return QStringLiteral("Журнал Lindrel не удаётся записать: ") + systemReason(systemError);
    case FileError::Cause::KeptVersionLost:
        return QStringLiteral("Прежняя версия, которую Lindrel сохранил, чтобы вернуть её, "
                              "пропала или изменена; файл оставлен как есть");
    }
    return systemReason(systemError);
}

// Expects the file type bits alone. A whole st_mode such as S_IFDIR | 0755 matches no case and
// would be called merely a special file, so the permission bits must be masked off before.
QString kindOfSpecialFile(unsigned fileType)
{
    switch (fileType) {
    case S_IFDIR:
        return QStringLiteral("папка");
    case S_IFIFO:
        return QStringLiteral("канал (FIFO)");
    case S_IFSOCK:
        return QStringLiteral("сокет");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("устройство");
    }
    return QStringLiteral("особый файл");
}

// A code page by its short name, as a person finds it in a program's list of encodings.
QString encodingText(const std::string& name)
{
    // The lookup is exact, capitals and spaces included. A name that is not listed, such as
    // KOI8-R, is shown as it stands, so a missing entry costs only the explanation in brackets.
    // The values hold Cyrillic, which is why they are read back as UTF-8.
    static const std::map<std::string, const char*> texts = {
        {"866", "DOS 866"},
        {"1251", "Windows-1251"},
        {"1125", "DOS 1125 (украинская)"},
        {"855", "DOS 855 (кириллица)"},
        {"ISO 8859-5", "ISO 8859-5 (кириллица)"},
        {"MacCyrillic", "MacCyrillic (кириллица Mac OS)"},
        {"850", "DOS 850 (западноевропейская)"},
        {"1252", "Windows-1252 (западноевропейская)"},
        {"1253", "Windows-1253 (греческая)"},
        {"ISO 8859-7", "ISO 8859-7 (греческая)"},
        {"1255", "Windows-1255 (иврит)"},
        {"ISO 8859-8", "ISO 8859-8 (иврит)"},
        {"1256", "Windows-1256 (арабская)"},
        {"1250", "Windows-1250 (центральноевропейская)"},
        {"ISO 8859-2", "ISO 8859-2 (центральноевропейская)"},
        {"1257", "Windows-1257 (балтийская)"},
        {"1254", "Windows-1254 (турецкая)"},
        {"437", "DOS 437 (английская)"},
        {"UTF-16LE", "UTF-16LE (Юникод)"},
        {"UTF-16BE", "UTF-16BE (Юникод)"},
        {"Shift_JIS", "Shift_JIS (японская)"},
        {"EUC-JP", "EUC-JP (японская)"},
        {"GBK", "GBK (китайская упрощённая)"},
        {"Big5", "Big5 (китайская традиционная)"},
        {"EUC-KR", "EUC-KR (корейская)"},
    };
    const auto it = texts.find(name);
    return it != texts.end() ? QString::fromUtf8(it->second) : QString::fromStdString(name);
}

// The reason goes in as it is and may lack its full stop, so a caller that continues with another
// sentence passes the result through withFullStop first, as settingsProblemText does.
QString cannotOpenFile(const fs::path& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(shownPath(path), reason);
}

// ".lindrel" in a folder that Lindrel may not keep its journal in: why, and that it was left
// alone. `journal` is the path of ".lindrel".
QString unusableJournal(const fs::path& journal, FileError::Cause cause,
                        const fs::path& otherRun = {}, quint32 ownerUid = 0)
{
    // The folder a person knows is the parent of `journal`, so a path to anything inside
    // ".lindrel" would name the wrong folder. `otherRun` and `ownerUid` are read only for an
    // interrupted run, which is why they have defaults.
    const QString name = QLatin1String(FolderJournal::kFolderName);
    const QString folder = shownPath(journal.parent_path());
    if (cause == FileError::Cause::InterruptedRunOfAnotherUser) {
        // getpwuid gives null for a number without an account, as after the user was deleted; the
        // message then shows the number. The record it returns may be overwritten by the next
        // lookup, so the name is copied into a QString at once.
        const passwd* user = ::getpwuid(ownerUid);
        const QString who = user ? QString::fromLocal8Bit(user->pw_name)
                                 : QStringLiteral("с номером %1").arg(ownerUid);
        return QStringLiteral("В папке «%1» прервалась работа Lindrel пользователя %2, и файлы "
                              "в ней остались наполовину изменёнными. Вернуть их может только "
                              "он сам, запустив Lindrel в этой папке; до тех пор Lindrel ничего "
                              "в ней не меняет. (Запуск записан в «%3».)")
            .arg(folder, who, shownPath(otherRun));
    }
    if (cause == FileError::Cause::JournalOfAnotherUser)
        return QStringLiteral("Папка %1 в «%2» принадлежит другому пользователю: Lindrel ведёт "
                              "там журнал своих запусков, а в чужой журнал не пишет.")
            .arg(name, folder);
    // Reached by every cause not handled above, so callers ask isUnusableJournal first; otherwise
    // an unrelated failure would be told as "not a folder".
    return QStringLiteral("%1 в «%2» — не папка: Lindrel ведёт под этим именем журнал своих "
                          "запусков и не трогает того, что там лежит.")
        .arg(name, folder);
}

// Lists the causes that unusableJournal has words for. A new cause of this sort has to be added in
// both places: left out here, it would be worded as an ordinary failure to create a file or write
// the journal.
bool isUnusableJournal(FileError::Cause cause)
{
    return cause == FileError::Cause::JournalOfAnotherUser ||
           cause == FileError::Cause::JournalNotAFolder ||
           cause == FileError::Cause::InterruptedRunOfAnotherUser;
}

QString cannotCreateFile(const fs::path& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(shownPath(path), reason);
}

QString cannotWriteFile(const fs::path& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(shownPath(path), reason);
}

// The file names of `paths` one after the other: "A.TXT, B.TXT".
QString namesOf(const std::vector<fs::path>& paths)
{
    // Folders are dropped, so this suits files of one folder. No paths give an empty string, and
    // the functions that build paragraphs therefore test the list before they write a lead such as
    // "Не обработаны: ".
    QStringList names;
    for (const fs::path& path : paths)
        names << shownFileName(path);
    return names.join(QStringLiteral(", "));
}

// Edited files and where each person's version is kept, one a line.
QString keptEditsText(const std::vector<fs::path>& edited, const std::vector<fs::path>& keptAs)
{
    QStringList kept;
    // The two lists belong together by position. The loop ends with the shorter one: three edited
    // files with two kept versions give two lines, and nothing is read past the end.
    for (std::size_t i = 0; i < edited.size() && i < keptAs.size(); ++i)
        kept << QStringLiteral("%1 — в %2").arg(shownFileName(edited[i]), shownPath(keptAs[i]));
    return kept.join(u'\n');
}

QString keptEditsText(const PutBackReport& report)
{
    return keptEditsText(report.edited, report.keptAs);
}

// Runs in the journal that were written for another folder, left as they are.
QString foreignRunsText(const std::vector<fs::path>& runs)
{
    // An empty result lets callers append this without a test. The text starts with exactly two
    // line breaks, and recoveredText cuts off two characters when it shows this text alone, so the
    // two must change together.
    if (runs.empty())
        return {};
    QStringList shown;
    for (const fs::path& run : runs)
        shown << shownPath(run);
    return QStringLiteral("\n\nВ журнале Lindrel есть запуски, записанные не для этой папки "
                          "(например, папка скопирована вместе с журналом). Lindrel их не "
                          "трогает; если они не нужны, их можно удалить:\n") +
           shown.join(u'\n');
}

// What could not be put back, one failure a line.
QString failuresText(const std::vector<FileError>& failures)
{
    // Some file errors are whole sentences and others end with the system's reason, so each line
    // is given its full stop here rather than by the callers.
    QStringList lines;
    for (const FileError& failure : failures)
        lines << withFullStop(fileErrorText(failure));
    return lines.join(u'\n');
}

// Said when a failed run or an interrupted one could not be put back whole. An undo of a finished
// run that fails in part makes no such promise: undoMessage lists the failures only.
QString triedAgainText()
{
    return QStringLiteral("Lindrel попробует вернуть это снова, когда в следующий раз начнёт "
                          "работу в этой папке.");
}

// The texts converted through Unicode, in the order the closing message names them, and the
// words for where they came from.
constexpr TextKind kConvertedKinds[] = {TextKind::Utf8, TextKind::Koi8r, TextKind::Koi8u,
                                        TextKind::Cp1125};

// The phrases are in the case that follows "были в" and "был в", so they fit only such sentences.
// The default words every other kind as UTF-8, so a kind added to kConvertedKinds needs its own
// case here.
QString convertedFromText(TextKind kind)
{
    switch (kind) {
    case TextKind::Koi8r:
        return QStringLiteral("кодировке KOI8-R");
    case TextKind::Koi8u:
        return QStringLiteral("украинской кодировке KOI8-U");
    case TextKind::Cp1125:
        return QStringLiteral("украинской кодировке DOS 1125");
    default:
        return QStringLiteral("кодировке UTF-8");
    }
}

// The paragraphs that say what became of the files that were not plain 866 text.
QString verdictParagraphs(const RecodeReport& report)
{
    QString text;
    // Adds nothing for an empty list, so a run that met only plain DOS 866 files gets no
    // paragraphs at all. The lead must end in a space, since the names follow it directly.
    const auto paragraph = [&text](const QString& lead, const std::vector<fs::path>& paths) {
        if (!paths.empty())
            text += QStringLiteral("\n\n") + lead + namesOf(paths) + u'.';
    };
    for (const TextKind kind : kConvertedKinds)
        paragraph(QStringLiteral("Эти файлы были в %1 и перекодированы в Win(1251): ")
                      .arg(convertedFromText(kind)),
                  report.namesFrom(kind));
    paragraph(
        QStringLiteral("Эти файлы уже были в кодировке Win(1251) и оставлены без изменений: "),
        report.namesWith(RecodeOutcome::AlreadyCp1251));
    return text;
}

// After a stop: what was done before it and what was not reached.
QString stopParagraphs(const RecodeReport& report)
{
    QString text;
    // Files already in Windows-1251 count as done beside the recoded ones, as nothing was left to
    // do for them. A file that failed is in neither list: firstError tells of it before these
    // paragraphs.
    std::vector<fs::path> done = report.namesWith(RecodeOutcome::Recoded);
    for (const fs::path& name : report.namesWith(RecodeOutcome::AlreadyCp1251))
        done.push_back(name);
    if (!done.empty())
        text += QStringLiteral("\n\nДо остановки обработаны: ") + namesOf(done) + u'.';
    if (!report.notReached.empty())
        text += QStringLiteral("\n\nНе обработаны: ") + namesOf(report.notReached) + u'.';
    return text;
}

// Noun phrases in small letters, because undoMessage sets them in quotation marks in the middle of
// a sentence. A value outside the enumerators gives an empty string.
QString commandText(RunCommand command)
{
    switch (command) {
    case RunCommand::OneClick:
        return QStringLiteral("извлечение и перекодировка");
    case RunCommand::ExtractOnly:
        return QStringLiteral("извлечение из архива");
    case RunCommand::ListConversion:
        return QStringLiteral("перекодировка списка файлов");
    case RunCommand::ChosenFile:
        return QStringLiteral("перекодировка избранного файла");
    case RunCommand::DroppedFiles:
        return QStringLiteral("перекодировка перетащенных файлов");
    case RunCommand::Recode:
        return QStringLiteral("перекодировка из командной строки");
    }
    return {};
}

QString undoHow()
{
    return QStringLiteral("Отменить этот запуск целиком можно клавишами Ctrl+Z в окне Lindrel или "
                          "командой lindrel --undo в этой папке.");
}

// A run put back, said after what made it so: a stop, or a failure. Says when the journal could
// not record the run's end, names what could not be put back, and where edits made meanwhile
// are kept.
QString putBackText(const RunEnding& ending, bool stopped)
{
    QString text;
    // This sentence ends in a space and not a paragraph break, since the account of what was put
    // back follows it in the same paragraph.
    if (ending.failure.failed())
        text += QStringLiteral("Журнал Lindrel не удалось дописать: ") +
                withFullStop(fileErrorText(ending.failure)) + u' ';
    const PutBackReport& back = ending.putBackReport;
    // A failed put-back is asked about first, because both other texts promise that the folder is
    // as it was before the run. Within each case `stopped` changes only the wording.
    if (back.failed())
        text += (stopped ? QStringLiteral("Работа остановлена, но вернуть всё, что она успела "
                                          "сделать, не удалось:\n")
                         : QStringLiteral("Вернуть всё, что сделал этот запуск, не удалось:\n")) +
                failuresText(back.failures) + QStringLiteral("\n\n") + triedAgainText();
    else if (stopped)
        text += QStringLiteral("Работа остановлена, и всё, что она успела сделать, отменено: "
                               "файлы в папке такие же, как до её начала.");
    else
        text += QStringLiteral("Всё, что сделал этот запуск, отменено: файлы в папке такие же, "
                               "как до его начала.");
    // Told after any of the three outcomes: a version edited while the run worked is kept aside
    // even when everything else was put back, and a person has to learn where it lies.
    if (!back.edited.empty())
        text += QStringLiteral("\n\nЭти файлы изменялись, пока шла работа; их изменённые версии "
                               "сохранены:\n") +
                keptEditsText(back);
    return text;
}

// The whole message of a run put back: `why` (a failure of its own; empty after a stop or
// when only the journal failed), then how it was put back. Never a success, whatever the
// command had done before.
JobMessage putBackMessage(const QString& why, const RunEnding& ending, bool stopped)
{
    const QString back = putBackText(ending, stopped);
    // `why` may end without a full stop, and withFullStop gives it one before the new paragraph.
    // When it is empty the message starts with the put-back itself, without leading blank lines.
    return {true, why.isEmpty() ? back : withFullStop(why) + QStringLiteral("\n\n") + back};
}

// What the end of a run kept adds to its closing message: the edited files it replaced, and
// the undo. The undo is offered where the run left some of its work done after a failure, or
// where the window closes after it; elsewhere the hint under the commands offers it.
QString endingParagraphs(const RunEnding& ending, bool offerUndo)
{
    QString text;
    // These files were replaced by a run that was kept, so their earlier versions come back
    // through the undo. That differs from putBackText, where the run itself is gone and the edited
    // versions lie aside.
    if (!ending.edited.empty()) {
        text += QStringLiteral("\n\nЗаменены файлы, которые изменялись после того, как Lindrel "
                               "записал их в прошлый раз: ") +
                namesOf(ending.edited) +
                QStringLiteral(". Их прежние версии сохранены; чтобы вернуть их, отмените "
                               "этот запуск (Ctrl+Z).");
        // Continues the same paragraph, hence the leading space. It is added only when copies
        // outside the undo exist, and names each with its place.
        if (!ending.editsKeptAs.empty())
            text += QStringLiteral(" Ваши версии этих файлов останутся и после, пока вы сами их "
                                   "не удалите:\n") +
                    keptEditsText(ending.edited, ending.editsKeptAs);
    }
    if (!ending.leftAsEdited.empty())
        text += QStringLiteral("\n\nОставлены, как вы их изменили: ") +
                namesOf(ending.leftAsEdited) + u'.';
    // `offerUndo` is the caller's choice and `undoable` the run's own state. Both must hold, so a
    // caller that passes true still cannot offer an undo for a run that has none.
    if (ending.undoable && offerUndo)
        text += QStringLiteral("\n\n") + undoHow();
    return text;
}

// One cancelled outcome is enough, wherever it stands. Callers ask this before they use
// firstError, as a stop may also be recorded as a failed outcome and would then be given as the
// reason.
bool wasStopped(const RecodeReport& report)
{
    for (const FileOutcome& outcome : report.outcomes)
        if (outcome.error.step == FileError::Step::Cancelled)
            return true;
    return false;
}

// The failure that comes first in the order of the outcomes, worded with its field number where it
// has one. Empty when no outcome failed, which putBackMessage takes as "no reason of its own".
QString firstError(const RecodeReport& report)
{
    for (const FileOutcome& outcome : report.outcomes)
        if (outcome.verdict == RecodeOutcome::Failed)
            return outcomeErrorText(outcome);
    return {};
}

// Gives a clause, not a sentence: it follows a colon, starts with a small letter and has no full
// stop, which extractionErrorText adds at the end. Library breaks out to the library's own words,
// or to "неизвестная ошибка" when it gave none.
QString damageText(const ExtractionError& error)
{
    switch (error.damage) {
    case ExtractionError::Damage::Library:
        break;
    case ExtractionError::Damage::EndMissing:
        return QStringLiteral("нет конца архива");
    case ExtractionError::Damage::VolumesMissing:
        return QStringLiteral("нет остальных томов многотомного архива");
    case ExtractionError::Damage::BadBlock:
        return QStringLiteral("повреждён заголовок блока");
    case ExtractionError::Damage::BlocksOutOfOrder:
        return QStringLiteral("блоки данных идут не по порядку");
    case ExtractionError::Damage::CrcMismatch:
        return QStringLiteral("данные не совпадают со своей контрольной суммой CRC");
    case ExtractionError::Damage::SizeMismatch:
        return QStringLiteral("длина данных не совпадает с указанной");
    }
    return error.libraryReason.isEmpty() ? QStringLiteral("неизвестная ошибка")
                                         : error.libraryReason;
}

// Sizes on a small disk are told to a tenth: "0,3 МиБ", not "1 МиБ" for a quarter.
QString mebibytes(qint64 size)
{
    // From 10 MiB on, sizes are rounded up to whole mebibytes: 10 MiB and one byte is shown as 11.
    if (size >= 10LL << 20)
        return QString::number((size + (1 << 20) - 1) >> 20);
    // Below 10 MiB the size is rounded to the nearest tenth: 1572864 bytes give "1,5".
    // QString::number writes a point whatever the locale, so it is replaced by the Russian decimal
    // comma.
    return QString::number(double(size) / (1 << 20), 'f', 1).replace(u'.', u',');
}

// Where a run found no room: what the journal there takes, and that it may go.
QString journalRoomText(const fs::path& folder, qint64 journalBytes)
{
    // Without a known size nothing is said, so callers append this unconditionally. `folder` is
    // the folder that holds the journal, not the journal itself, since the journal's name is added
    // below. The text opens with a space because it continues a paragraph.
    if (journalBytes <= 0)
        return {};
    return QStringLiteral(" Прежние версии файлов, которые Lindrel хранит для отмены запусков в "
                          "папке «%1», занимают %2 МиБ; если отменять прошлые запуски не нужно, "
                          "эту папку можно удалить.")
        .arg(shownPath(folder / FolderJournal::kFolderName), mebibytes(journalBytes));
}

// The extraction's texts before names are made printable; `archive` is its full path.
QString extractionText(const ExtractionError& e)
{
    using Kind = ExtractionError::Kind;
    const QString archive = shownPath(e.archive);
    // The archive and the reason go in by one arg call, which replaces both markers in a single
    // pass. An archive named "50%2.rar" therefore stays as it is, where two calls in a row would
    // put the reason inside its name.
    const auto cannotExtract = [&archive](const QString& reason) {
        return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\". %2").arg(archive, reason);
    };
    // The template must number its places in this order: %1 the path on disk, %2 the archive, %3
    // the reason. A template without %3 would lose the reason.
    const auto duringExtraction = [&](const QString& what) {
        return what.arg(shownPath(e.path), archive, reasonText(e.cause, e.systemError));
    };
    switch (e.kind) {
    case Kind::None:
        break;
    case Kind::CannotOpen: {
        QString reason = e.libraryReason;
        // The most telling reason wins: first that this is no regular file, then the system's
        // error, and the library's words only when neither is known.
        if (e.cause == FileError::Cause::NotRegularFile)
            reason = QStringLiteral("Это не обычный файл.");
        else if (e.systemError != 0)
            reason = systemReason(e.systemError);
        return QStringLiteral("Не удаётся открыть архив \"%1\". %2").arg(archive, reason);
    }
    case Kind::CannotRead:
        return cannotExtract(e.libraryReason.isEmpty() ? QStringLiteral("неизвестная ошибка")
                                                       : e.libraryReason);
    case Kind::CannotExtractInto:
        return QStringLiteral("Не удаётся извлечь архив \"%1\" в папку \"%2\". %3")
            .arg(archive, shownPath(e.path), systemReason(e.systemError));
    case Kind::NotAnArchive:
        return cannotExtract(QStringLiteral("Это не архив RAR или ZIP."));
    case Kind::HoldsNoText:
        return cannotExtract(QStringLiteral("В нём нет ни одного файла *.txt."));
    case Kind::UnreadableName:
        return cannotExtract(QStringLiteral("Имя одного из файлов в нём не читается."));
    case Kind::Damaged:
        // Without an entry the damage concerns the archive as a whole, such as a missing end; with
        // one, the message names the file in which it was found.
        if (e.entry.isEmpty())
            return cannotExtract(QStringLiteral("Он повреждён или неполон: %1").arg(damageText(e)));
        return cannotExtract(QStringLiteral("Он повреждён или неполон в файле \"%1\": %2")
                                 .arg(e.entry, damageText(e)));
    case Kind::Encrypted: {
        // libarchive cannot undo RAR encryption: no password helps, and the message says so.
        const QString rar = e.rar ? QStringLiteral("; зашифрованные архивы RAR Lindrel не читает.")
                                  : QStringLiteral(".");
        // `rar` closes the sentence in both texts, with a bare full stop or with the remark on
        // RAR, so neither text may bring a full stop of its own.
        if (e.entry.isEmpty())
            return cannotExtract(QStringLiteral("Он зашифрован") + rar);
        return cannotExtract(QStringLiteral("Файл \"%1\" в нём зашифрован").arg(e.entry) + rar);
    }
    case Kind::WrongPassword:
        return QStringLiteral("Неверный пароль к архиву \"%1\": файл \"%2\" в нём с ним не "
                              "расшифровывается.")
            .arg(archive, e.entry);
    case Kind::PointsOutside:
        return cannotExtract(
            QStringLiteral("Файл \"%1\" в нём указывает за пределы папки.").arg(e.entry));
    case Kind::IsLink:
        return cannotExtract(QStringLiteral("Файл \"%1\" в нём — ссылка.").arg(e.entry));
    case Kind::IsSpecial:
        return cannotExtract(
            QStringLiteral("Файл \"%1\" в нём — устройство или другой особый файл.").arg(e.entry));
    case Kind::LiesInLink:
        return cannotExtract(
            QStringLiteral("Файл \"%1\" в нём лежит в \"%2\", а это ссылка в архиве.")
                .arg(e.entry, e.inArchive));
    case Kind::LiesInFile:
        return cannotExtract(
            QStringLiteral("Файл \"%1\" в нём лежит в \"%2\", а это не папка в архиве.")
                .arg(e.entry, e.inArchive));
    case Kind::ThroughLink:
        return cannotExtract(
            QStringLiteral("Файл \"%1\" в нём был бы записан через символьную ссылку \"%2\".")
                .arg(e.entry, shownPath(e.path)));
    case Kind::CannotCreateFolder:
        return duringExtraction(
            QStringLiteral("Не удаётся создать папку \"%1\" при извлечении из архива \"%2\". %3"));
    case Kind::CannotCreateFile:
        return duringExtraction(
            QStringLiteral("Не удаётся создать файл \"%1\" при извлечении из архива \"%2\". %3"));
    case Kind::CannotWriteFile:
        return duringExtraction(
            QStringLiteral("Не удаётся записать файл \"%1\" при извлечении из архива \"%2\". %3"));
    // The three sizes are, in order, what the file needs, the reserve that has to stay free and
    // what is free now. The remark on the journal follows, since deleting old versions is one way
    // to gain room.
    case Kind::NoRoom:
        return QStringLiteral(
                   "Не удаётся записать файл \"%1\" при извлечении из архива \"%2\". Его "
                   "%3 МиБ оставили бы на диске меньше %4 МиБ свободного места "
                   "(свободно %5 МиБ).")
                   .arg(shownPath(e.path), archive, mebibytes(e.bytes), mebibytes(e.reserve),
                        mebibytes(e.freeBytes)) +
               journalRoomText(e.journalFolder, e.journalBytes);
    case Kind::SeveralSpellings: {
        // The candidates are file names as raw bytes and pass through shownName before they are
        // joined. The extraction refuses to choose between, say, "A.TXT" and "a.txt", so the
        // message lists them all.
        QStringList candidates;
        for (const QByteArray& name : e.candidates)
            candidates << shownName(name.toStdString());
        return cannotExtract(
            QStringLiteral("Файл \"%1\" в нём заменил бы один из нескольких "
                           "файлов в \"%2\", имена которых отличаются только "
                           "регистром букв: %3.")
                .arg(e.entry, shownPath(e.path), candidates.join(QStringLiteral(", "))));
    }
    case Kind::Reserved:
        // Two folders are reserved, and e.path is the reserved folder rather than the entry. Its
        // name decides which text is used; anything but the folder of kept edits is told as the
        // journal.
        if (shownFileName(e.path) == QString::fromUtf8(KeptEdits::kFolderName))
            return cannotExtract(QStringLiteral("Файл \"%1\" в нём лежит в папке «%2», где "
                                                "Lindrel хранит ваши правки.")
                                     .arg(e.entry, QString::fromUtf8(KeptEdits::kFolderName)));
        return cannotExtract(QStringLiteral("Файл \"%1\" в нём лежит в папке %2, где Lindrel "
                                            "хранит свой журнал.")
                                 .arg(e.entry, QLatin1String(FolderJournal::kFolderName)));
    case Kind::EditsToReplace: {
        std::vector<fs::path> edited;
        for (const EditFound& edit : e.edits)
            edited.push_back(edit.path);
        return cannotExtract(QStringLiteral("Он заменил бы файлы, которые изменены после того, "
                                            "как Lindrel записал их в прошлый раз: %1.")
                                 .arg(namesOf(edited)));
    }
    case Kind::NameTooLong:
        return cannotExtract(QStringLiteral("Имя файла \"%1\" в нём длиннее, чем позволяет "
                                            "файловая система: \"%2\".")
                                 .arg(e.entry, shownPath(e.path)));
    case Kind::Unreadable:
        return QStringLiteral(
                   "Не удаётся заменить файл \"%1\" при извлечении из архива \"%2\": "
                   "его нельзя прочитать, и он не был бы перенесён со своими правами. %3")
            .arg(shownPath(e.path), archive, systemReason(e.systemError));
    case Kind::OtherFileSystem:
        return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\" в \"%2\": эта папка "
                              "находится на другой файловой системе.")
            .arg(archive, shownPath(e.path));
    case Kind::Changed:
        return QStringLiteral("Файл \"%1\" изменился, пока шло извлечение из архива \"%2\".")
            .arg(shownPath(e.path), archive);
    case Kind::Busy:
        return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\": в этой папке сейчас "
                              "работает другой запуск Lindrel. Попробуйте ещё раз, когда он "
                              "закончит.")
            .arg(archive);
    case Kind::NoJournal:
        // For the unusable causes e.path is ".lindrel" itself, as unusableJournal expects. Every
        // other cause is a failure to write the journal and is told with its path and reason.
        if (isUnusableJournal(e.cause))
            return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\". %2")
                .arg(archive, unusableJournal(e.path, e.cause, e.otherRun, e.ownerUid));
        return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\": нельзя записать журнал "
                              "Lindrel \"%2\". %3")
            .arg(archive, shownPath(e.path), reasonText(e.cause, e.systemError));
    // extractionFailure answers a stop itself, so this sentence appears only when
    // extractionErrorText is called directly with a cancelled extraction.
    case Kind::Cancelled:
        return QStringLiteral("Извлечение из архива \"%1\" остановлено.").arg(archive);
    }
    return {};
}

} // namespace

QString fileErrorReason(const FileError& error)
{
    return reasonText(error.cause, error.systemError);
}

// The step chooses the sentence and with it which fields are read. `target` changes its meaning:
// the record of the interrupted run for a journal of another user, a path in the folder for a
// journal not written, the file a link points to for OutsideFolder, and the earlier file for
// NotInArchive. None gives an empty string. Not every sentence ends in a full stop, so callers
// that go on after one use withFullStop.
QString fileErrorText(const FileError& error)
{
    using Step = FileError::Step;
    const QString file = shownPath(error.path);
    switch (error.step) {
    case Step::None:
        break;
    case Step::Open:
        return cannotOpenFile(error.path, fileErrorReason(error));
    case Step::Create:
        // Asked before the other causes: error.path is then the journal folder, and the sentence
        // about a file that cannot be created would mislead.
        if (isUnusableJournal(error.cause))
            return unusableJournal(error.path, error.cause, error.target, error.ownerUid) +
                   QStringLiteral(" Файлы в этой папке не изменены.");
        // Here error.path is the file that was to be recoded, and error.target is what could not
        // be written for the undo. The parent of the target is passed on, because journalRoomText
        // adds the journal's name itself.
        if (error.cause == FileError::Cause::JournalNotWritten)
            return QStringLiteral("Файл «%1» оставлен без изменений: Lindrel не смог записать в "
                                  "«%2» то, что нужно, чтобы этот запуск можно было отменить. %3.")
                       .arg(file, shownPath(error.target), systemReason(error.systemError)) +
                   journalRoomText(error.target.parent_path(), error.journalBytes);
        return cannotCreateFile(error.path, fileErrorReason(error));
    case Step::Read:
        return QStringLiteral("Stream read error: \"%1\". %2").arg(file, fileErrorReason(error));
    case Step::Write:
        // The path is made absolute because it may be a bare name: the parent of "A.TXT" is empty,
        // and the remark on the journal would then name no folder. Other write failures take the
        // short text below.
        if (error.cause == FileError::Cause::NoRoom)
            return QStringLiteral("Файл «%1» не перекодирован: его новые %2 МиБ оставили бы на "
                                  "диске меньше %3 МиБ свободного места (свободно %4 МиБ). Он "
                                  "оставлен без изменений.")
                       .arg(file, mebibytes(error.bytes), mebibytes(error.reserve),
                            mebibytes(error.freeBytes)) +
                   journalRoomText(fs::absolute(error.path).parent_path(), error.journalBytes);
        return QStringLiteral("Stream write error: \"%1\". %2").arg(file, fileErrorReason(error));
    case Step::MakeExecutable:
        return QStringLiteral("Cannot make file \"%1\" executable. %2")
            .arg(file, fileErrorReason(error));
    case Step::NotRegular:
        return QStringLiteral("«%1» — %2, а не обычный файл. Он не перекодирован.")
            .arg(file, kindOfSpecialFile(error.fileType));
    case Step::NotText:
        return QStringLiteral("Файл «%1» — не текстовый файл. Он оставлен без изменений.")
            .arg(file);
    case Step::Undecided:
        return QStringLiteral("По содержимому файла «%1» нельзя уверенно определить его кодировку. "
                              "Он оставлен без изменений.")
            .arg(file);
    case Step::OtherCodePage:
        // An empty name means that the text is in no encoding Lindrel can name, so the sentence
        // that guesses one is left out.
        if (error.encoding.empty())
            return QStringLiteral("Файл «%1» — текст в кодировке, которой Lindrel не знает. Он "
                                  "оставлен без изменений.")
                .arg(file);
        return QStringLiteral("Файл «%1» написан не в той кодировке, которую перекодирует Lindrel "
                              "(DOS 866, Windows-1251, KOI8-R, UTF-8): похоже, это %2. Он оставлен "
                              "без изменений.")
            .arg(file, encodingText(error.encoding));
    case Step::Mixed: {
        QStringList parts;
        for (const FileError::Part& part : error.parts)
            parts << QStringLiteral("со строки %1 — %2")
                         .arg(part.line)
                         .arg(encodingText(part.encoding));
        return QStringLiteral("Части файла «%1» написаны в разных кодировках (%2), поэтому "
                              "перекодировать его целиком нельзя. Он оставлен без изменений. Если "
                              "весь файл всё же в одной кодировке, её можно указать при "
                              "перекодировании из командной строки: lindrel --recode --from "
                              "КОДИРОВКА ФАЙЛ.")
            .arg(file, parts.join(QStringLiteral(", ")));
    }
    case Step::Unconvertible:
        // The same field, error.character, is shown as a byte of a broken sequence in one text and
        // as a sign missing from Windows-1251 in the other, so brokenUtf8 must be set to match it.
        // It goes through printable, as it may be a control character.
        if (error.brokenUtf8)
            return QStringLiteral("В файле «%1» в строке %2 испорчена последовательность UTF-8 "
                                  "(байт %3): такой текст нельзя перекодировать в Windows-1251. "
                                  "Файл оставлен без изменений.")
                .arg(file)
                .arg(error.line)
                .arg(printable(error.character));
        return QStringLiteral("В файле «%1» в строке %2 знак «%3», которого нет в кодировке "
                              "Windows-1251. Файл оставлен без изменений.")
            .arg(file)
            .arg(error.line)
            .arg(printable(error.character));
    case Step::Changed:
        return QStringLiteral("Файл «%1» изменялся, пока его читали. Он оставлен без изменений: "
                              "попробуйте ещё раз, когда запись в него закончится.")
            .arg(file);
    case Step::Ambiguous:
        // Several files on a case-sensitive disk fit one name, and none is picked. The candidates
        // are listed so that the person can decide which to keep.
        return QStringLiteral("Файл «%1» не выбран: в папке есть несколько файлов, имена которых "
                              "отличаются только регистром букв: %2. Оставьте один из них.")
            .arg(file, namesOf(error.candidates));
    case Step::OutsideFolder:
        return QStringLiteral("«%1» — ссылка на файл вне рабочей папки (%2). Он не перекодирован.")
            .arg(file, shownPath(error.target));
    case Step::NotAFileName:
        return QStringLiteral("«%1» — не имя файла: в списке файлов указываются только имена "
                              "файлов в рабочей папке, без других папок. Он не перекодирован.")
            .arg(shownName(error.path));
    case Step::Cancelled:
        return QStringLiteral("Работа остановлена. Файл «%1» оставлен без изменений.").arg(file);
    case Step::NotInArchive:
        // An empty target means that the folder has no earlier file either, and error.path is then
        // named as the missing one. With a target, the earlier file is named as left alone, so
        // that nobody takes it for the new listing.
        if (error.target.empty())
            return QStringLiteral("В архиве нет файла %1, а в папке нет прежнего файла «%2».")
                .arg(shownFileName(error.path), file);
        return QStringLiteral("В архиве нет файла %1: прежний файл «%2» оставлен как был и не "
                              "перекодирован.")
            .arg(shownFileName(error.path), shownPath(error.target));
    case Step::Busy:
        return QStringLiteral("Файл «%1» не перекодирован: в его папке сейчас работает другой "
                              "запуск Lindrel. Попробуйте ещё раз, когда он закончит.")
            .arg(file);
    }
    return {};
}

QString outcomeErrorText(const FileOutcome& outcome)
{
    // A position above 0 is the number of the window's field the name was typed in, and the
    // message points to that field. Files that come from elsewhere, and every other step, get the
    // general wording. The name is filled in last, so a percent sign in it meets no marker still
    // open.
    if (outcome.error.step == FileError::Step::NotAFileName && outcome.position > 0)
        return QStringLiteral("В поле «Файл %1» указано «%2»: в списке файлов указываются только "
                              "имена файлов в рабочей папке, без других папок. Файл не "
                              "перекодирован.")
            .arg(outcome.position)
            .arg(shownName(outcome.error.path));
    return fileErrorText(outcome.error);
}

// The whole text is made printable at once, which covers entry names and the library's words
// inside it. The full stop comes after that, since another sentence may follow.
QString extractionErrorText(const ExtractionError& error, const RunEnding& ending)
{
    // An extraction is put back whole whenever it fails; only a put-back that failed too leaves
    // the folder changed, and is told apart.
    QString reason = withFullStop(printable(extractionText(error)));
    // The promise that the folder is unchanged is withheld when the put-back failed, and also when
    // the run's end could not be recorded. extractionFailure tests the same two conditions and
    // then adds the full account.
    if (ending.putBackReport.failed() || ending.failure.failed())
        return reason;
    return reason + QStringLiteral(" Файлы в папке не изменены.");
}

// Problems with reading the settings do not stop the program, so the message ends with what is
// used instead. The system's reason needs its full stop before that sentence.
QString settingsProblemText(const FileError& problem)
{
    return withFullStop(cannotOpenFile(problem.path, fileErrorReason(problem))) +
           QStringLiteral(" The default settings are used.");
}

QString settingsErrorText(const SettingsError& error)
{
    QString text = QStringLiteral("Unable to write to rad_ir.ini");
    QString reason;
    switch (error.kind) {
    // Neither kind adds a reason. An unstorable value concerns a field rather than the file, and
    // unstorableSettingText has the words that name the field.
    case SettingsError::Kind::None:
    case SettingsError::Kind::Unstorable:
        return text;
    case SettingsError::Kind::Unreadable:
        reason = QStringLiteral("It cannot be read as a settings file.");
        break;
    case SettingsError::Kind::TooLarge:
        reason = QStringLiteral("It would grow past 1 MiB.");
        break;
    case SettingsError::Kind::Write:
        // A file changed meanwhile is recorded as a step, while fileErrorReason looks only at the
        // cause and the system's number. Without this test the advice to try again would be lost.
        reason = error.file.step == FileError::Step::Changed
                     ? QStringLiteral("It was changed meanwhile; try again.")
                     : fileErrorReason(error.file);
        break;
    }
    return text + QStringLiteral(". \"%1\". %2").arg(shownPath(error.file.path), reason);
}

// Setting 0 is the archive's field and any other number n is the field «Файл n», so 3 gives «Файл
// 3».
QString unstorableSettingText(int setting)
{
    const QString field =
        setting == 0 ? QStringLiteral("Файл архива") : QStringLiteral("Файл %1").arg(setting);
    return QStringLiteral("В поле «%1» есть знаки, которые нельзя записать в кодировке "
                          "Windows-1251. Настройки не сохранены.")
        .arg(field);
}

QString launcherErrorText(const LauncherError& error)
{
    switch (error.kind) {
    case LauncherError::Kind::None:
        break;
    case LauncherError::Kind::NoDesktopFolder:
        return QStringLiteral("Не найдена папка рабочего стола");
    case LauncherError::Kind::File:
        // The launcher is a file being made, so a failure to open it is worded as a failure to
        // create it; fileErrorText would say "Cannot open file". The write text differs from the
        // general one too, and the remaining steps fall back to fileErrorText.
        switch (error.file.step) {
        case FileError::Step::Create:
        case FileError::Step::Open:
            return cannotCreateFile(error.file.path, fileErrorReason(error.file));
        case FileError::Step::Write:
            return cannotWriteFile(error.file.path, fileErrorReason(error.file));
        default:
            return fileErrorText(error.file);
        }
    }
    return {};
}

QString launcherWrittenText()
{
    return QStringLiteral("Ярлык программы будет добавлен на рабочий стол");
}

// `entry` is joined as it comes, so the caller passes a name that is ready to be shown.
QString extractingText(const QString& entry)
{
    return QStringLiteral("Извлекается ") + entry;
}

QString listingsNotOpenedText(const std::vector<std::filesystem::path>& files)
{
    // Full paths, one a line, because the person is asked to find and open these files by hand.
    QStringList names;
    for (const std::filesystem::path& file : files)
        names << shownPath(file);
    return QStringLiteral("Рабочий стол не смог открыть файлы:\n") + names.join(u'\n') +
           QStringLiteral("\nОткройте их сами в текстовом редакторе. Программа остаётся открытой.");
}

// The folder arrives as a QString and not as a path, so it goes through printable here instead of
// shownPath. The same holds for workFolderUnusableText.
QString workFolderUnstorableText(const QString& folder)
{
    return QStringLiteral("Имя папки «%1» нельзя записать в файл настроек в кодировке "
                          "Windows-1251. Папка не выбрана.")
        .arg(printable(QDir::toNativeSeparators(folder)));
}

QString workFolderUnusableText(const QString& folder, int systemError)
{
    // The system's reason stands between two sentences and gets its full stop from withFullStop,
    // or "Папка не выбрана." would run into it.
    return QStringLiteral("Не удалось перейти в папку «%1». %2 Папка не выбрана.")
        .arg(printable(QDir::toNativeSeparators(folder)), withFullStop(systemReason(systemError)));
}

QString archiveQuestion(const fs::path& archive)
{
    return QStringLiteral("Извлечь и перекодировать архив «%1» в текущую папку?")
        .arg(shownFileName(archive));
}

QString passwordPrompt(const fs::path& archive)
{
    return QStringLiteral("Архив «%1» зашифрован. Введите пароль:").arg(shownFileName(archive));
}

// Promises that the folder is unchanged, so it fits only once the attempt with the wrong password
// has left nothing behind.
QString wrongPasswordText(const fs::path& archive)
{
    return QStringLiteral("Неверный пароль к архиву «%1». Файлы в папке не изменены. "
                          "Попробуйте другой пароль.")
        .arg(shownFileName(archive));
}

QString editsQuestion(const std::vector<EditFound>& edits, const fs::path& folder)
{
    QStringList lines;
    // The time is kept in nanoseconds and Qt takes milliseconds, hence the division by 1000000:
    // 1700000000123456789 becomes 1700000000123. It is shown in local time to the minute.
    for (const EditFound& edit : edits)
        lines << QStringLiteral("%1 — изменён %2")
                     .arg(shownFileName(edit.path),
                          QDateTime::fromMSecsSinceEpoch(edit.state.modifiedNs / 1000000)
                              .toString(QStringLiteral("dd.MM.yyyy в HH:mm")));
    // The text names its two answers, «Заменить» and «Оставить мои», and what each does. Whatever
    // asks the question must offer answers with these names and act accordingly.
    return QStringLiteral(
               "Эти файлы изменены после того, как Lindrel записал их в прошлый раз:\n") +
           lines.join(u'\n') +
           QStringLiteral("\n\n«Заменить» — записать вместо них файлы из архива; ваши версии "
                          "останутся в папке «%1».\n«Оставить мои» — не трогать эти файлы, а "
                          "остальное сделать.")
               .arg(shownPath(folder / KeptEdits::kFolderName));
}

QString handedFilesQuestion(const std::vector<fs::path>& paths)
{
    // Keeps the box from outgrowing the screen when many files are handed over. With 18 files, 15
    // are listed and the last line says "… и ещё 3"; with exactly 15 there is no such line.
    constexpr std::size_t kShown = 15;
    QStringList names;
    for (std::size_t i = 0; i < paths.size() && i < kShown; ++i)
        names << shownPath(paths[i]);
    if (paths.size() > kShown)
        names << QStringLiteral("… и ещё %1").arg(paths.size() - kShown);
    return QStringLiteral("Перекодировать эти файлы? Каждый из них будет перезаписан в кодировке "
                          "Win(1251).\n\n") +
           names.join(u'\n');
}

JobMessage listConversionMessage(const RecodeReport& report, const RunEnding& ending)
{
    // Asked first, because a run put back left none of its work, whatever the report says of
    // single files. After a stop no reason is given: the put-back text already says that the work
    // was stopped.
    if (ending.putBack) {
        const bool stopped = wasStopped(report);
        return putBackMessage(stopped ? QString() : firstError(report), ending, stopped);
    }
    // The run failed but its work was kept. The message gives the first failure, then what was
    // done and what was not reached, and offers the undo, since the folder is now half converted.
    if (report.failed())
        return {true, firstError(report) + stopParagraphs(report) + endingParagraphs(ending, true)};
    return {false, QStringLiteral("Операция выполнена!") + verdictParagraphs(report) +
                       endingParagraphs(ending, false)};
}

JobMessage chosenFileMessage(const FileOutcome& outcome, const RunEnding& ending)
{
    if (ending.putBack) {
        // A file can be converted well and the run still be put back, when the journal could not
        // be finished. `failed` is then false, no reason is given, and the ending tells what went
        // wrong.
        const bool stopped = outcome.error.step == FileError::Step::Cancelled;
        const bool failed = outcome.verdict == RecodeOutcome::Failed && !stopped;
        return putBackMessage(failed ? outcomeErrorText(outcome) : QString(), ending, stopped);
    }
    // The plain texts stand alone, as they always have; only an edit replaced adds a word.
    switch (outcome.verdict) {
    case RecodeOutcome::Recoded:
        // The source encoding is named only when the text went through Unicode. A plain DOS 866
        // file is not among these kinds and gets the shorter sentence below.
        if (std::find(std::begin(kConvertedKinds), std::end(kConvertedKinds), outcome.source) !=
            std::end(kConvertedKinds))
            return {false, QStringLiteral("Избранный файл был в %1 и отконвертирован успешно")
                                   .arg(convertedFromText(outcome.source)) +
                               endingParagraphs(ending, false)};
        return {false, QStringLiteral("Избранный файл отконвертирован успешно") +
                           endingParagraphs(ending, false)};
    // The file was not written, so there is no replaced edit to tell of and the ending adds
    // nothing.
    case RecodeOutcome::AlreadyCp1251:
        return {false, QStringLiteral(
                           "Избранный файл уже в кодировке Win(1251) - он оставлен без изменений")};
    case RecodeOutcome::Failed:
        break;
    }
    // The undo is not offered here, as this command works on a single file and that file failed.
    return {true, outcomeErrorText(outcome) + endingParagraphs(ending, false)};
}

JobMessage droppedFilesMessage(const RecodeReport& report, const RunEnding& ending)
{
    // A single file that went well reads like a chosen file, also when its run was put back, since
    // chosenFileMessage handles that. A single file that failed keeps the wording with the list of
    // failures.
    if (report.outcomes.size() == 1 && !report.failed())
        return chosenFileMessage(report.outcomes.first(), ending);
    QStringList failures;
    // A cancelled outcome is left out, as a stop is not a failure of the file.
    for (const FileOutcome& outcome : report.outcomes)
        if (outcome.verdict == RecodeOutcome::Failed &&
            outcome.error.step != FileError::Step::Cancelled)
            failures << outcomeErrorText(outcome);
    // Built before it is known to be needed. With no failures it is only a heading, so the
    // put-back branch checks the list before it passes this on as the reason.
    const QString failed = QStringLiteral("Не удалось отконвертировать:\n") + failures.join(u'\n');
    if (ending.putBack) {
        const bool stopped = wasStopped(report);
        return putBackMessage(stopped || failures.isEmpty() ? QString() : failed, ending, stopped);
    }
    // Only recoded files are counted against all outcomes. Of three files with one already in
    // Windows-1251 the message says "2 из 3", and the paragraphs after it account for the third.
    const std::size_t recoded = report.namesWith(RecodeOutcome::Recoded).size();
    const QString text = QStringLiteral("Отконвертировано файлов: %1 из %2.")
                             .arg(recoded)
                             .arg(report.outcomes.size()) +
                         verdictParagraphs(report);
    if (!report.failed())
        return {false, text + endingParagraphs(ending, false)};
    return {true, text + QStringLiteral("\n\n") + failed + endingParagraphs(ending, true)};
}

namespace {

// A failed extraction, and how it was put back.
JobMessage extractionFailure(const ExtractionError& error, const RunEnding& ending)
{
    // A stop is not worded as an error. The put-back text says that the work was stopped and
    // whether everything was undone, so no reason is passed.
    if (error.kind == ExtractionError::Kind::Cancelled)
        return putBackMessage({}, ending, true);
    const QString text = extractionErrorText(error, ending);
    // The plain error says the folder is as it was; what was put back only in part, and a
    // person's edits kept aside, need the whole account.
    if (ending.putBackReport.failed() || ending.failure.failed() ||
        !ending.putBackReport.edited.empty())
        return putBackMessage(text, ending, false);
    return {true, text};
}

} // namespace

JobMessage extractionMessage(const ExtractionError& error, const RunEnding& ending)
{
    if (error.failed())
        return extractionFailure(error, ending);
    // The extraction itself went well but its run was not kept. There is no error to give as a
    // reason, so the ending speaks alone.
    if (ending.putBack)
        return putBackMessage({}, ending, false);
    if (ending.edited.empty() && ending.leftAsEdited.empty())
        return {}; // silent, as it always was; the hint under the commands offers the undo
    return {false, QStringLiteral("Файлы извлечены из архива.") + endingParagraphs(ending, false)};
}

// Which archive the one-click run read: its name changes every day.
QString archiveParagraph(const fs::path& archive)
{
    return archive.empty() ? QString() : QStringLiteral("\n\nАрхив: «%1».").arg(shownPath(archive));
}

JobMessage oneClickMessage(const OneClickReport& report, const RunEnding& ending)
{
    // Comes before anything about the listings: when the extraction failed, its error is the whole
    // story and report.recoding is not looked at.
    if (report.extraction.failed())
        return extractionFailure(report.extraction, ending);
    if (ending.putBack) {
        // The report's own cancelled() is asked here, and not wasStopped as for a list, because a
        // one-click run has an extraction besides its recoding.
        const bool stopped = report.cancelled();
        return putBackMessage(stopped ? QString() : firstError(report.recoding), ending, stopped);
    }
    if (report.recoding.failed()) {
        // Each listing not done and why; then those done all the same.
        QStringList failures;
        for (const FileOutcome& outcome : report.recoding.outcomes)
            if (outcome.verdict == RecodeOutcome::Failed &&
                outcome.error.step != FileError::Step::Cancelled)
                failures << outcomeErrorText(outcome);
        // `failures` leaves cancelled files out, so it is empty when a stop was all that went
        // wrong. firstError does not leave them out and then supplies the sentence about the stop.
        QString text = failures.isEmpty() ? firstError(report.recoding) : failures.join(u'\n');
        std::vector<fs::path> done = report.recoding.namesWith(RecodeOutcome::Recoded);
        for (const fs::path& name : report.recoding.namesWith(RecodeOutcome::AlreadyCp1251))
            done.push_back(name);
        // The finished listings are named only beside real failures, to set them apart from those
        // that failed. Files already in Windows-1251 are among them, since they need no more work.
        if (!done.empty() && !failures.isEmpty())
            text += QStringLiteral("\n\nПерекодированы: ") + namesOf(done) + u'.';
        // The files the archive brought that are still as it brought them.
        const std::vector<fs::path> left = report.extractedNotRecoded();
        if (!left.empty())
            text += QStringLiteral("\n\nИзвлечены из архива, но не перекодированы: ") +
                    namesOf(left) + u'.';
        return {true, text + archiveParagraph(report.archive) + endingParagraphs(ending, true)};
    }
    QString text = QStringLiteral("Операция извлечения и перекодировки завершена успешно!") +
                   archiveParagraph(report.archive) + verdictParagraphs(report.recoding);
    // Files the archive brought besides the listings. They are named so that nobody takes them for
    // recoded.
    if (!report.others.empty())
        text += QStringLiteral("\n\nЕщё извлечены из архива, но не перекодированы: ") +
                namesOf(report.others) + u'.';
    // The undo is offered after a success too, unlike in the messages of the other commands.
    return {false, text + endingParagraphs(ending, true)};
}

QString recoveredText(const PutBackReport& recovered, const fs::path& folder)
{
    const QString foreign = foreignRunsText(recovered.foreign);
    // No interrupted run was found and nothing failed, so only runs written for another folder may
    // be left to tell of. mid(2) on an empty string is empty as well, so an empty result means
    // that there is nothing to show.
    if (recovered.runs == 0 && !recovered.failed())
        return foreign.mid(2); // without its paragraph break
    QString text =
        QStringLiteral("Прошлая работа Lindrel в папке «%1» была прервана.").arg(shownPath(folder));
    // Three endings: put back in part, not put back at all, or put back whole. changedAnything()
    // tells the first two apart, and where nothing failed it separates a run that had changed
    // files from one interrupted before it changed any.
    if (recovered.failed())
        text += (recovered.changedAnything()
                     ? QStringLiteral(" Часть того, что она успела изменить, возвращена как "
                                      "было, но не всё:\n")
                     : QStringLiteral(" Вернуть то, что она успела изменить, не удалось:\n")) +
                failuresText(recovered.failures) + QStringLiteral("\n\n") + triedAgainText();
    else if (recovered.changedAnything())
        text += QStringLiteral(" Всё, что она успела изменить, возвращено как было.");
    else
        text += QStringLiteral(" Изменить что-либо она не успела.");
    if (!recovered.edited.empty())
        text += QStringLiteral("\n\nЭти файлы были изменены после прерванной работы; их "
                               "изменённые версии сохранены:\n") +
                keptEditsText(recovered);
    // The foreign runs come last, with their paragraph break kept, because here they follow other
    // text.
    return text + foreign;
}

JobMessage undoMessage(const UndoReport& report, const fs::path& folder)
{
    if (report.journal.failed()) {
        // Another run holding the folder is no fault of the journal, so it gets its own advice to
        // wait. Every other journal failure is an ordinary file error and is worded as one.
        if (report.journal.kind == JournalError::Kind::Busy)
            return {true,
                    QStringLiteral("В папке «%1» сейчас работает Lindrel. Отменить можно, когда "
                                   "он закончит.")
                        .arg(shownPath(folder))};
        return {true, fileErrorText(report.journal.file)};
    }
    // A run a crash left open was the last run: putting it back was the undo.
    if (report.recovered.runs > 0 || report.recovered.failed())
        return {report.recovered.failed(), recoveredText(report.recovered, folder)};
    // Having nothing to undo is not a failure, hence false. Runs written for another folder are
    // mentioned, as they may be why a journal is there and still nothing can be undone.
    if (!report.found)
        return {false, QStringLiteral("В папке «%1» нечего отменять.").arg(shownPath(folder)) +
                           foreignRunsText(report.files.foreign)};
    // The start of a run is kept in whole seconds, unlike the nanoseconds of a file's change in
    // editsQuestion.
    const QDateTime started = QDateTime::fromSecsSinceEpoch(report.started);
    QString text =
        QStringLiteral("Отменён запуск «%1» от %2.")
            .arg(commandText(report.command), started.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    // The paragraphs for restored, removed and edited files each appear only when there are such
    // files. They come before any failure, so that an undo that worked in part still says what it
    // did.
    if (!report.files.restored.empty())
        text += QStringLiteral("\n\nВозвращены прежние версии: ") + namesOf(report.files.restored) +
                u'.';
    if (!report.files.removed.empty())
        text += QStringLiteral("\n\nУдалено то, что запуск создал: ") +
                namesOf(report.files.removed) + u'.';
    if (!report.files.edited.empty())
        text += QStringLiteral("\n\nЭти файлы были изменены после того запуска; их изменённые "
                               "версии сохранены:\n") +
                keptEditsText(report.files);
    // The flag turns true although part of the undo is done. Each failure has its own line, ended
    // by failuresText.
    if (report.files.failed())
        return {true, text + QStringLiteral("\n\nНе всё удалось вернуть:\n") +
                          failuresText(report.files.failures)};
    return {false, text};
}

// The text gives «Да» and «Нет» their meaning and says that the window closes by itself, so the
// box must have these two buttons and the window must close in both cases.
QString stopQuestion()
{
    return QStringLiteral("Lindrel сейчас работает с файлами.\n\nОстановить работу и вернуть в "
                          "прежнее состояние все файлы, которые она успела изменить?\n\n«Да» — "
                          "остановить и вернуть; «Нет» — дождаться конца работы. Окно закроется "
                          "само.");
}

QString undoHint()
{
    return QStringLiteral("Отменить запуск: Ctrl+Z");
}

} // namespace lindrel
