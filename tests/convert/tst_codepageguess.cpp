/*
 * Tests the guess whether bytes are already in code page 1251 or still need recoding from 866, and
 * the file recoding that relies on it. Random listings are built from word lists, adapted to what
 * the target code page can hold, encoded and judged. Further cases cover scant evidence,
 * misleading runs of one byte, input in small blocks and a second recoding of the same file. The
 * generators have fixed seeds, so a failure can be repeated.
 */
#include "convert/CodePageGuess.h"
#include "convert/RecodeFile.h"
#include "convert/RecodeFiles.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace lindrel;

namespace {

// The literals are joined before the split, so each needs its closing space except the last;
// without it two words would fuse. A doubled space would give an empty word, and listing() writes
// to the first character of each word.
const QStringList kWords = QStringLiteral(
    "программа передач новости погода фильм сериал спорт футбол хоккей концерт утро вечер "
    "доброе утро страна мультфильмы документальный художественный телесериал итоги дня "
    "ток-шоу ёлка ёжик съезд объявление щедрый цирк жизнь чемпионат россии украины "
    "известия время вести подробности факты премьера повтор здоровье кулинарный поединок "
    "детский час музыка клип-парад ночное кино своя игра поле чудес жди меня взгляд").split(u' ');
const QStringList kUkrainian = QStringLiteral(
    "програма передач новини погода фільм серіал їжак євро ранок вечір спорт українська").split(u' ');

enum class Style { Plain, Framed, AllCaps, Ukrainian, NoBreakSpaces, Typography };

// Adds whole lines until the words hold at least minLetters characters, so the result usually runs
// over. Times, frames and the «Премьера» suffix do not count. The generator moves on with each
// call, so repeated calls give different listings.
QString listing(QRandomGenerator& random, Style style, int minLetters)
{
    QString text;
    int letters = 0;
    if (style == Style::Framed)
        text += QStringLiteral("╔══════════════════════════════╗\r\n║ ПРОГРАММА ПЕРЕДАЧ            ║\r\n╚══════════════════════════════╝\r\n");
    while (letters < minLetters) {
        // Times run from 00:00 to 23:50 in steps of ten minutes.
        QString line = QStringLiteral("%1:%2").arg(random.bounded(24), 2, 10, QLatin1Char('0')).arg(random.bounded(6) * 10, 2, 10, QLatin1Char('0'));
        line += style == Style::NoBreakSpaces ? QChar(0x00A0) : QChar(u' ');
        const int words = 1 + random.bounded(6);
        for (int w = 0; w < words; ++w) {
            const QStringList& pool = style == Style::Ukrainian ? kUkrainian : kWords;
            QString word = pool[random.bounded(pool.size())];
            // The first word of a line gets a capital, and about one in eight of the others. The
            // word is a copy, so the shared list stays unchanged.
            if (w == 0 || random.bounded(8) == 0)
                word[0] = word[0].toUpper();
            letters += word.size();
            line += word + u' ';
        }
        if (style == Style::Typography)
            line += QStringLiteral("«Премьера» — №%1").arg(random.bounded(100));
        if (style == Style::Framed)
            line = QStringLiteral("║ ") + line + QStringLiteral(" ║");
        text += (style == Style::AllCaps ? line.toUpper() : line) + QStringLiteral("\r\n");
    }
    if (style == Style::Framed)
        text += QStringLiteral("╟──────────────────────────────╢\r\n");
    return text;
}

QByteArray encoded(const char* codec, const QString& text)
{
    QStringEncoder encoder(codec);
    QByteArray bytes = encoder.encode(text);
    // Ends the whole test program, since a text the codec cannot hold means the test data is
    // wrong. Generated text has to go through forDos() or forWindows() first.
    if (encoder.hasError())
        qFatal("not in %s", codec);
    return bytes;
}

// DOS text has no Ukrainian і, typographic quotes or dashes; writers used the Latin i and ASCII.
QString forDos(QString text)
{
    return text.replace(u'і', u'i').replace(u'І', u'I').replace(u'«', u'"').replace(u'»', u'"').replace(u'—', u'-').replace(u'№', u'N');
}

QString forWindows(QString text)
{
    // The class lists each frame character that listing() draws. A new one must be added here, or
    // encoded() stops the run for 1251. As "=" is ASCII, frames leave no upper-half bytes in these
    // texts.
    return text.replace(QRegularExpression(QStringLiteral("[═║╔╗╚╝╟─╢]")), QStringLiteral("="));
}

} // namespace

class TestCodePageGuess : public QObject {
    Q_OBJECT

private slots:
    // Random listings of 64 to 1024 bytes: the verdict must be right every time.
    void judgesListings_data()
    {
        // The last column is the expected answer of looksLikeCp1251(). It is true for the KOI8-R
        // row as well, because such a file must not be recoded as if it were 866.
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("already1251");
        auto row = [](const char* name, const char* codec, Style style, bool already) {
            QTest::newRow(name) << QByteArray(codec) << int(style) << already;
        };
        row("866 plain", "IBM866", Style::Plain, false);
        row("866 framed", "IBM866", Style::Framed, false);
        row("866 all capitals", "IBM866", Style::AllCaps, false);
        row("866 Ukrainian", "IBM866", Style::Ukrainian, false);
        row("866 no-break spaces", "IBM866", Style::NoBreakSpaces, false);
        row("1251 plain", "windows-1251", Style::Plain, true);
        row("1251 all capitals", "windows-1251", Style::AllCaps, true);
        row("1251 Ukrainian", "windows-1251", Style::Ukrainian, true);
        row("1251 no-break spaces after times", "windows-1251", Style::NoBreakSpaces, true);
        row("1251 typography", "windows-1251", Style::Typography, true);
        row("KOI8-R is not 866 either", "KOI8-R", Style::Plain, true);
    }

