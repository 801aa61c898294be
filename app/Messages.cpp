/*
 * Turns the results of runs, file errors and settings problems into the texts a person reads, and
 * marks which of them are errors. Nothing is shown from here: the functions only build strings.
 * Small helpers word a cause, a list of names or a size; fileErrorText() and extractionErrorText()
 * choose a sentence by step or kind; the message functions join a main sentence with optional
 * paragraphs. Each such paragraph brings its own leading blank line, so one that is left out
 * leaves no gap. An empty text means that there is nothing to say.
 */
#include "app/Messages.h"

#include "app/ShownNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// The reason of a failure on a file, as the system or the program says it.
QString reasonText(FileError::Cause cause, int systemError)
{
    // System leaves the switch for the plain system text below. The causes about something not
    // kept put a lead before systemReason(), and the remaining ones do not use systemError. There
    // is no default, so a compiler can warn when a new cause has no case; such a cause would get
    // the system's reason alone.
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
    }
    return systemReason(systemError);
}

// A short form for the callers in this namespace. fileErrorReason() calls the overload with two
// arguments, so the two functions do not call each other in a circle.
QString reasonText(const FileError& error)
{
    return fileErrorReason(error);
}

// Expects the type bits of a mode alone (st_mode & S_IFMT). Octal 040000 gives "папка", but a
// whole mode such as 040755 equals none of the cases and would be called "особый файл".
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

// Both values go in through one arg() call, which replaces %1 and %2 in a single pass. With
// chained calls, a file named "50%2.txt" would have the "%2" in its own name replaced by the
// reason. The same holds for the texts below that take a path together with something else.
QString cannotOpenFile(const fs::path& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(shownPath(path), reason);
}

QString cannotCreateFile(const fs::path& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(shownPath(path), reason);
}

// Serves the launcher's file; fileErrorText() words a failed write as a stream error instead.
QString cannotWriteFile(const fs::path& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(shownPath(path), reason);
}

// Unlike listOf(), this adds no full stop, because the sentence it goes into has its own after the
// names. It also shows each entry with shownName() and not shownFileName().
QString joinedNames(const std::vector<fs::path>& names)
{
    QStringList shown;
    for (const fs::path& name : names)
        shown << shownName(name);
    return shown.join(QStringLiteral(", "));
}

// The names of `paths` in a sentence: "A.TXT, B.TXT."
QString listOf(const std::vector<fs::path>& paths)
{
    QStringList names;
    for (const fs::path& path : paths)
        names << shownFileName(path);
    // The full stop is added even to an empty list, which would leave a lone "." after the lead,
    // so check that there is something to list before calling.
    return names.join(QStringLiteral(", ")) + u'.';
}

// The paragraphs that say what became of the files that were not plain 866 text.
QString verdictParagraphs(const RecodeReport& report)
{
    QString text;
    // Adds nothing for an empty list. When no file falls into the three groups below, the result
    // is an empty string and the closing sentence stands alone.
    const auto paragraph = [&text](const QString& lead, const std::vector<fs::path>& paths) {
        if (!paths.empty())
            text += QStringLiteral("\n\n") + lead + listOf(paths);
    };
    paragraph(QStringLiteral("Эти файлы были в кодировке UTF-8 и перекодированы в Win(1251): "),
              report.namesFrom(TextKind::Utf8));
    paragraph(QStringLiteral("Эти файлы были в кодировке KOI8-R и перекодированы в Win(1251): "),
              report.namesFrom(TextKind::Koi8r));
    paragraph(
        QStringLiteral("Эти файлы уже были в кодировке Win(1251) и оставлены без изменений: "),
        report.namesWith(RecodeOutcome::AlreadyCp1251));
    return text;
}

