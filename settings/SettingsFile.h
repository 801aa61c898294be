#pragma once

#include <QString>

#include <array>

namespace lindrel {

// The nine settings: the archive to extract and the list of files to recode.
struct Settings {
    QString archiveName;
    std::array<QString, 8> fileList;

    static Settings defaults();
};

// The built-in names of the file list, in order; also what extract-and-convert recodes.
const std::array<QString, 8>& DefaultFileList();

// "rad_ir.ini" in the per-user configuration folder ($XDG_CONFIG_HOME/lindrel, else
// ~/.config/lindrel), whatever folder the program runs in.
QString settingsFilePath();

// The largest settings file read; a larger one is left alone.
constexpr qint64 kLargestSettingsFile = 1 << 20;

// Reads the settings from `path`, key by key; a missing file, section or key gives that
// setting's default. Never writes, never fails, never waits: only a regular file of up to
// kLargestSettingsFile bytes is read. For anything else at `path` (a FIFO, a device, a folder, a
// larger file, one that cannot be read) every setting has its default and `problem`, when given,
// receives a text to show; it is left untouched when there is nothing to report.
Settings readSettingsFile(const QString& path, QString* problem = nullptr);

// Which setting code page 1251 cannot store: -1 for none, 0 for the archive name, 1 to 8 for
// the list positions.
int firstUnstorableSetting(const Settings& settings);

// Stores all nine settings in one complete rewrite of `path` (creating its folder and the file
// when missing), keeping every other line of the file byte for byte. Either all are stored or
// nothing changes; then `error` receives "Unable to write to rad_ir.ini". Whatever
// readSettingsFile() would not read is not replaced, nor written.
bool writeSettingsFile(const QString& path, const Settings& settings, QString* error);

// The folder last chosen in the window (key "workfolder" of the same section); empty when none
// is stored or the file is not read.
QString readWorkFolder(const QString& path);

// Whether the settings file can store `folder` and give it back unchanged: code page 1251, one
// line, no blanks at either end (reading drops them).
bool canStoreWorkFolder(const QString& folder);

// Stores `folder` under "workfolder" in one complete rewrite of `path`, like writeSettingsFile():
// the nine other settings and every other line stay byte for byte. Either it is stored or nothing
// changes; then `error` receives "Unable to write to rad_ir.ini".
bool writeWorkFolder(const QString& path, const QString& folder, QString* error);

} // namespace lindrel
