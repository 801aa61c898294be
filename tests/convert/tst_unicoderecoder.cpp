/*
 * Checks that text in UTF-8, KOI8-R, KOI8-U or code page 1125 comes out as Windows-1251 with CR LF
 * breaks, and that text which 1251 cannot hold is refused with its line and character. Inputs go
 * through recodeToCp1251 in one call and, cut into pieces, through an UnicodeRecoder object, and
 * both ways must agree. Piecewise use has a fixed order: recode() block after block, then
 * finish(), with one end pointer that the calls take and move forward in a buffer sized
 * beforehand. Frames are expected as the 866 table gives them, so the two recodings keep the same
 * substitutes.
 */
#include "convert/CodePages.h"
#include "convert/UnicodeRecoder.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

using namespace lindrel;
using namespace lindrel::test;

// Test rows carry their values in a QVariant, which needs the enum known to Qt's meta-type system.
// The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(lindrel::UnicodeRecoder::Source)

namespace {

using Source = UnicodeRecoder::Source;

QByteArray utf8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

// Stops the whole run when a character has no KOI8-R code: a row built on a replacement byte would
// test another text than the one written.
QByteArray koi8r(const char16_t* text)
{
    QStringEncoder encoder("KOI8-R");
    // encode() returns a lazy object; storing it in a QByteArray runs the conversion, so
    // hasError() below speaks of this text.
    QByteArray bytes = encoder.encode(QString::fromUtf16(text));
    if (encoder.hasError())
        qFatal("not in KOI8-R");
    return bytes;
}

// What the 866 recoding makes of the same text: frames get the same best-fit bytes.
QByteArray asFrom866(const char16_t* text)
{
    QByteArray bytes = cp866(QString::fromUtf16(text));
    // The cast to uchar keeps the index within 0 to 255. Where char is signed, byte 0xCD would
    // otherwise index the table at -51.
    for (char& b : bytes)
        b = char(kCp866ToCp1251[uchar(b)]);
    return bytes;
}

// Feeds the input in random blocks of 0 to 5 bytes, so that empty blocks and cuts inside a
// sequence both occur. An empty block leaves `at` where it is, and the loop draws again.
QByteArray recodeInBlocks(const QByteArray& in, Source source, QRandomGenerator& random)
{
    // The recoder is told no buffer size, so the room for the whole output, finish() included, has
    // to be there before the first call.
    QByteArray out(qsizetype(UnicodeRecoder::maxOutput(in.size())), '\0');
    UnicodeRecoder recoder(source);
    // `end` is both the place where a call writes and the place where it reports its new end, so
    // the outputs of successive blocks join without a gap.
    char* end = out.data();
    for (qsizetype at = 0; at < in.size();) {
        const qsizetype n = qMin<qsizetype>(in.size() - at, random.bounded(6));
        if (!recoder.recode(in.constData() + at, size_t(n), end, &end))
            qFatal("recoding failed");
        at += n;
    }
    // A text that ends inside a sequence shows itself only here, when no further block can
    // complete it.
    if (!recoder.finish(end, &end))
        qFatal("recoding failed at the end");
    // Cuts off the zero filling after the last byte written, so that the comparison sees the
    // output alone.
    out.truncate(end - out.constData());
    return out;
}

} // namespace

