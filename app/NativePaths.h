// Paths between Qt's widgets and the file system: a name goes to the disk in the bytes the
// locale gives it, and comes back to the widgets as well as Qt can show it when not UTF-8.

#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

namespace lindrel {

inline std::filesystem::path nativePathOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline QString qtPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace lindrel
