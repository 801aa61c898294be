#include "extract/ExtractionPhases.h"

#include "fileio/FileAttributes.h"
#include "fileio/FilePlace.h"
#include "fileio/SwapIn.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_set>

namespace lindrel {
namespace fs = std::filesystem;

// The folder of key `key`: one the checks found, still open; one the run makes, made when first
// wanted (its step is written down by then) and opened from its parent without following a link.
int Installer::folderFdAt(const QByteArray& key)
{
    TargetFolder& folder = m_plan.folders[key];
    if (!folder.made) {
        if (folder.confirmed || key.isEmpty())
            return folder.fd.get();
        // Still the folder that was checked, where it was: one moved away or swapped for a link
        // since stops the extraction.
        const qsizetype slash = key.lastIndexOf('/');
        const int parent = folderFdAt(key.left(slash));
        const FileDescriptor again(
            parent < 0 ? -1 : openFolderAt(parent, key.mid(slash + 1).toStdString()));
        struct stat st {};
        if (!again.isOpen() || ::fstat(again.get(), &st) != 0 ||
            !FileState::of(folder.state).isFile(st)) {
            errno = ESTALE;
            return -1;
        }
        folder.confirmed = true;
        return folder.fd.get();
    }
    const qsizetype slash = key.lastIndexOf('/');
    const int parent = folderFdAt(key.left(slash));
    const QByteArray name = key.mid(slash + 1);
    if (parent < 0)
        return -1;
    if (::mkdirat(parent, name.constData(), 0777) != 0) {
        // A folder that appeared since the checks is somebody else's: nothing goes into it.
        if (errno == EEXIST)
            errno = ESTALE;
        return -1;
    }
    FileDescriptor fd(openFolderAt(parent, name.toStdString()));
    if (!fd.isOpen() || ::fstat(fd.get(), &folder.state) != 0)
        return -1;
    folder.fd = std::move(fd);
    folder.made = false;
    folder.confirmed = true;
    return folder.fd.get();
}

// The files to replace that a person changed since Lindrel wrote them last: each replaced (its
// version kept among the kept edits, and named), left as it is, or, where the run is to ask and
// nobody decided on it as it is now, asked about first: then nothing is placed.
bool Installer::decideEdits()
{
    const EditChoices& choices = m_run.editChoices();
    for (Placement& place : m_plan.placements) {
        if (place.superseded || !place.replaces)
            continue;
        const QByteArray key = place.folder + '/' + place.name;
        const std::optional<FileState> last = m_journal.lastWritten(relativeOf(key));
        if (!last || last->is(place.old))
            continue;
        const fs::path path = pathOf(key);
        const FileState found = FileState::of(place.old);
        const auto agreed = [&](const std::map<fs::path, FileState>& answers) {
            const auto answer = answers.find(path);
            return answer != answers.end() && answer->second == found;
        };
        if (agreed(choices.keep)) {
            place.leftAsEdited = true;
            m_run.noteLeftAsEdited(path);
        } else if (agreed(choices.replace) || !choices.ask) {
            place.replaceEdit = true;
        } else {
            m_error.edits.push_back({path, found});
        }
    }
    return m_error.edits.empty() || fail(Kind::EditsToReplace);
}

bool Installer::install(std::vector<fs::path>* extracted)
{
    if (m_request.beforeInstall)
        m_request.beforeInstall();
    if (cancelled(m_request.cancel))
        return false;
    // One flush for every staged file.
    if (::syncfs(m_staging.scratch.get()) != 0)
        return fail(Kind::CannotWriteFile, m_journal.scratchPath(), errno);

    if (!decideEdits())
        return false;

    // Every step written down first: the folders made (parents first), the old versions kept,
    // the new ones.
    std::vector<RunStep> steps;
    for (const auto& [key, folder] : m_plan.folders) {
        if (!folder.made)
            continue;
        RunStep step;
        step.kind = RunStep::Kind::FolderMade;
        step.path = relativeOf(key);
        steps.push_back(step);
    }
    for (Placement& place : m_plan.placements) {
        if (place.superseded || place.leftAsEdited)
            continue;
        const fs::path path = pathOf(place.folder + '/' + place.name);
        RunStep step;
        step.path = relativeOf(place.folder + '/' + place.name);
        if (!place.replaces) {
            step.written = FileState::of(m_staging.files[place.staged].written);
            steps.push_back(step);
            continue;
        }
        const std::string staged = std::to_string(place.staged);
        const FileDescriptor fresh(
            ::openat(m_staging.scratch.get(), staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fresh.isOpen())
            return fail(Kind::CannotCreateFile, path, errno);
        // A file replaced keeps what every rewrite keeps: owner, permission bits (less
        // setuid and setgid), ACL and extended attributes. It must still be the one checked.
        const int folderFd = m_plan.folders[place.folder].fd.get();
        const FileDescriptor old(::openat(folderFd, place.name.constData(),
                                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat now {};
        if (!old.isOpen() || ::fstat(old.get(), &now) != 0 || !FileState::of(place.old).isFile(now))
            return fail(Kind::Changed, path, 0);
        // A person's edit (decideEdits) still as it was decided on, or asked about again.
        const std::optional<FileState> last = m_journal.lastWritten(step.path);
        const bool edited = last && !last->is(now);
        if (edited && m_run.editChoices().ask &&
            (!place.replaceEdit || !(FileState::of(place.old) == FileState::of(now)))) {
            m_error.edits.push_back({path, FileState::of(now)});
            return fail(Kind::EditsToReplace);
        }
        FileError kept;
        if (!keepFileAttributes(old.get(), fresh.get(), &kept)) {
            m_error.cause = kept.cause;
            return fail(Kind::CannotCreateFile, path, kept.systemError);
        }
        step.old = FileState::of(now);
        place.recordedOld = step.old;
        // Replaced by other content, a version Lindrel did not write outlives the run (a file
        // of last month's, one a person made): the journal gives it to the kept edits rather
        // than remove it with the run.
        step.keptIsTheirs = !last;
        step.kept = m_journal.keep(old.get(), step.path, &step.keptState, &kept);
        if (step.kept < 0) {
            m_error.cause = kept.cause;
            return fail(Kind::NoJournal, kept.path, kept.systemError);
        }
        if (edited) {
            const std::optional<fs::path> keptAs =
                m_journal.keptEdits().copyIn(old.get(), step.path, step.old.modifiedNs);
            if (!keptAs)
                return fail(Kind::CannotCreateFile, m_target / KeptEdits::kFolderName, errno);
            m_run.noteEdited(path, *keptAs);
        }
        struct stat written {};
        if (::fstat(fresh.get(), &written) != 0)
            return fail(Kind::CannotCreateFile, path, errno);
        step.written = FileState::of(written);
        steps.push_back(step);
    }
    FileError recorded;
    if (!m_journal.record(steps, &recorded))
        return fail(Kind::NoJournal, recorded.path, recorded.systemError);

    // Then the places are taken.
    std::unordered_set<std::string> placed;
    for (const Placement& place : m_plan.placements) {
        if (place.superseded || place.leftAsEdited)
            continue;
        if (cancelled(m_request.cancel))
            return false;
        const int folderFd = folderFdAt(place.folder);
        const fs::path path = pathOf(place.folder + '/' + place.name);
        if (folderFd < 0 && errno == ESTALE)
            return fail(Kind::Changed, pathOf(place.folder), 0);
        if (folderFd < 0)
            return fail(Kind::CannotCreateFolder, pathOf(place.folder), errno);
        const std::string staged = std::to_string(place.staged);
        const char* name = place.name.constData();
        int moved;
        if (place.replaces) {
            // Swapped in one step; what left the name must be the file that was checked and
            // kept, or it is swapped back and the extraction stops.
            const SwapOutcome swap = swapIn(
                m_staging.scratch.get(), staged.c_str(), folderFd, name,
                [&](const struct stat& left) { return FileState::of(place.old).isFile(left); });
            if (swap == SwapOutcome::SwappedBack)
                return fail(Kind::Changed, path, 0);
            if (swap == SwapOutcome::Stuck) {
                // Somebody's newer file left the name and could not go back: it is kept among
                // the edits, never away with the staging.
                struct stat st {};
                if (::fstatat(m_staging.scratch.get(), staged.c_str(), &st, AT_SYMLINK_NOFOLLOW) ==
                    0)
                    m_journal.keptEdits().moveIn(m_staging.scratch.get(), staged,
                                                 relativeOf(place.folder + '/' + place.name),
                                                 FileState::of(st).modifiedNs);
                return fail(Kind::Changed, path, 0);
            }
            moved = swap == SwapOutcome::Swapped ? 0 : -1;
            if (swap == SwapOutcome::NotSupported)
                moved = ::renameat(m_staging.scratch.get(), staged.c_str(), folderFd, name);
        } else {
            // Never over a file that appeared meanwhile.
            moved = ::renameat2(m_staging.scratch.get(), staged.c_str(), folderFd, name,
                                RENAME_NOREPLACE);
            if (moved != 0 && errno == EEXIST)
                return fail(Kind::Changed, path, 0);
            if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
                moved = ::linkat(m_staging.scratch.get(), staged.c_str(), folderFd, name, 0);
        }
        if (moved != 0)
            return fail(Kind::CannotCreateFile, path, errno);
        if (extracted && placed.insert(path.native()).second)
            extracted->push_back(path);
    }
    // The names on the disk: every folder that got one.
    for (const auto& [key, folder] : m_plan.folders) {
        if (!folder.fd.isOpen())
            continue;
        flushFolder(folder.fd.get());
    }
    return true;
}

} // namespace lindrel