    void judgesListings()
    {
        QFETCH(QByteArray, codec);
        QFETCH(int, style);
        QFETCH(bool, already1251);
        // Called without a seed, qHash() uses 0 and not the seed of the process, so a row gets the
        // same listings on each run of the same build. The style keeps rows with one codec apart.
        QRandomGenerator random(uint(qHash(codec) ^ uint(style)));
        int wrong = 0;
        for (int i = 0; i < 1000; ++i) {
            QString text = listing(random, Style(style), 40 + random.bounded(400));
            text = codec == "IBM866" ? forDos(text) : forWindows(text);
            const QByteArray bytes = encoded(codec.constData(), text);
            // Counts each wrong verdict but prints only the first, as ++wrong is reached only on a
            // mismatch. The bytes are shown in hex so that the case can be rebuilt.
            if (looksLikeCp1251(bytes.constData(), size_t(bytes.size())) != already1251 && ++wrong == 1)
                qWarning("misjudged: %s", bytes.toHex().constData());
        }
        QCOMPARE(wrong, 0);
    }

    void tooLittleEvidenceMeansRecode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("pure ASCII") << QByteArray("06:00 News\r\n07:00 CNN\r\n");
        // Six Cyrillic letters are too few to prove 1251, so the answer stays false although the
        // text is in fact 1251.
        QTest::newRow("a handful of 1251 letters") << encoded("windows-1251", QStringLiteral("06:00 ТВ Утро"));
        // Read as 1251, frame bytes are letters too: ╔ is 0xC9, or Й, and ═ is 0xCD, or Н. They
        // must not count as proof of 1251.
        QTest::newRow("a frame of 866 with a word") << encoded("IBM866", QStringLiteral("╔════╗\r\n║ТВ-1║\r\n╚════╝"));
    }

    void tooLittleEvidenceMeansRecode()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!looksLikeCp1251(bytes.constData(), size_t(bytes.size())));
    }

    // A frame line or doubled letters before any other letter must not tip the verdict.
    void runsDoNotTipTheVerdict_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("already1251");
        const QString words = QStringLiteral(" Программа передач на неделю: сериалы, новости, спорт\r\n");
        // In 866 the line ─ is 0xC4, which 1251 reads as Д, so the text opens with eight equal
        // letters under the wrong reading.
        QTest::newRow("866 text after a frame line") << encoded("IBM866", QStringLiteral("────────") + words) << false;
        // The reverse case: the 1251 dash is 0x97, which 866 reads as Ч.
        QTest::newRow("1251 text after a row of dashes") << encoded("windows-1251", QStringLiteral("————————") + words) << true;
        QTest::newRow("866 text with doubled letters first") << encoded("IBM866", QStringLiteral("Ввв сс") + words) << false;
    }

    void runsDoNotTipTheVerdict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, already1251);
        QCOMPARE(looksLikeCp1251(bytes.constData(), size_t(bytes.size())), already1251);
    }

    // Blocks of any size give the verdict of the whole text.
    void blocksGiveTheSameVerdict()
    {
        QRandomGenerator random(3);
        for (int i = 0; i < 200; ++i) {
            const bool windows = random.bounded(2);
            const QString text = listing(random, Style::Framed, 80);
            const QByteArray bytes = windows ? encoded("windows-1251", forWindows(text)) : encoded("IBM866", forDos(text));
            CodePageGuess guess;
            for (qsizetype at = 0; at < bytes.size();) {
                // Blocks of 1 to 7 bytes, the last cut to what remains, split the text at
                // arbitrary places. Whatever the guess needs from earlier bytes has to survive
                // between calls to add().
                const qsizetype n = qMin<qsizetype>(bytes.size() - at, 1 + random.bounded(7));
                guess.add(bytes.constData() + at, size_t(n));
                at += n;
            }
            // Compares the two ways of feeding the same bytes, not the right answer;
            // judgesListings() checks that.
            QCOMPARE(guess.isAlreadyCp1251(), looksLikeCp1251(bytes.constData(), size_t(bytes.size())));
        }
    }

    // Recoding a file twice leaves it as the first recoding made it, untouched.
    void aSecondRecodingLeavesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UT1.TXT"));
        QRandomGenerator random(5);
        test::writeBytes(path, encoded("IBM866", forDos(listing(random, Style::Framed, 200))));
        QString error;
        QCOMPARE(RecodeFile(path, &error), RecodeOutcome::Recoded);
        const QByteArray once = test::readBytes(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        // Lets the clock move on, so that a rewrite would show as a later modification time. Both
        // times are read through a new QFileInfo, which has no cached value.
        QTest::qWait(20);
        QCOMPARE(RecodeFile(path, &error), RecodeOutcome::AlreadyCp1251);
        QCOMPARE(test::readBytes(path), once);
        QCOMPARE(QFileInfo(path).lastModified(), modified); // not even rewritten
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("UT1.TXT")}), QStringList());

        // The list goes on past such a file and names it.
        const QString other = dir.filePath(QStringLiteral("UT2.TXT"));
        // Six upper-half bytes are too little evidence for 1251, so this file is recoded: 0x8F
        // must come out as 0xCF.
        test::writeBytes(other, "\x8F\xE0\xA8\xA2\xA5\xE2");
        QStringList left;
        // A file left alone is no failure: the call still succeeds, reports that file in the list
        // and recodes the one after it.
        QVERIFY(RecodeFiles({path, other}, &left, &error));
        QCOMPARE(left, QStringList(path));
        QCOMPARE(test::readBytes(other), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
    }
};

QTEST_GUILESS_MAIN(TestCodePageGuess)
#include "tst_codepageguess.moc"
