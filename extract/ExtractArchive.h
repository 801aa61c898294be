#pragma once

#include "extract/ExtractionError.h"
#include "fileio/CancelToken.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace lindrel {

// Extracts every regular-file entry whose name ends in ".txt" (any letter case) from the RAR 4,
// RAR 5 or ZIP archive `archive` (a relative name is taken in the current folder, blanks and
// all) into `targetFolder`, keeping the folders it has inside the archive. Existing files are
// replaced without asking, and an existing file whose name differs only in letter case is
// replaced under its own name; other entries are left alone.
//
// All or nothing: every entry is written into a hidden folder inside `targetFolder` and checked
// whole (data, CRC, size, room on the disk) before any of them takes its place, each with a
// rename that replaces the name itself. An archive that is of another kind, encrypted, damaged
// anywhere, holds an entry that would land outside `targetFolder` (an absolute name, a ".."
// part, a path through a link of the archive or a symbolic link on disk), asks for a link or a
// device named *.txt, or would leave the disk with less than its reserve (DiskSpace), leaves the
// folder exactly as it was; so does `cancel`, looked at between entries and blocks. On failure
// `error` says why. `extracted` receives the full path of each file written.
bool extractTextFiles(const std::filesystem::path& archive,
                      const std::filesystem::path& targetFolder, ExtractionError* error,
                      std::vector<std::filesystem::path>* extracted = nullptr,
                      const CancelToken* cancel = nullptr);

// Tests race the extraction: `hook` runs after every entry has been staged and checked, just
// before the first one takes its place. An empty function removes it.
void setBeforeInstallHook(std::function<void()> hook);

} // namespace lindrel
