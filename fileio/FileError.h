#pragma once

#include <QString>
#include <QtGlobal>

#include <filesystem>
#include <string>
#include <vector>

namespace lindrel {

// A failure on one file: the step that failed, the file, and why. Data only: the program words
// it where it is shown.
struct FileError {
    enum class Step {
        None,
        Open,           // the file cannot be opened for reading
        Read,           // reading stopped part-way
        Create,         // the new version cannot be created or cannot take the file's place
        Write,          // writing the new version stopped part-way
        MakeExecutable, // the new version cannot be given its execute bits
        // The file is left untouched, for what it is:
        NotRegular,    // a folder, a pipe, a device or a socket; `fileType` says which
        NotText,       // not a text at all (a picture, an archive, a program)
        Undecided,     // a text whose code page the bytes do not tell for certain
        OtherCodePage, // a text in a code page Lindrel does not convert: `encoding`
        Mixed,         // parts of the text in different code pages: `parts`
        Unconvertible, // a character code page 1251 has no place for: `line`, `character`
        Changed,       // another program changed the file while it was being read
        OutsideFolder, // a listed name that is a link leading out of the working folder
        Ambiguous,     // several files differ from a listed name only in letter case
        NotAFileName,  // a listed name with a folder part: a list holds file names
        NotInArchive,  // a listing the one-click run needs that today's archive did not hold
        Busy,          // another run of Lindrel works in the file's folder now
        Cancelled,     // the user stopped the work before this file was done
    };

    // Why, when it is not only the system's error code.
    enum class Cause {
        System,            // `systemError` says why
        NotRegularFile,    // what stands at the name is no regular file
        SymbolicLink,      // a symbolic link stands at the name
        OwnerNotKept,      // the new version cannot get the old file's owner: `systemError`
        GroupNotKept,      // ... its group
        AclNotKept,        // ... its access control list
        AttributesNotKept, // ... its extended attributes
        NoRoom, // the disk would keep less than its reserve: `bytes`, `freeBytes`, `reserve`
        // `path` is the journal of a folder (".lindrel") Lindrel may not use:
        JournalOfAnotherUser, // another user's folder
        JournalNotAFolder,    // a link, a file or anything but a folder
        // The old version a run kept of `path` is gone, or is no longer the file it kept: the
        // file is left as it is.
        KeptVersionLost,
        // The journal of the file's folder (`target`, ".lindrel") cannot record the run, which
        // could then not be undone: `systemError`; `journalBytes` is what it keeps.
        JournalNotWritten,
        // `path` is the journal of a folder where a run of another user (`ownerUid`) was cut
        // short (its folder `target`): only they can put it back, and nothing is changed there
        // until they have.
        InterruptedRunOfAnotherUser,
    };

    Step step = Step::None;
    // As it was given, or as it was found in the working folder; NotAFileName: the listed name.
    std::filesystem::path path;
    Cause cause = Cause::System;
    int systemError = 0; // errno

    unsigned fileType = 0; // NotRegular: S_IFDIR, S_IFIFO, S_IFSOCK, S_IFCHR, S_IFBLK, ...
    qint64 line = 0;       // Unconvertible: 1-based
    QString character;     // Unconvertible: the character, or for broken UTF-8 "0xC3"
    bool brokenUtf8 = false;
    // OtherCodePage: the encoding the text most likely is in, by its short name ("855",
    // "ISO 8859-5", "MacCyrillic", "850", "1252", "1255", "UTF-16LE", "EUC-KR", ...), and
    // whether it is one of more than one byte a character rather than a code page; empty for a
    // text in an encoding Lindrel does not know.
    std::string encoding;
    bool multiByte = false;
    // Mixed: where each part begins (1-based line) and its encoding's short name ("866",
    // "1251", "KOI8-R", "UTF-8", ...).
    struct Part {
        qint64 line = 0;
        std::string encoding;
    };
    std::vector<Part> parts;
    std::vector<std::filesystem::path> candidates; // Ambiguous: the names that match
    // OutsideFolder: where the link leads. NotInArchive: the file of that name already in the
    // folder, as it is spelled there; empty when there is none. JournalNotWritten: the journal.
    std::filesystem::path target;
    qint64 bytes = 0;     // NoRoom: what was to be written,
    qint64 freeBytes = 0; // the disk's free space then,
    qint64 reserve = 0;   // and the free space it must keep
    // NoRoom, JournalNotWritten: what the journal of the file's folder keeps of old versions
    // (".lindrel"), which could not be made smaller for it; 0 when it keeps none.
    qint64 journalBytes = 0;
    quint32 ownerUid = 0; // InterruptedRunOfAnotherUser: whose run

    bool failed() const { return step != Step::None; }

    static FileError system(Step step, std::filesystem::path path, int error)
    {
        FileError e;
        e.step = step;
        e.path = std::move(path);
        e.systemError = error;
        return e;
    }
    static FileError because(Step step, std::filesystem::path path, Cause cause, int error = 0)
    {
        FileError e = system(step, std::move(path), error);
        e.cause = cause;
        return e;
    }
};

} // namespace lindrel
