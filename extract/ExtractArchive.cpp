#include "extract/ExtractArchive.h"

#include "extract/ArchiveEntries.h"
#include "extract/ArchiveLayout.h"
#include "extract/DiskSpace.h"
#include "extract/StagingFolder.h"
#include "extract/TargetPath.h"
#include "extract/Utf8Names.h"
#include "fileio/FileAttributes.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"
#include "fileio/NameMatch.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

std::function<void()>& beforeInstallHook()
{
    static std::function<void()> hook;
    return hook;
}

// How often, in bytes written, the room on the disk is looked at again.
constexpr qint64 kSpaceCheckStep = 8 << 20;

using Kind = ExtractionError::Kind;

// An entry written into the staging folder, waiting for its place.
struct StagedFile {
    Entry entry;
    QList<QByteArray> parts; // the entry's path on disk, as the file system's bytes
    int index = 0;           // its file in the staging folder
};

QList<QByteArray> nativeParts(const EntryPath& path)
{
    QList<QByteArray> parts;
    for (const QString& part : path.parts)
        parts << QFile::encodeName(part);
    return parts;
}

fs::path joined(fs::path base, const QList<QByteArray>& parts)
{
    for (const QByteArray& part : parts)
        if (!part.isEmpty())
            base /= part.toStdString();
    return base;
}

class Extraction {
public:
    Extraction(const fs::path& archive, const fs::path& target, const CancelToken* cancel)
        : m_target(fs::absolute(target).lexically_normal())
        , m_cancel(cancel)
    {
        m_error.archive = fs::absolute(archive);
    }

    bool run(std::vector<fs::path>* extracted);
    const ExtractionError& error() const { return m_error; }

private:
    bool openArchive();
    bool openTarget();
    bool stageAll();
    bool stage(ArchiveEntries& entries, const Entry& entry);
    qint64 storedCrcOf(const ArchiveEntries& entries, const Entry& entry) const;
    bool checkFolders();
    bool checkTarget();
    bool install(std::vector<fs::path>* extracted);
    bool installOne(const StagedFile& file, std::vector<fs::path>* extracted);
    int openFolder(const QList<QByteArray>& folders, QByteArray* key);
    QByteArray spellingIn(int folderFd, const QByteArray& key, const QByteArray& name);
    bool failTargetPath(const Entry& entry, const TargetPath& where);
    bool cancelled();
    void removeNewFolders();

    bool fail(Kind kind)
    {
        m_error.kind = kind;
        return false;
    }
    bool fail(Kind kind, const fs::path& path, int systemError)
    {
        m_error.path = path;
        m_error.systemError = systemError;
        return fail(kind);
    }
    bool failEntry(Kind kind, const QString& entry, const QString& inArchive = {})
    {
        m_error.entry = entry;
        m_error.inArchive = inArchive;
        return fail(kind);
    }
    bool failDamaged(const QString& entry, ExtractionError::Damage damage)
    {
        m_error.damage = damage;
        return failEntry(Kind::Damaged, entry);
    }
    bool failWith(const ExtractionError& error)
    {
        const fs::path archive = m_error.archive;
        m_error = error;
        m_error.archive = archive;
        return false;
    }

    const fs::path m_target;
    const CancelToken* m_cancel;
    ExtractionError m_error;
    FileDescriptor m_fd;                        // the archive
    FileDescriptor m_targetFd;                  // the target folder
    ArchiveLayout m_layout;                     // what our own walk over the headers found
    QHash<QString, Entry::Kind> m_notFolders;   // entries other than folders, by path
    QList<StagedFile> m_staged;                 // in archive order
    QHash<QByteArray, int> m_folderFds;         // the target's folders opened while installing
    QHash<QByteArray, NameIndex> m_folderNames; // their names, as the disk and this run spell them
    QList<QByteArray> m_newFolders;             // made by this extraction, below the target
    std::unique_ptr<DiskSpace> m_space;         // of the staging folder's disk
    StagingFolder m_staging;                    // last: it goes first, with whatever it still holds
};