// After a stop: what was done before it and what was not reached.
QString stopParagraphs(const RecodeReport& report)
{
    QString text;
    // A file already in Win(1251) counts as done, since it needed no work. The recoded names come
    // first and the others are appended, so the list need not follow the order in which the files
    // were handled. Failed files are in neither group; firstError() speaks of the failure.
    std::vector<fs::path> done = report.namesWith(RecodeOutcome::Recoded);
    for (const fs::path& name : report.namesWith(RecodeOutcome::AlreadyCp1251))
        done.push_back(name);
    if (!done.empty())
        text += QStringLiteral("\n\nДо остановки обработаны: ") + listOf(done);
    if (!report.notReached.empty())
        text += QStringLiteral("\n\nНе обработаны: ") + listOf(report.notReached);
    return text;
}

// Fills the quotes in undoMessage(), so the words are a phrase in lower case without a full stop.
// A value outside the cases gives an empty phrase.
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

// What the end of a run adds to its closing message. The undo is offered where the run left
// some of its work done after a failure, or where the window closes after it; elsewhere the
// hint under the commands offers it.
QString endingParagraphs(const RunEnding& ending, bool offerUndo)
{
    QString text;
    // Returns before the paragraphs on edited files and on undo: with everything put back, no
    // replaced file and no work to undo is left to tell of. A failure here is told in brackets as
    // one of the journal, beside the statement that the files are as they were.
    if (ending.putBack) {
        text += QStringLiteral("\n\nРабота остановлена, и всё, что она успела сделать, отменено: "
                               "файлы в папке такие же, как до её начала.");
        if (ending.failure.failed())
            text += QStringLiteral(" (Журнал Lindrel не удалось дописать: ") +
                    fileErrorText(ending.failure) + u')';
        return text;
    }
    if (!ending.edited.empty())
        text += QStringLiteral("\n\nЭти файлы были изменены после того, как Lindrel записал их в "
                               "прошлый раз, и теперь заменены. Их прежние версии сохранены; "
                               "чтобы вернуть их, отмените этот запуск (Ctrl+Z): ") +
                listOf(ending.edited);
    // Being undoable is not enough; the message function decides too. After a good undoable run,
    // listConversionMessage() passes false and this paragraph is left out, while oneClickMessage()
    // passes true and it is added.
    if (ending.undoable && offerUndo)
        text += QStringLiteral("\n\n") + undoHow();
    return text;
}

QString firstError(const RecodeReport& report)
{
    // Takes the first failure in the order of the outcomes and says nothing of later ones;
    // droppedFilesMessage() lists them all instead. With no failed outcome the result is empty.
    for (const FileOutcome& outcome : report.outcomes)
        if (outcome.verdict == RecodeOutcome::Failed)
            return outcomeErrorText(outcome);
    return {};
}

QString damageText(const ExtractionError& error)
{
    // Library means that the reason is the library's own, so it leaves the switch for the text at
    // the end. An empty library reason becomes "неизвестная ошибка", so the sentence around it
    // does not end in nothing.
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
    // From 10 MiB up, sizes are whole numbers rounded up: adding one byte less than a MiB before
    // the shift turns 10.5 MiB into 11, while exactly 10 MiB stays 10. Below that there is one
    // decimal with a comma: 1572864 bytes give "1,5". A size of a few bytes reads "0,0".
    if (size >= 10LL << 20)
        return QString::number((size + (1 << 20) - 1) >> 20);
    return QString::number(double(size) / (1 << 20), 'f', 1).replace(u'.', u',');
}

