#pragma once

#include <QString>

#include <functional>

namespace lindrel {

// The one-click job: extracts every *.txt of the archive `archiveName` into `folder`, then
// recodes the eight files of DefaultFileList there, in order. Nothing is recoded unless the
// extraction succeeded. `progress` receives 10 once the archive is extracted and then, after
// each file, 20, 40, 50, 60, 70, 80, 90 and 100. Stops at the first failure, whose message
// goes to `error`: the files before it stay recoded, those after it are not touched. Files
// already in code page 1251 are left as they are, named in `leftAsCp1251`, and the run goes on.
bool ExtractAndConvert(const QString& archiveName, const QString& folder,
                       const std::function<void(int)>& progress, QStringList* leftAsCp1251,
                       QString* error);

} // namespace lindrel
