#pragma once

#include <QStringList>

namespace lindrel {

// Options ask for the command line; bare file names ("Open with") open the window.
bool wantsCommandLine(const QStringList& arguments);

// Runs lindrel without a window for scripts (needs a QCoreApplication):
//   lindrel --recode FILE...                        recode files in place
//   lindrel --extract-and-convert [--archive NAME]  the one-click job in the current folder
// One line per file on standard output; the exit code is 0 only when nothing failed.
int runCommandLine(const QStringList& arguments);

} // namespace lindrel
