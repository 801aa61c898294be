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

// Reads the settings from `path`, key by key; a missing file, section or key gives that
// setting's default. Never writes, never fails.
Settings readSettingsFile(const QString& path);

// Which setting code page 1251 cannot store: -1 for none, 0 for the archive name, 1 to 8 for
// the list positions.
int firstUnstorableSetting(const Settings& settings);

// Stores all nine settings in one complete rewrite of `path` (creating its folder and the file
// when missing), keeping every other line of the file byte for byte. Either all are stored or
// nothing changes; then `error` receives "Unable to write to rad_ir.ini".
bool writeSettingsFile(const QString& path, const Settings& settings, QString* error);

} // namespace lindrel
