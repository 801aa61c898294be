/*
 * Runs one extraction from start to end, as a step of the caller's run or of a run made here. The
 * target folder and the archive are opened first, then the archive's layout is judged, and only
 * then is the journal opened, so an archive refused by its layout never reaches the journal. The
 * three phases follow, sharing the descriptors, the staging and one error object. A run made here
 * is committed or put back at the end; a caller's run is left for the caller to finish.
 */
#include "extract/ExtractArchive.h"

#include "extract/ExtractionPhases.h"
#include "extract/Utf8Names.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// One extraction: opens what it works on, then runs the three phases (ExtractionPhases.h).
class Extraction : public ExtractionPhase {
public:
    Extraction(const ExtractRequest& request, const fs::path& target, Run& run,
               ExtractionError& error)
        : ExtractionPhase(target, error)
        , m_request(request)
        , m_run(run)
    {
        // Set before anything can fail, so that every failure names the archive; openArchive()
        // opens this same absolute path.
        m_error.archive = fs::absolute(request.archive);
    }

    bool run(std::vector<fs::path>* extracted)
    {
        if (!openTarget() || !openArchive())
            return false;
        const ArchiveLayout layout = checkArchiveLayout(m_archive.get());
        switch (layout.verdict) {
        case ArchiveLayout::Verdict::Sound:
            break;
        case ArchiveLayout::Verdict::Encrypted:
            m_error.rar = true; // the walk finds encryption in RAR archives alone
            return failEntry(Kind::Encrypted, layout.entry);
        case ArchiveLayout::Verdict::Damaged:
            return failDamaged({}, layout.damage);
        case ArchiveLayout::Verdict::Unreadable:
            m_error.systemError = layout.systemError;
            return fail(Kind::CannotOpen);
        }
        // Tested after the verdict: a file that could not be read is reported as CannotOpen, not
        // as being no archive.
        if (layout.format == ArchiveLayout::Format::Other)
            return fail(Kind::NotAnArchive);
        if (!openJournal())
            return false;

        // Lives until the return expression is done, because entry names must be read under a
        // UTF-8 character set on this thread.
        const Utf8Names names;
        ExtractionPlan plan;
        // The && chain keeps the order: the Planner needs the finished staging, the Installer the
        // finished plan, and a phase that fails stops the later ones.
        return Stager(m_request, m_target, m_targetFd.get(), m_archive.get(), m_archiveSize, layout,
                      m_run, m_staging, m_error)
                   .stageAll() &&
               Planner(m_target, m_targetFd.get(), m_staging, plan, m_error).plan() &&
               Installer(m_request, m_target, plan, m_staging, *m_journal, m_run, m_error)
                   .install(extracted);
    }

private:
    bool openTarget()
    {
        // The folder must exist already: a missing one fails here with ENOENT, a plain file with
        // ENOTDIR.
        const int fd = ::open(m_target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return fail(Kind::CannotExtractInto, m_target, errno);
        m_targetFd.reset(fd);
        return true;
    }

    bool openArchive()
    {
        // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the type check
        // below could refuse it.
        const int fd =
            ::open(m_error.archive.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            m_error.systemError = errno;
            return fail(Kind::CannotOpen);
        }
        m_archive.reset(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            m_error.systemError = errno;
            return fail(Kind::CannotOpen);
        }
        // Opening a directory for reading succeeds, so errno says nothing and EISDIR is set by
        // hand.
        if (S_ISDIR(st.st_mode)) {
            m_error.systemError = EISDIR;
            return fail(Kind::CannotOpen);
        }
        if (!S_ISREG(st.st_mode)) {
            m_error.cause = FileError::Cause::NotRegularFile;
            return fail(Kind::CannotOpen);
        }
        m_archiveSize = st.st_size;
        return true;
    }

    // The run begun in the target's journal, and the scratch folder the entries go to.
    bool openJournal()
    {
        JournalError failure;
        m_journal = m_run.journal(m_targetFd.get(), m_target, &failure);
        if (!m_journal) {
            if (failure.kind == JournalError::Kind::Busy)
                return fail(Kind::Busy);
            m_error.cause = failure.file.cause;
            m_error.otherRun = failure.file.target;
            m_error.ownerUid = failure.file.ownerUid;
            return fail(Kind::NoJournal, failure.file.path, failure.file.systemError);
        }
        m_staging.scratchPath = m_journal->scratchPath();
        // The Planner compares the device in scratchState with that of every existing folder on an
        // entry's way.
        m_staging.scratch.reset(m_journal->scratchFolder());
        if (!m_staging.scratch.isOpen() ||
            ::fstat(m_staging.scratch.get(), &m_staging.scratchState) != 0)
            return fail(Kind::CannotCreateFolder, m_staging.scratchPath, errno);
        return true;
    }

    const ExtractRequest& m_request;
    Run& m_run;
    FileDescriptor m_targetFd;
    FileDescriptor m_archive;
    qint64 m_archiveSize = 0;
    FolderJournal* m_journal = nullptr;
    Staging m_staging;
};

} // namespace

bool extractTextFiles(const ExtractRequest& request, ExtractionError* error,
                      std::vector<fs::path>* extracted)
{
    std::unique_ptr<Run> own;
    Run* run = request.run;
    if (!run) {
        own = std::make_unique<Run>(RunCommand::ExtractOnly);
        run = own.get();
    }
    const fs::path target = fs::absolute(request.folder).lexically_normal();
    ExtractionError failure;
    // The Extraction is a temporary, gone before the run is put back or committed below.
    const bool done = Extraction(request, target, *run, failure).run(extracted);
    if (!done && error)
        *error = failure;
    if (own) {
        FileError committed;
        if (!done) {
            own->putBack();
        } else if (!own->commit(&committed)) {
            if (error) {
                error->kind = ExtractionError::Kind::NoJournal;
                error->path = committed.path;
                error->systemError = committed.systemError;
            }
            return false;
        }
    }
    if (!done && extracted)
        extracted->clear();
    return done;
}

} // namespace lindrel
