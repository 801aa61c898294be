#pragma once

#include "letterpairs/LetterPairCounts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lindrel::letterpairs {

// A catalogue the table is counted from, as catalogues.txt names it.
struct NamedCatalogue {
    QString path;      // where the package installs it
    QString package;   // the Debian package that ships it
    QString version;   // the version of that package it came from
    QByteArray sha256; // of its contents, in lowercase hex
};

// The catalogues a list names, in its order. Each line holds the SHA-256, the package, the
// version and the path, apart by spaces; blank lines and lines starting with # are notes.
std::optional<std::vector<NamedCatalogue>> readCatalogueList(const QString& listFile,
                                                             QString& error);

// The bytes of each named catalogue as found under `root`, in their order. `notAsNamed` gets
// those missing or other than named; then none of the bytes are to be counted.
std::vector<QByteArray> readNamedCatalogues(const std::vector<NamedCatalogue>& catalogues,
                                            const QString& root, QStringList& notAsNamed);

struct CatalogueCount {
    LetterPairCounts counts{};
    // Named catalogues that are missing or other than named: the data is not on this machine,
    // and nothing was counted.
    QStringList notAsNamed;
    // A catalogue that is as named but cannot be counted.
    QString error;
};

// Counts the pairs of the named catalogues as found under `root`: "/" for the installed ones, or
// a folder the packages were unpacked into.
CatalogueCount countNamedCatalogues(const std::vector<NamedCatalogue>& catalogues,
                                    const QString& root);

} // namespace lindrel::letterpairs
