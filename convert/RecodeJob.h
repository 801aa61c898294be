#pragma once

#include "convert/RecodeFile.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace lindrel {

// What became of one file of a job.
struct FileOutcome {
    QString name; // as it was given
    RecodeOutcome verdict = RecodeOutcome::Failed;
    TextKind source = TextKind::Unsure; // what the text was taken for
    FileError error; // when it failed: the step, the file and the reason
};

// What a job does after a file has failed.
enum class OnFailure {
    Stop, // the files after it are not touched (the list conversion, the one-click run)
    GoOn, // the next file is tried (dropped files, files handed to the program)
};

struct RecodeReport {
    QList<FileOutcome> outcomes; // one per file tried, in order
    QStringList notReached;      // after a stop: the names that were not tried

    bool failed() const;
    QStringList namesWith(RecodeOutcome verdict) const;
    // The files recoded or converted from `source`.
    QStringList namesFrom(TextKind source) const;
    QList<FileError> errors() const;
};

using OutcomeSink = std::function<void(const FileOutcome&)>;

// Recodes `names` one after the other with RecodeFile, in the order given, and hands each
// outcome to `onOutcome` as it comes. Empty names (unused fields of the list) are skipped.
RecodeReport recodeEach(const QStringList& names, OnFailure policy,
                        const OutcomeSink& onOutcome = {},
                        SourceEncoding from = SourceEncoding::Detect);

// The list conversion and the one-click run: each name is looked for in `folder` whatever its
// letter case (the file spelled exactly as listed wins; several that differ only in case are
// refused, named), and a name that is a symbolic link leading out of `folder` is refused. A
// link inside the folder is followed. Outcomes carry the path of the file found. The final
// rename replaces that name itself: a link swapped in meanwhile is never written through.
RecodeReport recodeListed(const QString& folder, const QStringList& names, OnFailure policy,
                          const OutcomeSink& onOutcome = {});

// Where `name` is in `folder`, whatever its letter case (the file a link inside the folder
// leads to); a failed FileError when it cannot be used (several candidates, or a link leading
// out of the folder).
QString findListedFile(const QString& folder, const QString& name, FileError* error);

} // namespace lindrel