bool Extraction::run(std::vector<fs::path>* extracted)
{
    if (!openTarget() || !openArchive())
        return false;

    m_layout = checkArchiveLayout(m_fd.get());
    switch (m_layout.verdict) {
    case ArchiveLayout::Verdict::Sound:
        break;
    case ArchiveLayout::Verdict::Encrypted:
        return failEntry(Kind::Encrypted, m_layout.entry);
    case ArchiveLayout::Verdict::Damaged:
        return failDamaged({}, m_layout.damage);
    case ArchiveLayout::Verdict::Unreadable:
        m_error.systemError = m_layout.systemError;
        return fail(Kind::CannotOpen);
    }
    if (m_layout.format == ArchiveLayout::Format::Other)
        return fail(Kind::NotAnArchive);

    const Utf8Names names;
    const bool done = stageAll() && checkFolders() && checkTarget() && install(extracted);
    for (const int fd : std::as_const(m_folderFds))
        ::close(fd);
    if (!done)
        removeNewFolders();
    return done;
}

bool Extraction::cancelled()
{
    return isCancelled(m_cancel) && !fail(Kind::Cancelled);
}

bool Extraction::openTarget()
{
    const int fd = ::open(m_target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(Kind::CannotExtractInto, m_target, errno);
    m_targetFd.reset(fd);
    return true;
}

bool Extraction::openArchive()
{
    const int fd = ::open(m_error.archive.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        m_error.systemError = errno;
        return fail(Kind::CannotOpen);
    }
    m_fd.reset(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        m_error.systemError = errno;
        return fail(Kind::CannotOpen);
    }
    if (S_ISDIR(st.st_mode)) {
        m_error.systemError = EISDIR;
        return fail(Kind::CannotOpen);
    }
    if (!S_ISREG(st.st_mode)) {
        m_error.cause = FileError::Cause::NotRegularFile;
        return fail(Kind::CannotOpen);
    }
    return true;
}

// The one pass over the archive: every header is checked, and every entry to extract is
// written into the staging folder and checked whole.
bool Extraction::stageAll()
{
    ArchiveEntries entries(m_fd.get());
    if (!entries.open(m_layout.format))
        return failWith(entries.error());
    for (Entry entry;; entry = Entry()) {
        if (cancelled())
            return false;
        const ArchiveEntries::Step step = entries.next(&entry);
        if (step == ArchiveEntries::Step::Failed)
            return failWith(entries.error());
        if (step == ArchiveEntries::Step::End)
            break;
        if (entry.kind != Entry::Kind::Folder && !entry.path.isEmpty())
            m_notFolders.insert(entry.path.relative(), entry.kind);
        if (entry.selected) {
            if (!stage(entries, entry))
                return false;
        } else if (!entries.skipData()) {
            return failWith(entries.error());
        }
    }
    if (m_staged.isEmpty())
        return fail(Kind::HoldsNoText);
    return true;
}

// The CRC-32 of a RAR entry stored without compression, which libarchive does not check, or -1.
// ArchiveLayout numbers the entries as libarchive returns them; the names must agree as well,
// or the two readers did not see the same archive.
qint64 Extraction::storedCrcOf(const ArchiveEntries& entries, const Entry& entry) const
{
    const int index = entries.index();
    if (entries.format() != m_layout.format || m_layout.names.value(index) != entry.name)
        return -1;
    return m_layout.storedCrcs.value(index, -1);
}

bool Extraction::stage(ArchiveEntries& entries, const Entry& entry)
{
    if (m_staging.fd() < 0 && !m_staging.create(m_targetFd.get()))
        return fail(Kind::CannotCreateFolder, m_target / ".lindrel-extracting", errno);
    const int index = int(m_staged.size());
    const QList<QByteArray> parts = nativeParts(entry.path);
    const fs::path stagedPath = m_target / m_staging.name() / StagingFolder::fileName(index);
    const fs::path finalPath = joined(m_target, parts);
    if (!m_space)
        m_space = std::make_unique<DiskSpace>(m_staging.fd());
    const DiskSpace& space = *m_space;
    archive* a = entries.handle();
    archive_entry* header = entries.header();
    const qint64 declared = archive_entry_size_is_set(header) ? archive_entry_size(header) : -1;
    const auto noRoom = [&](qint64 bytes, qint64 freeBytes) {
        m_error.path = finalPath;
        m_error.bytes = bytes;
        m_error.freeBytes = freeBytes;
        m_error.reserve = space.reserve();
        return fail(Kind::NoRoom);
    };
    qint64 freeBytes = 0;
    if (declared > 0 && !space.allows(declared, &freeBytes))
        return noRoom(declared, freeBytes);

    FileDescriptor out(m_staging.createFile(index));
    if (!out.isOpen())
        return fail(Kind::CannotCreateFile, stagedPath, errno);
    m_staged << StagedFile{entry, parts, index};

    const qint64 crc = storedCrcOf(entries, entry);
    static const char zeros[64 * 1024] = {};
    qint64 written = 0;
    qint64 nextSpaceCheck = kSpaceCheckStep;
    uLong computedCrc = crc32_z(0, nullptr, 0);
    const auto writeAll = [&](const char* data, qint64 size) {
        while (size > 0) {
            const ssize_t done = ::write(out.get(), data, size_t(size));
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return fail(Kind::CannotWriteFile, finalPath, done < 0 ? errno : ENOSPC);
            data += done;
            size -= done;
            written += done;
        }
        if (written >= nextSpaceCheck) {
            nextSpaceCheck = written + kSpaceCheckStep;
            // The disk starts writing what is there while the next blocks are decompressed, so
            // that the one flush at the end has little left to wait for.
            ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
            if (!space.allows(0, &freeBytes))
                return noRoom(written, freeBytes);
        }
        return true;
    };
    for (;;) {
        if (cancelled())
            return false;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = written; // where a reader that does not say leaves off
        const int result = archive_read_data_block(a, &block, &size, &offset);
        // At the end, the offset is where the entry ends, as archive_read_data takes it: a
        // sparse entry may end in a run of zeros that no block holds.
        const bool end = result == ARCHIVE_EOF;
        // A wrong checksum comes as a mere warning.
        if (!end && result != ARCHIVE_OK) {
            m_error.libraryReason = entries.libraryReason();
            return failDamaged(entry.name, ExtractionError::Damage::Library);
        }
        if (offset < written)
            return failDamaged(entry.name, ExtractionError::Damage::BlocksOutOfOrder);
        // A sparse entry leaves out its runs of zeros; they take real room on the disk here.
        while (written < offset) {
            const qint64 gap = qMin<qint64>(offset - written, sizeof zeros);
            if (crc >= 0)
                computedCrc =
                    crc32_z(computedCrc, reinterpret_cast<const Bytef*>(zeros), size_t(gap));
            if (!writeAll(zeros, gap))
                return false;
        }
        if (end)
            break;
        if (crc >= 0)
            computedCrc = crc32_z(computedCrc, static_cast<const Bytef*>(block), size);
        if (!writeAll(static_cast<const char*>(block), qint64(size)))
            return false;
    }
    if (crc >= 0 && computedCrc != uLong(crc))
        return failDamaged(entry.name, ExtractionError::Damage::CrcMismatch);
    if (declared >= 0 && written != declared)
        return failDamaged(entry.name, ExtractionError::Damage::SizeMismatch);
    return true;
}

// A folder of an entry to extract may not be a link, nor a file, elsewhere in the archive.
bool Extraction::checkFolders()
{
    for (const StagedFile& file : std::as_const(m_staged)) {
        const Entry& entry = file.entry;
        for (qsizetype depth = 1; depth < entry.path.parts.size(); ++depth) {
            const QString folder = entry.path.parts.mid(0, depth).join(QLatin1Char('/'));
            const auto found = m_notFolders.constFind(folder);
            if (found == m_notFolders.constEnd())
                continue;
            return failEntry(*found == Entry::Kind::Link ? Kind::LiesInLink : Kind::LiesInFile,
                             entry.name, folder);
        }
    }
    return true;
}

bool Extraction::failTargetPath(const Entry& entry, const TargetPath& where)
{
    switch (where.verdict) {
    case TargetPath::Verdict::Clear:
    case TargetPath::Verdict::FolderMissing:
        break;
    case TargetPath::Verdict::ThroughLink:
        m_error.path = where.path;
        return failEntry(Kind::ThroughLink, entry.name);
    case TargetPath::Verdict::NotFolder:
        return fail(Kind::CannotCreateFolder, where.path, ENOTDIR);
    case TargetPath::Verdict::Failed:
        return fail(Kind::CannotCreateFolder, where.path, where.error);
    }
    return true;
}

// Checks the target folder for every file to extract: no symbolic link on the way or at the
// name (in any letter case), nothing in the way of a folder, and a file that may be replaced.
bool Extraction::checkTarget()
{
    QHash<QByteArray, NameIndex> namesByFolder; // each folder is read once, however many files
    QHash<QByteArray, int> folderRefusal;       // and asked once whether it may be written
    for (const StagedFile& file : std::as_const(m_staged)) {
        QList<QByteArray> parts = file.parts;
        TargetPath where = walkTargetPath(m_targetFd.get(), m_target, parts);
        if (where.verdict == TargetPath::Verdict::FolderMissing)
            continue; // made anew, with everything below it
        if (where.verdict != TargetPath::Verdict::Clear)
            return failTargetPath(file.entry, where);
        const QList<QByteArray> folders = parts.mid(0, parts.size() - 1);
        const QByteArray key = folders.join('/');
        FileDescriptor folderFd(folders.isEmpty() ? ::fcntl(m_targetFd.get(), F_DUPFD_CLOEXEC, 0)
                                                  : ::openat(m_targetFd.get(), key.constData(),
                                                             O_PATH | O_DIRECTORY | O_CLOEXEC));
        const fs::path folderPath = joined(m_target, folders);
        if (!folderFd.isOpen())
            return fail(Kind::CannotCreateFolder, folderPath, errno);
        auto names = namesByFolder.find(key);
        if (names == namesByFolder.end())
            names = namesByFolder.insert(key, NameIndex(namesInFolder(folderFd.get())));
        const NameMatch match = names->match(parts.last());
        if (match.verdict == NameMatch::Verdict::Ambiguous) {
            m_error.path = folderPath;
            m_error.candidates = match.candidates;
            return failEntry(Kind::SeveralSpellings, file.entry.name);
        }
        if (match.verdict == NameMatch::Verdict::OtherCase) {
            parts.last() = match.name;
            where = walkTargetPath(m_targetFd.get(), m_target, parts);
            if (where.verdict != TargetPath::Verdict::Clear)
                return failTargetPath(file.entry, where);
        }
        auto refusal = folderRefusal.find(key);
        if (refusal == folderRefusal.end()) {
            const bool writable = ::faccessat(folderFd.get(), ".", W_OK | X_OK, 0) == 0;
            refusal = folderRefusal.insert(key, writable ? 0 : errno);
        }
        if (*refusal != 0)
            return fail(Kind::CannotCreateFile, where.path, *refusal);
        // A file without any write permission bit is kept, also from root, as every rewrite
        // keeps it.
        struct stat st {};
        if (::fstatat(folderFd.get(), parts.last().constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode))
                return fail(Kind::CannotCreateFile, where.path, EISDIR);
            if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                return fail(Kind::CannotCreateFile, where.path, EACCES);
        }
    }
    return true;
}

