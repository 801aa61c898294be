#pragma once

#include <QByteArray>
#include <QStringList>

namespace lindrel {

// The program's arguments as the command line takes them: decoded with QFile::decodeName, except
// that a byte which is not part of valid UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80).
// QString would turn it into U+FFFD and lose it; this way nativeArgument() gives back exactly
// the bytes that were given, and a file whose name is not UTF-8 can still be found.
QStringList decodeArguments(int argc, const char* const argv[]);
QByteArray nativeArgument(const QString& argument);

// Options ask for the command line; bare file names ("Open with") and the window's own option
// --saved-folder open the window.
bool wantsCommandLine(const QStringList& arguments);

// Runs lindrel without a window for scripts (needs a QCoreApplication), with arguments from
// decodeArguments():
//   lindrel --recode FILE...                        recode files in place
//   lindrel --extract-and-convert [--archive NAME]  the one-click job in the current folder
// One line per file on standard output (the archive's failure is one such line too); usage
// errors go to standard error. Exit code: 0 done, 1 a file or the archive failed, 2 wrong usage.
int runCommandLine(const QStringList& arguments);

} // namespace lindrel
