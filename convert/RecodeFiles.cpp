/*
 * Reduces RecodeFile's three outcomes to one bool: a file left as already in 1251 counts as
 * success.
 */
#include "convert/RecodeFiles.h"

#include "convert/RecodeFile.h"

namespace lindrel {

bool RecodeFiles(const QStringList& names, QStringList* leftAsCp1251, QString* error)
{
    for (const QString& name : names) {
        if (name.isEmpty())
            continue; // an unused field of the list
        switch (RecodeFile(name, error)) {
        case RecodeOutcome::Recoded:
            break;
        case RecodeOutcome::AlreadyCp1251:
            // Names are appended to what the list already holds, and stay there after a later
            // failure.
            if (leftAsCp1251)
                leftAsCp1251->append(name);
            break;
        case RecodeOutcome::Failed:
            return false;
        }
    }
    return true;
}

} // namespace lindrel
