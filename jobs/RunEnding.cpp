#include "jobs/RunEnding.h"

namespace lindrel {

RunEnding finishRun(Run& run, bool putBack)
{
    RunEnding ending;
    ending.recovered = run.recovered();
    ending.edited = run.edited();
    const bool started = run.started();
    if (!putBack && run.commit(&ending.failure)) {
        ending.undoable = started;
        return ending;
    }
    ending.putBack = true;
    ending.putBackReport = run.putBack();
    return ending;
}

} // namespace lindrel
