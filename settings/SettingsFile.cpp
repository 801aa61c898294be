/*
 * Stores the settings, the working folder, the recent folders and the archive folder as keys of
 * small profile files. Reading goes through readProfile(), which accepts a regular file of limited
 * size and gives an empty profile otherwise, so that readers fall back to defaults or empty
 * values. Writers first check that the new values fit the format, then call editProfile(), which
 * reads the file afresh, changes keys in memory and rewrites the whole file. Nothing is kept
 * between calls.
 */
#include "settings/SettingsFile.h"

#include "convert/CodePages.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"
#include "fileio/SafeRewrite.h"
#include "settings/ProfileText.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// These names are the file format: after changing one, values stored under the old name would no
// longer be found.
constexpr char kSection[] = "advanset";
constexpr char kArchiveKey[] = "filerar";
constexpr char kWorkFolderKey[] = "workfolder";
constexpr char kRecentSection[] = "recent";
constexpr char kArchiveSection[] = "archive";
constexpr char kArchiveFolderKey[] = "folder";

QByteArray recentKey(int position) // 1 to kRecentFolders
{
    return "folder" + QByteArray::number(position);
}

QByteArray listKey(int position) // 1 to 8
{
    return "filetxt" + QByteArray::number(position);
}

// The file's text: empty when there is none, or when what lies at the path must not be read,
// which `problem` then says.
ProfileText readProfile(const fs::path& path, FileError* problem)
{
    // Fills `problem` without a null check, so callers of readProfile() must pass one.
    const auto refuse = [&](int systemError, FileError::Cause cause = FileError::Cause::System) {
        *problem = FileError::because(FileError::Step::Open, path, cause, systemError);
        return ProfileText(QByteArray());
    };
    FileError unreachable;
    const std::optional<FilePlace> place = FilePlace::resolve(path, &unreachable);
    if (!place) {
        // `problem` stays clear here, so editProfile() goes on and creates the folder and the
        // file.
        if (unreachable.systemError == ENOENT || unreachable.systemError == ENOTDIR)
            return ProfileText(QByteArray()); // no folder yet
        return refuse(unreachable.systemError);
    }
    // The kind first: a FIFO or a device is never opened.
    struct stat st {};
    // A symbolic link at this name is examined itself, not its target, and ends as NotRegularFile
    // below.
    if (::fstatat(place->folder(), place->name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return ProfileText(QByteArray()); // no file yet
        return refuse(errno);
    }
    if (S_ISDIR(st.st_mode))
        return refuse(EISDIR);
    if (!S_ISREG(st.st_mode))
        return refuse(0, FileError::Cause::NotRegularFile);
    // The name may lead elsewhere since fstatat(): O_NONBLOCK keeps the open from waiting on a
    // FIFO put there meanwhile, and O_NOFOLLOW makes it fail on a symbolic link.
    const FileDescriptor fd(::openat(place->folder(), place->name().c_str(),
                                     O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isOpen())
        return refuse(errno);
    // Checked again on the descriptor, because this is the file that will be read, whatever the
    // name showed before.
    if (::fstat(fd.get(), &st) != 0)
        return refuse(errno);
    if (!S_ISREG(st.st_mode))
        return refuse(0, FileError::Cause::NotRegularFile);
    if (st.st_size > kLargestSettingsFile)
        return refuse(EFBIG);
    // Reads until the end, which must come by the limit: the file may grow meanwhile.
    QByteArray text(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        // The buffer starts one byte larger than the file: a steady 300-byte file fills 300 of
        // 301, and the next read returns 0 without growing it. A full buffer must grow first, as a
        // read of zero bytes would pass for the end. Growth stops one byte past the limit, and
        // filling that byte proves the file too large.
        if (size == text.size()) {
            if (size > kLargestSettingsFile)
                return refuse(EFBIG);
            text.resize(qMin<qsizetype>(kLargestSettingsFile + 1, size * 2));
        }
        const ssize_t got = ::read(fd.get(), text.data() + size, size_t(text.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(errno);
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
    // A line break would end the key's line early and make the rest of the value a line of its
    // own.
    if (value.contains(u'\r') || value.contains(u'\n'))
        return std::nullopt;
    return toCp1251(value);
}

// Leaves `field` alone, so a caller that knows the field sets it itself.
bool fail(SettingsError* error, SettingsError::Kind kind, FileError file = {})
{
    if (error) {
        error->kind = kind;
        error->file = std::move(file);
    }
    return false;
}

// Rewrites `path` completely with the keys that `edit` sets and every other byte as it was.
bool editProfile(const fs::path& path, SettingsError* error,
                 const std::function<void(ProfileText& profile)>& edit)
{
    // A file that is not read must not be replaced: its other lines would be lost.
    FileError problem;
    ProfileText profile = readProfile(path, &problem);
    if (problem.failed())
        return fail(error, SettingsError::Kind::Unreadable, problem);
    edit(profile);

    // A larger file would not be read back: the next start would lose every setting.
    FileError file;
    file.path = path;
    // The same bound as in readProfile(): 1048576 bytes pass, 1048577 do not.
    if (profile.text().size() > kLargestSettingsFile)
        return fail(error, SettingsError::Kind::TooLarge, file);
    std::error_code made;
    // `made` is not examined: if the folder is still missing, resolve() fails next and its error
    // is reported.
    fs::create_directories(path.parent_path(), made);
    const std::optional<FilePlace> place = FilePlace::resolve(path, &file);
    if (!place)
        return fail(error, SettingsError::Kind::Write, file);
    SafeRewrite out(*place);
    // The first failing step skips the rest, so commit() is reached only after the whole text was
    // written.
    if (!out.open() || !out.write(profile.text()) || !out.commit())
        return fail(error, SettingsError::Kind::Write, out.error());
    return true;
}

} // namespace

fs::path settingsFilePath()
{
    return fs::path(QFile::encodeName(
                        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                        .toStdString()) /
           "lindrel" / "rad_ir.ini";
}

Settings readSettingsFile(const fs::path& path, const Settings& defaults, FileError* problem)
{
    FileError found;
    const ProfileText profile = readProfile(path, &found);
    if (problem && found.failed())
        *problem = found;
    auto read = [&profile](QByteArrayView key, const QString& fallback) {
        const auto value = profile.value(kSection, key);
        return value ? fromCp1251(*value) : fallback;
    };
    Settings settings;
    settings.archiveName = read(kArchiveKey, defaults.archiveName);
    for (int i = 0; i < 8; ++i)
        settings.fileList[i] = read(listKey(i + 1), defaults.fileList[i]);
    return settings;
}

// Since 0 is a valid answer, callers must test for >= 0. A bad fileList[2] gives 3, the number in
// its key.
int firstUnstorableSetting(const Settings& settings)
{
    if (!storable(settings.archiveName))
        return 0;
    for (int i = 0; i < 8; ++i)
        if (!storable(settings.fileList[i]))
            return i + 1;
    return -1;
}

bool writeSettingsFile(const fs::path& path, const Settings& settings, SettingsError* error)
{
    if (const int field = firstUnstorableSetting(settings); field >= 0) {
        if (error)
            error->field = field;
        return fail(error, SettingsError::Kind::Unstorable);
    }
    // Each storable() result is dereferenced unchecked, relying on firstUnstorableSetting() having
    // passed the same values. A new setting must be added in both places.
    return editProfile(path, error, [&settings](ProfileText& profile) {
        profile.setValue(kSection, kArchiveKey, *storable(settings.archiveName));
        for (int i = 0; i < 8; ++i)
            profile.setValue(kSection, listKey(i + 1), *storable(settings.fileList[i]));
    });
}

QString readWorkFolder(const fs::path& path)
{
    // Needed by readProfile() but dropped: to the caller, an unreadable file looks like a missing
    // key.
    FileError problem;
    const auto value = readProfile(path, &problem).value(kSection, kWorkFolderKey);
    return value ? fromCp1251(*value) : QString();
}

bool canStoreWorkFolder(const QString& folder)
{
    const auto value = storable(folder);
    if (!value)
        return false;
    // Tries a real round trip in memory instead of repeating the format's rules: "/tv " would come
    // back as "/tv" and is refused.
    ProfileText probe;
    probe.setValue(kSection, kWorkFolderKey, *value);
    return probe.value(kSection, kWorkFolderKey) == value;
}

bool writeWorkFolder(const fs::path& path, const QString& folder, SettingsError* error)
{
    if (!canStoreWorkFolder(folder))
        return fail(error, SettingsError::Kind::Unstorable);
    return editProfile(path, error, [&folder](ProfileText& profile) {
        profile.setValue(kSection, kWorkFolderKey, *storable(folder));
    });
}

fs::path recentFoldersFilePath()
{
    return settingsFilePath().parent_path() / "folders.ini";
}

QStringList readRecentFolders(const fs::path& path)
{
    FileError problem;
    const ProfileText profile = readProfile(path, &problem);
    QStringList folders;
    // Empty positions are skipped and do not end the list: with only folder1 and folder3 filled,
    // it has two entries.
    for (int i = 1; i <= kRecentFolders; ++i)
        if (const auto value = profile.value(kRecentSection, recentKey(i));
            value && !value->isEmpty())
            folders << fromCp1251(*value);
    return folders;
}

bool rememberRecentFolder(const fs::path& path, const QString& folder, SettingsError* error)
{
    if (!canStoreWorkFolder(folder))
        return fail(error, SettingsError::Kind::Unstorable);
    // An unreadable file gives an empty list here, but editProfile() reads it again and refuses,
    // so the stored list is not replaced.
    QStringList folders = readRecentFolders(path);
    // Must come before prepend(), or it would remove the new entry too. With A, B, C stored,
    // choosing C gives C, A, B.
    folders.removeAll(folder);
    folders.prepend(folder);
    return editProfile(path, error, [&folders](ProfileText& profile) {
        // Writes every position, the unused ones empty, so that no older entry stays behind. A
        // sixth folder is past the loop's end and drops out.
        for (int i = 1; i <= kRecentFolders; ++i)
            profile.setValue(kRecentSection, recentKey(i),
                             i <= folders.size() ? *storable(folders[i - 1]) : QByteArray());
    });
}

fs::path archiveFolderFilePath()
{
    return settingsFilePath().parent_path() / "archive.ini";
}

QString readArchiveFolder(const fs::path& path)
{
    FileError problem;
    const auto value = readProfile(path, &problem).value(kArchiveSection, kArchiveFolderKey);
    return value ? fromCp1251(*value) : QString();
}

bool writeArchiveFolder(const fs::path& path, const QString& folder, SettingsError* error)
{
    // The working folder's test serves here too, as the value is held in the same format and code
    // page. It also ensures that storable() below has a value.
    if (!canStoreWorkFolder(folder))
        return fail(error, SettingsError::Kind::Unstorable);
    return editProfile(path, error, [&folder](ProfileText& profile) {
        profile.setValue(kArchiveSection, kArchiveFolderKey, *storable(folder));
    });
}

} // namespace lindrel
