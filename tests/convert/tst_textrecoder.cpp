#include "convert/CodePage866.h"
#include "convert/TextRecoder.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <map>

using namespace lindrel;

namespace {

// The characters code page 1251 lacks, and the bytes the Windows OEM-to-ANSI conversion
// gives for them.
const std::map<int, int>& bestFit()
{
    static const std::map<int, int> table = [] {
        std::map<int, int> t;
        auto set = [&t](std::initializer_list<int> bytes, int to) {
            for (int b : bytes)
                t[b] = to;
        };
        set({0xB0, 0xB1, 0xB2}, '-');
        set({0xB3}, 0xA6);
        set({0xB4}, '+');
        set({0xB5, 0xB6}, 0xA6);
        set({0xB7, 0xB8}, 0xAC);
        set({0xB9, 0xBA}, 0xA6);
        set({0xBB}, 0xAC);
        set({0xBC, 0xBD, 0xBE}, '-');
        set({0xBF}, 0xAC);
        set({0xC0}, 'L');
        set({0xC1}, '+');
        set({0xC2}, 'T');
        set({0xC3}, '+');
        set({0xC4}, '-');
        set({0xC5}, '+');
        set({0xC6, 0xC7}, 0xA6);
        set({0xC8}, 'L');
        set({0xC9}, 0xE3);
        set({0xCA}, 0xA6);
        set({0xCB}, 'T');
        set({0xCC}, 0xA6);
        set({0xCD}, '=');
        set({0xCE}, '+');
        set({0xCF, 0xD0}, 0xA6);
        set({0xD1, 0xD2}, 'T');
        set({0xD3, 0xD4}, 'L');
        set({0xD5}, '-');
        set({0xD6}, 0xE3);
        set({0xD7, 0xD8}, '+');
        set({0xD9, 0xDA, 0xDB, 0xDC}, '-');
        set({0xDD, 0xDE}, 0xA6);
        set({0xDF}, '-');
        set({0xF9}, 0x95);
        set({0xFB}, 'v');
        set({0xFE}, 0xA6);
        return t;
    }();
    return table;
}

// The published tables: the 866 byte's character, and that character's 1251 byte; -1 where
// code page 1251 has no such character.
int publishedMapping(int byte)
{
    QStringDecoder from866("IBM866");
    QStringEncoder to1251("windows-1251");
    const QString character = from866.decode(QByteArray(1, char(byte)));
    const QByteArray result = to1251.encode(character);
    if (to1251.hasError() || result.size() != 1 || result == "?")
        return -1;
    return uchar(result[0]);
}

int expectedByte(int byte)
{
    if (byte < 0x80)
        return byte; // both code pages are ASCII there
    const auto fit = bestFit().find(byte);
    return fit != bestFit().end() ? fit->second : publishedMapping(byte);
}

// The line-break rules and the mapping, written the plain way over the whole text.
QByteArray reference(const QByteArray& in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else {
            out += char(expectedByte(uchar(c)));
        }
    }
    return out;
}

QByteArray recodeInBlocks(const QByteArray& in, QRandomGenerator& random, int maxBlock)
{
    QByteArray out(qsizetype(TextRecoder::maxOutput(in.size())), '\0');
    TextRecoder recoder;
    char* end = out.data();
    for (qsizetype at = 0; at < in.size();) {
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
    void mapsEveryHighByte_data()
    {
        QTest::addColumn<int>("byte");
        for (int b = 0x80; b <= 0xFF; ++b)
            QTest::addRow("0x%02X", b) << b;
    }

    void mapsEveryHighByte()
    {
        QFETCH(int, byte);
        const bool lacking = publishedMapping(byte) < 0;
        QCOMPARE(lacking, bestFit().count(byte) == 1); // exactly the 51 characters 1251 lacks
        QCOMPARE(int(kCp866ToCp1251[byte]), expectedByte(byte));
        QCOMPARE(recodeText(QByteArray(1, char(byte))), QByteArray(1, char(expectedByte(byte))));
    }

    void keepsAsciiAndControlBytes()
    {
        for (int b = 0; b < 0x80; ++b)
            QCOMPARE(int(kCp866ToCp1251[b]), b);
    }

    void recodesText_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("ascii with CR LF is unchanged")
            << QByteArray("06:00 News\r\n07:30 Film\r\n") << QByteArray("06:00 News\r\n07:30 Film\r\n");
        QTest::newRow("LF alone") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF CR") << QByteArray("\n\r") << QByteArray("\r\n\r\n");
        QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("\r\n\r\n");
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("lone CR at the very end") << QByteArray("x\r") << QByteArray("x\r\n");
        QTest::newRow("DOS end-of-file byte stays") << QByteArray("a\x1A") << QByteArray("a\x1A");
        QTest::newRow("NUL and what follows it are kept")
            << QByteArray("a\0b\nc", 5) << QByteArray("a\0b\r\nc", 6);
        QTest::newRow("Привет") << hex("8FE0A8A2A5E2") << hex("CFF0E8E2E5F2");
        QTest::newRow("recoding twice damages the text") << hex("CFF0E8E2E5F2") << hex("A6A8F8F2F5AA");
        QTest::newRow("Ukrainian, Ёё, №, no-break space")
            << test::cp866(QStringLiteral("Їжак Єва Ўсе №1 Ёлка ёж\u00A0°"))
            << test::cp1251(QStringLiteral("Їжак Єва Ўсе №1 Ёлка ёж\u00A0°"));
        QTest::newRow("a framed 16-byte block with a lone LF")
            << hex("C9") + QByteArray(14, '\xCD') + hex("BB0A")
            << "\xE3" + QByteArray(14, '=') + "\xAC\r\n";
    }

    void recodesText()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(recodeText(input), expected);
        QCOMPARE(reference(input), expected);
    }

    // Whatever the block sizes, the result is that of the plain rules on the whole text: a CR
    // at a block's end followed by an LF in the next, lone breaks, frames and NULs included.
    void blocksGiveTheBytesOfTheWholeText_data()
    {
        QTest::addColumn<QByteArray>("alphabet");
        QTest::addColumn<int>("maxBlock");
        const QByteArray russian = test::cp866(QStringLiteral("Программа передач на неделю РТР ОРТ"));
        QTest::newRow("text with CR LF, small blocks") << russian + "\r\n" << 7;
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
