#include "fileio/NameMatch.h"

#include <QFile>

#include <dirent.h>

namespace lindrel {

NameIndex::NameIndex(const QStringList& names)
{
    for (const QString& name : names)
        add(name);
}

void NameIndex::add(const QString& name)
{
    QStringList& spellings = m_byFoldedName[name.toCaseFolded()];
    if (!spellings.contains(name))
        spellings << name;
}

NameMatch NameIndex::match(const QString& wanted) const
{
    NameMatch match;
    match.name = wanted;
    match.candidates = m_byFoldedName.value(wanted.toCaseFolded());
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
        match.candidates.sort();
    }
    return match;
}

NameMatch matchName(const QStringList& existing, const QString& wanted)
{
    return NameIndex(existing).match(wanted);
}

QStringList namesInFolder(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace lindrel
