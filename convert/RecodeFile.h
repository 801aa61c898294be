#pragma once

#include <QString>

namespace lindrel {

enum class RecodeOutcome {
    Recoded,
    AlreadyCp1251, // left byte for byte as it was: recoding it again would destroy its text
    Failed,
};

// Recodes the file `name` in place from code page 866 to code page 1251 with CR LF line
// breaks (see TextRecoder). A name without a folder is taken in the current folder. A file
// whose text is already in code page 1251 (see CodePageGuess) is not touched.
//
// The file is streamed through a bounded buffer and replaced only by its complete new version:
// on any failure it keeps its old content and `error` receives the message for the user,
// naming the file's full path and the system's reason.
RecodeOutcome RecodeFile(const QString& name, QString* error);

} // namespace lindrel
