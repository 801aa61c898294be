#include "convert/ListingCorpus.h"
#include "convert/TextDetector.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>

using namespace lindrel;
using namespace lindrel::test;

namespace {

QString verdictOf(const QByteArray& bytes)
{
    return kindName(detectTextKind(bytes.constData(), std::size_t(bytes.size())));
}

QByteArray utf8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

} // namespace

class TestTextDetector : public QObject {
    Q_OBJECT

private slots:
    // Every listing in every encoding, and files that are no text: the verdict a person
    // would give.
    void judgesTheCorpus_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QList<CorpusFile> files = listingFiles() + binaryFiles();
        for (const CorpusFile& file : files)
            QTest::newRow(qPrintable(file.name)) << file.bytes << kindName(file.expected);
    }

    void judgesTheCorpus()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(verdictOf(bytes), expected);
    }

    void judgesEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QByteArray listing866 =
            cp866(QStringLiteral("06:00 Новости\r\n06:10 Доброе утро\r\n"));
        const QByteArray listingUtf8 =
            utf8(u"06:00 Новости\r\n06:10 Доброе утро\r\n09:00 Жди меня\r\n");
        auto row = [](const char* name, const QByteArray& bytes, const char* expected) {
            QTest::newRow(name) << bytes << QString::fromLatin1(expected);
        };
        row("empty", QByteArray(), "Ascii");
        row("ASCII with CR, LF and CR LF", "06:00 News\r07:00 Film\n08:00 Sport\r\n", "Ascii");
        row("ASCII with tab, form feed and a printer escape", "a\tb\fc\x1B[1md", "Ascii");
        row("a text that starts with MZ", "MZ TV listing\r\n", "Ascii");
        row("DOS end-of-file bytes at the end", listing866 + "\x1A\x1A", "Cp866");
        row("end-of-file byte inside the text", listing866 + "\x1A" + listing866, "NotText");
        // A few control bytes in a text that reads clearly; spread through it, no text.
        row("NUL inside a listing", listing866 + QByteArray(1, '\0') + listing866, "Cp866");
        row("bell character", listing866 + "\x07", "Cp866");
        row("DEL character", listing866 + "\x7F", "Cp866");
        row("NUL padding to a 128-byte block",
            listing866 + QByteArray(128 - listing866.size(), '\0'), "Cp866");
        const QByteArray fidoBody =
            cp866(QStringLiteral("Привет, Вася!\r\nПрограмма передач на неделю будет завтра.\r\n"));
        const QByteArray kludges = "\x01MSGID: 2:5020/1 1a2b3c4d\r\n\x01PID: GoldED\r\n";
        row("FidoNet message with ^A lines", kludges + fidoBody + listing866, "Cp866");
        QStringEncoder koi8("KOI8-R");
        row("KOI8-R message with ^A lines",
            kludges + koi8.encode(QStringLiteral("Привет, Вася!\r\nПрограмма передач на неделю "
                                                 "будет завтра.\r\n06:00 Новости\r\n")),
            "Koi8r");
        QByteArray spread;
        for (char c : listing866 + listing866)
            spread += QByteArray(1, c) + (spread.size() % 8 == 0 ? QByteArray(1, '\0') : "");
        row("NULs spread through a listing", spread, "NotText");
        row("nothing but NULs", QByteArray(100, '\0'), "NotText");
        row("more NULs at the end than a block pads with", listing866 + QByteArray(70000, '\0'),
            "NotText");
        row("UTF-8 byte-order mark before ASCII",
            "\xEF\xBB\xBF"
            "06:00 News\r\n",
            "Utf8");
        row("UTF-8 byte-order mark alone", "\xEF\xBB\xBF", "Utf8");
        row("UTF-8 with an emoji", listingUtf8 + utf8(u"21:00 Кино 🎬\r\n"), "Utf8");
        row("UTF-8 with a Chinese name", listingUtf8 + utf8(u"21:00 Фильм 英雄\r\n"), "Utf8");
        row("UTF-8 cut inside its last character", listingUtf8 + utf8(u"Вести").chopped(1), "Utf8");
        row("UTF-8 with one stray Latin-1 byte", listingUtf8 + "caf\xE9\r\n" + listingUtf8, "Utf8");
        row("UTF-8 typography only", utf8(u"News — «CNN» №1"), "Utf8");
        row("one Russian word in an English listing",
            "06:00 Good Morning\r\n" + cp866(QStringLiteral("07:00 Россия\r\n")), "Cp866");
        // U+0824 is no character of a listing, and three letters decide nothing.
        row("three 866 letters that are also valid UTF-8", cp866(QStringLiteral("рад")), "Unsure");
        row("866 words that are also valid UTF-8", cp866(QStringLiteral("рад ран раз")), "Cp866");
    }

    void judgesEdgeCases()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(verdictOf(bytes), expected);
    }

    // One word over and over, as the guard's fuzz target writes it (up to 64 letters and a filler
    // word): one word of evidence however often it comes, and each reads as that word in its own
    // code page only.
    void judgesAWordRepeated_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char16_t* word, int times, const char16_t* filler,
                      Encoding encoding, const char* expected) {
            QString text = QString::fromUtf16(word);
            text[0] = text[0].toUpper();
            for (int i = 1; i < times; ++i)
                text += u' ' + QString::fromUtf16(word);
            if (*filler != 0)
                text += u' ' + QString::fromUtf16(filler);
            QTest::newRow(name) << encodeListing(text, encoding).value()
                                << QString::fromLatin1(expected);
        };
        row("Ералаш in 866", u"ералаш", 13, u"", Encoding::Cp866, "Cp866");
        row("Шоу in 866", u"шоу", 19, u"сериал", Encoding::Cp866, "Cp866");
        row("Шоу in 1251", u"шоу", 19, u"сериал", Encoding::Cp1251, "Cp1251");
        row("Час in 1251", u"час", 21, u"сериал", Encoding::Cp1251, "Cp1251");
        row("Футбол in 1251", u"футбол", 15, u"", Encoding::Cp1251, "Cp1251");
        row("Хоккей in KOI8-R", u"хоккей", 20, u"", Encoding::Koi8r, "Koi8r");
        row("Юмор in KOI8-R", u"юмор", 14, u"сериал", Encoding::Koi8r, "Koi8r");
        row("Дня in KOI8-R", u"дня", 34, u"", Encoding::Koi8r, "Koi8r");
    }

    void judgesAWordRepeated()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(verdictOf(bytes), expected);
    }

    // Block boundaries fall anywhere: inside UTF-8 sequences, between CR and LF, inside the
    // head where binary signatures are looked for.
    void sameVerdictInAnyBlocks_data() { judgesTheCorpus_data(); }

    void sameVerdictInAnyBlocks()
    {
        QFETCH(QByteArray, bytes);
        const TextKind whole = detectTextKind(bytes.constData(), std::size_t(bytes.size()));
        QRandomGenerator random(20261216);
        for (int round = 0; round < 20; ++round) {
            TextDetector detector;
            const int maxBlock = 1 + random.bounded(round < 10 ? 8 : 600);
            for (qsizetype at = 0; at < bytes.size();) {
                const qsizetype n =
                    qMin<qsizetype>(bytes.size() - at, random.bounded(maxBlock + 1));
                detector.add(bytes.constData() + at, std::size_t(n));
                at += n;
            }
            QCOMPARE(kindName(detector.verdict()), kindName(whole));
        }
    }

    // Long blocks are counted eight bytes a step, short ones byte by byte. The pair counts must
    // come out the same either way, wherever blocks end.
    void countsPairsTheSameEitherWay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxBlock"); // 0: the whole text in one block
        QRandomGenerator random(866);
        QByteArray noise(5000, '\0');
        for (char& c : noise)
            c = char(random.bounded(256));
        QByteArray listing;
        for (const CorpusFile& file : listingFiles())
            if (file.expected == TextKind::Cp866 && listing.size() < 20000)
                listing += file.bytes;
        // Runs of every length around a step, of bytes high and low.
        QByteArray runs;
        for (int length = 1; length < 40; ++length)
            runs += QByteArray(length, "\xCD \xB0"
                                       "0\n\xFF\x00"[length % 6]);
        const QByteArray frame = "\xC9" + QByteArray(4000, '\xCD') + "\xBB\r\n";
        for (int maxBlock : {0, 70, 600, 5000}) {
            const QByteArray split = QByteArray::number(maxBlock);
            QTest::newRow("random bytes, blocks up to " + split) << noise << maxBlock;
            QTest::newRow("866 listings, blocks up to " + split) << listing << maxBlock;
            QTest::newRow("runs, blocks up to " + split) << runs << maxBlock;
            QTest::newRow("a long frame line, blocks up to " + split) << frame << maxBlock;
        }
    }

    void countsPairsTheSameEitherWay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxBlock);
        struct PlainCounting {
            PlainCounting() { TextDetector::setPlainCountingForTests(true); }
            ~PlainCounting() { TextDetector::setPlainCountingForTests(false); }
        };
        std::vector<std::uint64_t> plain;
        {
            const PlainCounting byteByByte;
            TextDetector detector;
            detector.add(bytes.constData(), std::size_t(bytes.size()));
            plain = detector.pairCountsForTests();
        }
        QRandomGenerator random(20261216);
        TextDetector detector;
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype n = maxBlock == 0 ? bytes.size() : 1 + random.bounded(maxBlock);
            detector.add(bytes.constData() + at, std::size_t(qMin(n, bytes.size() - at)));
            at += n;
        }
        QVERIFY(detector.pairCountsForTests() == plain);
    }

    void reportsTheByteOrderMark_data()
    {
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<bool>("bom");
        QTest::newRow("whole") << QList<QByteArray>{"\xEF\xBB\xBFtext"} << true;
        QTest::newRow("split inside the mark")
            << QList<QByteArray>{"\xEF", "", "\xBB", "\xBFtext"} << true;
        QTest::newRow("no mark") << QList<QByteArray>{utf8(u"Вести")} << false;
        QTest::newRow("mark later in the text") << QList<QByteArray>{"a\xEF\xBB\xBF"} << false;
        QTest::newRow("too short for a mark") << QList<QByteArray>{"\xEF\xBB"} << false;
    }

    void reportsTheByteOrderMark()
    {
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(bool, bom);
        TextDetector detector;
        for (const QByteArray& block : blocks)
            detector.add(block.constData(), std::size_t(block.size()));
        QCOMPARE(detector.utf8Bom(), bom);
    }
};

QTEST_APPLESS_MAIN(TestTextDetector)
#include "tst_textdetector.moc"
