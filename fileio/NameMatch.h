#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

namespace lindrel {

// Finding a file by a name whose letter case may differ, as on systems where "ut1.txt" and
// "UT1.TXT" name the same file. Names are the file system's bytes; a name that is not UTF-8
// has no letter case and matches only itself.
struct NameMatch {
    enum class Verdict {
        Exact,     // `name` is spelled exactly as asked
        OtherCase, // `name` is the one file that differs only in letter case
        None,      // no file of that name in any case: `name` is the name asked for
        Ambiguous, // several files differ only in case and none is spelled as asked
    };
    Verdict verdict = Verdict::None;
    QByteArray name;
    QList<QByteArray> candidates; // Ambiguous: the names that match, sorted
};

// The names in one folder, looked up whatever their letter case in constant time.
class NameIndex {
public:
    explicit NameIndex(const QList<QByteArray>& names = {});
    void add(const QByteArray& name);
    NameMatch match(const QByteArray& wanted) const;

private:
    QHash<QByteArray, QList<QByteArray>> m_byFoldedName;
};

// The names in the folder open as `folderFd` (not "." and ".."), or an empty list when it
// cannot be read.
QList<QByteArray> namesInFolder(int folderFd);

} // namespace lindrel
