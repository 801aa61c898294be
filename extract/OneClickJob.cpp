/*
 * Runs the extraction and then the recoding, passing each step to the optional callback and
 * returning both outcomes in one report.
 */
#include "extract/OneClickJob.h"

#include "extract/ExtractArchive.h"
#include "settings/SettingsFile.h"


namespace lindrel {

OneClickReport extractAndConvert(const QString& archiveName, const QString& folder,
                                 const std::function<void(const OneClickStep&)>& onStep)
{
    const auto report = [&onStep](const OneClickStep& step) {
        if (onStep)
            onStep(step);
    };
    OneClickReport result;
    if (!extractTextFiles(archiveName, folder, &result.extractionError, &result.extracted))
        return result;
    report({OneClickStep::Kind::Extracted, -1, {}});

    const QStringList names(DefaultFileList().cbegin(), DefaultFileList().cend());
    int done = 0;
    result.recoding = recodeListed(folder, names, OnFailure::Stop, [&](const FileOutcome& outcome) {
        // Numbers the calls from 0 in the order recodeListed makes them.
        report({OneClickStep::Kind::FileDone, done++, outcome});
    });
    // A failed recoding gets no Finished step, so callers learn of it from the returned report.
    if (!result.recoding.failed())
        report({OneClickStep::Kind::Finished, -1, {}});
    return result;
}

} // namespace lindrel
