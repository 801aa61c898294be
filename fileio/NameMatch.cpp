/*
 * Looks names up whatever their letter case: spellings are grouped under a case-folded key, and a
 * lookup folds the wanted name the same way before choosing among its group. An exact spelling
 * wins even when others differ only in case. namesInFolder() reads a folder's names as the raw
 * bytes the index takes.
 */
#include "fileio/NameMatch.h"

#include <QString>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace lindrel {
namespace {

QByteArray folded(const QByteArray& name)
{
    // Invalid bytes decode to replacement characters, so the way back to UTF-8 gives different
    // bytes.
    const QString text = QString::fromUtf8(name);
    if (text.toUtf8() != name)
        return '\0' + name; // not UTF-8: no case to fold, and no folded name looks like it
    return text.toCaseFolded().toUtf8();
}

} // namespace

NameIndex::NameIndex(const QList<QByteArray>& names)
{
    for (const QByteArray& name : names)
        add(name);
}

void NameIndex::add(const QByteArray& name)
{
    QList<QByteArray>& spellings = m_byFoldedName[folded(name)];
    if (!spellings.contains(name))
        spellings << name;
}

NameMatch NameIndex::match(const QByteArray& wanted) const
{
    NameMatch match;
    match.name = wanted;
    match.candidates = m_byFoldedName.value(folded(wanted));
    // With "a.txt" and "A.txt" indexed, "a.txt" is Exact and "A.TXT" is Ambiguous.
    if (match.candidates.contains(wanted)) {
        match.verdict = NameMatch::Verdict::Exact;
        match.candidates.clear();
        return match;
    }
    if (match.candidates.size() == 1) {
        match.verdict = NameMatch::Verdict::OtherCase;
        match.name = match.candidates.first();
        match.candidates.clear();
    } else if (match.candidates.size() > 1) {
        match.verdict = NameMatch::Verdict::Ambiguous;
        std::sort(match.candidates.begin(), match.candidates.end());
    }
    return match;
}

QList<QByteArray> namesInFolder(int folderFd)
{
    QList<QByteArray> names;
    // A descriptor of its own, since closedir() closes it: folderFd stays open with its read
    // position unmoved.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

} // namespace lindrel
