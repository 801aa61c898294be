#include "extract/TargetPath.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace lindrel {
namespace {

TargetPath verdict(TargetPath::Verdict v, const QString& path, int error = 0)
{
    return TargetPath{v, path, error};
}

// One folder of the path, made when it is missing and `mode` allows.
TargetPath::Verdict visitFolder(const QString& path, MissingFolders mode, QStringList* created,
                                int* error)
{
    const QByteArray native = QFile::encodeName(path);
    if (mode == MissingFolders::Create && ::mkdir(native.constData(), 0777) == 0) {
        if (created)
            *created << path;
        return TargetPath::Verdict::Clear;
    }
    if (mode == MissingFolders::Create && errno != EEXIST) {
        *error = errno;
        return TargetPath::Verdict::Failed;
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        *error = errno;
        return errno == ENOENT && mode == MissingFolders::Check ? TargetPath::Verdict::FolderMissing
                                                                : TargetPath::Verdict::Failed;
    }
    if (S_ISLNK(st.st_mode))
        return TargetPath::Verdict::ThroughLink;
    if (!S_ISDIR(st.st_mode))
        return TargetPath::Verdict::NotFolder;
    return TargetPath::Verdict::Clear;
}

} // namespace

TargetPath walkTargetPath(const QString& target, const QStringList& parts, MissingFolders mode,
                          QStringList* created)
{
    QString path = target;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts.at(i);
        int error = 0;
        const TargetPath::Verdict v = visitFolder(path, mode, created, &error);
        if (v != TargetPath::Verdict::Clear)
            return verdict(v, path, error);
    }
    path += QLatin1Char('/') + parts.last();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return verdict(TargetPath::Verdict::ThroughLink, path);
    return verdict(TargetPath::Verdict::Clear, path);
}

} // namespace lindrel
