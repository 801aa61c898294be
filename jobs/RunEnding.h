#pragma once

#include "fileio/Run.h"

#include <filesystem>
#include <vector>

namespace lindrel {

// How a run ended, for its closing message.
struct RunEnding {
    bool putBack = false;        // the run was put back: its folders are as they were
    PutBackReport putBackReport; // what putting it back did
    // Files the run replaced that a person had changed since Lindrel last wrote them; the
    // person's versions are kept among the kept edits as `editsKeptAs` (and in the journal, so
    // that undoing the run brings them back).
    std::vector<std::filesystem::path> edited;
    std::vector<std::filesystem::path> editsKeptAs;
    // Files a person had changed that the run left as they are, as the person chose.
    std::vector<std::filesystem::path> leftAsEdited;
    PutBackReport recovered; // runs a crash had left open, put back when the journals were opened
    std::vector<std::filesystem::path> recoveredIn; // the folders they were in
    FileError failure;     // the journal could not record the end: the run was put back
    bool undoable = false; // the run changed files and can be undone
};

// Ends `run`: commits it, or puts it back when `putBack` (a failed extraction, a stop).
RunEnding finishRun(Run& run, bool putBack);

} // namespace lindrel
