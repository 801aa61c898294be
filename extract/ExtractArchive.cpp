#include "extract/ExtractArchive.h"

#include "extract/ArchiveEntries.h"
#include "extract/ArchiveLayout.h"
#include "extract/Utf8Names.h"
#include "fileio/DiskSpace.h"
#include "fileio/FileAttributes.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"
#include "fileio/NameMatch.h"
#include "fileio/SwapIn.h"
#include "fileio/WriteAll.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

std::function<void()>& beforeInstallHook()
{
    static std::function<void()> hook;
    return hook;
}

// An entry up to this size has the room for all of it looked at once, before it is written.
constexpr qint64 kSmallEntry = 1 << 20;
// How often, in bytes written, the disk is asked to start writing what it holds.
constexpr qint64 kStartWritingStep = 8 << 20;

using Kind = ExtractionError::Kind;

// An entry written into the run's scratch folder, waiting for its place.
struct StagedFile {
    Entry entry;
    QList<QByteArray> parts; // the entry's path on disk, as the file system's bytes
    struct stat written {};  // the staged file once written
};

// A folder of the target, as the checks found it: below the target as spelled on disk.
struct TargetFolder {
    FileDescriptor fd; // O_PATH; not open for a folder the run will make
    struct stat state {};
    NameIndex names; // what is there, and what this run will put there
    bool made = false;
    bool confirmed = false; // looked at again when the places are taken
    int writable = 0;       // 0 when files may be made in it, else the errno why not
};

// Where a staged file goes, as the checks found it.
struct Placement {
    int staged = 0;
    QByteArray folder;     // its folder's key below the target ("" for the target)
    QByteArray name;       // its name as spelled on disk
    bool replaces = false; // a file is there now
    struct stat old {};
    bool superseded = false;   // a later entry takes the same place
    bool leftAsEdited = false; // a person's edit is there, to be left as it is
    bool replaceEdit = false;  // a person's edit is there, to be replaced as agreed
    FileState recordedOld;     // the file to replace, as its step was written down
};

QList<QByteArray> nativeParts(const EntryPath& path)
{
    QList<QByteArray> parts;
    for (const QString& part : path.parts)
        parts << QFile::encodeName(part);
    return parts;
}

// The path below the target of the key "/a/b".
fs::path relativeOf(const QByteArray& key)
{
    fs::path path;
    for (const QByteArray& part : key.split('/'))
        if (!part.isEmpty())
            path /= part.toStdString();
    return path;
}

