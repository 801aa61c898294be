#pragma once

#include <QString>
#include <QStringList>

namespace lindrel {

// Recodes the named files one after the other with RecodeFile, in the order given. Empty
// names are skipped; the names of files left as already in code page 1251 go to
// `leftAsCp1251`. Stops at the first failure: the files before it stay recoded, those after it
// are not touched, and `error` receives that failure's message.
bool RecodeFiles(const QStringList& names, QStringList* leftAsCp1251, QString* error);

} // namespace lindrel
