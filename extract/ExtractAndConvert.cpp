/*
 * Extracts an archive's texts, then recodes a fixed list of them in the same folder, handing one
 * `error` to both steps.
 */
#include "extract/ExtractAndConvert.h"

#include "convert/RecodeFile.h"
#include "extract/ExtractArchive.h"
#include "settings/SettingsFile.h"

#include <QDir>

namespace lindrel {

bool ExtractAndConvert(const QString& archiveName, const QString& folder,
                       const std::function<void(int)>& progress, QStringList* leftAsCp1251,
                       QString* error)
{
    // The bar goes from 20 straight to 40, as it always has.
    static constexpr int kAfterFile[8] = {20, 40, 50, 60, 70, 80, 90, 100};

    if (!ExtractTextFiles(archiveName, folder, error))
        return false;
    // `progress` must hold a function: calling an empty one throws std::bad_function_call.
    progress(10);
    const QDir dir(folder);
    // The bound must match both the size of `kAfterFile` and the names read from the list.
    for (int i = 0; i < 8; ++i) {
        const QString& name = DefaultFileList()[i];
        const RecodeOutcome outcome = RecodeFile(dir.filePath(name), error);
        if (outcome == RecodeOutcome::Failed)
            return false;
        // A null list only drops the name; progress still advances.
        if (outcome == RecodeOutcome::AlreadyCp1251 && leftAsCp1251)
            leftAsCp1251->append(name);
        progress(kAfterFile[i]);
    }
    return true;
}

} // namespace lindrel