// The journal's own folder, and the one of the person's kept edits, may not be written by an
// archive: the name of the one it would enter, or nothing.
const char* reservedFolder(const QString& part)
{
    for (const char* name : {FolderJournal::kFolderName, KeptEdits::kFolderName})
        if (part.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return name;
    return nullptr;
}

class Extraction {
public:
    Extraction(const fs::path& archive, const fs::path& target, const CancelToken* cancel, Run& run,
               const ExtractionProgressFunction& onProgress, const QByteArray& passphrase)
        : m_target(fs::absolute(target).lexically_normal())
        , m_cancel(cancel)
        , m_run(run)
        , m_onProgress(onProgress)
        , m_passphrase(passphrase)
    {
        m_error.archive = fs::absolute(archive);
    }

    bool run(std::vector<fs::path>* extracted);
    const ExtractionError& error() const { return m_error; }

private:
    bool openArchive();
    bool openTarget();
    bool openJournal();
    bool stageAll();
    bool stage(ArchiveEntries& entries, const Entry& entry);
    qint64 storedCrcOf(const ArchiveEntries& entries, const Entry& entry) const;
    bool checkFolders();
    bool checkTarget();
    bool checkPlace(const StagedFile& file, int index);
    TargetFolder* folderBelow(TargetFolder& parent, const QByteArray& parentKey,
                              const QByteArray& spelled, const Entry& entry);
    bool checkName(const Entry& entry, const fs::path& path, const QByteArray& name);
    bool decideEdits();
    bool install(std::vector<fs::path>* extracted);
    int folderFdAt(const QByteArray& key);
    bool cancelled();
    void reportProgress(archive* a, const QString& entry);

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
    fs::path pathOf(const QByteArray& key) const { return m_target / relativeOf(key); }
    fs::path stagedPath(int index) const
    {
        return m_journal->scratchPath() / std::to_string(index);
    }

    const fs::path m_target;
    const CancelToken* m_cancel;
    Run& m_run;
    const ExtractionProgressFunction& m_onProgress;
    const QByteArray m_passphrase;
    qint64 m_archiveSize = 0;
    ExtractionError m_error;
    FileDescriptor m_fd;       // the archive
    FileDescriptor m_targetFd; // the target folder
    FolderJournal* m_journal = nullptr;
    FileDescriptor m_scratch; // where entries are staged, in the run's journal
    struct stat m_scratchState {};
    ArchiveLayout m_layout;                   // what our own walk over the headers found
    QHash<QString, Entry::Kind> m_notFolders; // entries other than folders, by path
    QList<StagedFile> m_staged;               // in archive order
    std::unique_ptr<DiskSpace> m_space;       // of the scratch folder's disk
    // By key, as the checks found them; a parent's key sorts before its folders'.
    std::map<QByteArray, TargetFolder> m_folders;
    std::vector<Placement> m_placements;  // in archive order
    QHash<QByteArray, int> m_placementAt; // by the file's key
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
        m_error.rar = true; // the walk finds encryption in RAR archives alone
        return failEntry(Kind::Encrypted, m_layout.entry);
    case ArchiveLayout::Verdict::Damaged:
        return failDamaged({}, m_layout.damage);
    case ArchiveLayout::Verdict::Unreadable:
        m_error.systemError = m_layout.systemError;
        return fail(Kind::CannotOpen);
    }
    if (m_layout.format == ArchiveLayout::Format::Other)
        return fail(Kind::NotAnArchive);
    if (!openJournal())
        return false;

    const Utf8Names names;
    return stageAll() && checkFolders() && checkTarget() && install(extracted);
}

bool Extraction::cancelled()
{
    return isCancelled(m_cancel) && !fail(Kind::Cancelled);
}

void Extraction::reportProgress(archive* a, const QString& entry)
{
    if (!m_onProgress)
        return;
    // What the reader has taken from the archive file, not what it read ahead.
    const qint64 read = qBound(qint64(0), qint64(archive_filter_bytes(a, -1)), m_archiveSize);
    m_onProgress({entry, read, m_archiveSize});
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
    m_archiveSize = st.st_size;
    return true;
}

bool Extraction::openJournal()
{
    JournalError failure;
    m_journal = m_run.journal(m_targetFd.get(), m_target, &failure);
    if (!m_journal) {
        if (failure.kind == JournalError::Kind::Busy)
            return fail(Kind::Busy);
        m_error.cause = failure.file.cause;
        m_error.otherRun = failure.file.target;
        m_error.ownerUid = failure.file.ownerUid;
        return fail(Kind::NoJournal, failure.file.path, failure.file.systemError);
    }
    m_scratch.reset(m_journal->scratchFolder());
    if (!m_scratch.isOpen() || ::fstat(m_scratch.get(), &m_scratchState) != 0)
        return fail(Kind::CannotCreateFolder, m_journal->scratchPath(), errno);
    return true;
}

