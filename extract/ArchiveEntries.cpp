#include "extract/ArchiveEntries.h"

#include "extract/EntryName.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr size_t kReadBlock = 256 * 1024;

// What libarchive reports for bytes it cannot make sense of (its private
// ARCHIVE_ERRNO_FILE_FORMAT on Linux).
constexpr int kNotUnderstood = EILSEQ;

Entry::Kind kindOf(archive_entry* e)
{
    // A hard link names another entry, whatever file type it claims.
    if (archive_entry_hardlink(e) || archive_entry_hardlink_utf8(e))
        return Entry::Kind::Link;
    switch (archive_entry_filetype(e)) {
    case AE_IFDIR:
        return Entry::Kind::Folder;
    case AE_IFLNK:
        return Entry::Kind::Link;
    case AE_IFREG:
        return Entry::Kind::File;
    default:
        return Entry::Kind::Special;
    }
}

} // namespace

void ArchiveEntries::Free::operator()(archive* a) const
{
    // Freeing a reader only closes our callbacks' side, which has nothing to report.
    archive_read_free(a);
}

ArchiveEntries::ArchiveEntries(int fd)
    : m_fd(fd)
{
}

ArchiveEntries::~ArchiveEntries() = default;

bool ArchiveEntries::open(ArchiveLayout::Format format, const QByteArray& passphrase)
{
    // Every pass reads the same open file, so the archive cannot change its identity between
    // passes.
    if (::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_error.kind = ExtractionError::Kind::CannotOpen;
        m_error.systemError = errno;
        return false;
    }
    m_archive.reset(archive_read_new());
    archive* a = m_archive.get();
    if (!a) {
        m_error.kind = ExtractionError::Kind::CannotOpen;
        m_error.systemError = ENOMEM;
        return false;
    }
    int supported = ARCHIVE_FATAL;
    switch (format) {
    case ArchiveLayout::Format::Rar4:
        supported = archive_read_support_format_rar(a);
        break;
    case ArchiveLayout::Format::Rar5:
        supported = archive_read_support_format_rar5(a);
        break;
    case ArchiveLayout::Format::Zip:
        supported = archive_read_support_format_zip(a);
        break;
    case ArchiveLayout::Format::Other:
        m_error.kind = ExtractionError::Kind::NotAnArchive;
        return false;
    }
    const bool zip = format == ArchiveLayout::Format::Zip;
    m_passphrase = !passphrase.isEmpty();
    if (supported < ARCHIVE_WARN ||
        (zip && archive_read_set_options(a, readerNameOptions()) != ARCHIVE_OK) ||
        (m_passphrase && archive_read_add_passphrase(a, passphrase.constData()) != ARCHIVE_OK)) {
        m_error.kind = ExtractionError::Kind::CannotRead;
        m_error.libraryReason = libraryReason();
        return false;
    }
    if (archive_read_open_fd(a, m_fd, kReadBlock) != ARCHIVE_OK) {
        if (archive_errno(a) == kNotUnderstood) {
            m_error.kind = ExtractionError::Kind::NotAnArchive;
        } else {
            m_error.kind = ExtractionError::Kind::CannotOpen;
            m_error.libraryReason = libraryReason();
        }
        return false;
    }
    return true;
}

ArchiveEntries::Step ArchiveEntries::failWith(ExtractionError::Kind kind, const QString& entry)
{
    m_error.kind = kind;
    m_error.entry = entry;
    return Step::Failed;
}

ArchiveEntries::Step ArchiveEntries::failDamaged(const QString& entry)
{
    m_error.damage = ExtractionError::Damage::Library;
    m_error.libraryReason = libraryReason();
    return failWith(ExtractionError::Kind::Damaged, entry);
}

ArchiveEntries::Step ArchiveEntries::next(Entry* entry)
{
    archive* a = m_archive.get();
    archive_entry* e = nullptr;
    const int result = archive_read_next_header(a, &e);
    if (result == ARCHIVE_EOF)
        return Step::End;
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
        // Archives with encrypted headers fail here, before any entry.
        if (archive_read_has_encrypted_entries(a) > 0) {
            m_error.rar = format() != ArchiveLayout::Format::Zip;
            return failWith(ExtractionError::Kind::Encrypted);
        }
        return failDamaged({});
    }
    ++m_index;
    m_header = e;
    const std::optional<QString> name = readEntryName(a, e);
    if (!name)
        return failWith(ExtractionError::Kind::UnreadableName);
    entry->name = m_name = *name;
    m_encrypted = archive_entry_is_encrypted(e);
    // libarchive decrypts ZIP entries alone; an encrypted RAR entry stays refused.
    if (m_encrypted && (!m_passphrase || format() != ArchiveLayout::Format::Zip)) {
        m_error.rar = format() != ArchiveLayout::Format::Zip;
        return failWith(ExtractionError::Kind::Encrypted, entry->name);
    }
    entry->path = parseEntryPath(entry->name);
    if (!entry->path.inside)
        return failWith(ExtractionError::Kind::PointsOutside, entry->name);

    entry->kind = kindOf(e);
    const bool textName = entry->kind != Entry::Kind::Folder && !entry->path.isEmpty() &&
                          isTextFileName(entry->path.parts.last());
    if (textName && entry->kind == Entry::Kind::Link)
        return failWith(ExtractionError::Kind::IsLink, entry->name);
    if (textName && entry->kind == Entry::Kind::Special)
        return failWith(ExtractionError::Kind::IsSpecial, entry->name);
    entry->selected = textName && entry->kind == Entry::Kind::File;
    return Step::Entry;
}

bool ArchiveEntries::skipData()
{
    if (archive_read_data_skip(m_archive.get()) == ARCHIVE_OK)
        return true;
    failDamaged(m_name);
    return false;
}

ArchiveLayout::Format ArchiveEntries::format() const
{
    switch (archive_format(m_archive.get())) {
    case ARCHIVE_FORMAT_RAR:
        return ArchiveLayout::Format::Rar4;
    case ARCHIVE_FORMAT_RAR_V5:
        return ArchiveLayout::Format::Rar5;
    case ARCHIVE_FORMAT_ZIP:
        return ArchiveLayout::Format::Zip;
    }
    return ArchiveLayout::Format::Other;
}

QString ArchiveEntries::libraryReason() const
{
    const char* text = archive_error_string(m_archive.get());
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace lindrel
