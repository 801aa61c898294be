#include "extract/ExtractionPhases.h"

#include "fileio/FilePlace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace lindrel {
namespace fs = std::filesystem;

fs::path relativeOf(const QByteArray& key)
{
    fs::path path;
    for (const QByteArray& part : key.split('/'))
        if (!part.isEmpty())
            path /= part.toStdString();
    return path;
}

// A folder of an entry to extract may not be a link, nor a file, elsewhere in the archive.
bool Planner::checkFolders()
{
    for (const StagedFile& file : std::as_const(m_staging.files)) {
        const Entry& entry = file.entry;
        for (qsizetype depth = 1; depth < entry.path.parts.size(); ++depth) {
            const QString folder = entry.path.parts.mid(0, depth).join(QLatin1Char('/'));
            const auto found = m_staging.notFolders.constFind(folder);
            if (found == m_staging.notFolders.constEnd())
                continue;
            return failEntry(*found == Entry::Kind::Link ? Kind::LiesInLink : Kind::LiesInFile,
                             entry.name, folder);
        }
    }
    return true;
}

bool Planner::checkName(const Entry& entry, const fs::path& path, const QByteArray& name)
{
    if (name.size() <= NAME_MAX)
        return true;
    m_error.entry = entry.name;
    return fail(Kind::NameTooLong, path, ENAMETOOLONG);
}

// The folder `spelled` below `parent` (key `parentKey`), looked at once: an existing one must be
// a folder on the same file system, not a link; a missing one will be made by the run.
TargetFolder* Planner::folderBelow(TargetFolder& parent, const QByteArray& parentKey,
                                   const QByteArray& spelled, const Entry& entry)
{
    const QByteArray key = parentKey + '/' + spelled;
    if (auto found = m_plan.folders.find(key); found != m_plan.folders.end())
        return &found->second;
    TargetFolder folder;
    struct stat st {};
    const bool exists = !parent.made && ::fstatat(parent.fd.get(), spelled.constData(), &st,
                                                  AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && !parent.made && errno != ENOENT) {
        fail(Kind::CannotCreateFolder, pathOf(key), errno);
        return nullptr;
    }
    if (!exists) {
        folder.made = true;
    } else if (S_ISLNK(st.st_mode)) {
        m_error.path = pathOf(key);
        failEntry(Kind::ThroughLink, entry.name);
        return nullptr;
    } else if (!S_ISDIR(st.st_mode)) {
        fail(Kind::CannotCreateFolder, pathOf(key), ENOTDIR); // a file in the folder's way
        return nullptr;
    } else if (st.st_dev != m_staging.scratchState.st_dev) {
        m_error.entry = entry.name;
        fail(Kind::OtherFileSystem, pathOf(key), EXDEV); // a file system mounted there
        return nullptr;
    } else {
        folder.fd.reset(openFolderAt(parent.fd.get(), spelled.toStdString()));
        if (!folder.fd.isOpen() || ::fstat(folder.fd.get(), &folder.state) != 0 ||
            !FileState::of(st).isFile(folder.state)) {
            fail(Kind::CannotCreateFolder, pathOf(key), errno == 0 ? ENOTDIR : errno);
            return nullptr;
        }
        folder.names = NameIndex(namesInFolder(folder.fd.get()));
        folder.writable = ::faccessat(folder.fd.get(), ".", W_OK | X_OK, 0) == 0 ? 0 : errno;
    }
    parent.names.add(spelled);
    return &m_plan.folders.emplace(key, std::move(folder)).first->second;
}

// Where one staged file goes, checked at every folder on the way and at its name, in the letter
// case they have on disk.
bool Planner::checkPlace(const StagedFile& file, int index)
{
    const Entry& entry = file.entry;
    Placement place;
    place.staged = index;
    QByteArray key;
    TargetFolder* folder = &m_plan.folders[QByteArray()];
    for (qsizetype i = 0; i < file.parts.size(); ++i) {
        const bool last = i + 1 == file.parts.size();
        const NameMatch match = folder->names.match(file.parts[i]);
        if (match.verdict == NameMatch::Verdict::Ambiguous) {
            m_error.path = pathOf(key);
            m_error.candidates = match.candidates;
            return failEntry(Kind::SeveralSpellings, entry.name);
        }
        if (!checkName(entry, pathOf(key + '/' + match.name), match.name))
            return false;
        if (last) {
            place.name = match.name;
            break;
        }
        folder = folderBelow(*folder, key, match.name, entry);
        if (!folder)
            return false;
        key += '/' + match.name;
    }
    place.folder = key;
    const fs::path path = pathOf(key + '/' + place.name);
    if (!folder->made) {
        if (folder->writable != 0)
            return fail(Kind::CannotCreateFile, path, folder->writable);
        struct stat st {};
        if (::fstatat(folder->fd.get(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode)) {
                m_error.path = path;
                return failEntry(Kind::ThroughLink, entry.name);
            }
            if (S_ISDIR(st.st_mode))
                return fail(Kind::CannotCreateFile, path, EISDIR);
            if (!S_ISREG(st.st_mode)) {
                m_error.cause = FileError::Cause::NotRegularFile;
                return fail(Kind::CannotCreateFile, path, 0);
            }
            // A file without any write permission bit is kept, also from root, as every
            // rewrite keeps it.
            if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                return fail(Kind::CannotCreateFile, path, EACCES);
            // Its attributes go to the new version, which needs it read.
            const FileDescriptor readable(::openat(folder->fd.get(), place.name.constData(),
                                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!readable.isOpen()) {
                m_error.entry = entry.name;
                return fail(Kind::Unreadable, path, errno);
            }
            // In a folder with the sticky bit only its owner and the file's may replace it.
            const uid_t me = ::geteuid();
            if ((folder->state.st_mode & S_ISVTX) && me != 0 && folder->state.st_uid != me &&
                st.st_uid != me)
                return fail(Kind::CannotCreateFile, path, EPERM);
            place.replaces = true;
            place.old = st;
        } else if (errno != ENOENT) {
            return fail(Kind::CannotCreateFile, path, errno);
        }
    }
    folder->names.add(place.name);
    // Two entries that differ only in letter case take one place: the later wins.
    const QByteArray placeKey = key + '/' + place.name;
    if (const auto earlier = m_plan.placementAt.constFind(placeKey);
        earlier != m_plan.placementAt.constEnd())
        m_plan.placements[std::size_t(*earlier)].superseded = true;
    m_plan.placementAt.insert(placeKey, int(m_plan.placements.size()));
    m_plan.placements.push_back(std::move(place));
    return true;
}

// Checks every place an entry takes before any is taken, so that a place the system would
// refuse stops the extraction while the folder is as it was.
bool Planner::checkTarget()
{
    TargetFolder& root = m_plan.folders[QByteArray()];
    root.fd.reset(::fcntl(m_targetFd, F_DUPFD_CLOEXEC, 0));
    if (!root.fd.isOpen() || ::fstat(root.fd.get(), &root.state) != 0)
        return fail(Kind::CannotExtractInto, m_target, errno);
    if (root.state.st_dev != m_staging.scratchState.st_dev)
        return fail(Kind::OtherFileSystem, m_target, EXDEV);
    root.names = NameIndex(namesInFolder(root.fd.get()));
    root.writable = ::faccessat(root.fd.get(), ".", W_OK | X_OK, 0) == 0 ? 0 : errno;
    for (qsizetype i = 0; i < m_staging.files.size(); ++i)
        if (!checkPlace(m_staging.files[i], int(i)))
            return false;
    return true;
}

} // namespace lindrel
