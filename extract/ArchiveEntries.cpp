#include "extract/ArchiveEntries.h"

#include "extract/EntryName.h"
#include "extract/ExtractionMessages.h"
#include "fileio/FileErrors.h"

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

ArchiveEntries::ArchiveEntries(int fd, const ExtractionMessages& messages)
    : m_fd(fd)
    , m_messages(messages)
{
}

ArchiveEntries::~ArchiveEntries() = default;

bool ArchiveEntries::open(ArchiveLayout::Format format)
{
    // Every pass reads the same open file, so the archive cannot change its identity between
    // passes.
    if (::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_error = m_messages.cannotOpen(systemReason(errno));
        return false;
    }
    m_archive.reset(archive_read_new());
    archive* a = m_archive.get();
    if (!a) {
        m_error = m_messages.cannotExtract(systemReason(ENOMEM));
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
        m_error = m_messages.notAnArchive();
        return false;
    }
    const bool zip = format == ArchiveLayout::Format::Zip;
    if (supported < ARCHIVE_WARN ||
        (zip && archive_read_set_options(a, readerNameOptions()) != ARCHIVE_OK)) {
        m_error = m_messages.cannotExtract(libraryReason());
        return false;
    }
    if (archive_read_open_fd(a, m_fd, kReadBlock) != ARCHIVE_OK) {
        m_error = archive_errno(a) == kNotUnderstood ? m_messages.notAnArchive()
                                                     : m_messages.cannotOpen(libraryReason());
        return false;
    }
    return true;
}

ArchiveEntries::Step ArchiveEntries::failWith(const QString& message)
{
    m_error = message;
    return Step::Failed;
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
        if (archive_read_has_encrypted_entries(a) > 0)
            return failWith(m_messages.encrypted({}));
        return failWith(m_messages.damaged({}, libraryReason()));
    }
    ++m_index;
    m_header = e;
    const std::optional<QString> name = readEntryName(a, e);
    if (!name)
        return failWith(m_messages.unreadableName());
    entry->name = m_name = *name;
    if (archive_entry_is_encrypted(e))
        return failWith(m_messages.encrypted(entry->name));
    entry->path = parseEntryPath(entry->name);
    if (!entry->path.inside)
        return failWith(m_messages.pointsOutside(entry->name));

    entry->kind = kindOf(e);
    const bool textName = entry->kind != Entry::Kind::Folder && !entry->path.isEmpty() &&
                          isTextFileName(entry->path.parts.last());
    if (textName && entry->kind == Entry::Kind::Link)
        return failWith(m_messages.isLink(entry->name));
    if (textName && entry->kind == Entry::Kind::Special)
        return failWith(m_messages.isSpecial(entry->name));
    entry->selected = textName && entry->kind == Entry::Kind::File;
    return Step::Entry;
}

bool ArchiveEntries::skipData()
{
    if (archive_read_data_skip(m_archive.get()) == ARCHIVE_OK)
        return true;
    m_error = m_messages.damaged(m_name, libraryReason());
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

bool ArchiveEntries::isEmptyArchive() const
{
    return archive_format(m_archive.get()) == ARCHIVE_FORMAT_EMPTY;
}

QString ArchiveEntries::libraryReason() const
{
    const char* text = archive_error_string(m_archive.get());
    return text ? QString::fromUtf8(text) : QStringLiteral("неизвестная ошибка");
}

} // namespace lindrel
