#include "settings/SettingsFile.h"

#include "fileio/SafeRewrite.h"
#include "settings/CodePage1251.h"
#include "settings/ProfileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace lindrel {
namespace {

constexpr char kSection[] = "advanset";
constexpr char kArchiveKey[] = "filerar";

QByteArray listKey(int position) // 1 to 8
{
    return "filetxt" + QByteArray::number(position);
}

QString archiveDefault()
{
    return QStringLiteral("!region.rar");
}

// The file's text; empty when there is no file. `readable` is false for a file that exists
// but cannot be read, which must then not be replaced.
ProfileText readProfile(const QString& path, bool* readable = nullptr)
{
    QFile file(path);
    const bool exists = file.exists();
    const bool opened = file.open(QIODevice::ReadOnly);
    QByteArray text = opened ? file.readAll() : QByteArray();
    if (readable)
        *readable = !exists || (opened && file.error() == QFileDevice::NoError);
    return ProfileText(std::move(text));
}

// A value the profile format can hold on one line, in code page 1251.
std::optional<QByteArray> storable(const QString& value)
{
    if (value.contains(u'\r') || value.contains(u'\n'))
        return std::nullopt;
    return toCp1251(value);
}

} // namespace

const std::array<QString, 8>& DefaultFileList()
{
    static const std::array<QString, 8> names = {
        QStringLiteral("UT1.TXT"),   QStringLiteral("UT2.TXT"),   QStringLiteral("INTER.TXT"),
        QStringLiteral("N_KAN.TXT"), QStringLiteral("SIMON.TXT"), QStringLiteral("TRK.TXT"),
        QStringLiteral("ATVK.TXT"),  QStringLiteral("ICTV.TXT"),
    };
    return names;
}

Settings Settings::defaults()
{
    return {archiveDefault(), DefaultFileList()};
}

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/lindrel/rad_ir.ini");
}

Settings readSettingsFile(const QString& path)
{
    const ProfileText profile = readProfile(path);
    auto read = [&profile](QByteArrayView key, const QString& fallback) {
        const auto value = profile.value(kSection, key);
        return value ? fromCp1251(*value) : fallback;
    };
    Settings settings;
    settings.archiveName = read(kArchiveKey, archiveDefault());
    for (int i = 0; i < 8; ++i)
        settings.fileList[i] = read(listKey(i + 1), DefaultFileList()[i]);
    return settings;
}

int firstUnstorableSetting(const Settings& settings)
{
    if (!storable(settings.archiveName))
        return 0;
    for (int i = 0; i < 8; ++i)
        if (!storable(settings.fileList[i]))
            return i + 1;
    return -1;
}

bool writeSettingsFile(const QString& path, const Settings& settings, QString* error)
{
    auto fail = [error] {
        if (error)
            *error = QStringLiteral("Unable to write to rad_ir.ini");
        return false;
    };
    if (firstUnstorableSetting(settings) >= 0)
        return fail();

    bool readable = false;
    ProfileText profile = readProfile(path, &readable);
    if (!readable)
        return fail();
    profile.setValue(kSection, kArchiveKey, *storable(settings.archiveName));
    for (int i = 0; i < 8; ++i)
        profile.setValue(kSection, listKey(i + 1), *storable(settings.fileList[i]));

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail();
    SafeRewrite file(path);
    if (!file.open() || !file.write(profile.text()) || !file.commit())
        return fail();
    return true;
}

} // namespace lindrel
