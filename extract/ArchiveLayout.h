#pragma once

#include "extract/ExtractionError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace lindrel {

// Checks made on the archive file itself, for what libarchive 3.6 lets pass unremarked: its
// RAR 5 reader ignores the encryption of an entry, its RAR readers take a cut in the middle of
// a block for the end of the archive and check no stored data, and its ZIP reader reads on
// without the central directory. Other kinds of archive are Sound here. Entry names are read
// as the extraction reads them (EntryName.h).
struct ArchiveLayout {
    enum class Verdict {
        Sound,
        Encrypted,  // `entry` names the encrypted entry; empty when the headers are encrypted
        Damaged,    // `damage` says what is wrong
        Unreadable, // reading failed; `systemError` says why
    };
    // The format walked, for a sound archive. libarchive may read another: a RAR 5 archive
    // that ends in a stored ZIP archive is ZIP to it.
    enum class Format { Other, Rar4, Rar5, Zip };
    Verdict verdict = Verdict::Sound;
    Format format = Format::Other;
    QString entry;
    ExtractionError::Damage damage = ExtractionError::Damage::Library;
    int systemError = 0;
    // For a sound RAR 4 or RAR 5 archive that libarchive reads as such, one item per entry in
    // the order in which archive_read_next_header returns them (one per file header: folders
    // and a repeated name included, service headers not): the CRC32 of an entry stored without
    // compression, which libarchive 3.6 does not check, or -1.
    QList<qint64> storedCrcs;
    QStringList names; // of the same entries, as readEntryName gives them
};

// Walks the archive open as `fd`; its format is taken from its first bytes alone.
ArchiveLayout checkArchiveLayout(int fd);

// The format the first bytes of a file, `start` (8 of them, or all a shorter file has), say it
// is: the one test of what counts as a RAR or ZIP archive. Self-extracting archives are Other.
ArchiveLayout::Format archiveFormatOf(const QByteArray& start);
// Whether the file at `path` starts as an archive the extraction reads; false for one that
// cannot be read.
bool startsAsArchive(const std::filesystem::path& path);

} // namespace lindrel
