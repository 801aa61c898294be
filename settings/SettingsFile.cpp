#include "settings/SettingsFile.h"

#include "fileio/FileDescriptor.h"
#include "fileio/FileErrors.h"
#include "fileio/SafeRewrite.h"
#include "convert/CodePages.h"
#include "settings/ProfileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr char kSection[] = "advanset";
constexpr char kArchiveKey[] = "filerar";
constexpr char kWorkFolderKey[] = "workfolder";

QByteArray listKey(int position) // 1 to 8
{
    return "filetxt" + QByteArray::number(position);
}

QString archiveDefault()
{
    return QStringLiteral("!region.rar");
}

// The file's text: empty when there is none, or when what lies at the path must not be read,
// which `problem` then says.
ProfileText readProfile(const QString& path, QString* problem)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer that never comes.
    const FileDescriptor fd(
        ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    auto refuse = [&](const QString& reason) {
        *problem = cannotOpenFile(path, reason) + QStringLiteral(" The default settings are used.");
        return ProfileText(QByteArray());
    };
    if (!fd.isOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ProfileText(QByteArray()); // no file yet
        return refuse(systemReason(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return refuse(systemReason(errno));
    if (S_ISDIR(st.st_mode))
        return refuse(systemReason(EISDIR));
    if (!S_ISREG(st.st_mode))
        return refuse(QStringLiteral("Not a regular file"));
    if (st.st_size > kLargestSettingsFile)
        return refuse(systemReason(EFBIG));
    // Reads until the end, which must come by the limit: the file may grow meanwhile.
    QByteArray text(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == text.size()) {
            if (size > kLargestSettingsFile)
                return refuse(systemReason(EFBIG));
            text.resize(qMin<qsizetype>(kLargestSettingsFile + 1, size * 2));
        }
        const ssize_t got = ::read(fd.get(), text.data() + size, size_t(text.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(systemReason(errno));
        if (got == 0)
            break;
        size += got;
    }
    text.truncate(size);
    return ProfileText(std::move(text));
}

// A value the profile format can hold on one line, in code page 1251.
std::optional<QByteArray> storable(const QString& value)
{
    if (value.contains(u'\r') || value.contains(u'\n'))
        return std::nullopt;
    return toCp1251(value);
}

// "Unable to write to rad_ir.ini", with the file and the reason when they are known.
bool failToWrite(QString* error, const QString& path = {}, const QString& reason = {})
{
    if (!error)
        return false;
    *error = QStringLiteral("Unable to write to rad_ir.ini");
    if (!path.isEmpty())
        *error += QStringLiteral(". \"%1\". %2").arg(printable(nativePath(path)), reason);
    return false;
}

// Rewrites `path` completely with the keys that `edit` sets and every other byte as it was.
bool editProfile(const QString& path, QString* error,
                 const std::function<void(ProfileText& profile)>& edit)
{
    // A file that is not read must not be replaced: its other lines would be lost.
    QString problem;
    ProfileText profile = readProfile(path, &problem);
    if (!problem.isEmpty())
        return failToWrite(error, path, QStringLiteral("It cannot be read as a settings file."));
    edit(profile);

    // A larger file would not be read back: the next start would lose every setting.
    if (profile.text().size() > kLargestSettingsFile)
        return failToWrite(error, path, QStringLiteral("It would grow past 1 MiB."));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failToWrite(error, path, systemReason(errno));
    SafeRewrite file(path);
    if (!file.open() || !file.write(profile.text()) || !file.commit())
        return failToWrite(error, path, file.errorString());
    return true;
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

Settings readSettingsFile(const QString& path, QString* problem)
{
    QString found;
    const ProfileText profile = readProfile(path, &found);
    if (problem && !found.isEmpty())
        *problem = found;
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
    if (firstUnstorableSetting(settings) >= 0)
        return failToWrite(error);
    return editProfile(path, error, [&settings](ProfileText& profile) {
        profile.setValue(kSection, kArchiveKey, *storable(settings.archiveName));
        for (int i = 0; i < 8; ++i)
            profile.setValue(kSection, listKey(i + 1), *storable(settings.fileList[i]));
    });
}

QString readWorkFolder(const QString& path)
{
    QString problem;
    const auto value = readProfile(path, &problem).value(kSection, kWorkFolderKey);
    return value ? fromCp1251(*value) : QString();
}

bool canStoreWorkFolder(const QString& folder)
{
    const auto value = storable(folder);
    if (!value)
        return false;
    ProfileText probe;
    probe.setValue(kSection, kWorkFolderKey, *value);
    return probe.value(kSection, kWorkFolderKey) == value;
}

bool writeWorkFolder(const QString& path, const QString& folder, QString* error)
{
    if (!canStoreWorkFolder(folder))
        return failToWrite(error);
    return editProfile(path, error, [&folder](ProfileText& profile) {
        profile.setValue(kSection, kWorkFolderKey, *storable(folder));
    });
}

} // namespace lindrel
