#pragma once

#include <QByteArray>
#include <QString>

namespace lindrel {

// Gives the new version `target` the owner, group, permission bits (less setuid and setgid),
// access control list and extended attributes of the old file `source` (whose path is
// `sourcePath`, for messages of the libraries). Returns why one of them cannot be kept, or an
// empty string. An ACL or an attribute the target's file system cannot hold fails only when the
// old file has one; a user other than root cannot give a file away and keeps at most its group.
QString keepFileAttributes(int source, int target, const QByteArray& sourcePath);

} // namespace lindrel
