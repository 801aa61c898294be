/*
 * Closes a run by committing it or putting it back, and gathers what its closing message tells.
 */
#include "jobs/RunEnding.h"

namespace lindrel {

RunEnding finishRun(Run& run, bool putBack)
{
    RunEnding ending;
    ending.recovered = run.recovered();
    ending.recoveredIn = run.recoveredIn();
    ending.edited = run.edited();
    ending.editsKeptAs = run.editsKeptAs();
    ending.leftAsEdited = run.leftAsEdited();
    const bool changed = run.changedFiles();
    if (!putBack && run.commit(&ending.failure)) {
        ending.undoable = changed;
        return ending;
    }
    // Reached on request or after a failed commit, whose reason is then in `failure`.
    ending.putBack = true;
    ending.putBackReport = run.putBack();
    return ending;
}

} // namespace lindrel
