// The text detector on generated listings: random lines in the styles providers send (frames,
// capitals, Ukrainian words, no-break spaces, typography), in every 8-bit code page a listing
// comes in. The fixed listings and the edge cases are in tst_textdetector.

#include "convert/RecodeFile.h"
#include "convert/TextDetector.h"
#include "jobs/RecodeJob.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopedArrayPointer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lindrel;

Q_DECLARE_METATYPE(lindrel::TextKind)

namespace lindrel {

// Found by QCOMPARE, so that a failure names the verdicts.
char* toString(TextKind kind)
{
    switch (kind) {
    case TextKind::Ascii:
        return qstrdup("Ascii");
    case TextKind::Cp866:
        return qstrdup("Cp866");
    case TextKind::Cp1251:
        return qstrdup("Cp1251");
    case TextKind::Utf8:
        return qstrdup("Utf8");
    case TextKind::Koi8r:
        return qstrdup("Koi8r");
    case TextKind::NotText:
        return qstrdup("NotText");
    case TextKind::Unsure:
        return qstrdup("Unsure");
    case TextKind::Cp1125:
        return qstrdup("Cp1125");
    case TextKind::Koi8u:
        return qstrdup("Koi8u");
    case TextKind::OtherCodePage:
        return qstrdup("OtherCodePage");
    case TextKind::Mixed:
        return qstrdup("Mixed");
    }
    return qstrdup("?");
}

} // namespace lindrel

