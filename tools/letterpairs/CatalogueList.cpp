/*
 * Loads catalogues pinned by SHA-256 and counts their letter pairs only when every one matches its
 * pin. The entries parsed by readCatalogueList go to countNamedCatalogues, which has
 * readNamedCatalogues fetch and hash them all before any counting starts. Missing, unreadable or
 * differing catalogues are gathered as messages, so one run reports them all.
 */
#include "letterpairs/CatalogueList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace lindrel::letterpairs {
namespace {

QString origin(const NamedCatalogue& catalogue)
{
    return QStringLiteral("%1 of %2 %3").arg(catalogue.path, catalogue.package, catalogue.version);
}

// The bytes of a named catalogue, or why they are not the ones named.
struct Contents {
    QByteArray bytes;
    QString notAsNamed;
};

Contents contentsOf(const NamedCatalogue& catalogue, const QString& root)
{
    // The leading slash is dropped because QDir::filePath returns an absolute path unchanged,
    // which would bypass `root`. With root "/tmp/x", "/usr/a.mo" becomes "/tmp/x/usr/a.mo".
    QFile file(QDir(root).filePath(catalogue.path.mid(1)));
    if (!file.exists())
        return {{}, QStringLiteral("%1 is missing").arg(origin(catalogue))};
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                QStringLiteral("%1 cannot be read: %2").arg(origin(catalogue), file.errorString())};
    Contents contents{file.readAll(), {}};
    // toHex gives lowercase digits, the only case the list's pattern accepts, so a plain byte
    // comparison is enough.
    if (QCryptographicHash::hash(contents.bytes, QCryptographicHash::Sha256).toHex() !=
        catalogue.sha256)
        contents.notAsNamed =
            QStringLiteral("%1 differs from the one named").arg(origin(catalogue));
    return contents;
}

} // namespace

std::optional<std::vector<NamedCatalogue>> readCatalogueList(const QString& listFile,
                                                             QString& error)
{
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(listFile, file.errorString());
        return std::nullopt;
    }
    static const QRegularExpression fields(
        QStringLiteral("^([0-9a-f]{64}) +(\\S+) +(\\S+) +(/\\S+)$"));
    std::vector<NamedCatalogue> catalogues;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Counted before notes and blank lines are skipped, so that the number in an error is the
        // line's place in the file.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch match = fields.match(line);
        if (!match.hasMatch()) {
            error = QStringLiteral("%1:%2: not \"SHA-256 package version /path\"")
                        .arg(listFile)
                        .arg(lineNumber);
            return std::nullopt;
        }
        catalogues.push_back({match.captured(4), match.captured(2), match.captured(3),
                              match.captured(1).toLatin1()});
    }
    return catalogues;
}

std::vector<QByteArray> readNamedCatalogues(const std::vector<NamedCatalogue>& catalogues,
                                            const QString& root, QStringList& notAsNamed)
{
    std::vector<QByteArray> contents;
    for (const NamedCatalogue& catalogue : catalogues) {
        Contents found = contentsOf(catalogue, root);
        if (!found.notAsNamed.isEmpty())
            notAsNamed += found.notAsNamed;
        // Pushed even when the catalogue is not as named, perhaps with no bytes, so that index i
        // here stays index i in `catalogues`.
        contents.push_back(std::move(found.bytes));
    }
    return contents;
}

CatalogueCount countNamedCatalogues(const std::vector<NamedCatalogue>& catalogues,
                                    const QString& root)
{
    CatalogueCount result;
    const std::vector<QByteArray> contents =
        readNamedCatalogues(catalogues, root, result.notAsNamed);
    if (!result.notAsNamed.isEmpty())
        return result;
    for (std::size_t i = 0; i < catalogues.size(); ++i) {
        QString error;
        // Counts add up across catalogues in `result.counts`. A failure ends the loop without
        // resetting them, so check `error` before using the counts.
        if (!countCatalogue(contents[i], result.counts, error)) {
            result.error = QStringLiteral("%1: %2").arg(catalogues[i].path, error);
            break;
        }
    }
    return result;
}

} // namespace lindrel::letterpairs
