#pragma once

#include <QString>
#include <QStringList>

namespace lindrel {

// Where an archive entry lies below the folder it is extracted into, as its folder names and
// its own name. Both "/" and "\" separate parts, as in archives made on DOS and Windows; "."
// and empty parts are dropped. `inside` is false for a name that could leave the folder: an
// absolute name ("/x", "\x", "C:x") or one with a ".." part.
struct EntryPath {
    QStringList parts;
    bool inside = true;

    bool isEmpty() const { return parts.isEmpty(); }
    QString relative() const { return parts.join(QLatin1Char('/')); }
};

EntryPath parseEntryPath(const QString& name);

// True for a name that the mask "*.txt" takes: one ending in ".txt" in any letter case.
bool isTextFileName(const QString& fileName);

} // namespace lindrel
