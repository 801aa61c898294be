#pragma once

#include "extract/ArchiveLayout.h"
#include "extract/EntryPath.h"
#include "extract/ExtractionError.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct archive;
struct archive_entry;

namespace lindrel {

// One entry of an archive, as far as extraction cares.
struct Entry {
    enum class Kind { Folder, File, Link, Special };
    Kind kind = Kind::Special;
    QString name; // as the archive gives it
    EntryPath path;
    bool selected = false; // a regular file that "*.txt" takes
};

// Reads the headers of an archive open as `fd` one after the other through libarchive, from
// the start of the file, and refuses what may never be extracted: encrypted entries (unless a
// password is given: libarchive decrypts ZIP entries), names that leave the folder, links and
// devices named *.txt. Entry names are read the same way
// whatever the process's locale; the caller holds a Utf8Names guard.
class ArchiveEntries {
public:
    enum class Step { Entry, End, Failed };

    explicit ArchiveEntries(int fd);
    ~ArchiveEntries();
    ArchiveEntries(const ArchiveEntries&) = delete;
    ArchiveEntries& operator=(const ArchiveEntries&) = delete;

    // Opens a reader for `format` alone (never another format found inside the data); false
    // when the archive cannot be read at all, and error() says why (its archive left empty).
    // A non-empty `passphrase` is offered to libarchive for encrypted entries.
    bool open(ArchiveLayout::Format format, const QByteArray& passphrase = {});
    Step next(Entry* entry);
    // The entry's position in the archive: 0 for the first header next() read, and so on.
    int index() const { return m_index; }
    // Whether the entry next() returned last is encrypted (then a password was given).
    bool encrypted() const { return m_encrypted; }

    // The data of the entry next() returned last: skipped, or read block by block.
    bool skipData();
    archive* handle() const { return m_archive.get(); }
    // The header next() read last.
    archive_entry* header() const { return m_header; }
    // The format libarchive took the archive for, once open.
    ArchiveLayout::Format format() const;

    const ExtractionError& error() const { return m_error; }
    // libarchive's words for its last failure.
    QString libraryReason() const;

private:
    Step failWith(ExtractionError::Kind kind, const QString& entry = {});
    Step failDamaged(const QString& entry);

    struct Free {
        void operator()(archive* a) const;
    };
    int m_fd;
    std::unique_ptr<archive, Free> m_archive;
    int m_index = -1;
    archive_entry* m_header = nullptr;
    QString m_name; // of the entry returned last
    bool m_encrypted = false;
    bool m_passphrase = false; // one was given
    ExtractionError m_error;
};

} // namespace lindrel
