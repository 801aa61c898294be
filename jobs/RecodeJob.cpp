/*
 * Recodes files one after another and collects an outcome for each file tried. recodeListed and
 * recodeEach differ in how they find a file and name its folder; both hand runEach a name lookup
 * and a recoding step, and runEach decides on order, skipping, reporting and stopping. Each step
 * checks for a cancel, finds the file, enters its folder for the run and only then calls
 * RecodeFile. A step that returns early relies on FileOutcome starting out as Failed, so it need
 * only fill in the error.
 */
#include "jobs/RecodeJob.h"

#include "fileio/FileDescriptor.h"
#include "jobs/ListedFile.h"

#include <QFile>

#include <cerrno>

namespace lindrel {
namespace fs = std::filesystem;

bool RecodeReport::failed() const
{
    // Judged by the outcomes alone, so a report with no outcomes has not failed.
    return !errors().isEmpty();
}

std::vector<fs::path> RecodeReport::namesWith(RecodeOutcome verdict) const
{
    std::vector<fs::path> names;
    for (const FileOutcome& outcome : outcomes)
        if (outcome.verdict == verdict)
            names.push_back(outcome.name);
    return names;
}

std::vector<fs::path> RecodeReport::namesFrom(TextKind source) const
{
    std::vector<fs::path> names;
    for (const FileOutcome& outcome : outcomes)
        if (outcome.verdict == RecodeOutcome::Recoded && outcome.source == source)
            names.push_back(outcome.name);
    return names;
}

QList<FileError> RecodeReport::errors() const
{
    QList<FileError> found;
    for (const FileOutcome& outcome : outcomes)
        if (outcome.verdict == RecodeOutcome::Failed)
            found << outcome.error;
    return found;
}

namespace {

// The loop of every job: one outcome per name, in order, until a failure stops it.
// `nameOf(i)` is the i-th name, empty for an unused field of the list, which is skipped;
// `recode(i)` recodes it.
template <typename NameOf, typename Recode>
RecodeReport runEach(std::size_t count, OnFailure policy, const OutcomeSink& onOutcome,
                     NameOf nameOf, Recode recode)
{
    RecodeReport report;
    for (std::size_t i = 0; i < count; ++i) {
        // Skipped names leave no outcome, so an index in `outcomes` can differ from the index in
        // the list.
        if (nameOf(i).empty())
            continue;
        const FileOutcome outcome = recode(i);
        report.outcomes << outcome;
        if (onOutcome)
            onOutcome(outcome);
        const bool cancelled = outcome.error.step == FileError::Step::Cancelled;
        // A cancel ends the loop even under GoOn. With names a, empty, b, c and a stop at a,
        // notReached becomes b, c.
        if (outcome.verdict == RecodeOutcome::Failed && (policy == OnFailure::Stop || cancelled)) {
            for (std::size_t rest = i + 1; rest < count; ++rest)
                if (!nameOf(rest).empty())
                    report.notReached.push_back(nameOf(rest));
            break;
        }
    }
    return report;
}

} // namespace

bool enterFolder(Run* run, int folderFd, const fs::path& folder, const fs::path& shown,
                 FileError* error)
{
    if (!run)
        return true;
    JournalError failure;
    if (run->enter(folderFd, folder, &failure))
        return true;
    // Busy is reported against `shown`, the file being tried; other failures keep the journal's
    // own error.
    if (failure.kind == JournalError::Kind::Busy)
        *error = FileError::system(FileError::Step::Busy, shown, 0);
    else
        *error = failure.file;
    return false;
}

namespace {

FileOutcome cancelledOutcome(const fs::path& name)
{
    // The verdict stays at its default, Failed, which lets runEach stop on it.
    FileOutcome outcome;
    outcome.name = name;
    outcome.error = FileError::system(FileError::Step::Cancelled, name, 0);
    return outcome;
}

} // namespace

RecodeReport recodeListed(const ListedRecodeRequest& request)
{
    const fs::path& folder = request.folder;
    const QStringList& names = request.list;
    const CancelToken* cancel = request.cancel;
    Run* run = request.run;
    const FileDescriptor folderFd(openFolder(folder));
    // Saved at once, since later calls may overwrite errno; read only when the folder did not
    // open.
    const int folderError = errno;
    const auto nameOf = [&](std::size_t i) {
        const QString& name = names[qsizetype(i)];
        // An empty name must give an empty path: joined to the folder it would be non-empty and
        // runEach would try it.
        return name.isEmpty() ? fs::path() : folder / QFile::encodeName(name).toStdString();
    };
    return runEach(
        std::size_t(names.size()), request.policy, request.onOutcome, nameOf, [&](std::size_t i) {
            const fs::path given = nameOf(i);
            if (isCancelled(cancel))
                return cancelledOutcome(given);
            FileOutcome outcome;
            outcome.name = given;
            // Counts unused fields too: in a list of empty, b, the file b has position 2.
            outcome.position = int(i) + 1;
            if (!folderFd.isOpen()) {
                outcome.error = FileError::system(FileError::Step::Open, given, folderError);
                return outcome;
            }
            const std::optional<ListedFile> found =
                findListedFile(folderFd.get(), folder, names[qsizetype(i)], &outcome.error);
            if (!found)
                return outcome;
            outcome.name = found->path;
            // Entered only once a file is found, so a list with no usable name never enters the
            // folder.
            if (!enterFolder(run, folderFd.get(), folder, found->path, &outcome.error))
                return outcome;
            // Uses inFolder, not path: for a link a.txt leading to sub/b.txt the journal gets
            // sub/b.txt, the file really rewritten.
            const JournalPlace journal{run, folderFd.get(), folder, found->inFolder};
            outcome.verdict = RecodeFile(found->place, &outcome.error, SourceEncoding::Detect,
                                         &outcome.source, cancel, journal);
            return outcome;
        });
}

RecodeReport recodeEach(const RecodeRequest& request)
{
    const std::vector<fs::path>& names = request.names;
    const CancelToken* cancel = request.cancel;
    Run* run = request.run;
    const auto nameOf = [&](std::size_t i) { return names[i]; };
    return runEach(names.size(), request.policy, request.onOutcome, nameOf, [&](std::size_t i) {
        if (isCancelled(cancel))
            return cancelledOutcome(names[i]);
        FileOutcome outcome;
        outcome.name = names[i];
        const std::optional<FilePlace> place = FilePlace::resolve(names[i], &outcome.error);
        if (!place)
            return outcome;
        // Each file in the journal of the folder it is in; a bare name lies in the current
        // folder, which messages name.
        const fs::path folder = names[i].has_parent_path() ? names[i].parent_path() : fs::path(".");
        if (!enterFolder(run, place->folder(), folder, names[i], &outcome.error))
            return outcome;
        // The descriptor comes from the resolved place, while `folder` is taken from the name as
        // given.
        const JournalPlace journal{run, place->folder(), folder, place->name()};
        outcome.verdict =
            RecodeFile(*place, &outcome.error, request.source, &outcome.source, cancel, journal);
        return outcome;
    });
}

} // namespace lindrel
