/*
 * Tests the recoding of CP866 text to CP1251, in which CR, LF and CR LF all come out as CR LF.
 * Fixed rows pin down recodeText and, with the same expected bytes, a plain model of the rules
 * called reference. Random texts then compare that model with recodeText and with a TextRecoder
 * fed in blocks of random size. A TextRecoder carries state from one block to the next, so finish
 * has to follow the last block before the output length is taken.
 */
#include "convert/CodePages.h"
#include "convert/TextRecoder.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QTest>

using namespace lindrel;

namespace {

// The line-break rules and the mapping, written the plain way over the whole text.
QByteArray reference(const QByteArray& in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // A CR takes the LF after it along, so CR CR LF gives two breaks, not three: the first
            // CR stands alone and the second pairs up. The size check keeps a CR in last place
            // from looking past the end.
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else {
            // Without the cast, a signed char would index below the table: 0x8F would become -113.
            out += char(kCp866ToCp1251[uchar(c)]);
        }
    }
    return out;
}

QByteArray recodeInBlocks(const QByteArray& in, QRandomGenerator& random, int maxBlock)
{
    // The recoder writes through a raw pointer, so room for the longest possible output is taken
    // up front and out is not resized until finish has returned.
    QByteArray out(qsizetype(TextRecoder::maxOutput(in.size())), '\0');
    TextRecoder recoder;
    char* end = out.data();
    for (qsizetype at = 0; at < in.size();) {
        // A block has 1 to maxBlock bytes, so the loop advances on each pass; the last block is
        // cut to what is left.
        const qsizetype n = qMin<qsizetype>(in.size() - at, 1 + random.bounded(maxBlock));
        end = recoder.recode(in.constData() + at, size_t(n), end);
        at += n;
    }
    end = recoder.finish(end);
    out.truncate(end - out.constData());
    return out;
}

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

} // namespace

class TestTextRecoder : public QObject {
    Q_OBJECT

private slots:
    // Every byte but CR and LF goes through the table (which tst_codepages checks).
    void mapsEveryByteThroughTheTable()
    {
        // CR and LF are left out because a single one comes back as two bytes.
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                QCOMPARE(recodeText(QByteArray(1, char(b))),
                         QByteArray(1, char(kCp866ToCp1251[b])));
    }

    void recodesText_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("ascii with CR LF is unchanged")
            << QByteArray("06:00 News\r\n07:30 Film\r\n")
            << QByteArray("06:00 News\r\n07:30 Film\r\n");
        QTest::newRow("LF alone") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF CR") << QByteArray("\n\r") << QByteArray("\r\n\r\n");
        QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("\r\n\r\n");
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("lone CR at the very end") << QByteArray("x\r") << QByteArray("x\r\n");
        QTest::newRow("DOS end-of-file byte stays") << QByteArray("a\x1A") << QByteArray("a\x1A");
        // The sizes are given because a QByteArray built from a bare literal ends at the first
        // NUL, here right after the a.
        QTest::newRow("NUL and what follows it are kept")
            << QByteArray("a\0b\nc", 5) << QByteArray("a\0b\r\nc", 6);
        QTest::newRow("Привет") << hex("8FE0A8A2A5E2") << hex("CFF0E8E2E5F2");
        // The input is the output of the row above, taken for CP866 once more: E8, there the
        // CP1251 и, is now read as ш and becomes F8.
        QTest::newRow("recoding twice damages the text")
            << hex("CFF0E8E2E5F2") << hex("A6A8F8F2F5AA");
        QTest::newRow("Ukrainian, Ёё, №, no-break space")
            << test::cp866(QStringLiteral("Їжак Єва Ўсе №1 Ёлка ёж\u00A0°"))
            << test::cp1251(QStringLiteral("Їжак Єва Ўсе №1 Ёлка ёж\u00A0°"));
        // C9, fourteen CD and BB make 16 bytes, so the LF is the first byte after them.
        QTest::newRow("a framed 16-byte block with a lone LF")
            << hex("C9") + QByteArray(14, '\xCD') + hex("BB0A")
            << "\xE3" + QByteArray(14, '=') + "\xAC\r\n";
    }

    void recodesText()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(recodeText(input), expected);
        // The model is held to the same hand-written bytes because the random test takes its
        // expected results from it.
        QCOMPARE(reference(input), expected);
    }

    // Whatever the block sizes, the result is that of the plain rules on the whole text: a CR
    // at a block's end followed by an LF in the next, lone breaks, frames and NULs included.
    void blocksGiveTheBytesOfTheWholeText_data()
    {
        QTest::addColumn<QByteArray>("alphabet");
        QTest::addColumn<int>("maxBlock");
        const QByteArray russian =
            test::cp866(QStringLiteral("Программа передач на неделю РТР ОРТ"));
        // Bytes are drawn singly from the alphabet, so CR and LF come independently and lone ones
        // turn up in this row too.
        QTest::newRow("text with CR LF, small blocks") << russian + "\r\n" << 7;
        // Texts stay below 300 bytes, so with this limit most of them go through in a single call.
        QTest::newRow("text with CR LF, large blocks") << russian + "\r\n" << 4096;
        QTest::newRow("many lone breaks") << QByteArray("ab\r\n\r\r\n\n") + russian << 33;
        QTest::newRow("box drawing") << hex("B0B3C4C9CDBBBACCD9DADBFEFF0D0A") << 64;
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all += char(b);
            return all;
        }() << 100;
    }

    void blocksGiveTheBytesOfTheWholeText()
    {
        QFETCH(QByteArray, alphabet);
        QFETCH(int, maxBlock);
        // The fixed seed gives the same texts and cuts on each run, so a failing round can be
        // repeated.
        QRandomGenerator random(20261215);
        for (int round = 0; round < 200; ++round) {
            QByteArray text;
            const int length = random.bounded(300);
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(alphabet.size())];
            const QByteArray expected = reference(text);
            QCOMPARE(recodeText(text), expected);
            QCOMPARE(recodeInBlocks(text, random, maxBlock), expected);
        }
    }
};

QTEST_APPLESS_MAIN(TestTextRecoder)
#include "tst_textrecoder.moc"