// The extraction's texts before names are made printable; `archive` is its full path.
QString extractionText(const ExtractionError& e)
{
    using Kind = ExtractionError::Kind;
    const QString archive = shownPath(e.archive);
    const auto cannotExtract = [&archive](const QString& reason) {
        return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\". %2").arg(archive, reason);
    };
    // Fills the templates for a file or folder that failed midway. Each must use %1 for the path,
    // %2 for the archive and %3 for the reason, since the order of the arguments is fixed here.
    const auto duringExtraction = [&](const QString& what) {
        return what.arg(shownPath(e.path), archive, reasonText(e.cause, e.systemError));
    };
    switch (e.kind) {
    case Kind::None:
        break;
    case Kind::CannotOpen: {
        // The library's reason is the fallback. A path that is not a regular file gets its own
        // sentence even if a system error is set too, and a system error, where there is one,
        // replaces what the library said.
        QString reason = e.libraryReason;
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
        // An empty entry means that the damage could not be tied to one file, so the sentence
        // speaks of the archive as a whole. Encrypted makes the same distinction.
        if (e.entry.isEmpty())
            return cannotExtract(QStringLiteral("Он повреждён или неполон: %1").arg(damageText(e)));
        return cannotExtract(QStringLiteral("Он повреждён или неполон в файле \"%1\": %2")
                                 .arg(e.entry, damageText(e)));
    case Kind::Encrypted:
        if (e.entry.isEmpty())
            return cannotExtract(QStringLiteral("Он зашифрован."));
        return cannotExtract(QStringLiteral("Файл \"%1\" в нём зашифрован.").arg(e.entry));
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
    case Kind::NoRoom:
        // The three sizes explain the refusal as a sum. With 12 MiB to write, a reserve of 100 and
        // 105 free, 93 would remain, which is less than the reserve; the text shows 12, 100 and
        // 105.
        return QStringLiteral(
                   "Не удаётся записать файл \"%1\" при извлечении из архива \"%2\". Его "
                   "%3 МиБ оставили бы на диске меньше %4 МиБ свободного места "
                   "(свободно %5 МиБ).")
            .arg(shownPath(e.path), archive, mebibytes(e.bytes), mebibytes(e.reserve),
                 mebibytes(e.freeBytes));
    case Kind::SeveralSpellings: {
        // The candidates are kept as raw bytes and go to shownName() through std::string, so they
        // are not decoded into a QString on the way. Listing them tells the person which files to
        // choose between.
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
        return cannotExtract(QStringLiteral("Файл \"%1\" в нём лежит в папке %2, где Lindrel "
                                            "хранит свой журнал.")
                                 .arg(e.entry, QLatin1String(FolderJournal::kFolderName)));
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
        return QStringLiteral("Не удаётся извлечь файлы из архива \"%1\": нельзя записать журнал "
                              "Lindrel \"%2\". %3")
            .arg(archive, shownPath(e.path), reasonText(e.cause, e.systemError));
    case Kind::Cancelled:
        return QStringLiteral("Извлечение из архива \"%1\" остановлено.").arg(archive);
    }
    return {};
}

} // namespace

// Gives the reason alone; the path and the step that failed are added by fileErrorText().
QString fileErrorReason(const FileError& error)
{
    return reasonText(error.cause, error.systemError);
}

