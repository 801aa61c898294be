#pragma once

#include "fileio/FileDescriptor.h"
#include "fileio/FileError.h"
#include "fileio/FilePlace.h"
#include "fileio/Run.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <string>
#include <sys/stat.h>

namespace lindrel {

// Replaces a file only by its complete new version.
//
// The new content goes to an unnamed file in the file's folder, which takes the old file's place
// only once every byte has been written and flushed to disk; any failure before that leaves the
// old file byte for byte as it was, and nothing behind. Everything works on the folder opened
// once (FilePlace) and on descriptors: the name is looked at again only to check, as it is
// replaced, that it still leads to the very file that was read, unchanged (same inode, size and
// modification time); a file changed, replaced or removed meanwhile, or a link swapped in, is
// left as it is and the rewrite fails with Changed.
//
// The new version keeps the old file's owner and group (as far as the program may set them),
// its permission bits less setuid and setgid, its access control list and its extended
// attributes (file capabilities aside); one that cannot be kept refuses the rewrite. Refused as
// well: a file without any write permission bit (also for root, who could otherwise replace
// it), a folder and anything else that is not a regular file.
class SafeRewrite {
public:
    // Rewrites the file at `place`, which must outlive this object.
    explicit SafeRewrite(const FilePlace& place);
    ~SafeRewrite();
    SafeRewrite(const SafeRewrite&) = delete;
    SafeRewrite& operator=(const SafeRewrite&) = delete;

    // Records the rewrite in a run's journal: the old version is kept and the step written down
    // before the new version takes the name (a run's file); set before open().
    void setJournal(const JournalPlace& place) { m_journalPlace = place; }

    // Starts the new version of whatever file is at the place now (or of a new file).
    bool open();
    // Starts the new version of the old file `oldFd`, which the caller opened at the place and
    // read; `readState` is its state when the reading began.
    bool open(int oldFd, const struct stat& readState);

    bool write(const char* data, qint64 size);
    bool write(QByteArrayView data) { return write(data.data(), data.size()); }
    // Adds an execute bit to the new version wherever it can be read (rw-r--r-- becomes
    // rwxr-xr-x), so that it appears under the file's name with them already.
    bool addExecuteBits();
    // Installs the new version. Until then nothing of it is visible under the file's name.
    bool commit();

    // The failure: step Create, Write, MakeExecutable or Changed, the file, and the reason.
    const FileError& error() const { return m_error; }

private:
    bool checkOld(const struct stat& st);
    bool createNew(int oldFd);
    bool giveTemporaryName();
    bool installOverOld();
    bool installAsNew();
    bool stillTheOld(const std::string& name);
    bool writeDown(const std::string& temporary);
    bool openJournal();
    bool journalFailed(int systemError);
    bool fail(FileError::Step step, int systemError,
              FileError::Cause cause = FileError::Cause::System);
    void discard();

    const FilePlace& m_place;
    FileDescriptor m_new;
    FileDescriptor m_oldCopy; // the old file, for the journal to keep
    JournalPlace m_journalPlace;
    FolderJournal* m_journal = nullptr; // the run's journal there, once the step is written down
    int m_kept = -1;                    // the old version's number in the journal, once kept
    FileState m_keptState;
    bool m_recorded = false; // a step is written down in the journal and not yet done
    std::string m_tempName;  // the new version's name in the folder, once it has one
    bool m_hasOld = false;
    struct stat m_old {}; // the old file as it was read
    FileError m_error;
};

} // namespace lindrel
