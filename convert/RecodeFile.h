#pragma once

#include <QString>

namespace lindrel {

// Recodes the file `name` in place from code page 866 to code page 1251 with CR LF line
// breaks (see TextRecoder). A name without a folder is taken in the current folder.
//
// The file is streamed through a bounded buffer and replaced only by its complete new version:
// on any failure it keeps its old content and `error` receives the message for the user,
// naming the file's full path and the system's reason.
bool RecodeFile(const QString& name, QString* error);

} // namespace lindrel
