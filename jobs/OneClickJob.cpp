#include "jobs/OneClickJob.h"

#include "extract/ExtractArchive.h"
#include "jobs/DefaultFileList.h"

namespace lindrel {

OneClickReport extractAndConvert(const std::filesystem::path& archive,
                                 const std::filesystem::path& folder,
                                 const std::function<void(const OneClickStep&)>& onStep,
                                 const CancelToken* cancel)
{
    const auto report = [&onStep](const OneClickStep& step) {
        if (onStep)
            onStep(step);
    };
    OneClickReport result;
    if (!extractTextFiles(archive, folder, &result.extraction, &result.extracted, cancel))
        return result;
    report({OneClickStep::Kind::Extracted, -1, {}});

    const QStringList names(DefaultFileList().cbegin(), DefaultFileList().cend());
    int done = 0;
    result.recoding = recodeListed(
        folder, names, OnFailure::Stop,
        [&](const FileOutcome& outcome) {
            report({OneClickStep::Kind::FileDone, done++, outcome});
        },
        cancel);
    if (!result.recoding.failed())
        report({OneClickStep::Kind::Finished, -1, {}});
    return result;
}

} // namespace lindrel
