#include "extract/ExtractArchive.h"

#include "extract/ArchiveEntries.h"
#include "extract/ArchiveLayout.h"
#include "extract/DiskSpace.h"
#include "extract/ExtractionMessages.h"
#include "extract/StagingFolder.h"
#include "extract/TargetPath.h"
#include "extract/Utf8Names.h"
#include "fileio/FileAttributes.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FileErrors.h"
#include "fileio/NameMatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

std::function<void()>& beforeInstallHook()
{
    static std::function<void()> hook;
    return hook;
}

// How often, in bytes written, the room on the disk is looked at again.
constexpr qint64 kSpaceCheckStep = 8 << 20;

// An entry written into the staging folder, waiting for its place.
struct StagedFile {
    Entry entry;
    int index = 0; // its file in the staging folder
};

class Extraction {
public:
    Extraction(const QString& archiveName, const QString& targetFolder)
        : m_archive(QFileInfo(archiveName).absoluteFilePath())
        , m_target(QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath()))
        , m_messages(m_archive)
    {
    }

    bool run(QStringList* extracted);
    QString error() const { return m_error; }

private:
    bool openArchive();
    bool openTarget();
    bool stageAll();
    bool stage(ArchiveEntries& entries, const Entry& entry);
    qint64 storedCrcOf(const ArchiveEntries& entries, const Entry& entry) const;
    bool checkFolders();
    bool checkTarget();
    bool install(QStringList* extracted);
    bool installOne(const StagedFile& file, QStringList* extracted);
    int openFolder(const QStringList& folders, QString* key);
    QString spellingIn(const QString& folder, const QString& name);
    bool failTargetPath(const Entry& entry, const TargetPath& where);
    void removeNewFolders();

    // Names come from the archive: their control characters are shown escaped, never obeyed.
    bool fail(const QString& message)
    {
        m_error = printable(message);
        return false;
    }

    const QString m_archive;
    const QString m_target;
    const ExtractionMessages m_messages;
    FileDescriptor m_fd;       // the archive
    FileDescriptor m_targetFd; // the target folder
    ArchiveLayout m_layout;    // what our own walk over the headers found
    QHash<QString, Entry::Kind> m_notFolders; // entries other than folders, by path
    QList<StagedFile> m_staged;               // in archive order
    QHash<QString, int> m_folderFds;          // the target's folders opened while installing
    QHash<QString, NameIndex> m_folderNames; // their names, as the disk and this run spell them
    QStringList m_newFolders;                  // made by this extraction
    std::unique_ptr<DiskSpace> m_space;        // of the staging folder's disk
    QString m_error;
    StagingFolder m_staging; // last: it goes first, with whatever it still holds
};

bool Extraction::run(QStringList* extracted)
{
    if (!openTarget() || !openArchive())
        return false;

    m_layout = checkArchiveLayout(m_fd.get());
    switch (m_layout.verdict) {
    case ArchiveLayout::Verdict::Sound:
        break;
    case ArchiveLayout::Verdict::Encrypted:
        return fail(m_messages.encrypted(m_layout.entry));
    case ArchiveLayout::Verdict::Damaged:
        return fail(m_messages.damaged({}, m_layout.reason));
    case ArchiveLayout::Verdict::Unreadable:
        return fail(m_messages.cannotOpen(m_layout.reason));
    }
    if (m_layout.format == ArchiveLayout::Format::Other)
        return fail(m_messages.notAnArchive());

    const Utf8Names names;
    const bool done = stageAll() && checkFolders() && checkTarget() && install(extracted);
    for (const int fd : std::as_const(m_folderFds))
        ::close(fd);
    if (!done)
        removeNewFolders();
    return done;
}

