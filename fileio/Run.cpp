#include "fileio/Run.h"

namespace lindrel {

namespace {

void addTo(PutBackReport& to, const PutBackReport& from)
{
    to.restored.insert(to.restored.end(), from.restored.begin(), from.restored.end());
    to.removed.insert(to.removed.end(), from.removed.begin(), from.removed.end());
    to.edited.insert(to.edited.end(), from.edited.begin(), from.edited.end());
    to.keptAs.insert(to.keptAs.end(), from.keptAs.begin(), from.keptAs.end());
    to.failures.insert(to.failures.end(), from.failures.begin(), from.failures.end());
}

} // namespace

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
    for (const Folder& folder : m_journals)
        if (folder.device == quint64(st.st_dev) && folder.inode == quint64(st.st_ino))
            return folder.journal.get();
    std::unique_ptr<FolderJournal> journal =
        FolderJournal::open(folderFd, folderPath, true, m_wait, error);
    if (!journal)
        return nullptr;
    addTo(m_recovered, journal->recovered());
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

bool Run::commit(FileError* error)
{
    m_ended = true;
    bool done = true;
    for (Folder& folder : m_journals)
        done = folder.journal->commit(error) && done;
    m_journals.clear(); // the locks go
    return done;
}

PutBackReport Run::putBack()
{
    m_ended = true;
    PutBackReport report;
    for (auto folder = m_journals.rbegin(); folder != m_journals.rend(); ++folder)
        addTo(report, folder->journal->putBack());
    m_journals.clear();
    return report;
}

} // namespace lindrel