// The folder of the target that `folders` name, made when missing, opened without following a
// link on the way: a link swapped in since the check is refused, never written through.
// `key` receives the folder's path below the target as it is spelled on disk ("" for the target).
int Extraction::openFolder(const QList<QByteArray>& folders, QByteArray* key)
{
    key->clear();
    int fd = m_targetFd.get();
    for (const QByteArray& folder : folders) {
        const QByteArray name = spellingIn(fd, *key, folder);
        const QByteArray parent = *key;
        *key += '/' + name;
        if (const auto open = m_folderFds.constFind(*key); open != m_folderFds.constEnd()) {
            fd = *open;
            continue;
        }
        if (::mkdirat(fd, name.constData(), 0777) == 0) {
            m_newFolders << *key;
            m_folderNames[parent].add(name);
        } else if (errno != EEXIST) {
            return -1;
        }
        const int next =
            ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        m_folderFds.insert(*key, next);
        fd = next;
    }
    return fd;
}

// `name` as it is spelled in the folder open as `folderFd` (`key` below the target, "" for the
// target itself) when a file or folder there differs from it only in letter case.
QByteArray Extraction::spellingIn(int folderFd, const QByteArray& key, const QByteArray& name)
{
    auto names = m_folderNames.find(key);
    if (names == m_folderNames.end())
        names = m_folderNames.insert(key, NameIndex(namesInFolder(folderFd)));
    const NameMatch match = names->match(name);
    return match.verdict == NameMatch::Verdict::Ambiguous ? name : match.name;
}

