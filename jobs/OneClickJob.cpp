#include "jobs/OneClickJob.h"

#include "extract/ExtractArchive.h"
#include "jobs/DefaultFileList.h"

#include <QFile>
#include <QSet>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

QString foldedName(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.filename().native())).toCaseFolded();
}

} // namespace

bool OneClickReport::cancelled() const
{
    if (extraction.kind == ExtractionError::Kind::Cancelled)
        return true;
    for (const FileOutcome& outcome : recoding.outcomes)
        if (outcome.error.step == FileError::Step::Cancelled)
            return true;
    return false;
}

OneClickReport extractAndConvert(const fs::path& archive, const fs::path& folder, Run& run,
                                 const std::function<void(const OneClickStep&)>& onStep,
                                 const CancelToken* cancel)
{
    const auto report = [&onStep](const OneClickStep& step) {
        if (onStep)
            onStep(step);
    };
    OneClickReport result;
    if (!extractTextFiles(archive, folder, &result.extraction, &result.extracted, cancel, &run))
        return result;
    report({OneClickStep::Kind::Extracted, -1, {}});

    // The listings today's archive brought, whatever their letter case.
    QSet<QString> brought;
    const fs::path root = fs::absolute(folder).lexically_normal();
    for (const fs::path& path : result.extracted)
        if (path.parent_path() == root)
            brought.insert(foldedName(path));
    QStringList names;
    int missing = -1;
    for (const QString& name : DefaultFileList()) {
        if (!brought.contains(name.toCaseFolded())) {
            missing = int(names.size());
            break;
        }
        names << name;
    }
    QSet<QString> listed;
    for (const QString& name : DefaultFileList())
        listed.insert(name.toCaseFolded());
    for (const fs::path& path : result.extracted)
        if (path.parent_path() != root || !listed.contains(foldedName(path)))
            result.others.push_back(path);

    int done = 0;
    result.recoding = recodeListed(
        folder, names, OnFailure::Stop,
        [&](const FileOutcome& outcome) {
            report({OneClickStep::Kind::FileDone, done++, outcome});
        },
        cancel, &run);
    if (missing >= 0 && !result.recoding.failed()) {
        // A listing missing from today's archive is missing, whatever lies in the folder.
        FileOutcome outcome;
        outcome.name =
            folder / QFile::encodeName(DefaultFileList()[std::size_t(missing)]).toStdString();
        outcome.position = missing + 1;
        outcome.error = FileError::system(FileError::Step::NotInArchive, outcome.name, 0);
        result.recoding.outcomes << outcome;
        report({OneClickStep::Kind::FileDone, done++, outcome});
        for (std::size_t rest = std::size_t(missing) + 1; rest < DefaultFileList().size(); ++rest)
            result.recoding.notReached.push_back(
                folder / QFile::encodeName(DefaultFileList()[rest]).toStdString());
    }
    if (!result.recoding.failed())
        report({OneClickStep::Kind::Finished, -1, {}});
    return result;
}

} // namespace lindrel
