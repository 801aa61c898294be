#pragma once

#include <QList>
#include <QString>

namespace lindrel {

// Checks made on the archive file itself, for what libarchive 3.6 lets pass unremarked: its
// RAR 5 reader ignores the encryption of an entry, its RAR readers take a cut in the middle of
// a block for the end of the archive, and its ZIP reader reads on without the central
// directory. Other kinds of archive are Sound here.
struct ArchiveLayout {
    enum class Verdict {
        Sound,
        Encrypted,  // `entry` names the encrypted entry; empty when the headers are encrypted
        Damaged,    // `reason` says what is wrong
        Unreadable, // reading failed; `reason` is the system's
    };
    Verdict verdict = Verdict::Sound;
    QString entry;
    QString reason;
    // For a sound RAR 5 archive, one item per entry in archive order: the CRC32 of an entry
    // stored without compression, which libarchive 3.6 does not check, or -1.
    QList<qint64> rar5StoredCrcs;
};

ArchiveLayout CheckArchiveLayout(int fd);

// The CRC-32 of ZIP and RAR, continued over `size` more bytes; start from 0.
quint32 UpdateCrc32(quint32 crc, const char* data, size_t size);

} // namespace lindrel
