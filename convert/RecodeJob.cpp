/*
 * Runs a list of files through RecodeFile and gathers what became of each into a report. Both
 * public jobs share one loop, runEach, and differ only in the lambda they give it: recodeEach
 * passes a name on as it stands, recodeListed first turns it into a path with findListedFile. The
 * report's queries filter the stored outcomes anew on each call.
 */
#include "convert/RecodeJob.h"

#include "fileio/NameMatch.h"

#include <QDir>
#include <QFileInfo>

namespace lindrel {

bool RecodeReport::failed() const
{
    return !errors().isEmpty();
}

QStringList RecodeReport::namesWith(RecodeOutcome verdict) const
{
    QStringList names;
    for (const FileOutcome& outcome : outcomes)
        if (outcome.verdict == verdict)
            names << outcome.name;
    return names;
}

QStringList RecodeReport::namesFrom(TextKind source) const
{
    QStringList names;
    // The verdict is tested too, so asking for Cp1251 does not list files that were recognised as
    // 1251 and left alone.
    for (const FileOutcome& outcome : outcomes)
        if (outcome.verdict == RecodeOutcome::Recoded && outcome.source == source)
            names << outcome.name;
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
template <typename Recode>
RecodeReport runEach(const QStringList& names, OnFailure policy, const OutcomeSink& onOutcome,
                     Recode recode)
{
    RecodeReport report;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.isEmpty())
            continue; // an unused field of the list
        const FileOutcome outcome = recode(name);
        report.outcomes << outcome;
        // Calling an empty std::function would throw. The sink runs before the stop test, so it
        // also hears of the failure that ends the job.
        if (onOutcome)
            onOutcome(outcome);
        if (outcome.verdict == RecodeOutcome::Failed && policy == OnFailure::Stop) {
            // With names a, b, "", c and a failure at b (i = 1), mid(2) gives "" and c, and only c
            // is noted.
            for (const QString& rest : names.mid(i + 1))
                if (!rest.isEmpty())
                    report.notReached << rest;
            break;
        }
    }
    return report;
}

bool isInside(const QString& path, const QString& folder)
{
    // The closing slash keeps a sibling folder out: without it "/data/input/a.txt" would pass as
    // inside "/data/in".
    const QString root = QDir::cleanPath(folder) + u'/';
    return path.startsWith(root);
}

} // namespace

QString findListedFile(const QString& folder, const QString& name, FileError* error)
{
    const QString given = QDir(folder).absoluteFilePath(name);
    const QFileInfo info(given);
    const QString parent = info.absolutePath();
    // Only the last part of the name is matched regardless of case; folders within `name` are used
    // as spelled.
    const NameMatch match = matchName(namesInFolder(parent), info.fileName());
    const QString path = QDir(parent).filePath(match.name);
    if (match.verdict == NameMatch::Verdict::Ambiguous) {
        *error = FileError{FileError::Step::Ambiguous, given, match.candidates.join(QStringLiteral(", "))};
        return {};
    }
    const QFileInfo found(path);
    if (!found.isSymLink())
        return path;
    // Judged by where the link finally leads, against the folder as the system sees it; the
    // file it leads to is the one rewritten.
    const QString target = found.canonicalFilePath();
    // Both sides must be canonical: if `folder` is itself reached through a link, its own files
    // would otherwise seem to lie outside it.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (target.isEmpty() || root.isEmpty())
        return path; // a dangling link: opening it reports why
    if (!isInside(target, root)) {
        *error = FileError{FileError::Step::OutsideFolder, path, target};
        return {};
    }
    return target;
}

RecodeReport recodeListed(const QString& folder, const QStringList& names, OnFailure policy,
                          const OutcomeSink& onOutcome)
{
    return runEach(names, policy, onOutcome, [&folder](const QString& name) {
        FileOutcome outcome;
        outcome.name = name;
        const QString path = findListedFile(folder, name, &outcome.error);
        // The verdict is still the default Failed, and findListedFile has filled in the error; the
        // name stays as listed.
        if (path.isEmpty())
            return outcome;
        // Set before recoding, so a failed outcome carries the found path too.
        outcome.name = path;
        outcome.verdict = RecodeFile(path, &outcome.error, SourceEncoding::Detect, &outcome.source,
                                     SafeRewrite::Links::Replace);
        return outcome;
    });
}

RecodeReport recodeEach(const QStringList& names, OnFailure policy, const OutcomeSink& onOutcome,
                        SourceEncoding from)
{
    // The same `from` applies to every file of the job.
    return runEach(names, policy, onOutcome, [from](const QString& name) {
        FileOutcome outcome;
        outcome.name = name;
        outcome.verdict = RecodeFile(name, &outcome.error, from, &outcome.source);
        return outcome;
    });
}

} // namespace lindrel
