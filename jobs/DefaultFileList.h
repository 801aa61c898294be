#pragma once

#include "settings/SettingsFile.h"

#include <QString>

#include <array>

namespace lindrel {

// The built-in names of the file list, in order; also what the one-click run recodes.
const std::array<QString, 8>& DefaultFileList();

// What the settings are until the user stores others: the archive "!region.rar" and
// DefaultFileList.
Settings defaultSettings();

// The settings as stored in settingsFilePath(), with defaultSettings() for what is not.
Settings readStoredSettings(FileError* problem = nullptr);

} // namespace lindrel