bool Extraction::install(std::vector<fs::path>* extracted)
{
    if (beforeInstallHook())
        beforeInstallHook()();
    if (cancelled())
        return false;
    // One flush for every file, then the renames, then the folders that hold them.
    if (!m_staging.flush())
        return fail(Kind::CannotWriteFile, m_target / m_staging.name(), errno);
    for (const StagedFile& file : std::as_const(m_staged))
        if (!installOne(file, extracted))
            return false;
    ::fsync(m_targetFd.get());
    for (const int fd : std::as_const(m_folderFds))
        ::fsync(fd);
    return true;
}

bool Extraction::installOne(const StagedFile& file, std::vector<fs::path>* extracted)
{
    const QList<QByteArray>& parts = file.parts;
    const QList<QByteArray> folders = parts.mid(0, parts.size() - 1);
    QByteArray folderKey;
    const int folderFd = openFolder(folders, &folderKey);
    if (folderFd < 0)
        return fail(Kind::CannotCreateFolder, joined(m_target, folderKey.split('/')), errno);
    const QByteArray name = spellingIn(folderFd, folderKey, parts.last());
    const fs::path path = joined(m_target, folderKey.split('/')) / name.toStdString();
    const std::string staged = StagingFolder::fileName(file.index);

    // A file replaced keeps what SafeRewrite keeps: owner, permission bits (less setuid and
    // setgid), ACL and extended attributes.
    const FileDescriptor old(
        ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (old.isOpen() && ::fstat(old.get(), &st) == 0 && S_ISREG(st.st_mode)) {
        const FileDescriptor fresh(
            ::openat(m_staging.fd(), staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fresh.isOpen())
            return fail(Kind::CannotCreateFile, path, errno);
        FileError kept;
        if (!keepFileAttributes(old.get(), fresh.get(), &kept)) {
            m_error.cause = kept.cause;
            return fail(Kind::CannotCreateFile, path, kept.systemError);
        }
    }
    if (::renameat(m_staging.fd(), staged.c_str(), folderFd, name.constData()) != 0)
        return fail(Kind::CannotCreateFile, path, errno);
    m_folderNames[folderKey].add(name);
    if (extracted && std::find(extracted->begin(), extracted->end(), path) == extracted->end())
        extracted->push_back(path);
    return true;
}

// After a failure, takes away the folders this extraction made and left empty.
void Extraction::removeNewFolders()
{
    for (auto it = m_newFolders.crbegin(); it != m_newFolders.crend(); ++it)
        ::unlinkat(m_targetFd.get(), it->mid(1).constData(),
                   AT_REMOVEDIR); // fails, as it should, on a folder in use
}

} // namespace

void setBeforeInstallHook(std::function<void()> hook)
{
    beforeInstallHook() = std::move(hook);
}

bool extractTextFiles(const fs::path& archive, const fs::path& targetFolder, ExtractionError* error,
                      std::vector<fs::path>* extracted, const CancelToken* cancel)
{
    Extraction extraction(archive, targetFolder, cancel);
    if (extraction.run(extracted))
        return true;
    if (error)
        *error = extraction.error();
    return false;
}

} // namespace lindrel
