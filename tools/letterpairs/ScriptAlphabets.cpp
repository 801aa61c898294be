/*
 * Counts letter pairs of Greek, Hebrew and Arabic texts and writes their weights as a C++ header.
 * A ScriptAlphabet turns a character into a number, countScriptPairs walks a text with it,
 * countScriptCatalogues feeds it the translations of the named catalogues, and scriptPairSource
 * turns the finished counts into source text. A letter's position in `letters` is its index in the
 * counts and in the written table alike, and the counts handed to scriptPairSource are matched to
 * the alphabets by position.
 */
#include "letterpairs/ScriptAlphabets.h"

#include "letterpairs/GettextCatalogue.h"
#include "letterpairs/LetterPairCounts.h"
#include "letterpairs/LetterPairTable.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace lindrel::letterpairs {

int ScriptAlphabet::symbolOf(char16_t c) const
{
    if (identifier == "Greek") {
        // Small letters, without their accents: ά, ϊ and ΐ are α, ι and ι; ς stays final.
        const QString base = QString(QChar(c)).normalized(QString::NormalizationForm_D);
        // The first unit of the decomposed form is the base letter, the accents follow it. Ά
        // becomes Α and then α, symbol 0.
        const char16_t letter = QChar::toLower(char32_t(base.isEmpty() ? c : base[0].unicode()));
        const qsizetype at = letters.indexOf(QChar(letter));
        return at >= 0 ? int(at) : boundary();
    }
    if (identifier == "Hebrew") {
        // The category test matters because the range also holds punctuation: the maqaf, U+05BE,
        // joins two words and must stay a boundary.
        if (c >= 0x0591 && c <= 0x05C7 && QChar::category(char32_t(c)) == QChar::Mark_NonSpacing)
            return kPassedOver; // points and accents sit on the letters
    } else if (identifier == "Arabic") {
        if ((c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640 || c == 0x200C ||
            c == 0x200D)
            return kPassedOver; // vowel signs, the stretch, the joiners: inside a word
        // `letters` holds only the Arabic yeh, so an unfolded Persian yeh would count as a
        // boundary and split the word.
        if (c == 0x06CC)
            c = 0x064A; // Persian yeh, which code page 1256 writes as Arabic yeh
    }
    const qsizetype at = letters.indexOf(QChar(c));
    return at >= 0 ? int(at) : boundary();
}

const std::vector<ScriptAlphabet>& scriptAlphabets()
{
    // Reordering the letters moves the rows and columns of the written tables; reordering the
    // scripts changes which counts belong to which alphabet.
    static const std::vector<ScriptAlphabet> alphabets = {
        {QStringLiteral("Greek"), "Greek", QStringLiteral("αβγδεζηθικλμνξοπρστυφχψως"),
         QStringLiteral("Greek"), QStringLiteral("catalogues-greek.txt")},
        {QStringLiteral("Hebrew"), "Hebrew", QStringLiteral("אבגדהוזחטיךכלםמןנסעףפץצקרשת"),
         QStringLiteral("Hebrew"), QStringLiteral("catalogues-hebrew.txt")},
        {QStringLiteral("Arabic"), "Arabic",
         QStringLiteral("ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىي"
                        "پٹچژڈگکڑںھہے"),
         QStringLiteral("Arabic and Persian"), QStringLiteral("catalogues-arabic.txt")},
    };
    return alphabets;
}

// `counts` must already be a square of alphabet.symbols() rows and columns, as nothing is resized
// or checked here. With 25 Greek letters the boundary is 25, and "αβ" adds one to [25][0], [0][1]
// and [1][25].
void countScriptPairs(const ScriptAlphabet& alphabet, QStringView text, ScriptPairCounts& counts)
{
    const int boundary = alphabet.boundary();
    int previous = boundary;
    for (const QChar c : text) {
        const int symbol = alphabet.symbolOf(c.unicode());
        // `previous` is left alone, so the letters on both sides of a mark are counted as
        // neighbours.
        if (symbol == kPassedOver)
            continue;
        if (symbol != boundary || previous != boundary)
            ++counts[std::size_t(previous)][std::size_t(symbol)];
        previous = symbol;
    }
    if (previous != boundary)
        ++counts[std::size_t(previous)][std::size_t(boundary)];
}

ScriptCount countScriptCatalogues(const ScriptAlphabet& alphabet,
                                  const std::vector<NamedCatalogue>& catalogues,
                                  const QString& root)
{
    ScriptCount result;
    const auto symbols = std::size_t(alphabet.symbols());
    result.counts.assign(symbols, std::vector<std::uint64_t>(symbols, 0));
    const std::vector<QByteArray> contents =
        readNamedCatalogues(catalogues, root, result.notAsNamed);
    // The counts are all zero here, so callers must look at notAsNamed before using them.
    if (!result.notAsNamed.isEmpty())
        return result;
    for (std::size_t i = 0; i < catalogues.size(); ++i) {
        QString error;
        const auto count = [&](const QString& text) {
            countScriptPairs(alphabet, text, result.counts);
        };
        // The lambda adds straight into result.counts. After a failure the pairs of the earlier
        // catalogues are still in there, so counts are complete only when `error` is empty.
        if (!forEachTranslation(contents[i], false, count, error)) {
            result.error = QStringLiteral("%1: %2").arg(catalogues[i].path, error);
            break;
        }
    }
    return result;
}

namespace {

// As quarterBitsOf weighs the Russian pairs: half a count added to every pair and to its row.
int weightOf(const std::vector<std::uint64_t>& row, std::size_t b)
{
    // A row of 26 symbols never seen has the total 13, so each share is 0.5 / 13 and each weight
    // round(4 log2(1/26)) = -19.
    double total = 0.5 * double(row.size());
    for (const std::uint64_t n : row)
        total += double(n);
    const double share = (double(row[b]) + 0.5) / total;
    // The added half keeps the share above 0, so the logarithm is finite, and below 1, so weights
    // run from kWeightFloor to 0 and fit the std::int8_t of the written table.
    return std::max(kWeightFloor, int(std::lround(4 * std::log2(share))));
}

QString hexOf(QChar c)
{
    return QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

QString symbolText(const ScriptAlphabet& alphabet, int symbol)
{
    if (symbol == alphabet.boundary())
        return QStringLiteral("_");
    // Right-to-left letters as code points, so that the lines read left to right.
    const QChar c = alphabet.letters[symbol];
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL
               ? QStringLiteral("U+") + hexOf(c)
               : QString(c);
}

QString escapedLetters(const QString& letters)
{
    QString text;
    for (const QChar c : letters)
        text += c.direction() == QChar::DirR || c.direction() == QChar::DirAL
                    ? QStringLiteral("\\u") + hexOf(c)
                    : QString(c);
    return text;
}

} // namespace

// `counts` needs an entry for each of scriptAlphabets(), in that order and of matching size.
QByteArray scriptPairSource(const std::vector<ScriptPairCounts>& counts)
{
    QString text = QStringLiteral(
        "// Written by lindrel_make_script_letter_pairs from the catalogues named in\n"
        "// tools/letterpairs/catalogues-*.txt: count it again rather than edit it\n"
        "// (tools/letterpairs/README.md).\n"
        "\n"
        "#pragma once\n"
        "\n"
        "#include <cstdint>\n"
        "\n"
        "namespace lindrel {\n");
    const std::vector<ScriptAlphabet>& alphabets = scriptAlphabets();
    for (std::size_t s = 0; s < alphabets.size(); ++s) {
        const ScriptAlphabet& alphabet = alphabets[s];
        const int n = alphabet.symbols();
        // The first arg call fills %1 to %4 together; each later one fills the lowest number left,
        // so their order must follow %5 to %8.
        text += QStringLiteral(
                    "\n// The letters of %1, in the order of the rows and columns of its table;\n"
                    "// capitals and accents folded as %2 counts them.\n"
                    "// clang-format off\n"
                    "constexpr char16_t k%3Letters[] = u\"%4\";\n"
                    "// log2 P(next | letter) of %1, in quarter bits, then \"not a letter\" (word\n"
                    "// boundaries), over the %5 letter pairs of the %6 translations in the\n"
                    "// catalogues named, with half a count added to every pair, floored at %7.\n"
                    "constexpr std::int8_t k%3LetterPairs[%8][%8] = {\n")
                    .arg(alphabet.name, QStringLiteral("ScriptAlphabets.cpp"),
                         QString::fromLatin1(alphabet.identifier), escapedLetters(alphabet.letters))
                    .arg(pairCount(counts[s]))
                    .arg(alphabet.languages)
                    .arg(kWeightFloor)
                    .arg(n);
        for (int a = 0; a < n; ++a) {
            text += QStringLiteral("    // %1\n    {").arg(symbolText(alphabet, a));
            for (int b = 0; b < n; ++b) {
                text += QStringLiteral("%1").arg(
                    weightOf(counts[s][std::size_t(a)], std::size_t(b)), 3);
                // Lines break after 17 weights: a Greek row of 26 is written as 17 and 9.
                if (b + 1 < n)
                    text += (b + 1) % 17 == 0 ? QStringLiteral(",\n     ") : QStringLiteral(", ");
            }
            text += QStringLiteral("},\n");
        }
        text += QStringLiteral("};\n// clang-format on\n");
    }
    text += QStringLiteral("\n} // namespace lindrel\n");
    return text.toUtf8();
}

} // namespace lindrel::letterpairs
