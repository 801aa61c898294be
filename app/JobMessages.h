#pragma once

#include "convert/RecodeJob.h"
#include "extract/OneClickJob.h"

#include <QString>

namespace lindrel {

// How the window words the end of a command: an error report or a plain message, or nothing
// when the text is empty.
struct JobMessage {
    bool error = false;
    QString text;
};

// "Конвертировать список файлов": "Операция выполнена!", or the failure that stopped it.
JobMessage listConversionMessage(const RecodeReport& report);
// "Отконвертировать отдельный избранный файл".
JobMessage chosenFileMessage(const FileOutcome& outcome);
// Files dropped on the window or handed to the program: one summary for all.
JobMessage droppedFilesMessage(const RecodeReport& report);
// The one-click run.
JobMessage oneClickMessage(const OneClickReport& report);

} // namespace lindrel
