#pragma once

#include "fileio/FileError.h"

#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>

namespace lindrel {

// The nine settings: the archive to extract and the list of files to recode.
struct Settings {
    QString archiveName;
    std::array<QString, 8> fileList;
};

// Why the settings could not be stored; nothing was changed.
struct SettingsError {
    enum class Kind {
        None,
        Unstorable, // `field` holds a character code page 1251 cannot (0: the archive, 1 to 8)
        Unreadable, // the file is not one the program reads (`file` says why); it is kept
        TooLarge,   // the file would grow past kLargestSettingsFile
        Write,      // the rewrite failed: `file`
    };
    Kind kind = Kind::None;
    int field = -1;
    FileError file; // its path is set whenever the file is known

    bool failed() const { return kind != Kind::None; }
};

// "rad_ir.ini" in the per-user configuration folder ($XDG_CONFIG_HOME/lindrel, else
// ~/.config/lindrel), whatever folder the program runs in.
std::filesystem::path settingsFilePath();

// The largest settings file read; a larger one is left alone.
constexpr qint64 kLargestSettingsFile = 1 << 20;

// Reads the settings from `path`, key by key; a missing file, section or key gives that
// setting's value in `defaults`. Never writes, never fails, never waits: only a regular file of
// up to kLargestSettingsFile bytes is read, and nothing else is opened. For anything else at
// `path` (a FIFO, a device, a folder, a larger file, one that cannot be read) every setting is
// its default and `problem`, when given, says why; it is left untouched when all is well.
Settings readSettingsFile(const std::filesystem::path& path, const Settings& defaults,
                          FileError* problem = nullptr);

// Which setting code page 1251 cannot store: -1 for none, 0 for the archive name, 1 to 8 for
// the list positions.
int firstUnstorableSetting(const Settings& settings);

// Stores all nine settings in one complete rewrite of `path` (creating its folder and the file
// when missing), keeping every other line of the file byte for byte. Either all are stored or
// nothing changes, and `error` says why. Whatever readSettingsFile() would not read is not
// replaced, nor written.
bool writeSettingsFile(const std::filesystem::path& path, const Settings& settings,
                       SettingsError* error);

// The folder last chosen in the window (key "workfolder" of the same section); empty when none
// is stored or the file is not read.
QString readWorkFolder(const std::filesystem::path& path);

// Whether the settings file can store `folder` and give it back unchanged: code page 1251, one
// line, no blanks at either end (reading drops them).
bool canStoreWorkFolder(const QString& folder);

// Stores `folder` under "workfolder" in one complete rewrite of `path`, like writeSettingsFile():
// the nine other settings and every other line stay byte for byte.
bool writeWorkFolder(const std::filesystem::path& path, const QString& folder,
                     SettingsError* error);

// The working folders chosen last, newest first, for the folder dialog's side panel. They are
// kept apart from rad_ir.ini, whose keys are those of the Windows program: in "folders.ini"
// beside it, section [recent], keys "folder1" to "folder<kRecentFolders>", in code page 1251.
constexpr int kRecentFolders = 5;
std::filesystem::path recentFoldersFilePath();
QStringList readRecentFolders(const std::filesystem::path& path);
// Puts `folder` first in the list at `path`, drops its older place and what falls past
// kRecentFolders; like writeWorkFolder(), one complete rewrite keeping every other line.
bool rememberRecentFolder(const std::filesystem::path& path, const QString& folder,
                          SettingsError* error);

// The folder the last archive was chosen from, where the archive dialog opens next. Kept apart
// from rad_ir.ini like the recent folders: in "archive.ini" beside it, section [archive], key
// "folder", in code page 1251. Empty when none is stored or the file is not read.
std::filesystem::path archiveFolderFilePath();
QString readArchiveFolder(const std::filesystem::path& path);
// Stores `folder` in one complete rewrite of `path`, keeping every other line.
bool writeArchiveFolder(const std::filesystem::path& path, const QString& folder,
                        SettingsError* error);

} // namespace lindrel
