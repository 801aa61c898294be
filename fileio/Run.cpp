/*
 * Holds one command's open journals, one for each folder, and ends them together. journal() opens
 * and begins a folder's journal on first use and returns the same one afterwards. commit() and
 * putBack() destroy the journals they end, so a pointer from journal() must not be used after
 * that. The destructor puts back what was left uncommitted.
 */
#include "fileio/Run.h"

#include <algorithm>

namespace lindrel {

Run::Run(RunCommand command, FolderJournal::Wait wait)
    : m_command(command)
    , m_wait(wait)
{
}

Run::~Run()
{
    if (!m_ended)
        putBack();
}

FolderJournal* Run::journal(int folderFd, const std::filesystem::path& folderPath,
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
    // Compared by device and inode, so two paths to one folder share a journal.
    for (const Folder& folder : m_journals)
        if (folder.device == quint64(st.st_dev) && folder.inode == quint64(st.st_ino))
            return folder.journal.get();
    std::unique_ptr<FolderJournal> journal =
        FolderJournal::open(folderFd, folderPath, true, m_wait, error);
    if (!journal)
        return nullptr;
    // Added before begin(), so the report survives when begin() fails and the journal is dropped.
    m_recovered.add(journal->recovered());
    FileError failure;
    if (!journal->begin(m_command, &failure)) {
        if (error) {
            error->kind = JournalError::Kind::NoJournal;
            error->file = failure;
        }
        return nullptr;
    }
    m_journals.push_back({quint64(st.st_dev), quint64(st.st_ino), std::move(journal)});
    return m_journals.back().journal.get();
}

bool Run::changedFiles() const
{
    return std::any_of(m_journals.begin(), m_journals.end(),
                       [](const Folder& folder) { return folder.journal->hasSteps(); });
}

bool Run::commit(FileError* error)
{
    // Committed folders let their locks go; the others are still the run's to put back.
    m_journals.erase(
        std::remove_if(m_journals.begin(), m_journals.end(),
                       [error](const Folder& folder) { return folder.journal->commit(error); }),
        m_journals.end());
    // If one folder of three fails, its journal stays and the destructor can still put it back.
    m_ended = m_journals.empty();
    return m_ended;
}

PutBackReport Run::putBack()
{
    m_ended = true;
    PutBackReport report;
    // The folder opened last is put back first.
    for (auto folder = m_journals.rbegin(); folder != m_journals.rend(); ++folder)
        report.add(folder->journal->putBack());
    m_journals.clear();
    return report;
}

} // namespace lindrel
