/*
 * Wraps each file-changing command around one Run that lives on the function's stack. The job gets
 * a pointer or reference to that Run, records its work there, and returns before finishRun settles
 * the run. The flag handed to finishRun differs: it comes from the cancel token, the extraction's
 * result or the job's report.
 */
#include "jobs/Commands.h"

namespace lindrel {

RecodedFiles convertList(const std::filesystem::path& folder, const QStringList& names,
                         const CancelToken* cancel)
{
    Run run(RunCommand::ListConversion);
    RecodedFiles done;
    done.report = recodeListed(ListedRecodeRequest(folder, names).cancelledBy(cancel).inRun(&run));
    // Asked after the work, so a cancel arriving during the last file still counts; a failed file
    // alone does not set this flag.
    done.ending = finishRun(run, isCancelled(cancel));
    return done;
}

RecodedFiles recodeFiles(const RecodeFilesCommand& command)
{
    Run run(command.command, command.waiting.wait, command.waiting.onWait);
    // Copied because inRun writes to the request; a run the caller had set is replaced.
    RecodeRequest request = command.request;
    RecodedFiles done;
    done.report = recodeEach(request.inRun(&run));
    done.ending = finishRun(run, isCancelled(request.cancel));
    return done;
}

Extracted extractOnly(const std::filesystem::path& archive, const std::filesystem::path& folder,
                      const EditChoices& choices, const CancelToken* cancel)
{
    Run run(RunCommand::ExtractOnly);
    run.setEditChoices(choices);
    Extracted result;
    result.done = extractTextFiles(ExtractRequest(archive, folder).cancelledBy(cancel).inRun(&run),
                                   &result.error);
    // The token is not asked again: a cancel after a completed extraction changes nothing.
    result.ending = finishRun(run, !result.done);
    return result;
}

OneClickDone runOneClick(const OneClickCommand& command)
{
    Run run(RunCommand::OneClick, command.waiting.wait, command.waiting.onWait);
    run.setEditChoices(command.choices);
    OneClickDone result;
    result.report = extractAndConvert(OneClickRequest(command.archive, command.folder, run)
                                          .reporting(command.onStep)
                                          .cancelledBy(command.cancel)
                                          .withPassphrase(command.passphrase));
    result.ending = finishRun(run, result.report.extraction.failed() || result.report.cancelled());
    return result;
}

} // namespace lindrel
