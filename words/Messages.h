#pragma once

#include "extract/ExtractionError.h"
#include "fileio/FileError.h"
#include "jobs/OneClickJob.h"
#include "jobs/RecodeJob.h"
#include "jobs/RunEnding.h"
#include "jobs/Undo.h"
#include "settings/SettingsFile.h"
#include "shortcut/DesktopLauncher.h"

#include <QString>
#include <QStringList>

namespace lindrel {

// Every text the program shows in its message boxes, worded here from what the core reports.

// Why a file failed, as the system or the program says it ("Permission denied", "Is a
// symbolic link", "Its owner cannot be kept: …").
QString fileErrorReason(const FileError& error);
// A file's failure: "Cannot open file "…". reason", "Cannot create file "…". reason", "Stream
// read error" and "Stream write error" with the file and the reason; the rest in Russian.
QString fileErrorText(const FileError& error);
// The same for a file of a job, which may name its field of the list.
QString outcomeErrorText(const FileOutcome& outcome);
// Why an extraction failed, naming the archive's full path, and that the folder was left as it
// was, unless `ending` says its put-back failed as well.
QString extractionErrorText(const ExtractionError& error, const RunEnding& ending = {});

// The settings file could not be read at the start: the defaults are used.
QString settingsProblemText(const FileError& problem);
// "Unable to write to rad_ir.ini", with the file and the reason when they are known.
QString settingsErrorText(const SettingsError& error);
// A field of the settings panel holds a character code page 1251 cannot store.
QString unstorableSettingText(int setting);

QString launcherErrorText(const LauncherError& error);
QString launcherWrittenText();
// On the progress bar while the one-click run reads the archive.
QString extractingText(const QString& entry);
// The desktop would not open the listings the one-click run made: the program stays open.
QString listingsNotOpenedText(const std::vector<std::filesystem::path>& files);

QString workFolderUnstorableText(const QString& folder);
// The folder cannot be made the working folder: `systemError` says why.
QString workFolderUnusableText(const QString& folder, int systemError);

// Asked before the one-click run on an archive dropped on the window or handed to it.
QString archiveQuestion(const std::filesystem::path& archive);
// Asked for the password of an encrypted ZIP archive.
QString passwordPrompt(const std::filesystem::path& archive);
// Said before the password is asked again.
QString wrongPasswordText(const std::filesystem::path& archive);

// Asked before a run replaces files a person changed since Lindrel last wrote them, naming each
// and when it changed; their versions would be kept in the kept edits of `folder`.
QString editsQuestion(const std::vector<EditFound>& edits, const std::filesystem::path& folder);

// The question before rewriting files the program was handed: every name, up to a screenful.
QString handedFilesQuestion(const std::vector<std::filesystem::path>& paths);

// How the window words the end of a command: an error report or a plain message, or nothing
// when the text is empty.
struct JobMessage {
    bool error = false;
    QString text;
};

// Each closing message says, after what the command did, how its run ended. A run put back (a
// stop, a failed extraction, a journal that could not record the end) is an error report that
// says so and names what could not be put back, never what the run had done before; a run kept
// names the edited files it replaced (their previous versions kept), and how to undo it.

// "Конвертировать список файлов": "Операция выполнена!", or the failure that stopped it.
JobMessage listConversionMessage(const RecodeReport& report, const RunEnding& ending = {});
// "Отконвертировать отдельный избранный файл".
JobMessage chosenFileMessage(const FileOutcome& outcome, const RunEnding& ending = {});
// Files dropped on the window or handed to the program: one summary for all.
JobMessage droppedFilesMessage(const RecodeReport& report, const RunEnding& ending = {});
// Extraction only: silent when it worked, but for edited files it replaced or a put-back.
JobMessage extractionMessage(const ExtractionError& error, const RunEnding& ending = {});
// The one-click run.
JobMessage oneClickMessage(const OneClickReport& report, const RunEnding& ending = {});

// A run a crash left open in `folder`, put back before anything else, worded by what putting it
// back did; empty when there was none.
QString recoveredText(const PutBackReport& recovered, const std::filesystem::path& folder);
// What undoing the last run did; after a crash, the run put back instead (recoveredText).
JobMessage undoMessage(const UndoReport& report, const std::filesystem::path& folder);
// The hint under the commands once a run can be undone.
QString undoHint();
// Asked when the window is closed while a run works.
QString stopQuestion();

} // namespace lindrel
