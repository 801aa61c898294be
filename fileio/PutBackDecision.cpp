#include "fileio/PutBackDecision.h"

namespace lindrel {

namespace {

bool sameFile(const FileState& a, const FileState& b)
{
    return a.device == b.device && a.inode == b.inode;
}

} // namespace

PutBackAction decidePutBack(const RunStep& step, const Found& atName, const Found& kept,
                            const Found& atTemporary)
{
    // The new version still under its temporary name never reached the file's name: the step
    // was not done, and whatever stands there now is none of the run's business.
    if (!step.temporary.empty() && atTemporary.present && atTemporary.regular &&
        sameFile(atTemporary.state, step.written))
        return PutBackAction::Nothing;
    // Only the very file that was kept may come back.
    const bool keptIntact =
        step.keepsOld() && kept.present && kept.regular && kept.state == step.keptState;
    const bool keptChanged = step.keepsOld() && kept.present && !keptIntact;
    // Only regular files are taken away or set aside: a folder or a link there is somebody's.
    if (atName.present && !atName.regular)
        return keptIntact ? PutBackAction::Blocked : PutBackAction::Nothing;

    if (atName.present && !step.made() && sameFile(atName.state, step.old))
        return PutBackAction::Nothing;
    const bool runsFile = atName.present && sameFile(atName.state, step.written);
    if (runsFile) {
        const bool unchanged = atName.state == step.written;
        if (!step.keepsOld())
            return unchanged ? PutBackAction::Remove : PutBackAction::SetAside;
        if (!keptIntact)
            return PutBackAction::KeptLost;
        return unchanged ? PutBackAction::Restore : PutBackAction::SetAsideAndRestore;
    }
    if (keptChanged)
        return PutBackAction::KeptLost;
    if (!keptIntact)
        return PutBackAction::Nothing; // nothing of the run's is left here
    return atName.present ? PutBackAction::SetAsideAndRestore : PutBackAction::RestoreIntoEmpty;
}

bool isRunsTemporary(const RunStep& step, const Found& atTemporary)
{
    return !step.temporary.empty() && atTemporary.present && atTemporary.regular &&
           (sameFile(atTemporary.state, step.written) ||
            (!step.made() && sameFile(atTemporary.state, step.old)));
}

} // namespace lindrel
