#pragma once

#include "fileio/FileError.h"
#include "fileio/Run.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <filesystem>

namespace lindrel {

// Why an extraction failed, as data: the program words it where it is shown. `archive` is
// always set; the other fields as each kind says.
struct ExtractionError {
    enum class Kind {
        None,
        CannotOpen,         // the archive: `systemError`, or `cause`, or `libraryReason`
        CannotRead,         // libarchive failed before any entry: `libraryReason`
        CannotExtractInto,  // the target folder `path`: `systemError`
        NotAnArchive,       // not a RAR or ZIP archive
        HoldsNoText,        // no *.txt in it
        UnreadableName,     // an entry's name cannot be read
        Damaged,            // `entry` (empty: the archive as a whole), `damage`
        Encrypted,          // `entry` (empty: the headers are encrypted); `rar`
        WrongPassword,      // `entry` does not decrypt with the password given
        PointsOutside,      // `entry` would land outside the folder
        IsLink,             // `entry`, named *.txt, is a link
        IsSpecial,          // `entry`, named *.txt, is a device or another special file
        LiesInLink,         // `entry` lies in `inArchive`, a link of the archive
        LiesInFile,         // `entry` lies in `inArchive`, which is no folder in the archive
        ThroughLink,        // `entry` would be written through the symbolic link `path`
        CannotCreateFolder, // `path`: `systemError`
        CannotCreateFile,   // `path`: `systemError` or `cause`
        CannotWriteFile,    // `path`: `systemError`
        NoRoom,             // `path`: `bytes` would leave less than `reserve` (`freeBytes` free)
        SeveralSpellings,   // `entry` would replace one of `candidates` in the folder `path`
        Reserved,           // `entry` lies in the folder that keeps Lindrel's journal, or the
                            // person's kept edits: `path` is that folder
        NameTooLong,        // `entry` would be `path`, a name too long for the file system
        Unreadable,         // `entry` would replace `path`, a file Lindrel cannot read
        OtherFileSystem,    // `entry` would land in `path`, a folder on another file system
        Changed,            // `path` changed between the checks and its replacement
        Busy,               // another run of Lindrel works in the folder now
        NoJournal,          // the folder's journal cannot be used: `cause`, `systemError`, `path`
        Cancelled,          // the user stopped it; nothing was changed
        // The extraction would replace `edits`, files a person changed since Lindrel last wrote
        // them, and was told to ask first (EditChoices::ask); nothing was changed.
        EditsToReplace,
    };
    enum class Damage {
        Library,          // libarchive's words: `libraryReason`
        EndMissing,       // the archive ends before its end
        VolumesMissing,   // a volume of a multi-volume archive, without the others
        BadBlock,         // a block's header makes no sense
        BlocksOutOfOrder, // an entry's data blocks do not follow one another
        CrcMismatch,      // the data do not match their CRC
        SizeMismatch,     // the data are not as long as the header says
    };

    Kind kind = Kind::None;
    std::filesystem::path archive;
    QString entry; // as the archive names it
    QString inArchive;
    std::filesystem::path path;
    int systemError = 0;
    FileError::Cause cause = FileError::Cause::System;
    QString libraryReason;
    Damage damage = Damage::Library;
    qint64 bytes = 0;
    qint64 freeBytes = 0;
    qint64 reserve = 0;
    // NoRoom: what the journal of `journalFolder` keeps of old versions, which could not be made
    // smaller for it; 0 when it keeps none.
    qint64 journalBytes = 0;
    std::filesystem::path journalFolder;
    // NoJournal, cause InterruptedRunOfAnotherUser: that run's folder and whose it is.
    std::filesystem::path otherRun;
    quint32 ownerUid = 0;
    QList<QByteArray> candidates;
    bool rar = false; // Encrypted: a RAR archive, whose encryption libarchive cannot undo
    std::vector<EditFound> edits;

    bool failed() const { return kind != Kind::None; }
    // A ZIP archive whose entries are encrypted: the right password opens it.
    bool takesPassword() const { return kind == Kind::Encrypted && !rar && !entry.isEmpty(); }
};

} // namespace lindrel
