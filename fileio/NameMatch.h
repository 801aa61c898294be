#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace lindrel {

// Finding a file by a name whose letter case may differ, as on systems where "ut1.txt" and
// "UT1.TXT" name the same file.
struct NameMatch {
    enum class Verdict {
        Exact,     // `name` is spelled exactly as asked
        OtherCase, // `name` is the one file that differs only in letter case
        None,      // no file of that name in any case: `name` is the name asked for
        Ambiguous, // several files differ only in case and none is spelled as asked
    };
    Verdict verdict = Verdict::None;
    QString name;
    QStringList candidates; // Ambiguous: the names that match
};

// The names in one folder, looked up whatever their letter case in constant time.
class NameIndex {
public:
    explicit NameIndex(const QStringList& names = {});
    void add(const QString& name);
    NameMatch match(const QString& wanted) const;

private:
    QHash<QString, QStringList> m_byFoldedName;
};

// Picks from `existing` (the names in one folder) the one that `wanted` names.
NameMatch matchName(const QStringList& existing, const QString& wanted);

// The names in `folder` (not "." and ".."), or an empty list when it cannot be read.
QStringList namesInFolder(const QString& folder);

} // namespace lindrel