bool Extraction::openTarget()
{
    const int fd = ::open(QFile::encodeName(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(m_messages.cannotExtractInto(m_target, systemReason(errno)));
    m_targetFd.reset(fd);
    return true;
}

bool Extraction::openArchive()
{
    const int fd = ::open(QFile::encodeName(m_archive).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(m_messages.cannotOpen(systemReason(errno)));
    m_fd.reset(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(m_messages.cannotOpen(systemReason(errno)));
    if (S_ISDIR(st.st_mode))
        return fail(m_messages.cannotOpen(systemReason(EISDIR)));
    if (!S_ISREG(st.st_mode))
        return fail(m_messages.cannotOpen(QStringLiteral("Это не обычный файл.")));
    return true;
}

// The one pass over the archive: every header is checked, and every entry to extract is
// written into the staging folder and checked whole.
bool Extraction::stageAll()
{
    ArchiveEntries entries(m_fd.get(), m_messages);
    if (!entries.open(m_layout.format))
        return fail(entries.error());
    for (Entry entry;; entry = Entry()) {
        const ArchiveEntries::Step step = entries.next(&entry);
        if (step == ArchiveEntries::Step::Failed)
            return fail(entries.error());
        if (step == ArchiveEntries::Step::End)
            break;
        if (entry.kind != Entry::Kind::Folder && !entry.path.isEmpty())
            m_notFolders.insert(entry.path.relative(), entry.kind);
        if (entry.selected) {
            if (!stage(entries, entry))
                return false;
        } else if (!entries.skipData()) {
            return fail(entries.error());
        }
    }
    if (m_staged.isEmpty())
        return fail(m_messages.holdsNoText());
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
        return fail(m_messages.cannotCreateFolder(m_target + QStringLiteral("/.lindrel-extracting"),
                                                  systemReason(errno)));
    const int index = int(m_staged.size());
    const QString stagedPath = m_target + u'/' + m_staging.name() + u'/' + StagingFolder::fileName(index);
    const QString finalPath = m_target + u'/' + entry.path.relative();
    if (!m_space)
        m_space = std::make_unique<DiskSpace>(m_staging.fd());
    const DiskSpace& space = *m_space;
    archive* a = entries.handle();
    archive_entry* header = entries.header();
    const qint64 declared = archive_entry_size_is_set(header) ? archive_entry_size(header) : -1;
    qint64 freeBytes = 0;
    if (declared > 0 && !space.allows(declared, &freeBytes))
        return fail(m_messages.noRoom(finalPath, declared, freeBytes, space.reserve()));

    FileDescriptor out(m_staging.createFile(index));
    if (!out.isOpen())
        return fail(m_messages.cannotCreateFile(stagedPath, systemReason(errno)));
    m_staged << StagedFile{entry, index};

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
                return fail(m_messages.cannotWriteFile(finalPath, systemReason(done < 0 ? errno : ENOSPC)));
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
                return fail(m_messages.noRoom(finalPath, written, freeBytes, space.reserve()));
        }
        return true;
    };
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = written; // where a reader that does not say leaves off
        const int result = archive_read_data_block(a, &block, &size, &offset);
        // At the end, the offset is where the entry ends, as archive_read_data takes it: a
        // sparse entry may end in a run of zeros that no block holds.
        const bool end = result == ARCHIVE_EOF;
        // A wrong checksum comes as a mere warning.
        if (!end && result != ARCHIVE_OK)
            return fail(m_messages.damaged(entry.name, entries.libraryReason()));
        if (offset < written)
            return fail(m_messages.damaged(entry.name, QStringLiteral("блоки данных идут не по порядку")));
        // A sparse entry leaves out its runs of zeros; they take real room on the disk here.
        while (written < offset) {
            const qint64 gap = qMin<qint64>(offset - written, sizeof zeros);
            if (crc >= 0)
                computedCrc = crc32_z(computedCrc, reinterpret_cast<const Bytef*>(zeros), size_t(gap));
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
        return fail(m_messages.damaged(entry.name, QStringLiteral("данные не совпадают со своей контрольной суммой CRC")));
    if (declared >= 0 && written != declared)
        return fail(m_messages.damaged(entry.name, QStringLiteral("длина данных не совпадает с указанной")));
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
            return fail(*found == Entry::Kind::Link ? m_messages.liesInLink(entry.name, folder)
                                                    : m_messages.liesInFile(entry.name, folder));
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
        return fail(m_messages.throughLink(entry.name, where.path));
    case TargetPath::Verdict::NotFolder:
        return fail(m_messages.cannotCreateFolder(where.path, systemReason(ENOTDIR)));
    case TargetPath::Verdict::Failed:
        return fail(m_messages.cannotCreateFolder(where.path, systemReason(where.error)));
    }
    return true;
}

// Checks the target folder for every file to extract: no symbolic link on the way or at the
// name (in any letter case), nothing in the way of a folder, and a file that may be replaced.
bool Extraction::checkTarget()
{
    QHash<QString, NameIndex> namesByFolder; // each folder is read once, however many files
    QHash<QString, int> folderRefusal;        // and asked once whether it may be written
    for (const StagedFile& file : std::as_const(m_staged)) {
        QStringList parts = file.entry.path.parts;
        TargetPath where = walkTargetPath(m_target, parts, MissingFolders::Check);
        if (where.verdict == TargetPath::Verdict::FolderMissing)
            continue; // made anew, with everything below it
        if (where.verdict != TargetPath::Verdict::Clear)
            return failTargetPath(file.entry, where);
        const QString folder = QFileInfo(where.path).path();
        auto names = namesByFolder.find(folder);
        if (names == namesByFolder.end())
            names = namesByFolder.insert(folder, NameIndex(namesInFolder(folder)));
        const NameMatch match = names->match(parts.last());
        if (match.verdict == NameMatch::Verdict::Ambiguous)
            return fail(m_messages.severalSpellings(file.entry.name, folder, match.candidates));
        if (match.verdict == NameMatch::Verdict::OtherCase) {
            parts.last() = match.name;
            where = walkTargetPath(m_target, parts, MissingFolders::Check);
            if (where.verdict != TargetPath::Verdict::Clear)
                return failTargetPath(file.entry, where);
        }
        auto refusal = folderRefusal.find(folder);
        if (refusal == folderRefusal.end()) {
            const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
            refusal = folderRefusal.insert(folder, writable ? 0 : errno);
        }
        if (*refusal != 0)
            return fail(m_messages.cannotCreateFile(where.path, systemReason(*refusal)));
        // A file without any write permission bit is kept, also from root, as every rewrite
        // keeps it.
        struct stat st {};
        if (::stat(QFile::encodeName(where.path).constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return fail(m_messages.cannotCreateFile(where.path, systemReason(EISDIR)));
            if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                return fail(m_messages.cannotCreateFile(where.path, systemReason(EACCES)));
        }
    }
    return true;
}

// The folder of the target that `folders` name, made when missing, opened without following a
// link on the way: a link swapped in since the check is refused, never written through.
// `key` receives the folder's path below the target as it is spelled on disk ("" for the target).
int Extraction::openFolder(const QStringList& folders, QString* key)
{
    key->clear();
    int fd = m_targetFd.get();
    for (const QString& folder : folders) {
        const QString name = spellingIn(*key, folder);
        const QString parent = *key;
        *key += u'/' + name;
        if (const auto open = m_folderFds.constFind(*key); open != m_folderFds.constEnd()) {
            fd = *open;
            continue;
        }
        const QByteArray native = QFile::encodeName(name);
        if (::mkdirat(fd, native.constData(), 0777) == 0) {
            m_newFolders << m_target + *key;
            m_folderNames[parent].add(name);
        } else if (errno != EEXIST) {
            return -1;
        }
        const int next = ::openat(fd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        m_folderFds.insert(*key, next);
        fd = next;
    }
    return fd;
}

// `name` as it is spelled in the folder `folder` (relative to the target, "" for the target
// itself) when a file or folder there differs from it only in letter case.
QString Extraction::spellingIn(const QString& folder, const QString& name)
{
    auto names = m_folderNames.find(folder);
    if (names == m_folderNames.end())
        names = m_folderNames.insert(folder, NameIndex(namesInFolder(m_target + folder)));
    const NameMatch match = names->match(name);
    return match.verdict == NameMatch::Verdict::Ambiguous ? name : match.name;
}

bool Extraction::install(QStringList* extracted)
{
    if (beforeInstallHook())
        beforeInstallHook()();
    // One flush for every file, then the renames, then the folders that hold them.
    if (!m_staging.flush())
        return fail(m_messages.cannotWriteFile(m_target + u'/' + m_staging.name(), systemReason(errno)));
    for (const StagedFile& file : std::as_const(m_staged))
        if (!installOne(file, extracted))
            return false;
    ::fsync(m_targetFd.get());
    for (const int fd : std::as_const(m_folderFds))
        ::fsync(fd);
    return true;
}

bool Extraction::installOne(const StagedFile& file, QStringList* extracted)
{
    const QStringList& parts = file.entry.path.parts;
    const QStringList folders = parts.mid(0, parts.size() - 1);
    QString folderKey;
    const int folderFd = openFolder(folders, &folderKey);
    if (folderFd < 0)
        return fail(m_messages.cannotCreateFolder(m_target + folderKey, systemReason(errno)));
    const QString name = spellingIn(folderKey, parts.last());
    const QString path = m_target + folderKey + u'/' + name;
    const QByteArray native = QFile::encodeName(name);
    const QByteArray staged = QFile::encodeName(StagingFolder::fileName(file.index));

    // A file replaced keeps what SafeRewrite keeps: owner, permission bits (less setuid and
    // setgid), ACL and extended attributes.
    const FileDescriptor old(::openat(folderFd, native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (old.isOpen() && ::fstat(old.get(), &st) == 0 && S_ISREG(st.st_mode)) {
        const FileDescriptor fresh(::openat(m_staging.fd(), staged.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        const QString refusal = fresh.isOpen() ? keepFileAttributes(old.get(), fresh.get(), QFile::encodeName(path))
                                               : systemReason(errno);
        if (!refusal.isEmpty())
            return fail(m_messages.cannotCreateFile(path, refusal));
    }
    if (::renameat(m_staging.fd(), staged.constData(), folderFd, native.constData()) != 0)
        return fail(m_messages.cannotCreateFile(path, systemReason(errno)));
    m_folderNames[folderKey].add(name);
    if (extracted && !extracted->contains(path))
        extracted->append(path);
    return true;
}

// After a failure, takes away the folders this extraction made and left empty.
void Extraction::removeNewFolders()
{
    for (auto it = m_newFolders.crbegin(); it != m_newFolders.crend(); ++it)
        ::rmdir(QFile::encodeName(*it).constData()); // fails, as it should, on a folder in use
}

} // namespace

void setBeforeInstallHook(std::function<void()> hook)
{
    beforeInstallHook() = std::move(hook);
}

bool extractTextFiles(const QString& archiveName, const QString& targetFolder, QString* error,
                      QStringList* extracted)
{
    Extraction extraction(archiveName, targetFolder);
    if (extraction.run(extracted))
        return true;
    if (error)
        *error = extraction.error();
    return false;
}

} // namespace lindrel