QString fileErrorText(const FileError& error)
{
    using Step = FileError::Step;
    const QString file = shownPath(error.path);
    // The step chooses the sentence. Open, Create, Read, Write and MakeExecutable end with the
    // reason from reasonText(); the other steps explain themselves and do not look at the cause.
    // None gives an empty string, so calling this without an error adds nothing to a text.
    switch (error.step) {
    case Step::None:
        break;
    case Step::Open:
        return cannotOpenFile(error.path, reasonText(error));
    case Step::Create:
        return cannotCreateFile(error.path, reasonText(error));
    case Step::Read:
        return QStringLiteral("Stream read error: \"%1\". %2").arg(file, reasonText(error));
    case Step::Write:
        // Lack of room gets its own sentence with the sizes, because the numbers show how much has
        // to be freed. It speaks of recoding, so it suits only files that were to be recoded;
        // launcherErrorText() handles Write itself and does not reach it.
        if (error.cause == FileError::Cause::NoRoom)
            return QStringLiteral("Файл «%1» не перекодирован: его новые %2 МиБ оставили бы на "
                                  "диске меньше %3 МиБ свободного места (свободно %4 МиБ). Он "
                                  "оставлен без изменений.")
                .arg(file, mebibytes(error.bytes), mebibytes(error.reserve),
                     mebibytes(error.freeBytes));
        return QStringLiteral("Stream write error: \"%1\". %2").arg(file, reasonText(error));
    case Step::MakeExecutable:
        return QStringLiteral("Cannot make file \"%1\" executable. %2")
            .arg(file, reasonText(error));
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
    case Step::Unconvertible: {
        // The line number is put in first and the character last: a number cannot bring in a
        // placeholder, and what goes in last is not searched again. The finished phrase then
        // enters the outer sentence together with the file name in one arg() call.
        const QString what =
            error.brokenUtf8
                ? QStringLiteral("в строке %1 испорченная последовательность UTF-8 (байт %2)")
                : QStringLiteral("в строке %1 знак «%2»");
        return QStringLiteral("В файле «%1» %2, которого нет в кодировке Windows-1251. Файл "
                              "оставлен без изменений.")
            .arg(file, what.arg(error.line).arg(printable(error.character)));
    }
    case Step::Changed:
        return QStringLiteral("Файл «%1» изменялся, пока его читали. Он оставлен без изменений: "
                              "попробуйте ещё раз, когда запись в него закончится.")
            .arg(file);
    case Step::Ambiguous:
        return QStringLiteral("Файл «%1» не выбран: в папке есть несколько файлов, имена которых "
                              "отличаются только регистром букв: %2. Оставьте один из них.")
            .arg(file, joinedNames(error.candidates));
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
        return QStringLiteral("В архиве нет файла %1: прежний файл «%2» оставлен как был и не "
                              "перекодирован.")
            .arg(shownFileName(error.path), file);
    case Step::Busy:
        return QStringLiteral("Файл «%1» не перекодирован: в его папке сейчас работает другой "
                              "запуск Lindrel. Попробуйте ещё раз, когда он закончит.")
            .arg(file);
    }
    return {};
}

// A position above zero is the number of the field in the list of files, so position 2 is told as
// «Файл 2» and the person can find the entry to correct. Without a position, or for another step,
// the general text of fileErrorText() is used.
QString outcomeErrorText(const FileOutcome& outcome)
{
    if (outcome.error.step == FileError::Step::NotAFileName && outcome.position > 0)
        return QStringLiteral("В поле «Файл %1» указано «%2»: в списке файлов указываются только "
                              "имена файлов в рабочей папке, без других папок. Файл не "
                              "перекодирован.")
            .arg(outcome.position)
            .arg(shownName(outcome.error.path));
    return fileErrorText(outcome.error);
}

// The whole sentence goes through printable(), because extractionText() inserts entry names and
// library reasons as they come. Call this only for a failed extraction: for Kind::None the first
// part is empty, but the statement about unchanged files would still be returned. Both callers
// here test failed() first.
QString extractionErrorText(const ExtractionError& error)
{
    // An extraction is put back whole whenever it fails.
    return printable(extractionText(error)) + QStringLiteral(" Файлы в папке не изменены.");
}

// Worded as a failure to open whatever step the problem names; only its path and its reason are
// used.
QString settingsProblemText(const FileError& problem)
{
    return cannotOpenFile(problem.path, reasonText(problem)) +
           QStringLiteral(" The default settings are used.");
}

QString settingsErrorText(const SettingsError& error)
{
    QString text = QStringLiteral("Unable to write to rad_ir.ini");
    QString reason;
    // None and Unstorable return the bare first sentence, without a path or a reason. For the
    // remaining kinds the path and the reason follow it. A Write error at the step Changed is told
    // apart because it comes from the file changing meanwhile, where trying again can help, and
    // not from a refusal by the system.
    switch (error.kind) {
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
        reason = error.file.step == FileError::Step::Changed
                     ? QStringLiteral("It was changed meanwhile; try again.")
                     : reasonText(error.file);
        break;
    }
    return text + QStringLiteral(". \"%1\". %2").arg(shownPath(error.file.path), reason);
}

