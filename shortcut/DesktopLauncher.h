#pragma once

#include "fileio/FileError.h"

#include <QString>

#include <filesystem>

namespace lindrel {

// What a launcher on the desktop starts.
struct LauncherInfo {
    QString program; // absolute path of the program file
    QString folder;  // the folder the program starts in, with its trailing "/"
    QString icon;    // an icon theme name, or the absolute path of an icon file; empty for none
};

// The launcher for `program`, started in the program's own folder.
LauncherInfo launcherFor(const QString& program, const QString& icon);
// The launcher for the running program itself, started in `folder` (the folder it works in),
// so that the launcher opens where it was made.
LauncherInfo launcherForThisProgram(const QString& folder, const QString& icon);

// The file name of the launcher in the desktop folder.
QString desktopLauncherFileName(); // "Lindrel.desktop"

// The freedesktop desktop entry of the launcher, as the UTF-8 file will hold it. Any program
// path is written so that desktops start exactly that file: blanks, quotes, backslashes, "$",
// backticks and "%" included.
QString desktopEntryText(const LauncherInfo& info);

// The user's desktop folder as the desktop itself finds it (XDG_DESKTOP_DIR in user-dirs.dirs,
// else ~/Desktop), or an empty path when there is none: when that folder does not exist, is
// not absolute, or is the home folder itself, which is how user-dirs.dirs switches the desktop
// off.
std::filesystem::path findDesktopFolder();

// Why the launcher was not written.
struct LauncherError {
    enum class Kind {
        None,
        NoDesktopFolder, // there is no desktop folder: nothing was written anywhere
        File,            // writing the launcher failed: `file` says where and why
    };
    Kind kind = Kind::None;
    FileError file;
};

// Writes the launcher as "Lindrel.desktop" into `desktopFolder` and makes it executable, which
// desktops want before they trust a launcher. An existing launcher of that name is replaced;
// until the new one is complete the old one stays as it was. An empty `desktopFolder` means
// there is none: nothing is written anywhere.
bool writeDesktopLauncher(const LauncherInfo& info, const std::filesystem::path& desktopFolder,
                          LauncherError* error);

} // namespace lindrel
