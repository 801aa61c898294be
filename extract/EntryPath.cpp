/*
 * Splits an archive entry's name into parts and tests file names, by their characters alone,
 * without looking at the disk.
 */
#include "extract/EntryPath.h"

namespace lindrel {

EntryPath parseEntryPath(const QString& name)
{
    EntryPath path;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        path.inside = false;
    // A drive letter, as in "C:\x" or "C:x", names a place of its own.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        path.inside = false;

    qsizetype start = 0;
    // One step past the last character closes the final part: "a\b.txt" gives "a" at 1 and "b.txt"
    // at 7.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name.at(i) != QLatin1Char('/') && name.at(i) != QLatin1Char('\\'))
            continue;
        const QString part = name.mid(start, i - start);
        start = i + 1;
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // Kept in `parts` all the same, unresolved: "a/../b" gives three.
        if (part == QLatin1String(".."))
            path.inside = false;
        path.parts << part;
    }
    return path;
}

bool isTextFileName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

} // namespace lindrel
