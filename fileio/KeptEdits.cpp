#include "fileio/KeptEdits.h"

#include "fileio/CopyFile.h"
#include "fileio/FilePlace.h"
#include "fileio/FolderAccess.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestName = 255; // bytes, as most file systems take

// `text` cut to at most `bytes`, between letters of UTF-8.
std::string cut(std::string text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && (uchar(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    text.resize(bytes);
    return text;
}

} // namespace

KeptEdits::KeptEdits(int folderFd, const fs::path& folderPath)
    : m_parent(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0))
    , m_parentPath(folderPath)
{
}

int KeptEdits::folder()
{
    if (m_folder.isOpen())
        return m_folder.get();
    if (!m_parent.isOpen()) {
        errno = EBADF;
        return -1;
    }
    // A folder the person makes would get what the umask allows: so does this one.
    if (::mkdirat(m_parent.get(), kFolderName, 0777) == 0)
        flushFolder(m_parent.get());
    else if (errno != EEXIST)
        return -1;
    FileDescriptor opened(
        ::openat(m_parent.get(), kFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!opened.isOpen() || ::fstat(opened.get(), &st) != 0)
        return -1;
    // Never into another user's folder, where they could read or remove the person's work.
    if (!isOwnOrGroupsFolder(st)) {
        errno = EACCES;
        return -1;
    }
    m_folder = std::move(opened);
    return m_folder.get();
}

std::string KeptEdits::nameFor(const fs::path& original, qint64 modifiedNs, int number)
{
    const std::string extension =
        original.extension().native().size() < 32 ? original.extension().native() : std::string();
    std::string stem = original.filename().native();
    stem.resize(stem.size() - extension.size());
    const QDateTime changed = QDateTime::fromMSecsSinceEpoch(modifiedNs / 1000000);
    std::string tag =
        "правка " + changed.toString(QStringLiteral("yyyy-MM-dd HH.mm")).toStdString();
    // A file in a folder below names it, so that two of one name stay apart.
    std::string below = original.parent_path().native();
    std::replace(below.begin(), below.end(), '/', ' ');
    if (!below.empty())
        tag += ", " + below;
    if (number > 1)
        tag += ", " + std::to_string(number);
    const std::string suffix = " (" + cut(tag, kLongestName / 2) + ")" + extension;
    // A long name keeps its beginning.
    return cut(stem, kLongestName - suffix.size()) + suffix;
}

template <typename Place>
std::optional<fs::path> KeptEdits::placeUnderFreeName(const fs::path& original, qint64 modifiedNs,
                                                      Place place)
{
    const int to = folder();
    if (to < 0)
        return std::nullopt;
    for (int number = 1; number < 10000; ++number) {
        const std::string name = nameFor(original, modifiedNs, number);
        if (place(to, name)) {
            // The person's version is on the disk under its new name before anything is put
            // where it was.
            flushFolder(to);
            return m_parentPath / kFolderName / name;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<fs::path> KeptEdits::moveIn(int fromFd, const std::string& name,
                                          const fs::path& original, qint64 modifiedNs)
{
    return placeUnderFreeName(original, modifiedNs, [&](int to, const std::string& there) {
        if (::renameat2(fromFd, name.c_str(), to, there.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system that cannot rename without replacing: a second name, then the first
        // goes.
        if (::linkat(fromFd, name.c_str(), to, there.c_str(), 0) != 0)
            return false;
        ::unlinkat(fromFd, name.c_str(), 0);
        return true;
    });
}

std::optional<fs::path> KeptEdits::copyIn(int fd, const fs::path& original, qint64 modifiedNs)
{
    const int to = folder();
    if (to < 0)
        return std::nullopt;
    // Written whole, unnamed, before it gets its name: a crash halfway leaves no part of a copy
    // among the person's versions.
    FileDescriptor copy(::openat(to, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (copy.isOpen()) {
        FileError copied;
        if (!copyInto(fd, copy.get(), &copied)) {
            errno = copied.systemError != 0 ? copied.systemError : EIO;
            return std::nullopt;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(copy.get());
        return placeUnderFreeName(original, modifiedNs,
                                  [&](int folderFd, const std::string& there) {
                                      return ::linkat(AT_FDCWD, self.c_str(), folderFd,
                                                      there.c_str(), AT_SYMLINK_FOLLOW) == 0;
                                  });
    }
    // A file system without unnamed files: copied under its name straight away.
    return placeUnderFreeName(original, modifiedNs, [&](int folderFd, const std::string& there) {
        FileError copied;
        if (copyFileAs(fd, folderFd, there, &copied))
            return true;
        errno = copied.systemError != 0 ? copied.systemError : EIO;
        return false;
    });
}

} // namespace lindrel
