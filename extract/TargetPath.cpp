/*
 * Descends from an open folder one name at a time, testing each name with fstatat() before opening
 * it. Each folder opened becomes the base of the next lookup while the path grows in step, so on
 * return the path ends at the part that decided the verdict.
 */
#include "extract/TargetPath.h"

#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace lindrel {

TargetPath walkTargetPath(int targetFd, const std::filesystem::path& target,
                          const QList<QByteArray>& parts)
{
    TargetPath where;
    where.path = target;
    FileDescriptor opened;
    int folder = targetFd;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        where.path /= parts[i].toStdString();
        struct stat st {};
        if (::fstatat(folder, parts[i].constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                // Only the last part may be absent and still be Clear: for a/b.txt, a missing "a"
                // gives FolderMissing, a missing "b.txt" does not.
                if (!last)
                    where.verdict = TargetPath::Verdict::FolderMissing;
                return where;
            }
            where.verdict = TargetPath::Verdict::Failed;
            where.error = errno;
            return where;
        }
        if (S_ISLNK(st.st_mode)) {
            where.verdict = TargetPath::Verdict::ThroughLink;
            return where;
        }
        if (last)
            return where;
        if (!S_ISDIR(st.st_mode)) {
            where.verdict = TargetPath::Verdict::NotFolder;
            return where;
        }
        // The open runs before reset() closes the previous folder, so `folder` is still valid for
        // it.
        opened.reset(openFolderAt(folder, parts[i].toStdString()));
        if (!opened.isOpen()) {
            where.verdict = TargetPath::Verdict::Failed;
            where.error = errno;
            return where;
        }
        folder = opened.get();
    }
    return where;
}

} // namespace lindrel
