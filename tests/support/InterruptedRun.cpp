#include "support/InterruptedRun.h"

#include "jobs/RecodeJob.h"
#include "support/TestFiles.h"

namespace lindrel::test {

void recodeAndCrash(const QStringList& files)
{
    runInChild([&files] {
        std::vector<std::filesystem::path> paths;
        for (const QString& file : files)
            paths.push_back(native(file));
        // Never destroyed: the child ends with the run open, as a killed program leaves it.
        auto* run = new Run(RunCommand::Recode);
        recodeEach(RecodeRequest(paths).onFailure(OnFailure::GoOn).inRun(run));
        return QString();
    });
}

} // namespace lindrel::test
