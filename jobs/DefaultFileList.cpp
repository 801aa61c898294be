/*
 * Keeps the built-in names in one place: the default settings are made from them, and stored
 * settings are read with those defaults as the fallback.
 */
#include "jobs/DefaultFileList.h"

namespace lindrel {

const std::array<QString, 8>& DefaultFileList()
{
    // Built on the first call and then shared, so callers may keep the reference while the program
    // runs.
    static const std::array<QString, 8> names = {
        QStringLiteral("UT1.TXT"),   QStringLiteral("UT2.TXT"),   QStringLiteral("INTER.TXT"),
        QStringLiteral("N_KAN.TXT"), QStringLiteral("SIMON.TXT"), QStringLiteral("TRK.TXT"),
        QStringLiteral("ATVK.TXT"),  QStringLiteral("ICTV.TXT"),
    };
    return names;
}

Settings defaultSettings()
{
    return {QStringLiteral("!region.rar"), DefaultFileList()};
}

Settings readStoredSettings(FileError* problem)
{
    return readSettingsFile(settingsFilePath(), defaultSettings(), problem);
}

} // namespace lindrel
