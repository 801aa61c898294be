#include "jobs/OneClickJob.h"

#include "extract/ExtractArchive.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"
#include "fileio/NameMatch.h"
#include "jobs/DefaultFileList.h"

#include <QFile>
#include <QSet>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// Looks at the last path component alone, so tv/UT1.TXT and ut1.txt give the same key; callers
// compare the parent folder separately.
QString foldedName(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.filename().native())).toCaseFolded();
}

// Works on the text of the path without resolving symbolic links: with /home as the current
// folder, a/./b becomes /home/a/b.
fs::path rootOf(const fs::path& folder)
{
    return fs::absolute(folder).lexically_normal();
}

// The file named `listed` in `folder` whatever its letter case, as spelled there; empty when
// there is none.
fs::path fileThere(const fs::path& folder, const QString& listed)
{
    const FileDescriptor folderFd(openFolder(folder));
    if (!folderFd.isOpen())
        return {};
    const NameMatch match =
        NameIndex(namesInFolder(folderFd.get())).match(QFile::encodeName(listed));
    switch (match.verdict) {
    case NameMatch::Verdict::Exact:
    case NameMatch::Verdict::OtherCase:
        return folder / match.name.toStdString();
    case NameMatch::Verdict::Ambiguous:
        // The result only shows the user a file that is there, so the first of several candidates
        // will do.
        return folder / match.candidates.front().toStdString();
    case NameMatch::Verdict::None:
        break;
    }
    return {};
}

OneClickStep stepOf(OneClickStep::Kind kind)
{
    OneClickStep step;
    step.kind = kind;
    return step;
}

OneClickStep fileDone(int file, const FileOutcome& outcome)
{
    OneClickStep step = stepOf(OneClickStep::Kind::FileDone);
    step.file = file;
    step.outcome = outcome;
    return step;
}

} // namespace

std::vector<fs::path> OneClickReport::extractedNotRecoded() const
{
    QSet<QString> untouched;
    for (const fs::path& name : recoding.notReached)
        untouched.insert(foldedName(name));
    for (const FileOutcome& outcome : recoding.outcomes)
        if (outcome.verdict == RecodeOutcome::Failed)
            untouched.insert(foldedName(outcome.name));
    std::vector<fs::path> left;
    // With no failed or unreached name there is nothing to look for, and the outcomes may be
    // empty.
    if (untouched.isEmpty())
        return left;
    // The listings lie in the working folder, where the recoded names are found.
    const fs::path root = recoding.outcomes.isEmpty()
                              ? fs::path()
                              : rootOf(recoding.outcomes.first().name).parent_path();
    for (const fs::path& path : extracted)
        if (path.parent_path() == root && untouched.contains(foldedName(path)))
            left.push_back(path);
    return left;
}

std::vector<fs::path> OneClickReport::listings(std::size_t count) const
{
    std::vector<fs::path> found;
    for (const QString& name : DefaultFileList()) {
        if (found.size() == count)
            break;
        const QString folded = name.toCaseFolded();
        for (const FileOutcome& outcome : recoding.outcomes)
            if (foldedName(outcome.name) == folded && outcome.verdict != RecodeOutcome::Failed)
                found.push_back(outcome.name);
        for (const fs::path& kept : keptAsEdited)
            if (foldedName(kept) == folded)
                found.push_back(kept);
    }
    found.resize(std::min(found.size(), count));
    return found;
}

bool OneClickReport::cancelled() const
{
    // A cancel can land in either stage: extraction records it in its own error, recoding in the
    // outcome of a file.
    if (extraction.kind == ExtractionError::Kind::Cancelled)
        return true;
    for (const FileOutcome& outcome : recoding.outcomes)
        if (outcome.error.step == FileError::Step::Cancelled)
            return true;
    return false;
}

OneClickReport extractAndConvert(const OneClickRequest& request)
{
    const fs::path& folder = request.folder;
    Run& run = request.run;
    const auto report = [&request](const OneClickStep& step) {
        if (request.onStep)
            request.onStep(step);
    };
    OneClickReport result;
    result.archive = request.archive;
    // A large archive moves the bar while it is read; an archive of many small entries names
    // only those that start in a thousandth of their own, so the steps stay few.
    int lastPerMille = -1;
    const auto extracting = [&](const ExtractionProgress& progress) {
        const int perMille =
            progress.archiveSize > 0 ? int(progress.archiveRead * 1000 / progress.archiveSize) : 0;
        if (perMille <= lastPerMille)
            return;
        lastPerMille = perMille;
        OneClickStep step = stepOf(OneClickStep::Kind::Extracting);
        step.entry = progress.entry;
        step.readPerMille = perMille;
        report(step);
    };
    if (!extractTextFiles(ExtractRequest(request.archive, folder)
                              .cancelledBy(request.cancel)
                              .inRun(&run)
                              .reporting(extracting)
                              .withPassphrase(request.passphrase),
                          &result.extraction, &result.extracted))
        return result;
    report(stepOf(OneClickStep::Kind::Extracted));

    // The listings today's archive brought, whatever their letter case; those the person chose
    // to keep as they edited them are not recoded either.
    QSet<QString> brought, keptAsEdited;
    const fs::path root = rootOf(folder);
    for (const fs::path& path : result.extracted)
        if (path.parent_path() == root)
            brought.insert(foldedName(path));
    for (const fs::path& path : run.leftAsEdited())
        if (rootOf(path).parent_path() == root) {
            keptAsEdited.insert(foldedName(path));
            result.keptAsEdited.push_back(path);
        }
    // A listing kept as edited, or missing from the archive, is skipped as an unused field of
    // the list: the others are recoded all the same, so that no morning is left half done.
    QStringList names;
    std::vector<int> missing;
    for (const QString& name : DefaultFileList()) {
        const QString folded = name.toCaseFolded();
        if (!keptAsEdited.contains(folded) && !brought.contains(folded))
            missing.push_back(int(names.size()));
        names << (brought.contains(folded) && !keptAsEdited.contains(folded) ? name : QString());
    }
    QSet<QString> listed;
    for (const QString& name : DefaultFileList())
        listed.insert(name.toCaseFolded());
    for (const fs::path& path : result.extracted)
        if (path.parent_path() != root || !listed.contains(foldedName(path)))
            result.others.push_back(path);

    int done = 0;
    result.recoding = recodeListed(
        ListedRecodeRequest(folder, names)
            .onFailure(OnFailure::GoOn)
            .reporting([&](const FileOutcome& outcome) { report(fileDone(done++, outcome)); })
            .cancelledBy(request.cancel)
            .inRun(&run));
    for (const int m : missing) {
        const QString& name = DefaultFileList()[std::size_t(m)];
        const fs::path path = folder / QFile::encodeName(name).toStdString();
        if (result.cancelled()) {
            result.recoding.notReached.push_back(path);
            continue;
        }
        // A listing missing from today's archive is missing, whatever lies in the folder.
        FileOutcome outcome;
        outcome.name = path;
        outcome.position = m + 1;
        outcome.error = FileError::system(FileError::Step::NotInArchive, path, 0);
        outcome.error.target = fileThere(folder, name);
        result.recoding.outcomes << outcome;
        report(fileDone(done++, outcome));
    }
    if (!result.recoding.failed())
        report(stepOf(OneClickStep::Kind::Finished));
    return result;
}

} // namespace lindrel
