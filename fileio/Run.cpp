/*
 * Keeps one command's changes to files together across several folders, one open journal for each
 * folder. Callers pass through enter() or journal(), which add to m_journals, the list that the
 * other calls search or walk. The run then closes through commit(), which empties the list as far
 * as it succeeds, or through putBack(), which undoes what is left.
 */
#include "fileio/Run.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace lindrel {

Run::Run(RunCommand command, FolderJournal::Wait wait, FolderJournal::WaitNotice onWait)
    : m_command(command)
    , m_wait(wait)
    , m_onWait(std::move(onWait))
{
}

Run::~Run()
{
    // After a commit that failed in some folder m_ended is still false, so what remains in
    // m_journals is undone here.
    if (!m_ended)
        putBack();
}

Run::Folder* Run::entered(int folderFd)
{
    struct stat st {};
    if (::fstat(folderFd, &st) != 0)
        return nullptr;
    // Matched by what fstat() tells of the folder, not by descriptor number, so a second
    // descriptor of one folder finds the same journal.
    const FolderId id = FolderId::of(st);
    for (Folder& folder : m_journals)
        if (folder.id == id)
            return &folder;
    return nullptr;
}

FolderJournal* Run::enter(int folderFd, const std::filesystem::path& folderPath,
                          JournalError* error)
{
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) {
        if (error) {
            error->kind = JournalError::Kind::NoJournal;
            error->file = FileError::system(FileError::Step::Create, folderPath, errno);
        }
        return nullptr;
    }
    if (Folder* folder = entered(folderFd))
        return folder->journal.get();
    // Never waits for one folder while it holds another: two runs that took their folders in
    // opposite orders would wait for each other for ever. The later folder is then busy.
    const FolderJournal::Wait wait = m_journals.empty() ? m_wait : FolderJournal::Wait::No;
    std::unique_ptr<FolderJournal> journal =
        FolderJournal::open(folderFd, folderPath, false, wait, error, m_onWait);
    if (!journal)
        return nullptr;
    if (journal->recovered().runs > 0 || journal->recovered().failed() ||
        !journal->recovered().foreign.empty())
        m_recoveredIn.push_back(folderPath);
    m_recovered.add(journal->recovered());
    m_journals.push_back({FolderId::of(st), std::move(journal)});
    // The journal lives on the heap, so this pointer outlasts growth of the vector; it dies once
    // commit() or putBack() drops the folder.
    return m_journals.back().journal.get();
}

FolderJournal* Run::journal(int folderFd, const std::filesystem::path& folderPath,
                            JournalError* error)
{
    FolderJournal* journal = enter(folderFd, folderPath, error);
    if (!journal || journal->hasRun())
        return journal;
    FileError failure;
    // On failure the folder stays entered without a run, and a later call tries begin() again.
    if (!journal->begin(m_command, &failure)) {
        if (error) {
            error->kind = JournalError::Kind::NoJournal;
            error->file = failure;
        }
        return nullptr;
    }
    return journal;
}

bool Run::makeRoom(int folderFd, qint64 bytes)
{
    Folder* folder = entered(folderFd);
    return folder && folder->journal->makeRoom(bytes);
}

qint64 Run::journalBytes(int folderFd) const
{
    struct stat st {};
    if (::fstat(folderFd, &st) != 0)
        return 0;
    for (const Folder& folder : m_journals)
        if (folder.id == FolderId::of(st))
            return folder.journal->keptBytes();
    return 0;
}

void Run::noteEdited(const std::filesystem::path& path, const std::filesystem::path& keptAs)
{
    m_edited.push_back(path);
    m_editsKeptAs.push_back(keptAs);
}

bool Run::changedFiles() const
{
    return std::any_of(m_journals.begin(), m_journals.end(),
                       [](const Folder& folder) { return folder.journal->hasSteps(); });
}

bool Run::commit(FileError* error)
{
    // Committed folders let their locks go; the others are still the run's to put back.
    m_journals.erase(std::remove_if(m_journals.begin(), m_journals.end(),
                                    [error](const Folder& folder) {
                                        // A folder merely entered has nothing to commit and is
                                        // dropped too. One failure does not stop the rest: of
                                        // three folders where the second fails, the first and
                                        // third are committed, and putBack() then undoes only the
                                        // second.
                                        return !folder.journal->hasRun() ||
                                               folder.journal->commit(error);
                                    }),
                     m_journals.end());
    m_ended = m_journals.empty();
    return m_ended;
}

PutBackReport Run::putBack()
{
    m_ended = true;
    PutBackReport report;
    // The folder entered last is put back first.
    for (auto folder = m_journals.rbegin(); folder != m_journals.rend(); ++folder)
        if (folder->journal->hasRun())
            report.add(folder->journal->putBack());
    m_journals.clear();
    return report;
}

} // namespace lindrel
