#pragma once

#include "letterpairs/CatalogueList.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace lindrel::letterpairs {

// A script other than Cyrillic that the code-page detector reads texts in, with the letters its
// table of pairs is counted over: the symbols 0..n-1 are the letters, n the word boundary.
struct ScriptAlphabet {
    QString name;          // "Greek", as the header's comments name it
    QByteArray identifier; // "Greek": the header's kGreekLetters and kGreekLetterPairs
    QString letters;       // in the order of the table's rows
    QString languages;     // of the catalogues counted, as the header's comments name them
    QString listFile;      // the list of the catalogues, beside catalogues.txt

    int boundary() const { return int(letters.size()); }
    int symbols() const { return boundary() + 1; }
    // The symbol of a character: its letter, capitals and accents folded as the script's
    // readers take them alike; kPassedOver for a mark inside a word (Hebrew points, Arabic
    // vowel signs), which pairs pass over; else the boundary.
    int symbolOf(char16_t c) const;
};

constexpr int kPassedOver = -1;

// Greek, Hebrew, and Arabic with the letters Persian and Urdu add.
const std::vector<ScriptAlphabet>& scriptAlphabets();

// By symbol, then by the symbol after it.
using ScriptPairCounts = std::vector<std::vector<std::uint64_t>>;

// The pairs of neighbouring symbols in `text`, added as countLetterPairs adds Russian ones.
void countScriptPairs(const ScriptAlphabet& alphabet, QStringView text, ScriptPairCounts& counts);

// Every translation of the named catalogues under `root`, as countNamedCatalogues counts them.
struct ScriptCount {
    ScriptPairCounts counts;
    QStringList notAsNamed;
    QString error;
};
ScriptCount countScriptCatalogues(const ScriptAlphabet& alphabet,
                                  const std::vector<NamedCatalogue>& catalogues,
                                  const QString& root);

// The header of the tables of every script, counted as `counts` say (in the order of
// scriptAlphabets()): lindrel::kGreekLetters, kGreekLetterPairs, and so on.
QByteArray scriptPairSource(const std::vector<ScriptPairCounts>& counts);

} // namespace lindrel::letterpairs
