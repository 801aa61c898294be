/*
 * Counts neighbouring letter pairs of Russian text into a 33 by 33 table. symbolOf reduces a
 * character to a row number, countLetterPairs walks a text with it, and countCatalogue feeds it
 * each translation of a catalogue. Counts are added to whatever the caller's table holds, so it
 * must start zeroed.
 */
#include "letterpairs/LetterPairCounts.h"

#include "letterpairs/GettextCatalogue.h"

#include <QList>

namespace lindrel::letterpairs {
namespace {

int symbolOf(char16_t c)
{
    // ё and Ё lie outside the ranges а..я and А..Я, so without this test they would split words.
    if (c == u'ё' || c == u'Ё')
        return u'е' - u'а';
    if (c >= u'а' && c <= u'я')
        return c - u'а';
    if (c >= u'А' && c <= u'Я')
        return c - u'А';
    return kWordBoundary;
}

} // namespace

QString symbolName(int symbol)
{
    return symbol == kWordBoundary ? QStringLiteral("_") : QString(QChar(u'а' + symbol));
}

void countLetterPairs(QStringView text, LetterPairCounts& counts)
{
    int previous = kWordBoundary;
    for (const QChar c : text) {
        const int symbol = symbolOf(c.unicode());
        if (symbol != kWordBoundary || previous != kWordBoundary)
            ++counts[previous][symbol];
        previous = symbol;
    }
    if (previous != kWordBoundary)
        ++counts[previous][kWordBoundary];
}

bool countCatalogue(const QByteArray& catalogue, LetterPairCounts& counts, QString& error)
{
    return forEachTranslation(
        catalogue, true, [&counts](const QString& text) { countLetterPairs(text, counts); }, error);
}

} // namespace lindrel::letterpairs
