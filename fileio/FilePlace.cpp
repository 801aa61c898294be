/*
 * Reduces a path to an open folder descriptor and one name inside it. resolve() and resolveAt()
 * prepare that pair and hand it to follow(), which replaces both for each symbolic link found at
 * the name; inFolder() keeps the pair as given. The resulting place owns its descriptor, so the
 * caller's folder may be closed independently. Failures go through failWith(), which reports the
 * path as the user knows it, even when a link's target was at fault.
 */
#include "fileio/FilePlace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// As many hops as the kernel follows before it gives up with ELOOP.
constexpr int kMostHops = 40;

std::optional<FilePlace> failWith(FileError* error, const fs::path& shown, int systemError)
{
    // `error` may be null when the caller only needs to know that there is no place.
    if (error)
        *error = FileError::system(FileError::Step::Open, shown, systemError);
    return std::nullopt;
}

bool namesAFile(const fs::path& name)
{
    // filename() is empty for a path that ends in a slash, so "dir/" is refused along with "." and
    // "..".
    return !name.empty() && name != "." && name != "..";
}

// The link `name` in the folder `folderFd` reads; empty with errno on failure.
fs::path readLink(int folderFd, const fs::path& name)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t size = ::readlinkat(folderFd, name.c_str(), target.data(), target.size());
    if (size < 0)
        return {};
    // readlinkat() cuts a long target without an error, so a completely filled buffer may hold
    // only part of it and is refused.
    if (size_t(size) == target.size()) {
        errno = ENAMETOOLONG;
        return {};
    }
    target.resize(size_t(size));
    return fs::path(std::move(target));
}

} // namespace

int openFolder(const fs::path& path)
{
    // A bare "a.txt" has an empty parent path, which means the current folder.
    return ::open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int openFolderAt(int parentFd, const fs::path& name)
{
    return ::openat(parentFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void flushFolder(int folderFd)
{
    // fsync() needs a descriptor opened for reading, which an O_PATH one is not.
    const int readable = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushing is done as far as possible: a failure is not reported, and a folderFd of -1 merely
    // makes the open fail.
    if (readable >= 0) {
        ::fsync(readable);
        ::close(readable);
    }
}

std::optional<FilePlace> FilePlace::resolve(const fs::path& path, FileError* error)
{
    if (path.empty())
        return failWith(error, path, ENOENT);
    fs::path name = path.filename();
    if (!namesAFile(name))
        return failWith(error, path, EISDIR);
    FileDescriptor folder(openFolder(path.parent_path()));
    if (!folder.isOpen())
        return failWith(error, path, errno);
    return follow(std::move(folder), std::move(name), path, error);
}

std::optional<FilePlace> FilePlace::resolveAt(int folderFd, const fs::path& name,
                                              const fs::path& shown, FileError* error)
{
    // "a/b" gives EINVAL because it is more than one name; an empty name, "." and ".." give
    // EISDIR.
    if (!namesAFile(name) || name.has_parent_path())
        return failWith(error, shown, namesAFile(name) ? EINVAL : EISDIR);
    FileDescriptor folder(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (!folder.isOpen())
        return failWith(error, shown, errno);
    return follow(std::move(folder), name, shown, error);
}

std::optional<FilePlace> FilePlace::follow(FileDescriptor folder, fs::path name,
                                           const fs::path& path, FileError* error)
{
    // Each pass looks at one name without following it. The loop ends at a name that is no link or
    // does not exist; a file type other than a link is not judged here, so a folder at the name
    // gets a place too.
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return failWith(error, path, errno);
            break; // a file yet to be made, or a link to none: made where the name is
        }
        if (!S_ISLNK(st.st_mode))
            break;
        // Forty links are followed; a forty-first is taken for a loop.
        if (hop == kMostHops)
            return failWith(error, path, ELOOP);
        const fs::path target = readLink(folder.get(), name);
        if (target.empty())
            return failWith(error, path, errno == 0 ? ENOENT : errno);
        name = target.filename();
        if (!namesAFile(name))
            return failWith(error, path, EISDIR);
        // Where the link leads, from the folder that holds it.
        const fs::path targetFolder = target.parent_path();
        // For a link to "../data/x.txt" the folder becomes "../data", opened from the folder
        // holding the link, and the name "x.txt". A target that is a bare name keeps the folder
        // already open. Unlike openFolderAt(), these opens follow links among the target's
        // folders.
        if (target.is_absolute())
            folder.reset(openFolder(targetFolder));
        else if (!targetFolder.empty())
            folder.reset(
                ::openat(folder.get(), targetFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen())
            return failWith(error, path, errno);
    }
    FilePlace place;
    place.m_folder = std::move(folder);
    place.m_name = std::move(name);
    place.m_shown = path;
    return place;
}

std::optional<FilePlace> FilePlace::inFolder(int folderFd, const fs::path& name,
                                             const fs::path& shown, FileError* error)
{
    if (!namesAFile(name) || name.has_parent_path())
        return failWith(error, shown, namesAFile(name) ? EINVAL : EISDIR);
    FilePlace place;
    // Duplicated close-on-exec, so that the place has its own descriptor. The name is not looked
    // up: it may be missing, and a link there remains the place itself.
    place.m_folder.reset(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (!place.m_folder.isOpen())
        return failWith(error, shown, errno);
    place.m_name = name;
    place.m_shown = shown;
    return place;
}

} // namespace lindrel
