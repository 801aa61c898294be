#pragma once

#include "extract/ArchiveEntries.h"
#include "extract/ArchiveLayout.h"
#include "extract/ExtractArchive.h"
#include "fileio/DiskSpace.h"
#include "fileio/FileDescriptor.h"
#include "fileio/NameMatch.h"

#include <QHash>
#include <QList>

#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <vector>

struct archive;

namespace lindrel {

// The extraction in three phases, each handing a value to the next (ExtractArchive.cpp runs
// them):
//
//   Stager     reads the archive once, checking every header, and writes each entry to extract
//              into the run's scratch folder, checked whole (data, CRC, size, room): a Staging.
//   Planner    checks every place a staged entry will take in the target folder, in the letter
//              case it has there, before any is taken: an ExtractionPlan.
//   Installer  decides on the person's edits the plan would replace, writes every step down in
//              the run's journal, then takes the places, each swap checked.
//
// Each phase fails into the one ExtractionError, and a failure anywhere leaves the target folder
// as it was (the staging goes with the run's put-back).

// An entry written into the run's scratch folder, waiting for its place.
struct StagedFile {
    Entry entry;
    QList<QByteArray> parts; // the entry's path on disk, as the file system's bytes
    struct stat written {};  // the staged file once written
};

struct Staging {
    QList<StagedFile> files;                // in archive order, named by their index
    QHash<QString, Entry::Kind> notFolders; // the archive's entries other than folders, by path
    FileDescriptor scratch;                 // where they are, in the run's journal
    struct stat scratchState {};
    std::filesystem::path scratchPath;
};

// A folder of the target, as the checks found it: below the target as spelled on disk.
struct TargetFolder {
    FileDescriptor fd; // O_PATH; not open for a folder the run will make
    struct stat state {};
    NameIndex names; // what is there, and what this run will put there
    bool made = false;
    bool confirmed = false; // looked at again when the places are taken
    int writable = 0;       // 0 when files may be made in it, else the errno why not
};

// Where a staged file goes, as the checks found it.
struct Placement {
    int staged = 0;
    QByteArray folder;     // its folder's key below the target ("" for the target)
    QByteArray name;       // its name as spelled on disk
    bool replaces = false; // a file is there now
    struct stat old {};
    bool superseded = false;   // a later entry takes the same place
    bool leftAsEdited = false; // a person's edit is there, to be left as it is
    bool replaceEdit = false;  // a person's edit is there, to be replaced as agreed
    FileState recordedOld;     // the file to replace, as its step was written down
};

struct ExtractionPlan {
    // By key ("/a/b" below the target, "" for it), as the checks found them; a parent's key
    // sorts before its folders'.
    std::map<QByteArray, TargetFolder> folders;
    std::vector<Placement> placements;  // in archive order
    QHash<QByteArray, int> placementAt; // by the file's key
};

// The path below the target of the key "/a/b".
std::filesystem::path relativeOf(const QByteArray& key);

// What every phase shares: the target, and the one error it fails into.
class ExtractionPhase {
public:
    ExtractionPhase(const std::filesystem::path& target, ExtractionError& error)
        : m_target(target)
        , m_error(error)
    {
    }

protected:
    using Kind = ExtractionError::Kind;

    bool fail(Kind kind)
    {
        m_error.kind = kind;
        return false;
    }
    bool fail(Kind kind, const std::filesystem::path& path, int systemError)
    {
        m_error.path = path;
        m_error.systemError = systemError;
        return fail(kind);
    }
    bool failEntry(Kind kind, const QString& entry, const QString& inArchive = {})
    {
        m_error.entry = entry;
        m_error.inArchive = inArchive;
        return fail(kind);
    }
    bool failDamaged(const QString& entry, ExtractionError::Damage damage)
    {
        m_error.damage = damage;
        return failEntry(Kind::Damaged, entry);
    }
    bool failWith(const ExtractionError& error)
    {
        const std::filesystem::path archive = m_error.archive;
        m_error = error;
        m_error.archive = archive;
        return false;
    }
    bool cancelled(const CancelToken* cancel)
    {
        return isCancelled(cancel) && !fail(Kind::Cancelled);
    }
    std::filesystem::path pathOf(const QByteArray& key) const { return m_target / relativeOf(key); }

    const std::filesystem::path& m_target;
    ExtractionError& m_error;
};

// Phase 1: the archive, open as `archiveFd` and found `layout` by our own walk, into `staging`,
// whose scratch folder the caller has made.
class Stager : public ExtractionPhase {
public:
    Stager(const ExtractRequest& request, const std::filesystem::path& target, int targetFd,
           int archiveFd, qint64 archiveSize, const ArchiveLayout& layout, Run& run,
           Staging& staging, ExtractionError& error)
        : ExtractionPhase(target, error)
        , m_request(request)
        , m_targetFd(targetFd)
        , m_archiveFd(archiveFd)
        , m_archiveSize(archiveSize)
        , m_layout(layout)
        , m_run(run)
        , m_staging(staging)
    {
    }

    bool stageAll();

private:
    bool stage(ArchiveEntries& entries, const Entry& entry);
    qint64 storedCrcOf(const ArchiveEntries& entries, const Entry& entry) const;
    void reportProgress(archive* a, const QString& entry);
    std::filesystem::path stagedPath(int index) const
    {
        return m_staging.scratchPath / std::to_string(index);
    }

    const ExtractRequest& m_request;
    const int m_targetFd;
    const int m_archiveFd;
    const qint64 m_archiveSize;
    const ArchiveLayout& m_layout;
    Run& m_run;
    Staging& m_staging;
    std::unique_ptr<DiskSpace> m_space; // of the scratch folder's disk
};

// Phase 2: the places of `staging` in the target folder open as `targetFd`, into `plan`.
class Planner : public ExtractionPhase {
public:
    Planner(const std::filesystem::path& target, int targetFd, const Staging& staging,
            ExtractionPlan& plan, ExtractionError& error)
        : ExtractionPhase(target, error)
        , m_targetFd(targetFd)
        , m_staging(staging)
        , m_plan(plan)
    {
    }

    bool plan() { return checkFolders() && checkTarget(); }

private:
    bool checkFolders();
    bool checkTarget();
    bool checkPlace(const StagedFile& file, int index);
    TargetFolder* folderBelow(TargetFolder& parent, const QByteArray& parentKey,
                              const QByteArray& spelled, const Entry& entry);
    bool checkName(const Entry& entry, const std::filesystem::path& path, const QByteArray& name);

    const int m_targetFd;
    const Staging& m_staging;
    ExtractionPlan& m_plan;
};

// Phase 3: the plan carried out as a step of `run`, recorded in its `journal`.
class Installer : public ExtractionPhase {
public:
    Installer(const ExtractRequest& request, const std::filesystem::path& target,
              ExtractionPlan& plan, Staging& staging, FolderJournal& journal, Run& run,
              ExtractionError& error)
        : ExtractionPhase(target, error)
        , m_request(request)
        , m_plan(plan)
        , m_staging(staging)
        , m_journal(journal)
        , m_run(run)
    {
    }

    bool install(std::vector<std::filesystem::path>* extracted);

private:
    bool decideEdits();
    int folderFdAt(const QByteArray& key);

    const ExtractRequest& m_request;
    ExtractionPlan& m_plan;
    Staging& m_staging;
    FolderJournal& m_journal;
    Run& m_run;
};

} // namespace lindrel
