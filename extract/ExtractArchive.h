#pragma once

#include <QString>
#include <QStringList>

namespace lindrel {

// Extracts every regular-file entry whose name ends in ".txt" (any letter case) from the
// archive `archiveName` (RAR, ZIP or any other kind libarchive reads; a relative name is taken
// in the current folder, blanks and all) into `targetFolder`, keeping the folders it has inside
// the archive. Existing files are replaced without asking; other entries are left alone.
//
// The whole archive is checked before anything is written: an archive that is encrypted, cut
// short, holds an entry that would land outside `targetFolder` (an absolute name, a ".." part,
// a path through a link of the archive or a symbolic link on disk), or asks for a link or a
// device named *.txt, writes nothing. Each file appears only whole, through SafeRewrite; when
// damage turns up inside an entry's data, the files before it stay extracted and that file
// keeps its older copy. On failure `error` receives the message for the user, naming the
// archive's full path and the reason. `extracted` receives the full path of each file written.
bool ExtractTextFiles(const QString& archiveName, const QString& targetFolder, QString* error,
                      QStringList* extracted = nullptr);

} // namespace lindrel
