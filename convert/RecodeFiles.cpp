#include "convert/RecodeFiles.h"

#include "convert/RecodeFile.h"

namespace lindrel {

bool RecodeFiles(const QStringList& names, QString* error)
{
    for (const QString& name : names) {
        if (name.isEmpty())
            continue; // an unused field of the list
        if (!RecodeFile(name, error))
            return false;
    }
    return true;
}

} // namespace lindrel
