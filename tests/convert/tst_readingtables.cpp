// The detector's tables as the build wrote them are the model's, computed again here: every
// weight of every pair in every reading, and what each high byte is.

#include "convert/ByteClasses.h"
#include "convert/LetterModel.h"
#include "convert/ReadingModel.h"

#include <QTest>

using namespace lindrel;

// Recomputes the tables of each reading from the high half of its encoding and compares them,
// entry by entry, with what the detector's lookup functions return. Pair weights and the letter
// masks of pairs come first, then the flags and languages of single classes. The first mismatch
// ends the test, so later readings go unchecked in that run.
class TestReadingTables : public QObject {
    Q_OBJECT

private slots:
    void builtTablesAreTheModels()
    {
        for (int r = 0; r < kReadingCount; ++r) {
            const Encoding encoding = encodingOfReading(r);
            const ReadingTables model = computeReadingTables(highHalfOf(encoding));
            const char* name = encodingName(encoding);
            for (std::size_t pair = 0; pair < kClasses * kClasses; ++pair) {
                if (pairWeight(r, pair) != model.weights[pair])
                    QFAIL(qPrintable(QStringLiteral("%1: pair %2: %3, the model says %4")
                                         .arg(QLatin1String(name))
                                         .arg(pair)
                                         .arg(pairWeight(r, pair))
                                         .arg(model.weights[pair])));
                // A pair number is a * kClasses + b, so kClasses + 2 splits into a = 1 and b = 2.
                const std::size_t a = pair / kClasses, b = pair % kClasses;
                // Only classes below 128 are looked up in the letter flags, so the range tests
                // must come first.
                const bool bothLetters = a < 128 && b < 128 &&
                                         (model.letters[a] & kAlphabetLetter) &&
                                         (model.letters[b] & kAlphabetLetter);
                // One mask serves all readings, a bit for each: reading 2 is tested with 4.
                QVERIFY2(bool(lettersInPair(pair) & (1u << r)) == bothLetters, name);
            }
            for (std::size_t c = 0; c < 128; ++c) {
                // Masking leaves the flag's own bit, so bool() is needed before comparing.
                QCOMPARE(isCyrillicLetter(r, c), bool(model.letters[c] & kCyrillicLetter));
                QCOMPARE(isAlphabetLetter(r, c), bool(model.letters[c] & kAlphabetLetter));
                QCOMPARE(isCapitalLetter(r, c), bool(model.letters[c] & kCapitalLetter));
                QCOMPARE(isFramePiece(r, c), bool(model.letters[c] & kFramePiece));
                QCOMPARE(isAccentedLetter(r, c), bool(model.letters[c] & kAccentedLetter));
                QCOMPARE(latinLanguagesOf(r, c), model.languages[c]);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestReadingTables)
#include "tst_readingtables.moc"
