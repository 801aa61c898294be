#pragma once

#include "convert/RecodeJob.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lindrel {

// What the one-click job reports as it goes, in this order: Extracted once, FileDone for each
// file of DefaultFileList that was tried, Finished when all eight are done.
struct OneClickStep {
    enum class Kind { Extracted, FileDone, Finished };
    Kind kind = Kind::Extracted;
    int file = -1;       // FileDone: the file's position in DefaultFileList, 0 to 7
    FileOutcome outcome; // FileDone: what became of it
};

struct OneClickReport {
    QString extractionError;    // set when the extraction failed: then nothing was recoded
    QStringList extracted;      // the full path of each file the extraction wrote
    RecodeReport recoding;      // the eight files; stops at the first failure

    bool failed() const { return !extractionError.isEmpty() || recoding.failed(); }
};

// The one-click job: extracts every *.txt of the archive `archiveName` into `folder`, then
// recodes the eight files of DefaultFileList there (found whatever their letter case, see
// recodeListed), in order, stopping at the first failure. Nothing is recoded unless the
// extraction succeeded.
OneClickReport extractAndConvert(const QString& archiveName, const QString& folder,
                                 const std::function<void(const OneClickStep&)>& onStep = {});

} // namespace lindrel
