/*
 * Tests how letter pairs are counted in plain text and in .mo catalogues, how the counts become
 * weights, and whether the committed tables still equal a fresh count. Two tests recount from the
 * catalogues named in list files and skip when those are not at hand; the others use only data
 * made here. moFile builds catalogues in memory, and pairsOf turns a count table into a sorted
 * list that can be compared with pairs written out by hand. The tests share no counts: each hands
 * the counting function a zeroed table or takes a new one from it.
 */
#include "convert/RussianLetterPairs.h"
#include "letterpairs/CatalogueList.h"
#include "letterpairs/LetterPairCounts.h"
#include "letterpairs/LetterPairSource.h"
#include "letterpairs/LetterPairTable.h"
#include "letterpairs/ScriptAlphabets.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace lindrel::letterpairs;

namespace {

// Every pair counted, as "ab" with _ for a boundary, once for each time it was counted; sorted.
QStringList pairsOf(const LetterPairCounts& counts)
{
    // Repeating a pair by its count makes the comparison check how often it occurs, not only that
    // it does. The list grows with the total count, so this suits short test texts and not tables
    // with huge counts. Sorting lets expected pairs be written in reading order.
    QStringList pairs;
    for (int a = 0; a < kSymbols; ++a)
        for (int b = 0; b < kSymbols; ++b)
            for (std::uint64_t n = 0; n < counts[a][b]; ++n)
                pairs += symbolName(a) + symbolName(b);
    pairs.sort();
    return pairs;
}

// The same for a script's pairs, its boundary written _.
QStringList pairsOf(const ScriptAlphabet& alphabet, const ScriptPairCounts& counts)
{
    // The boundary is tested before the lookup, so its index is not used on the letters.
    auto name = [&alphabet](std::size_t symbol) {
        return int(symbol) == alphabet.boundary() ? QStringLiteral("_")
                                                  : QString(alphabet.letters[qsizetype(symbol)]);
    };
    QStringList pairs;
    // The limits come from the table itself, since alphabets differ in size and have no common
    // constant like kSymbols.
    for (std::size_t a = 0; a < counts.size(); ++a)
        for (std::size_t b = 0; b < counts[a].size(); ++b)
            for (std::uint64_t n = 0; n < counts[a][b]; ++n)
                pairs += name(a) + name(b);
    pairs.sort();
    return pairs;
}

// Brings the expected pairs into the order pairsOf produces; without it, equal sets of pairs in
// different order would compare unequal.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

using Messages = QList<std::pair<QByteArray, QByteArray>>;

// A .mo file of `messages` (original, translation) in the given byte order, without a hash table.
QByteArray moFile(const Messages& messages, QDataStream::ByteOrder order)
{
    const quint32 count = quint32(messages.size());
    // The header is seven 32-bit words, 28 bytes, and each table takes 8 bytes a message, a length
    // and an offset. For two messages the originals' table starts at 28, the translations' at 44
    // and the strings at 60.
    const quint32 originals = 28, translations = originals + 8 * count;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Has to come before the first word is written, as the stream applies the order to what
    // follows.
    out.setByteOrder(order);
    // In order: magic number, revision, message count, the offsets of both tables, then a hash
    // table of size 0 whose offset is simply where the strings begin.
    out << quint32(0x950412de) << quint32(0) << count << originals << translations << quint32(0)
        << translations + 8 * count;
    QByteArray strings;
    auto entry = [&](const QByteArray& string) {
        // The length leaves out the closing zero byte. The offset is taken before the string is
        // appended, so these two statements cannot be swapped. With two messages the empty first
        // original sits at 60 and, after its zero byte, the second starts at 61.
        out << quint32(string.size()) << quint32(translations + 8 * count + strings.size());
        strings += string + '\0';
    };
    // All originals go before all translations, because each call adds the next table entry and
    // the two tables lie one behind the other.
    for (const auto& message : messages)
        entry(message.first);
    for (const auto& message : messages)
        entry(message.second);
    return bytes + strings;
}

// Besides naming the charset, the header holds Cyrillic letters on purpose for the tests: were it
// counted like a translation, their pairs would show up in the results.
const QByteArray kUtf8Header = "Content-Type: text/plain; charset=UTF-8\nLast-Translator: Иван\n";

QByteArray withWord(QByteArray bytes, int offset, quint32 word)
{
    // Overwrites four bytes of a copy, so one good file can serve several damaged ones. It suits
    // only files written in little-endian order, and offset + 4 must not exceed the size.
    qToLittleEndian(word, bytes.data() + offset);
    return bytes;
}

} // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills the rows, and the slot without the
// ending runs once for each row.
class TestLetterPairs : public QObject {
    Q_OBJECT

private slots:
    // The table the detector is built with is the one the generator counts from the catalogues
    // catalogues.txt names, when this machine has them (or LINDREL_CATALOGUE_ROOT holds them
    // unpacked); an update of a package that ships one is no fault of the table.
    void committedTableIsCountedFromTheNamedCatalogues()
    {
        QString error;
        const auto catalogues =
            readCatalogueList(QStringLiteral(LINDREL_LETTER_PAIR_CATALOGUES), error);
        QVERIFY2(catalogues, qPrintable(error));
        const QString root = qEnvironmentVariable("LINDREL_CATALOGUE_ROOT", QStringLiteral("/"));
        const CatalogueCount count = countNamedCatalogues(*catalogues, root);
        // Asked before count.error, so a missing or changed catalogue skips the test instead of
        // failing it. QSKIP leaves the function, and nothing below runs on incomplete counts.
        if (!count.notAsNamed.isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("the catalogues the letter-pair table is counted from are not all "
                               "here: %1%2. Unpack the named packages with "
                               "tools/letterpairs/fetch-catalogues.sh FOLDER and set "
                               "LINDREL_CATALOGUE_ROOT=FOLDER, or name these and count the table "
                               "again (tools/letterpairs/README.md).")
                    .arg(count.notAsNamed.first(),
                         count.notAsNamed.size() > 1
                             ? QStringLiteral(" (and %1 more)").arg(count.notAsNamed.size() - 1)
                             : QString())));
        // From here on the catalogues are as named, so any error left is a real failure.
        QVERIFY2(count.error.isEmpty(), qPrintable(count.error));