namespace {

const QStringList kWords =
    QStringLiteral(
        "программа передач новости погода фильм сериал спорт футбол хоккей концерт утро вечер "
        "доброе утро страна мультфильмы документальный художественный телесериал итоги дня "
        "ток-шоу ёлка ёжик съезд объявление щедрый цирк жизнь чемпионат россии украины "
        "известия время вести подробности факты премьера повтор здоровье кулинарный поединок "
        "детский час музыка клип-парад ночное кино своя игра поле чудес жди меня взгляд")
        .split(u' ');
const QStringList kUkrainian =
    QStringLiteral(
        "програма передач новини погода фільм серіал їжак євро ранок вечір спорт українська")
        .split(u' ');

enum class Style { Plain, Framed, AllCaps, Ukrainian, NoBreakSpaces, Typography };

QString listing(QRandomGenerator& random, Style style, int minLetters)
{
    QString text;
    int letters = 0;
    if (style == Style::Framed)
        text += QStringLiteral("╔══════════════════════════════╗\r\n"
                               "║ ПРОГРАММА ПЕРЕДАЧ            ║\r\n"
                               "╚══════════════════════════════╝\r\n");
    while (letters < minLetters) {
        QString line = QStringLiteral("%1:%2")
                           .arg(random.bounded(24), 2, 10, QLatin1Char('0'))
                           .arg(random.bounded(6) * 10, 2, 10, QLatin1Char('0'));
        line += style == Style::NoBreakSpaces ? QChar(0x00A0) : QChar(u' ');
        const int words = 1 + random.bounded(6);
        for (int w = 0; w < words; ++w) {
            const QStringList& pool = style == Style::Ukrainian ? kUkrainian : kWords;
            QString word = pool[random.bounded(pool.size())];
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
    if (encoder.hasError())
        qFatal("not in %s", codec);
    return bytes;
}

// DOS and KOI8-R text has no Ukrainian і, typographic quotes, dashes or №: writers used the
// Latin i and ASCII.
QString withoutTypography(QString text)
{
    return text.replace(u'і', u'i')
        .replace(u'І', u'I')
        .replace(u'«', u'"')
        .replace(u'»', u'"')
        .replace(u'—', u'-')
        .replace(u'№', u'N');
}

// 1251 has no frame characters.
QString forWindows(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[═║╔╗╚╝╟─╢]")), QStringLiteral("="));
}

// The bytes of a listing as a file in `kind` holds it.
QByteArray asFile(TextKind kind, const QString& text)
{
    switch (kind) {
    case TextKind::Cp866:
        return encoded("IBM866", withoutTypography(text));
    case TextKind::Koi8r:
        return encoded("KOI8-R", withoutTypography(text));
    case TextKind::Cp1251:
        return encoded("windows-1251", forWindows(text));
    default:
        qFatal("no 8-bit code page");
    }
}

TextKind verdictOf(const QByteArray& bytes)
{
    return detectTextKind(bytes.constData(), std::size_t(bytes.size()));
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return st;
}

} // namespace

class TestListingVerdicts : public QObject {
    Q_OBJECT

private slots:
    // Random listings of 64 to 1024 bytes: the verdict must be right every time.
    void judgesListings_data()
    {
        QTest::addColumn<TextKind>("kind");
        QTest::addColumn<int>("style");
        auto row = [](const char* name, TextKind kind, Style style) {
            QTest::newRow(name) << kind << int(style);
        };
        row("866 plain", TextKind::Cp866, Style::Plain);
        row("866 framed", TextKind::Cp866, Style::Framed);
        row("866 all capitals", TextKind::Cp866, Style::AllCaps);
        row("866 Ukrainian", TextKind::Cp866, Style::Ukrainian);
        row("866 no-break spaces", TextKind::Cp866, Style::NoBreakSpaces);
        row("1251 plain", TextKind::Cp1251, Style::Plain);
        row("1251 all capitals", TextKind::Cp1251, Style::AllCaps);
        row("1251 Ukrainian", TextKind::Cp1251, Style::Ukrainian);
        row("1251 no-break spaces after times", TextKind::Cp1251, Style::NoBreakSpaces);
        row("1251 typography", TextKind::Cp1251, Style::Typography);
        // KOI8-R shares 866's frame characters and no-break space at other bytes, and its
        // capitals sit where 1251 has small letters.
        row("KOI8-R plain", TextKind::Koi8r, Style::Plain);
        row("KOI8-R framed", TextKind::Koi8r, Style::Framed);
        row("KOI8-R all capitals", TextKind::Koi8r, Style::AllCaps);
        row("KOI8-R no-break spaces", TextKind::Koi8r, Style::NoBreakSpaces);
    }

    void judgesListings()
    {
        QFETCH(TextKind, kind);
        QFETCH(int, style);
        QRandomGenerator random(uint(kind) * 64 + uint(style));
        int wrong = 0;
        for (int i = 0; i < 1000; ++i) {
            const QByteArray bytes =
                asFile(kind, listing(random, Style(style), 40 + random.bounded(400)));
            const TextKind verdict = verdictOf(bytes);
            if (verdict != kind && ++wrong == 1) {
                const QScopedArrayPointer<char> name(toString(verdict));
                qWarning("misjudged as %s: %s", name.data(), bytes.toHex().constData());
            }
        }
        QCOMPARE(wrong, 0);
    }

    // A few words are enough where a person would tell the code page at a glance.
    void shortTextsGetTheirVerdict_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextKind>("expected");
        QTest::newRow("empty") << QByteArray() << TextKind::Ascii;
        QTest::newRow("pure ASCII") << QByteArray("06:00 News\r\n07:00 CNN\r\n") << TextKind::Ascii;
        // Taken for 866 once, and recoded into nonsense.
        QTest::newRow("a handful of 1251 letters")
            << encoded("windows-1251", QStringLiteral("06:00 ТВ Утро")) << TextKind::Cp1251;
        QTest::newRow("a frame of 866 with a word")
            << encoded("IBM866", QStringLiteral("╔════╗\r\n║ТВ-1║\r\n╚════╝")) << TextKind::Cp866;
    }

    void shortTextsGetTheirVerdict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextKind, expected);
        QCOMPARE(verdictOf(bytes), expected);
    }

    // A frame line or doubled letters before any other letter must not tip the verdict.
    void runsDoNotTipTheVerdict_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextKind>("expected");
        const QString words =
            QStringLiteral(" Программа передач на неделю: сериалы, новости, спорт\r\n");
        QTest::newRow("866 text after a frame line")
            << encoded("IBM866", QStringLiteral("────────") + words) << TextKind::Cp866;
        QTest::newRow("1251 text after a row of dashes")
            << encoded("windows-1251", QStringLiteral("————————") + words) << TextKind::Cp1251;
        QTest::newRow("866 text with doubled letters first")
            << encoded("IBM866", QStringLiteral("Ввв сс") + words) << TextKind::Cp866;
    }

    void runsDoNotTipTheVerdict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextKind, expected);
        QCOMPARE(verdictOf(bytes), expected);
    }

    // Blocks of any size, empty ones too, give the verdict of the whole text.
    void blocksGiveTheSameVerdict()
    {
        const TextKind kinds[] = {TextKind::Cp866, TextKind::Cp1251, TextKind::Koi8r};
        QRandomGenerator random(3);
        for (int i = 0; i < 200; ++i) {
            const TextKind kind = kinds[random.bounded(3)];
            const QByteArray bytes = asFile(kind, listing(random, Style::Framed, 80));
            TextDetector detector;
            for (qsizetype at = 0; at < bytes.size();) {
                const qsizetype n = qMin<qsizetype>(bytes.size() - at, random.bounded(8));
                detector.add(bytes.constData() + at, size_t(n));
                at += n;
            }
            QCOMPARE(detector.verdict(), verdictOf(bytes));
            QCOMPARE(detector.verdict(), kind);
        }
    }

    // Recoding a file twice leaves it as the first recoding made it, untouched.
    void aSecondRecodingLeavesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UT1.TXT"));
        QRandomGenerator random(5);
        test::writeBytes(path, asFile(TextKind::Cp866, listing(random, Style::Framed, 200)));
        TextKind source = TextKind::Unsure;
        QCOMPARE(RecodeFile(test::native(path), nullptr, SourceEncoding::Detect, &source),
                 RecodeOutcome::Recoded);
        QCOMPARE(source, TextKind::Cp866);
        const QByteArray once = test::readBytes(path);
        // A rewrite puts a new file in the name's place, and while the old one is held open,
        // the new one cannot get its inode.
        QFile held(path);
        QVERIFY(held.open(QIODevice::ReadOnly));
        const struct stat before = statOf(path);
        QCOMPARE(RecodeFile(test::native(path), nullptr, SourceEncoding::Detect, &source),
                 RecodeOutcome::AlreadyCp1251);
        QCOMPARE(source, TextKind::Cp1251);
        QCOMPARE(test::readBytes(path), once);
        const struct stat after = statOf(path);
        QCOMPARE(after.st_dev, before.st_dev);
        QCOMPARE(after.st_ino, before.st_ino); // not even rewritten
        held.close();
        QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("UT1.TXT")}), QStringList());

        // The list goes on past such a file and names it.
        const QString other = dir.filePath(QStringLiteral("UT2.TXT"));
        test::writeBytes(other, "\x8F\xE0\xA8\xA2\xA5\xE2");
        const RecodeReport report =
            recodeEach(RecodeRequest({test::native(path), test::native(other)}));
        QVERIFY(!report.failed());
        QCOMPARE(test::fromNative(report.namesWith(RecodeOutcome::AlreadyCp1251)),
                 QStringList(path));
        QCOMPARE(test::readBytes(other), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
    }
};

QTEST_GUILESS_MAIN(TestListingVerdicts)
#include "tst_listingverdicts.moc"
