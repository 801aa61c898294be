#include "jobs/ListedFile.h"

#include "fileio/FileDescriptor.h"
#include "fileio/NameMatch.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// Deeper than any real tree: a walk up that gets this far is going round.
constexpr int kDeepest = 4096;

bool sameFolder(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name in the folder `parentFd` of the folder `child`, or nothing.
std::optional<QByteArray> nameOf(int parentFd, const struct stat& child)
{
    for (const QByteArray& name : namesInFolder(parentFd)) {
        struct stat st {};
        if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFolder(st, child) && S_ISDIR(st.st_mode))
            return name;
    }
    return std::nullopt;
}

// Where the folder open as `fd` lies below the folder `root`, walking up by ".."; nothing when
// it lies outside.
std::optional<fs::path> placeWithin(int fd, const struct stat& root)
{
    std::vector<QByteArray> parts;
    FileDescriptor up;
    for (int depth = 0; depth < kDeepest; ++depth) {
        struct stat here {};
        if (::fstat(fd, &here) != 0)
            return std::nullopt;
        if (sameFolder(here, root)) {
            fs::path path;
            for (auto part = parts.rbegin(); part != parts.rend(); ++part)
                path /= part->toStdString();
            return path;
        }
        up.reset(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!up.isOpen())
            return std::nullopt;
        struct stat parent {};
        if (::fstat(up.get(), &parent) != 0 || sameFolder(parent, here))
            return std::nullopt; // the top of the file system
        const std::optional<QByteArray> name = nameOf(up.get(), here);
        if (!name)
            return std::nullopt;
        parts.push_back(*name);
        fd = up.get();
    }
    return std::nullopt;
}

// Where the file at `place` is, as the system names its folder; for the message only.
fs::path whereItIs(const FilePlace& place)
{
    std::string folder(PATH_MAX, '\0');
    const std::string self = "/proc/self/fd/" + std::to_string(place.folder());
    const ssize_t size = ::readlink(self.c_str(), folder.data(), folder.size());
    if (size <= 0)
        return place.name();
    folder.resize(size_t(size));
    return fs::path(folder) / place.name();
}

} // namespace

std::optional<ListedFile> findListedFile(int folderFd, const fs::path& folder, const QString& name,
                                         FileError* error)
{
    const QByteArray wanted = QFile::encodeName(name);
    const fs::path given = folder / wanted.toStdString();
    if (wanted.contains('/') || wanted == "." || wanted == "..") {
        // The name as the list holds it: it names no file in the folder.
        *error = FileError::system(FileError::Step::NotAFileName, wanted.toStdString(), 0);
        return std::nullopt;
    }
    const NameMatch match = NameIndex(namesInFolder(folderFd)).match(wanted);
    if (match.verdict == NameMatch::Verdict::Ambiguous) {
        *error = FileError::system(FileError::Step::Ambiguous, given, 0);
        for (const QByteArray& candidate : match.candidates)
            error->candidates.emplace_back(candidate.toStdString());
        return std::nullopt;
    }
    const fs::path path = folder / match.name.toStdString();
    std::optional<FilePlace> place =
        FilePlace::resolveAt(folderFd, match.name.toStdString(), path, error);
    if (!place)
        return std::nullopt;
    // Judged by where a link finally leads, against the folder as the system sees it.
    struct stat root {};
    if (::fstat(folderFd, &root) != 0) {
        *error = FileError::system(FileError::Step::Open, path, errno);
        return std::nullopt;
    }
    const std::optional<fs::path> within = placeWithin(place->folder(), root);
    if (!within) {
        *error = FileError::system(FileError::Step::OutsideFolder, path, 0);
        error->target = whereItIs(*place);
        return std::nullopt;
    }
    const fs::path inFolder = *within / place->name();
    return ListedFile{std::move(*place), path, inFolder};
}

} // namespace lindrel
