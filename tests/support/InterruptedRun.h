#pragma once

#include <QString>
#include <QStringList>

namespace lindrel::test {

// Recodes `files` (full paths) in a --recode run of a child process that ends without ending the
// run, as a crash would end it: the files stay recoded and the run stays open in the journal of
// their folder, for the next start there to put back.
void recodeAndCrash(const QStringList& files);

} // namespace lindrel::test