// The one pass over the archive: every header is checked, and every entry to extract is
// written into the scratch folder and checked whole.
bool Extraction::stageAll()
{
    ArchiveEntries entries(m_fd.get());
    if (!entries.open(m_layout.format, m_passphrase))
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
            if (const char* reserved = reservedFolder(entry.path.parts.first())) {
                m_error.path = m_target / reserved;
                return failEntry(Kind::Reserved, entry.name);
            }
            reportProgress(entries.handle(), entry.name);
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
    const int index = int(m_staged.size());
    const QList<QByteArray> parts = nativeParts(entry.path);
    fs::path finalPath = m_target;
    for (const QByteArray& part : parts)
        finalPath /= part.toStdString();
    if (!m_space)
        m_space = std::make_unique<DiskSpace>(m_scratch.get());
    const DiskSpace& space = *m_space;
    archive* a = entries.handle();
    archive_entry* header = entries.header();
    const qint64 declared = archive_entry_size_is_set(header) ? archive_entry_size(header) : -1;
    const auto noRoom = [&](qint64 bytes, qint64 freeBytes) {
        m_error.path = finalPath;
        m_error.bytes = bytes;
        m_error.freeBytes = freeBytes;
        m_error.reserve = space.reserve();
        m_error.journalBytes = m_run.journalBytes(m_targetFd.get());
        m_error.journalFolder = m_target;
        return fail(Kind::NoRoom);
    };
    // The oldest runs in the folder's journal make room first, as far as its rules allow.
    const auto roomFor = [&](qint64 bytes, qint64* freeBytes) {
        return space.allows(bytes, freeBytes) ||
               (m_run.makeRoom(m_targetFd.get(), bytes) && space.allows(bytes, freeBytes));
    };
    qint64 freeBytes = 0;
    if (declared > 0 && !roomFor(declared, &freeBytes))
        return noRoom(declared, freeBytes);

    const std::string name = std::to_string(index);
    FileDescriptor out(::openat(m_scratch.get(), name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.isOpen())
        return fail(Kind::CannotCreateFile, stagedPath(index), errno);
    m_staged << StagedFile{entry, parts};

    const qint64 crc = storedCrcOf(entries, entry);
    static const char zeros[64 * 1024] = {};
    qint64 written = 0;
    qint64 nextStartWriting = kStartWritingStep;
    uLong computedCrc = crc32_z(0, nullptr, 0);
    const auto writeAll = [&](const char* data, qint64 size) {
        // Before each write: other programs use the disk too. A small entry's room was looked
        // at as a whole just before its first write.
        const bool lookedAt = declared > 0 && declared <= kSmallEntry && written + size <= declared;
        if (!lookedAt && !roomFor(size, &freeBytes))
            return noRoom(written + size, freeBytes);
        if (const int failure = lindrel::writeAll(out.get(), data, std::size_t(size)); failure != 0)
            return fail(Kind::CannotWriteFile, finalPath, failure);
        written += size;
        if (written >= nextStartWriting) {
            nextStartWriting = written + kStartWritingStep;
            // The disk starts writing what is there while the next blocks are decompressed, so
            // that the one flush at the end has little left to wait for.
            ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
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
            // The traditional ZIP cipher checks a password by one byte alone: a wrong one often
            // gets past it and shows as damaged data instead.
            if (entries.encrypted())
                return failEntry(Kind::WrongPassword, entry.name);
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
        reportProgress(a, entry.name);
    }
    if (crc >= 0 && computedCrc != uLong(crc))
        return failDamaged(entry.name, ExtractionError::Damage::CrcMismatch);
    if (declared >= 0 && written != declared)
        return failDamaged(entry.name, ExtractionError::Damage::SizeMismatch);
    if (::fstat(out.get(), &m_staged.last().written) != 0)
        return fail(Kind::CannotWriteFile, finalPath, errno);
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

bool Extraction::checkName(const Entry& entry, const fs::path& path, const QByteArray& name)
{
    if (name.size() <= NAME_MAX)
        return true;
    m_error.entry = entry.name;
    return fail(Kind::NameTooLong, path, ENAMETOOLONG);
}

// The folder `spelled` below `parent` (key `parentKey`), looked at once: an existing one must be
// a folder on the same file system, not a link; a missing one will be made by the run.
TargetFolder* Extraction::folderBelow(TargetFolder& parent, const QByteArray& parentKey,
                                      const QByteArray& spelled, const Entry& entry)
{
    const QByteArray key = parentKey + '/' + spelled;
    if (auto found = m_folders.find(key); found != m_folders.end())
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
    } else if (st.st_dev != m_scratchState.st_dev) {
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
    return &m_folders.emplace(key, std::move(folder)).first->second;
}

// Where one staged file goes, checked at every folder on the way and at its name, in the letter
// case they have on disk.
bool Extraction::checkPlace(const StagedFile& file, int index)
{
    const Entry& entry = file.entry;
    Placement place;
    place.staged = index;
    QByteArray key;
    TargetFolder* folder = &m_folders[QByteArray()];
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
    if (const auto earlier = m_placementAt.constFind(placeKey); earlier != m_placementAt.constEnd())
        m_placements[std::size_t(*earlier)].superseded = true;
    m_placementAt.insert(placeKey, int(m_placements.size()));
    m_placements.push_back(std::move(place));
    return true;
}

// Checks every place an entry takes before any is taken, so that a place the system would
// refuse stops the extraction while the folder is as it was.
bool Extraction::checkTarget()
{
    TargetFolder& root = m_folders[QByteArray()];
    root.fd.reset(::fcntl(m_targetFd.get(), F_DUPFD_CLOEXEC, 0));
    if (!root.fd.isOpen() || ::fstat(root.fd.get(), &root.state) != 0)
        return fail(Kind::CannotExtractInto, m_target, errno);
    if (root.state.st_dev != m_scratchState.st_dev)
        return fail(Kind::OtherFileSystem, m_target, EXDEV);
    root.names = NameIndex(namesInFolder(root.fd.get()));
    root.writable = ::faccessat(root.fd.get(), ".", W_OK | X_OK, 0) == 0 ? 0 : errno;
    for (qsizetype i = 0; i < m_staged.size(); ++i)
        if (!checkPlace(m_staged[i], int(i)))
            return false;
    return true;
}

// The folder of key `key`: one the checks found, still open; one the run makes, made when first
// wanted (its step is written down by then) and opened from its parent without following a link.
int Extraction::folderFdAt(const QByteArray& key)
{
    TargetFolder& folder = m_folders[key];
    if (!folder.made) {
        if (folder.confirmed || key.isEmpty())
            return folder.fd.get();
        // Still the folder that was checked, where it was: one moved away or swapped for a link
        // since stops the extraction.
        const qsizetype slash = key.lastIndexOf('/');
        const int parent = folderFdAt(key.left(slash));
        const FileDescriptor again(
            parent < 0 ? -1 : openFolderAt(parent, key.mid(slash + 1).toStdString()));
        struct stat st {};
        if (!again.isOpen() || ::fstat(again.get(), &st) != 0 ||
            !FileState::of(folder.state).isFile(st)) {
            errno = ESTALE;
            return -1;
        }
        folder.confirmed = true;
        return folder.fd.get();
    }
    const qsizetype slash = key.lastIndexOf('/');
    const int parent = folderFdAt(key.left(slash));
    const QByteArray name = key.mid(slash + 1);
    if (parent < 0)
        return -1;
    if (::mkdirat(parent, name.constData(), 0777) != 0) {
        // A folder that appeared since the checks is somebody else's: nothing goes into it.
        if (errno == EEXIST)
            errno = ESTALE;
        return -1;
    }
    FileDescriptor fd(openFolderAt(parent, name.toStdString()));
    if (!fd.isOpen() || ::fstat(fd.get(), &folder.state) != 0)
        return -1;
    folder.fd = std::move(fd);
    folder.made = false;
    folder.confirmed = true;
    return folder.fd.get();
}

// The files to replace that a person changed since Lindrel wrote them last: each replaced (its
// version kept among the kept edits, and named), left as it is, or, where the run is to ask and
// nobody decided on it as it is now, asked about first: then nothing is placed.
bool Extraction::decideEdits()
{
    const EditChoices& choices = m_run.editChoices();
    for (Placement& place : m_placements) {
        if (place.superseded || !place.replaces)
            continue;
        const QByteArray key = place.folder + '/' + place.name;
        const std::optional<FileState> last = m_journal->lastWritten(relativeOf(key));
        if (!last || last->is(place.old))
            continue;
        const fs::path path = pathOf(key);
        const FileState found = FileState::of(place.old);
        const auto agreed = [&](const std::map<fs::path, FileState>& answers) {
            const auto answer = answers.find(path);
            return answer != answers.end() && answer->second == found;
        };
        if (agreed(choices.keep)) {
            place.leftAsEdited = true;
            m_run.noteLeftAsEdited(path);
        } else if (agreed(choices.replace) || !choices.ask) {
            place.replaceEdit = true;
        } else {
            m_error.edits.push_back({path, found});
        }
    }
    return m_error.edits.empty() || fail(Kind::EditsToReplace);
}

bool Extraction::install(std::vector<fs::path>* extracted)
{
    if (beforeInstallHook())
        beforeInstallHook()();
    if (cancelled())
        return false;
    // One flush for every staged file.
    if (::syncfs(m_scratch.get()) != 0)
        return fail(Kind::CannotWriteFile, m_journal->scratchPath(), errno);

    if (!decideEdits())
        return false;

    // Every step written down first: the folders made (parents first), the old versions kept,
    // the new ones.
    std::vector<RunStep> steps;
    for (const auto& [key, folder] : m_folders) {
        if (!folder.made)
            continue;
        RunStep step;
        step.kind = RunStep::Kind::FolderMade;
        step.path = relativeOf(key);
        steps.push_back(step);
    }
    for (std::size_t i = 0; i < m_placements.size(); ++i) {
        Placement& place = m_placements[i];
        if (place.superseded || place.leftAsEdited)
            continue;
        const fs::path path = pathOf(place.folder + '/' + place.name);
        RunStep step;
        step.path = relativeOf(place.folder + '/' + place.name);
        if (!place.replaces) {
            step.written = FileState::of(m_staged[place.staged].written);
            steps.push_back(step);
            continue;
        }
        const std::string staged = std::to_string(place.staged);
        const FileDescriptor fresh(
            ::openat(m_scratch.get(), staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fresh.isOpen())
            return fail(Kind::CannotCreateFile, path, errno);
        // A file replaced keeps what every rewrite keeps: owner, permission bits (less
        // setuid and setgid), ACL and extended attributes. It must still be the one checked.
        const int folderFd = m_folders[place.folder].fd.get();
        const FileDescriptor old(::openat(folderFd, place.name.constData(),
                                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat now {};
        if (!old.isOpen() || ::fstat(old.get(), &now) != 0 || !FileState::of(place.old).isFile(now))
            return fail(Kind::Changed, path, 0);
        // A person's edit (decideEdits) still as it was decided on, or asked about again.
        const std::optional<FileState> last = m_journal->lastWritten(step.path);
        const bool edited = last && !last->is(now);
        if (edited && m_run.editChoices().ask &&
            (!place.replaceEdit || !(FileState::of(place.old) == FileState::of(now)))) {
            m_error.edits.push_back({path, FileState::of(now)});
            return fail(Kind::EditsToReplace);
        }
        FileError kept;
        if (!keepFileAttributes(old.get(), fresh.get(), &kept)) {
            m_error.cause = kept.cause;
            return fail(Kind::CannotCreateFile, path, kept.systemError);
        }
        step.old = FileState::of(now);
        place.recordedOld = step.old;
        // Replaced by other content, a version Lindrel did not write outlives the run (a file
        // of last month's, one a person made): the journal gives it to the kept edits rather
        // than remove it with the run.
        step.keptIsTheirs = !last;
        step.kept = m_journal->keep(old.get(), step.path, &step.keptState, &kept);
        if (step.kept < 0) {
            m_error.cause = kept.cause;
            return fail(Kind::NoJournal, kept.path, kept.systemError);
        }
        if (edited) {
            const std::optional<fs::path> keptAs =
                m_journal->keptEdits().copyIn(old.get(), step.path, step.old.modifiedNs);
            if (!keptAs)
                return fail(Kind::CannotCreateFile, m_target / KeptEdits::kFolderName, errno);
            m_run.noteEdited(path, *keptAs);
        }
        struct stat written {};
        if (::fstat(fresh.get(), &written) != 0)
            return fail(Kind::CannotCreateFile, path, errno);
        step.written = FileState::of(written);
        steps.push_back(step);
    }
    FileError recorded;
    if (!m_journal->record(steps, &recorded))
        return fail(Kind::NoJournal, recorded.path, recorded.systemError);

    // Then the places are taken.
    std::unordered_set<std::string> placed;
    for (std::size_t i = 0; i < m_placements.size(); ++i) {
        const Placement& place = m_placements[i];
        if (place.superseded || place.leftAsEdited)
            continue;
        if (cancelled())
            return false;
        const int folderFd = folderFdAt(place.folder);
        const fs::path path = pathOf(place.folder + '/' + place.name);
        if (folderFd < 0 && errno == ESTALE)
            return fail(Kind::Changed, pathOf(place.folder), 0);
        if (folderFd < 0)
            return fail(Kind::CannotCreateFolder, pathOf(place.folder), errno);
        const std::string staged = std::to_string(place.staged);
        const char* name = place.name.constData();
        int moved;
        if (place.replaces) {
            // Swapped in one step; what left the name must be the file that was checked and
            // kept, or it is swapped back and the extraction stops.
            const SwapOutcome swap = swapIn(
                m_scratch.get(), staged.c_str(), folderFd, name,
                [&](const struct stat& left) { return FileState::of(place.old).isFile(left); });
            if (swap == SwapOutcome::SwappedBack)
                return fail(Kind::Changed, path, 0);
            if (swap == SwapOutcome::Stuck) {
                // Somebody's newer file left the name and could not go back: it is kept among
                // the edits, never away with the staging.
                struct stat st {};
                if (::fstatat(m_scratch.get(), staged.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                    m_journal->keptEdits().moveIn(m_scratch.get(), staged,
                                                  relativeOf(place.folder + '/' + place.name),
                                                  FileState::of(st).modifiedNs);
                return fail(Kind::Changed, path, 0);
            }
            moved = swap == SwapOutcome::Swapped ? 0 : -1;
            if (swap == SwapOutcome::NotSupported)
                moved = ::renameat(m_scratch.get(), staged.c_str(), folderFd, name);
        } else {
            // Never over a file that appeared meanwhile.
            moved = ::renameat2(m_scratch.get(), staged.c_str(), folderFd, name, RENAME_NOREPLACE);
            if (moved != 0 && errno == EEXIST)
                return fail(Kind::Changed, path, 0);
            if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
                moved = ::linkat(m_scratch.get(), staged.c_str(), folderFd, name, 0);
        }
        if (moved != 0)
            return fail(Kind::CannotCreateFile, path, errno);
        if (extracted && placed.insert(path.native()).second)
            extracted->push_back(path);
    }
    // The names on the disk: every folder that got one.
    for (const auto& [key, folder] : m_folders) {
        if (!folder.fd.isOpen())
            continue;
        flushFolder(folder.fd.get());
    }
    return true;
}

} // namespace

void setBeforeInstallHook(std::function<void()> hook)
{
    beforeInstallHook() = std::move(hook);
}

bool extractTextFiles(const fs::path& archive, const fs::path& targetFolder, ExtractionError* error,
                      std::vector<fs::path>* extracted, const CancelToken* cancel, Run* run,
                      const ExtractionProgressFunction& onProgress, const QByteArray& passphrase)
{
    std::unique_ptr<Run> own;
    if (!run) {
        own = std::make_unique<Run>(RunCommand::ExtractOnly);
        run = own.get();
    }
    Extraction extraction(archive, targetFolder, cancel, *run, onProgress, passphrase);
    const bool done = extraction.run(extracted);
    if (!done && error)
        *error = extraction.error();
    if (own) {
        FileError committed;
        if (!done) {
            own->putBack();
        } else if (!own->commit(&committed)) {
            if (error) {
                error->kind = Kind::NoJournal;
                error->path = committed.path;
                error->systemError = committed.systemError;
            }
            return false;
        }
    }
    if (!done && extracted)
        extracted->clear();
    return done;
}

} // namespace lindrel