// Qt Test runs each private slot; one whose name ends in _data fills the rows that the slot
// without that ending then goes through one by one.
class TestUnicodeRecoder : public QObject {
    Q_OBJECT

private slots:
    void recodes_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << Source::Utf8 << QByteArray() << QByteArray();
        QTest::newRow("UTF-8 letters") << Source::Utf8 << utf8(u"Привет, Ёжик! Їжак")
                                       << cp1251(QStringLiteral("Привет, Ёжик! Їжак"));
        QTest::newRow("UTF-8 byte-order mark dropped")
            << Source::Utf8 << "\xEF\xBB\xBF" + utf8(u"Вести") << cp1251(QStringLiteral("Вести"));
        QTest::newRow("only the byte-order mark")
            << Source::Utf8 << QByteArray("\xEF\xBB\xBF") << QByteArray();
        QTest::newRow("typography") << Source::Utf8 << utf8(u"«Время» — №1 … “x” €\u00A0")
                                    << cp1251(QStringLiteral("«Время» — №1 … “x” €\u00A0"));
        QTest::newRow("double and single frames as from 866")
            << Source::Utf8 << utf8(u"╔═╦╗║╟─╫╢┌┬┐│├┼┤└┴┘╚╩╝╒╕╘╛")
            << asFrom866(u"╔═╦╗║╟─╫╢┌┬┐│├┼┤└┴┘╚╩╝╒╕╘╛");
        QTest::newRow("shades, blocks and signs as from 866")
            << Source::Utf8 << utf8(u"░▒▓█▄▌▐▀■√∙·°¤") << asFrom866(u"░▒▓█▄▌▐▀■√∙·°¤");
        // "\n\r" is two breaks, not one: the LF ends the line "d" and the CR after it ends an
        // empty line, so "d\n\re\r" becomes "d\r\n\r\ne\r\n".
        QTest::newRow("line breaks") << Source::Utf8 << QByteArray("a\nb\rc\r\nd\n\re\r")
                                     << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
        QTest::newRow("no break added at the end")
            << Source::Utf8 << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("KOI8-R letters") << Source::Koi8r << koi8r(u"Доброе утро, Ёлка")
                                        << cp1251(QStringLiteral("Доброе утро, Ёлка"));
        QTest::newRow("KOI8-R frames as from 866")
            << Source::Koi8r << koi8r(u"╔═╗\n║ё║\r└─┘░▓█") << asFrom866(u"╔═╗\r\n║ё║\r\n└─┘░▓█");
        // The Ukrainian letters where each code page has them, and 1125's frames as 866's.
        QTest::newRow("KOI8-U letters")
            << Source::Koi8u << QByteArray::fromHex("bdc1adc1b4c1a4c1b6c1a6c1b7c1a7")
            << cp1251(QStringLiteral("ҐаґаЄаєаІаіаЇаї"));
        QTest::newRow("1125 letters and frames")
            << Source::Cp1125 << QByteArray::fromHex("f2a0f3a0f4a0f5a0f6a0f7a0f8a0f90ac9cdbb")
            << QByteArray(cp1251(QStringLiteral("ҐаґаЄаєаІаіаЇаї\r\n")) + asFrom866(u"╔═╗"));
    }

    void recodes()
    {
        QFETCH(Source, source);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        UnicodeRecoder::Failure failure;
        // value_or() makes a refused text show as a mismatch with "failed", where reading an empty
        // optional would be undefined.
        QCOMPARE(recodeToCp1251(input, source, &failure).value_or("failed"), expected);
        // The fixed seed gives the same cuts in each run, so a failure can be repeated. The
        // generator carries on from round to round, which makes the thirty rounds cut differently.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 30; ++round)
            QCOMPARE(recodeInBlocks(input, source, random), expected);
    }

    // A block boundary inside a sequence, or between CR and LF, changes nothing.
    void blockBoundaries_data()
    {
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<QByteArray>("expected");
        // Н is D0 9D, Т is D0 A2 and В is D0 92: the first two blocks end on a lead byte whose
        // second byte opens the next block.
        QTest::newRow("inside a letter") << QList<QByteArray>{"\xD0", "\x9D\xD0\xA2\xD0", "\x92"}
                                         << cp1251(QStringLiteral("НТВ"));
        // E2 95 90 is ═, expected as a plain "=". The empty block in the middle must not be taken
        // for the end of the sequence.
        QTest::newRow("inside a frame character")
            << QList<QByteArray>{"\xE2", "", "\x95", "\x90"} << QByteArray("=");
        // The last literal is split because a hex escape takes all the hex digits that follow:
        // "\xBFa" would be a single escape, too large for a char.
        QTest::newRow("inside the byte-order mark") << QList<QByteArray>{"\xEF", "\xBB",
                                                                         "\xBF"
                                                                         "a"}
                                                    << QByteArray("a");
        // The CR and LF split over two blocks make one break, while the CR after "b", followed by
        // an empty block and then "c", makes a break of its own.
        QTest::newRow("between CR and LF")
            << QList<QByteArray>{"a\r", "\nb\r", "", "c"} << QByteArray("a\r\nb\r\nc");
    }

    void blockBoundaries()
    {
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(QByteArray, expected);
        UnicodeRecoder recoder(Source::Utf8);
        // The longest output of these rows is the 7 bytes of "a\r\nb\r\nc". A longer row may need
        // a larger buffer.
        QByteArray out(64, '\0');
        char* end = out.data();
        for (const QByteArray& block : blocks)
            QVERIFY(recoder.recode(block.constData(), size_t(block.size()), end, &end));
        QVERIFY(recoder.finish(end, &end));
        out.truncate(end - out.constData());
        QCOMPARE(out, expected);
    }

    // `character` is the refused character itself or, when `invalidUtf8` is true, the first byte
    // of the bad sequence written as "0x" and two hex digits.
    void stopsAtWhat1251CannotHold_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("invalidUtf8");
        QTest::newRow("emoji on line 3") << Source::Utf8 << utf8(u"06:00\r\n07:00\r\nКино 🎬")
                                         << qint64(3) << QStringLiteral("🎬") << false;
        QTest::newRow("Chinese name after LF breaks") << Source::Utf8 << utf8(u"a\nb\nФильм «英雄»")
                                                      << qint64(3) << QStringLiteral("英") << false;
        QTest::newRow("lone CRs count as breaks")
            << Source::Utf8 << utf8(u"a\rb\r\r€ ½") << qint64(4) << QStringLiteral("½") << false;
        // The mark is dropped at the very start only; further on it is the character U+FEFF, which
        // 1251 lacks.
        QTest::newRow("a byte-order mark inside the text")
            << Source::Utf8 << utf8(u"a\uFEFF") << qint64(1) << QStringLiteral("\uFEFF") << false;
        QTest::newRow("byte 0xFF") << Source::Utf8 << QByteArray("ab\r\n\xFF") << qint64(2)
                                   << QStringLiteral("0xFF") << true;
        QTest::newRow("stray continuation byte")
            << Source::Utf8 << QByteArray("\x80") << qint64(1) << QStringLiteral("0x80") << true;
        // D0 opens a two-byte sequence that "A" cannot complete; the report names the lead byte,
        // not the letter. The literal is split so that "A" is not read into the escape.
        QTest::newRow("sequence cut by ASCII") << Source::Utf8
                                               << QByteArray("\xD0"
                                                             "A")
                                               << qint64(1) << QStringLiteral("0xD0") << true;
        QTest::newRow("text ends inside a sequence") << Source::Utf8 << QByteArray("x\n\xE2\x95")
                                                     << qint64(2) << QStringLiteral("0xE2") << true;
        // C0 AF would spell "/" in two bytes, and UTF-8 forbids any form longer than the shortest.
        QTest::newRow("overlong slash") << Source::Utf8 << QByteArray("\xC0\xAF") << qint64(1)
                                        << QStringLiteral("0xC0") << true;
        QTest::newRow("overlong three-byte form") << Source::Utf8 << QByteArray("\xE0\x80\xAF")
                                                  << qint64(1) << QStringLiteral("0xE0") << true;
        // ED A0 80 would be U+D800, half of a UTF-16 pair, which UTF-8 must not carry.
        QTest::newRow("surrogate") << Source::Utf8 << QByteArray("\xED\xA0\x80") << qint64(1)
                                   << QStringLiteral("0xED") << true;
        // F4 90 80 80 would be U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << Source::Utf8 << QByteArray("\xF4\x90\x80\x80")
                                         << qint64(1) << QStringLiteral("0xF4") << true;
        QTest::newRow("KOI8-R integral sign")
            << Source::Koi8r << koi8r(u"a\r\n⌠x⌡") << qint64(2) << QStringLiteral("⌠") << false;
        QTest::newRow("KOI8-R division sign")
            << Source::Koi8r << koi8r(u"÷") << qint64(1) << QStringLiteral("÷") << false;
    }

    void stopsAtWhat1251CannotHold()
    {
        QFETCH(Source, source);
        QFETCH(QByteArray, input);
        QFETCH(qint64, line);
        QFETCH(QString, character);
        QFETCH(bool, invalidUtf8);
        UnicodeRecoder::Failure failure;
        QVERIFY(!recodeToCp1251(input, source, &failure));
        QCOMPARE(failure.line, line);
        QCOMPARE(failure.character, character);
        QCOMPARE(failure.invalidUtf8, invalidUtf8);

        // Fed a byte at a time, it stops at the same place, and stays stopped.
        UnicodeRecoder recoder(source);
        QByteArray out(qsizetype(UnicodeRecoder::maxOutput(input.size())), '\0');
        char* end = out.data();
        bool ok = true;
        // The call stands before `&& ok` so that the bytes after a failure are still fed; in the
        // other order they would be skipped.
        for (const char c : input)
            ok = recoder.recode(&c, 1, end, &end) && ok;
        ok = recoder.finish(end, &end) && ok;
        QVERIFY(!ok);
        // The failure must still be the first one met, though more bytes and finish() came after
        // it.
        QCOMPARE(recoder.failure().line, line);
        QCOMPARE(recoder.failure().character, character);
        QVERIFY(!recoder.recode("a", 1, end, &end));
    }
};

// Runs without an application object, since nothing here needs an event loop. The .moc include
// that follows brings in the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_APPLESS_MAIN(TestUnicodeRecoder)
#include "tst_unicoderecoder.moc"
