#pragma once

#include "fileio/JournalFormat.h"

#include <sys/stat.h>

namespace lindrel {

// What stands at a name, as a put-back finds it.
struct Found {
    bool present = false;
    bool regular = false; // a regular file, not a folder, a link or anything else
    FileState state;

    static Found of(const struct stat& st)
    {
        return {true, S_ISREG(st.st_mode), FileState::of(st)};
    }
    static Found file(const FileState& state) { return {true, true, state}; }
    static Found nothing() { return {}; }
};

// How one step of a run is taken back.
enum class PutBackAction {
    Nothing,            // the old version never left, or nothing of the run's stands there
    Restore,            // the run's version is there: the kept old version takes its place
    RestoreIntoEmpty,   // the name is empty: the kept old version takes it
    SetAsideAndRestore, // a person's version is there: it is set aside, then the old one returns
    Remove,             // the run made the file, and its version is there: it goes
    SetAside,           // the run made the file and a person changed it since: set aside
    KeptLost, // the old version was kept, but it is gone or no longer the file kept: the name
              // is left as it is, and the step cannot be taken back
    Blocked,  // what stands at the name is no regular file (a folder, a link): it is left as it
              // is, and the old version cannot come back there
};

// The decision for `step` (a Replaced step), from what stands at its name, at its kept old
// version's name and at its temporary name now. A person's version is never removed: it is set
// aside, or left.
PutBackAction decidePutBack(const RunStep& step, const Found& atName, const Found& kept,
                            const Found& atTemporary = Found::nothing());

// Whether what stands at the step's temporary name is the run's (its new version never swapped
// in, or the old version swapped out), to be removed.
bool isRunsTemporary(const RunStep& step, const Found& atTemporary);

} // namespace lindrel