        const LetterPairTable counted = quarterBitsOf(count.counts);
        // Collects all differing cells before failing, so one run shows the full extent of a
        // change and not just its first pair.
        QStringList differences;
        for (int a = 0; a < kSymbols; ++a)
            for (int b = 0; b < kSymbols; ++b)
                if (counted[a][b] != lindrel::kLetterPairs[a][b])
                    differences += QStringLiteral("%1%2: %3 committed, %4 counted")
                                       .arg(symbolName(a), symbolName(b))
                                       .arg(lindrel::kLetterPairs[a][b])
                                       .arg(counted[a][b]);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
        // Compares the header file byte for byte, after the cells. This also catches a difference
        // outside the weights, such as one from the total pair count that is passed in.
        QVERIFY2(letterPairSource(counted, pairCount(count.counts)) ==
                     lindrel::test::readBytes(QStringLiteral(LINDREL_LETTER_PAIR_HEADER)),
                 "convert/RussianLetterPairs.h is not what the generator writes: build the target "
                 "letter_pairs");
    }

    // The same for the tables of Greek, Hebrew and Arabic and their lists beside catalogues.txt.
    void committedScriptTablesAreCountedFromTheNamedCatalogues()
    {
        // Only the folder of the Russian list is configured; each script's list is found in it by
        // the alphabet's listFile.
        const QString folder =
            QFileInfo(QStringLiteral(LINDREL_LETTER_PAIR_CATALOGUES)).absolutePath();
        const QString root = qEnvironmentVariable("LINDREL_CATALOGUE_ROOT", QStringLiteral("/"));
        // Filled in the order of scriptAlphabets(), one table for each script; scriptPairSource
        // gets no names with them, so the position is what ties a table to its script.
        std::vector<ScriptPairCounts> counts;
        for (const ScriptAlphabet& alphabet : scriptAlphabets()) {
            QString error;
            const auto catalogues =
                readCatalogueList(QDir(folder).filePath(alphabet.listFile), error);
            QVERIFY2(catalogues, qPrintable(error));
            ScriptCount count = countScriptCatalogues(alphabet, *catalogues, root);
            // One missing catalogue of one script skips the whole test, because the header holds
            // all the scripts and can only be compared when all are counted.
            if (!count.notAsNamed.isEmpty())
                QSKIP(qPrintable(QStringLiteral("the %1 catalogues are not all here: %2 "
                                                "(tools/letterpairs/README.md)")
                                     .arg(alphabet.name, count.notAsNamed.first())));
            QVERIFY2(count.error.isEmpty(), qPrintable(count.error));
            counts.push_back(std::move(count.counts));
        }
        QVERIFY2(scriptPairSource(counts) ==
                     lindrel::test::readBytes(QStringLiteral(LINDREL_SCRIPT_PAIR_HEADER)),
                 "convert/ScriptLetterPairs.h is not what the generator writes: build the target "
                 "script_letter_pairs");
    }

    // Capitals and accents fold as a reader takes them alike; points and vowel signs sit inside
    // a word and are passed over.
    void countsPairsOfOtherScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");
        auto row = [](const char* name, const char* script, const char16_t* text,
                      const char16_t* pairs) {
            // SkipEmptyParts turns an empty string into an empty list. Without it, split would
            // give one empty entry and the rows with no pairs could not match.
            QTest::newRow(name) << QString::fromLatin1(script) << QString::fromUtf16(text)
                                << QString::fromUtf16(pairs).split(u' ', Qt::SkipEmptyParts);
        };
        // Ά folds to α and ΐ to ι, while the final ς stays a symbol of its own, as the pairs ης
        // and ς_ show.
        row("Greek capitals and accents", "Greek", u"Άδης ΐ", u"_α αδ δη ης ς_ _ι ι_");
        row("Greek beside Latin and digits", "Greek", u"3Dνέο", u"_ν νε εο ο_");
        // The marks after the first letter leave no trace: the pair is של. Were they boundaries,
        // the word would fall apart after its first letter.
        row("Hebrew points", "Hebrew", u"שָׁלוֹם", u"_ש של לו ום ם_");
        // The stretch between the second and third letters is skipped like the vowel signs, so
        // those letters still form a pair.
        row("Arabic vowel signs and the stretch", "Arabic", u"كَتَـبَ", u"_ك كت تب ب_");
        row("Persian yeh is Arabic yeh", "Arabic", u"نی", u"_ن ني ي_");
        // A text without letters gives nothing at all, not even a pair of two boundaries.
        row("no letters", "Hebrew", u"12:30 — OK", u"");
    }

    void countsPairsOfOtherScripts()
    {
        QFETCH(QString, script);
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        const auto& alphabets = scriptAlphabets();
        const auto alphabet =
            std::find_if(alphabets.begin(), alphabets.end(),
                         [&script](const ScriptAlphabet& a) { return a.name == script; });
        // Guards the dereferences below: a misspelt script name in a row fails here instead of
        // reading past the last alphabet.
        QVERIFY(alphabet != alphabets.end());
        // A square table with symbols() entries a side, all zero. It must have this size before
        // counting, since the row and column are symbol numbers.
        ScriptPairCounts counts(std::size_t(alphabet->symbols()),
                                std::vector<std::uint64_t>(std::size_t(alphabet->symbols()), 0));
        countScriptPairs(*alphabet, text, counts);
        QCOMPARE(pairsOf(*alphabet, counts), sorted(pairs));
    }

    void countsPairsOfLettersAndBoundaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");
        auto row = [](const char* name, const char16_t* text, const char* pairs) {
            QTest::newRow(name) << QString::fromUtf16(text)
                                << QString::fromUtf8(pairs).split(u' ', Qt::SkipEmptyParts);
        };
        // A word of n letters gives n + 1 pairs, as both of its ends count: two letters make three
        // pairs here.
        row("a word", u"да", "_д да а_");
        row("capitals fold, ё counts as е", u"ЁЛКА", "_е ел лк ка а_");
        // The comma and the space together close one word and open the next; no pair of boundary
        // with boundary comes between them.
        row("a run of non-letters is one boundary", u"да, нет!", "_д да а_ _н не ет т_");
        // The letter ї is not among the symbols, so it splits Київ into ки and в, each with
        // boundaries of its own.
        row("Latin, digits and other Cyrillic letters are boundaries", u"3Dтв Київ",
            "_т тв в_ _к ки и_ _в в_");
        row("no letters", u"12:30 — OK", "");
        row("empty", u"", "");
    }

    void countsPairsOfLettersAndBoundaries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        // The braces zero the table; without them the counts would start from indeterminate
        // values.
        LetterPairCounts counts{};
        countLetterPairs(text, counts);
        QCOMPARE(pairsOf(counts), sorted(pairs));
    }

    // Each plural form of a translation is a text of its own; the header, msgids and contexts
    // are not counted.
    void countsEveryTranslationOfACatalogue_data()
    {
        QTest::addColumn<QDataStream::ByteOrder>("order");
        // countCatalogue receives only the bytes, so it has to find out the byte order from the
        // file itself, and both orders must give the same pairs.
        QTest::newRow("little-endian") << QDataStream::LittleEndian;
        QTest::newRow("big-endian") << QDataStream::BigEndian;
    }

    void countsEveryTranslationOfACatalogue()
    {
        QFETCH(QDataStream::ByteOrder, order);
        // Each entry tries one rule: a header to leave out, a plain message, a context set off by
        // \x04, plural forms parted by zero bytes, and an original in Cyrillic whose letters must
        // not appear among the pairs.
        const Messages messages = {
            {"", kUtf8Header},
            {"File", "Файл"},
            {"menu\x04Open", "Открыть"},
            {QByteArray("%d day") + '\0' + "%d days",
             QByteArray("%d день") + '\0' + "%d дня" + '\0' + "%d дней"},
            {"щи", "суп"},
        };
        LetterPairCounts counts{};
        QString error;
        QVERIFY2(countCatalogue(moFile(messages, order), counts, error), qPrintable(error));
        // The three plural forms each begin with _д and end with a boundary. The Latin d of %d
        // adds nothing, being no letter of the alphabet.
        QCOMPARE(pairsOf(counts),
                 sorted(QStringLiteral("_ф фа ай йл л_ _о от тк кр ры ыт ть ь_ _д де ен нь ь_ "
                                       "_д дн ня я_ _д дн не ей й_ _с су уп п_")
                            .split(u' ')));
    }

    void refusesWhatIsNoCatalogue_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The sound file from which the first five rows are made, each with a single defect, so a
        // refusal can be put down to that defect.
        const QByteArray good =
            moFile({{"", kUtf8Header}, {"File", "Файл"}}, QDataStream::LittleEndian);
        // Twenty bytes end inside the 28-byte header, so even the fixed fields cannot all be read.
        QTest::newRow("cut short") << good.left(20);
        QTest::newRow("no magic number") << withWord(good, 0, 0x12345678);
        QTest::newRow("unknown revision") << withWord(good, 4, 0x20000);
        // The word at 8 is the message count. Two tables of 8 bytes times 0x10000000 need 2^32
        // bytes, which wraps to 0 in 32-bit arithmetic, so a bounds check done in 32 bits could
        // let it pass.
        QTest::newRow("tables past the end") << withWord(good, 8, 0x10000000);
        // The word at 28 is the length of the first original, whose offset is 60. Their sum wraps
        // in 32 bits to 44, a position inside the file, so this too needs a wider sum.
        QTest::newRow("a string past the end") << withWord(good, 28, 0xfffffff0);
        QTest::newRow("not in UTF-8")
            << moFile({{"", "Content-Type: text/plain; charset=KOI8-R\n"}, {"File", "\xe6\xc1"}},
                      QDataStream::LittleEndian);
    }

    void refusesWhatIsNoCatalogue()
    {
        QFETCH(QByteArray, bytes);
        LetterPairCounts counts{};
        QString error;
        // A refusal has two parts, the false result and a message, and a caller that prints the
        // error relies on both.
        QVERIFY(!countCatalogue(bytes, counts, error));
        QVERIFY(!error.isEmpty());
    }

    // Half a count is added to every pair and to its row's total; 4 log2 of the share is rounded
    // to the nearest, then floored.
    void weighsPairsInQuarterBits()
    {
        // Three rows of the table show the three cases: a moderate count, one pair that outweighs
        // all others, and a row with no counts.
        LetterPairCounts counts{};
        counts[0][1] = 100;        // а: 100.5 / 116.5 and 0.5 / 116.5
        counts[1][2] = 1000000000; // б: so many that the rest fall to the floor
        const LetterPairTable table = quarterBitsOf(counts);
        QCOMPARE(table[0][1], -1);  // -0.85
        QCOMPARE(table[0][0], -31); // -31.45
        QCOMPARE(table[1][2], 0);
        // The unfloored value would be about -124, from 0.5 in a thousand million. The -31 above
        // must stay as it is, so the floor lies no higher than that.
        QCOMPARE(table[1][0], kWeightFloor);
        QCOMPARE(table[2][0], -20); // nothing counted: 0.5 / 16.5, -20.18
    }

    // The list names each catalogue by its contents: one that is missing or other than named
    // is reported, and nothing is counted.
    void reportsCataloguesNotAsNamed()
    {
        // The folder and the files in it are deleted when root goes out of scope, also when a
        // check fails and returns early.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QByteArray catalogue =
            moFile({{"", kUtf8Header}, {"File", "Файл"}}, QDataStream::LittleEndian);
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("locale")));
        lindrel::test::writeBytes(root.filePath(QStringLiteral("locale/a.mo")), catalogue);
        const QByteArray sha256 =
            QCryptographicHash::hash(catalogue, QCryptographicHash::Sha256).toHex();
        // Three entries after a note line: a.mo as it is, b.mo which is not written anywhere, and
        // a.mo again under a digest that is not its own. Both kinds of mismatch thus stand beside
        // one good entry.
        lindrel::test::writeBytes(root.filePath(QStringLiteral("list.txt")),
                                  "# a note\n" + sha256 + "  pkg-a  1.0  /locale/a.mo\n" + sha256 +
                                      "  pkg-b  2.0  /locale/b.mo\n" + QByteArray(64, '0') +
                                      "  pkg-c  3.0  /locale/a.mo\n");
        QString error;
        const auto list = readCatalogueList(root.filePath(QStringLiteral("list.txt")), error);
        QVERIFY2(list, qPrintable(error));
        // Three and not four: the line starting with # is no entry.
        QCOMPARE(list->size(), std::size_t(3));

        const CatalogueCount count = countNamedCatalogues(*list, root.path());
        // The messages follow the order of the list and give the path as listed, with its leading
        // slash, not the place under root where the file was looked for.
        QCOMPARE(count.notAsNamed,
                 QStringList({QStringLiteral("/locale/b.mo of pkg-b 2.0 is missing"),
                              QStringLiteral("/locale/a.mo of pkg-c 3.0 differs from the one "
                                             "named")}));
        // The first entry is good, yet its pairs are not counted either: a list that does not
        // fully match gives no partial table.
        QCOMPARE(pairCount(count.counts), std::uint64_t(0));

        // The same good entry on its own is counted, which shows that the zero above came from the
        // other two entries.
        const CatalogueCount asNamed = countNamedCatalogues({list->front()}, root.path());
        QVERIFY(asNamed.notAsNamed.isEmpty() && asNamed.error.isEmpty());
        // Файл gives _ф, фа, ай, йл and л_; the header adds none.
        QCOMPARE(pairCount(asNamed.counts), std::uint64_t(5));
    }
};

// Makes a main() without an application object, which these tests do not need as they use no event
// loop.
QTEST_APPLESS_MAIN(TestLetterPairs)
#include "tst_letterpairs.moc"
