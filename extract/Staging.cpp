#include "extract/ExtractionPhases.h"

#include "fileio/KeptEdits.h"
#include "fileio/WriteAll.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// An entry up to this size has the room for all of it looked at once, before it is written.
constexpr qint64 kSmallEntry = 1 << 20;
// How often, in bytes written, the disk is asked to start writing what it holds.
constexpr qint64 kStartWritingStep = 8 << 20;

QList<QByteArray> nativeParts(const EntryPath& path)
{
    QList<QByteArray> parts;
    for (const QString& part : path.parts)
        parts << QFile::encodeName(part);
    return parts;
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

} // namespace

// The one pass over the archive: every header is checked, and every entry to extract is
// written into the scratch folder and checked whole.
bool Stager::stageAll()
{
    ArchiveEntries entries(m_archiveFd);
    if (!entries.open(m_layout.format, m_request.passphrase))
        return failWith(entries.error());
    for (Entry entry;; entry = Entry()) {
        if (cancelled(m_request.cancel))
            return false;
        const ArchiveEntries::Step step = entries.next(&entry);
        if (step == ArchiveEntries::Step::Failed)
            return failWith(entries.error());
        if (step == ArchiveEntries::Step::End)
            break;
        if (entry.kind != Entry::Kind::Folder && !entry.path.isEmpty())
            m_staging.notFolders.insert(entry.path.relative(), entry.kind);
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
    if (m_staging.files.isEmpty())
        return fail(Kind::HoldsNoText);
    return true;
}

// The CRC-32 of a RAR entry stored without compression, which libarchive does not check, or -1.
// ArchiveLayout numbers the entries as libarchive returns them; the names must agree as well,
// or the two readers did not see the same archive.
qint64 Stager::storedCrcOf(const ArchiveEntries& entries, const Entry& entry) const
{
    const int index = entries.index();
    if (entries.format() != m_layout.format || m_layout.names.value(index) != entry.name)
        return -1;
    return m_layout.storedCrcs.value(index, -1);
}

bool Stager::stage(ArchiveEntries& entries, const Entry& entry)
{
    const int index = int(m_staging.files.size());
    const QList<QByteArray> parts = nativeParts(entry.path);
    fs::path finalPath = m_target;
    for (const QByteArray& part : parts)
        finalPath /= part.toStdString();
    if (!m_space)
        m_space = std::make_unique<DiskSpace>(m_staging.scratch.get());
    const DiskSpace& space = *m_space;
    archive* a = entries.handle();
    archive_entry* header = entries.header();
    const qint64 declared = archive_entry_size_is_set(header) ? archive_entry_size(header) : -1;
    const auto noRoom = [&](qint64 bytes, qint64 freeBytes) {
        m_error.path = finalPath;
        m_error.bytes = bytes;
        m_error.freeBytes = freeBytes;
        m_error.reserve = space.reserve();
        m_error.journalBytes = m_run.journalBytes(m_targetFd);
        m_error.journalFolder = m_target;
        return fail(Kind::NoRoom);
    };
    // The oldest runs in the folder's journal make room first, as far as its rules allow.
    const auto roomFor = [&](qint64 bytes, qint64* freeBytes) {
        return space.allows(bytes, freeBytes) ||
               (m_run.makeRoom(m_targetFd, bytes) && space.allows(bytes, freeBytes));
    };
    qint64 freeBytes = 0;
    if (declared > 0 && !roomFor(declared, &freeBytes))
        return noRoom(declared, freeBytes);

    const std::string name = std::to_string(index);
    FileDescriptor out(::openat(m_staging.scratch.get(), name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.isOpen())
        return fail(Kind::CannotCreateFile, stagedPath(index), errno);
    m_staging.files << StagedFile{entry, parts};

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
        if (cancelled(m_request.cancel))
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
    if (::fstat(out.get(), &m_staging.files.last().written) != 0)
        return fail(Kind::CannotWriteFile, finalPath, errno);
    return true;
}

void Stager::reportProgress(archive* a, const QString& entry)
{
    if (!m_request.onProgress)
        return;
    // What the reader has taken from the archive file, not what it read ahead.
    const qint64 read = qBound(qint64(0), qint64(archive_filter_bytes(a, -1)), m_archiveSize);
    m_request.onProgress({entry, read, m_archiveSize});
}

} // namespace lindrel