// Setting 0 is the archive field and a higher number is a field in the list of files: 3 gives
// «Файл 3». The numbering must match that of the fields in the window, or the text points to the
// wrong one.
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
        // Create and Open are both told as a failure to create, since the launcher is a file being
        // made and not one a person asked to open. Other steps fall back on fileErrorText(). Each
        // branch returns, so the empty result at the end is left for None.
        switch (error.file.step) {
        case FileError::Step::Create:
        case FileError::Step::Open:
            return cannotCreateFile(error.file.path, reasonText(error.file));
        case FileError::Step::Write:
            return cannotWriteFile(error.file.path, reasonText(error.file));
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

// The folder comes as a QString and not as a path, so it is prepared here with native separators
// and printable() instead of shownPath(). workFolderUnusableText() does the same.
QString workFolderUnstorableText(const QString& folder)
{
    return QStringLiteral("Имя папки «%1» нельзя записать в файл настроек в кодировке "
                          "Windows-1251. Папка не выбрана.")
        .arg(printable(QDir::toNativeSeparators(folder)));
}

QString workFolderUnusableText(const QString& folder)
{
    return QStringLiteral("Не удалось перейти в папку «%1». Папка не выбрана.")
        .arg(printable(QDir::toNativeSeparators(folder)));
}

QString handedFilesQuestion(const std::vector<fs::path>& paths)
{
    // Limits the height of the question box, as handed files can be many. With 18 paths, 15 are
    // listed and the last line says "… и ещё 3"; with exactly 15 there is no such line. The
    // question is about all the paths, the unlisted ones included.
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
    // After a failure the error comes first, then what was done and what was not reached, then the
    // way to undo the part that was done. After success the undo is not offered in the text, but
    // replaced edits are still told.
    if (report.failed())
        return {true, firstError(report) + stopParagraphs(report) + endingParagraphs(ending, true)};
    return {false, QStringLiteral("Операция выполнена!") + verdictParagraphs(report) +
                       endingParagraphs(ending, false)};
}

JobMessage chosenFileMessage(const FileOutcome& outcome, const RunEnding& ending)
{
    // The plain texts stand alone, as they always have; only an edit replaced adds a word.
    const RunEnding& quiet = ending;
    // Already in Win(1251) leaves `ending` out, as the text itself says that the file was left
    // unchanged. Failed leaves the switch for the error below, the one branch that returns an
    // error. A source other than UTF-8 or KOI8-R gets the plain sentence without naming an
    // encoding.
    switch (outcome.verdict) {
    case RecodeOutcome::Recoded:
        if (outcome.source == TextKind::Utf8)
            return {false, QStringLiteral(
                               "Избранный файл был в кодировке UTF-8 и отконвертирован успешно") +
                               endingParagraphs(quiet, false)};
        if (outcome.source == TextKind::Koi8r)
            return {false, QStringLiteral(
                               "Избранный файл был в кодировке KOI8-R и отконвертирован успешно") +
                               endingParagraphs(quiet, false)};
        return {false, QStringLiteral("Избранный файл отконвертирован успешно") +
                           endingParagraphs(quiet, false)};
    case RecodeOutcome::AlreadyCp1251:
        return {false, QStringLiteral(
                           "Избранный файл уже в кодировке Win(1251) - он оставлен без изменений")};
    case RecodeOutcome::Failed:
        break;
    }
    return {true, outcomeErrorText(outcome) + endingParagraphs(ending, false)};
}

JobMessage droppedFilesMessage(const RecodeReport& report, const RunEnding& ending)
{
    // One file that went well is worded like a chosen file, without a count. One that failed still
    // gets the summary, "Отконвертировано файлов: 0 из 1.", with its reason below, so first() is
    // reached only when there is exactly one outcome.
    if (report.outcomes.size() == 1 && !report.failed())
        return chosenFileMessage(report.outcomes.first(), ending);
    // Counts only files that were really rewritten. With three recoded, one already in Win(1251)
    // and one failed, the text says 3 из 5, and verdictParagraphs() accounts for the unchanged
    // one.
    const std::size_t recoded = report.namesWith(RecodeOutcome::Recoded).size();
    const QString text = QStringLiteral("Отконвертировано файлов: %1 из %2.")
                             .arg(recoded)
                             .arg(report.outcomes.size()) +
                         verdictParagraphs(report);
    if (!report.failed())
        return {false, text + endingParagraphs(ending, false)};
    // Every failure is listed, one to a line, because the dropped files are independent of each
    // other and a person needs the reason for each. The undo is offered here since some files may
    // already have been rewritten.
    QStringList failures;
    for (const FileOutcome& outcome : report.outcomes)
        if (outcome.verdict == RecodeOutcome::Failed)
            failures << outcomeErrorText(outcome);
    return {true, text + QStringLiteral("\n\nНе удалось отконвертировать:\n") +
                      failures.join(u'\n') + endingParagraphs(ending, true)};
}

JobMessage extractionMessage(const ExtractionError& error, const RunEnding& ending)
{
    // A failed extraction leaves the folder as it was, so its text needs nothing from `ending`.
    // The empty message returned below for an ordinary success is not an error and means that no
    // box is to be shown.
    if (error.failed())
        return {true, extractionErrorText(error)};
    if (ending.edited.empty())
        return {}; // silent, as it always was; the hint under the commands offers the undo
    return {false, QStringLiteral("Файлы извлечены из архива.") + endingParagraphs(ending, false)};
}

JobMessage oneClickMessage(const OneClickReport& report, const RunEnding& ending)
{
    // Tested before the recoding: when the extraction failed there is no recoding to report, and
    // extractionErrorText() already says that the folder is unchanged.
    if (report.extraction.failed())
        return {true, extractionErrorText(report.extraction)};
    if (report.recoding.failed()) {
        // The files the archive brought that are still as it brought them.
        const auto key = [](const fs::path& path) { return shownFileName(path).toCaseFolded(); };
        // Holds the files that were not converted: those never reached and those that failed. The
        // keys are case-folded because the same file can be spelled differently in the list and in
        // the archive, so "a.txt" in the report finds "A.TXT" among the extracted. Without the
        // folding such a file would be missing from the paragraph below.
        QSet<QString> untouched;
        for (const fs::path& name : report.recoding.notReached)
            untouched.insert(key(name));
        for (const FileOutcome& outcome : report.recoding.outcomes)
            if (outcome.verdict == RecodeOutcome::Failed)
                untouched.insert(key(outcome.name));
        // Goes through the extracted files and not through the set, so the names keep the
        // archive's order and spelling. A file that failed but did not come from the archive is
        // not listed here, since the lead says that the files were extracted.
        std::vector<fs::path> extractedNotRecoded;
        for (const fs::path& path : report.extracted)
            if (untouched.contains(key(path)))
                extractedNotRecoded.push_back(path);
        QString text = firstError(report.recoding);
        if (!extractedNotRecoded.empty())
            text += QStringLiteral("\n\nИзвлечены из архива, но не перекодированы: ") +
                    listOf(extractedNotRecoded);
        return {true, text + endingParagraphs(ending, true)};
    }
    QString text = QStringLiteral("Операция извлечения и перекодировки завершена успешно!") +
                   verdictParagraphs(report.recoding);
    // These came out of the archive without being part of the recoding, so they are named even
    // after full success; otherwise a person could take them for converted.
    if (!report.others.empty())
        text += QStringLiteral("\n\nЕщё извлечены из архива, но не перекодированы: ") +
                listOf(report.others);
    return {false, text + endingParagraphs(ending, true)};
}

QString recoveredText(const PutBackReport& recovered, const fs::path& folder)
{
    // An empty text tells the caller that there is nothing to report: no file was changed, none
    // was found edited and nothing failed. Any one of the three is enough for a message.
    if (!recovered.changedAnything() && recovered.edited.empty() && !recovered.failed())
        return {};
    QString text =
        QStringLiteral("Прошлая работа Lindrel в папке «%1» была прервана. Файлы, которые "
                       "она успела изменить, возвращены в прежнее состояние.")
            .arg(shownPath(folder));
    // The test is on `edited`, but the names listed are those in `keptAs`, under which the changed
    // versions can be found. The two must be filled together, or the paragraph would end without
    // names.
    if (!recovered.edited.empty())
        text += QStringLiteral("\n\nЭти файлы были изменены после прерванной работы; их версии "
                               "сохранены в журнале: ") +
                listOf(recovered.keptAs);
    // Only the first failure is worded. front() needs an element, so failed() must not be true
    // while `failures` is empty.
    if (recovered.failed())
        text += QStringLiteral("\n\nНе всё удалось вернуть:\n") +
                fileErrorText(recovered.failures.front());
    return text;
}

JobMessage undoMessage(const UndoReport& report, const fs::path& folder)
{
    // A journal that could not be used is handled before `found`, because without it nothing can
    // be said about whether there is a run to undo. Busy gets its own text as it passes by itself;
    // other journal errors are told as file errors.
    if (report.journal.failed()) {
        if (report.journal.kind == JournalError::Kind::Busy)
            return {true,
                    QStringLiteral("В папке «%1» сейчас работает Lindrel. Отменить можно, когда "
                                   "он закончит.")
                        .arg(shownPath(folder))};
        return {true, fileErrorText(report.journal.file)};
    }
    // Having nothing to undo is a plain message and not an error.
    if (!report.found)
        return {false, QStringLiteral("В папке «%1» нечего отменять.").arg(shownPath(folder))};
    // The start is stored as seconds since the epoch and shown in local time, so the person can
    // recognise the run by the clock they saw.
    const QDateTime started = QDateTime::fromSecsSinceEpoch(report.started);
    QString text =
        QStringLiteral("Отменён запуск «%1» от %2.")
            .arg(commandText(report.command), started.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    if (!report.files.restored.empty())
        text += QStringLiteral("\n\nВозвращены прежние версии: ") + listOf(report.files.restored);
    if (!report.files.removed.empty())
        text +=
            QStringLiteral("\n\nУдалено то, что запуск создал: ") + listOf(report.files.removed);
    if (!report.files.edited.empty()) {
        QStringList kept;
        // `edited` and `keptAs` are parallel: entry i of the second is where the changed version
        // of file i was saved. The loop runs over the length of the first, so the second must be
        // at least as long. Each line pairs the two, as in "A.TXT — в" followed by the saved path.
        for (std::size_t i = 0; i < report.files.edited.size(); ++i)
            kept << QStringLiteral("%1 — в %2")
                        .arg(shownFileName(report.files.edited[i]),
                             shownPath(report.files.keptAs[i]));
        text += QStringLiteral("\n\nЭти файлы были изменены после того запуска; их изменённые "
                               "версии сохранены:\n") +
                kept.join(u'\n');
    }
    // A partial undo is an error, yet the text above stays in front of it, so the person sees what
    // was brought back as well as the first thing that was not.
    if (report.files.failed())
        return {true, text + QStringLiteral("\n\nНе всё удалось вернуть:\n") +
                          fileErrorText(report.files.failures.front())};
    return {false, text};
}

// Explains the answers by the labels «Да» and «Нет», so it belongs in a box with those buttons,
// such as askYesNo(). There Enter means «Да», which here stops the work and puts the files back,
// and Esc means waiting for the end.
QString stopQuestion()
{
    return QStringLiteral("Lindrel сейчас работает с файлами.\n\nОстановить работу и вернуть все "
                          "файлы, которые она успела изменить, как было?\n\n«Да» — остановить и "
                          "вернуть; «Нет» — дождаться конца работы. Окно закроется само.");
}

// The short form of undoHow(), naming only the key and not the command line.
QString undoHint()
{
    return QStringLiteral("Отменить запуск: Ctrl+Z");
}

} // namespace lindrel
