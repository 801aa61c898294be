#include "convert/CodePages.h"
#include "convert/Utf8.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <map>

using namespace lindrel;

namespace {

// The characters code page 1251 lacks, and the bytes the Windows OEM-to-ANSI conversion gives
// for them, written out by 866 byte apart from the program's own table.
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

// The character of one byte in Qt's codec (ICU's published table).
char16_t published(const char* codec, int byte)
{
    const QString character = QStringDecoder(codec).decode(QByteArray(1, char(byte)));
    return character.size() == 1 ? character[0].unicode() : 0;
}

// The byte of `character` in Qt's codec, or -1 where the code page has no such character.
int publishedByte(const char* codec, char16_t character)
{
    QStringEncoder encoder(codec);
    const QByteArray result = encoder.encode(QString(QChar(character)));
    if (encoder.hasError() || result.size() != 1 || result == "?")
        return -1;
    return uchar(result[0]);
}

} // namespace

class TestCodePages : public QObject {
    Q_OBJECT

private slots:
    // Each high half is what ICU publishes, byte for byte. The one exception: 0x98 of 1251 is
    // unassigned, where ICU keeps the C1 control U+0098.
    void highHalvesAreThePublishedOnes_data()
    {
        QTest::addColumn<int>("byte");
        for (int b = 0x80; b <= 0xFF; ++b)
            QTest::addRow("0x%02X", b) << b;
    }

    void highHalvesAreThePublishedOnes()
    {
        QFETCH(int, byte);
        const std::size_t i = std::size_t(byte - 0x80);
        QCOMPARE(kCp866High[i], published("IBM866", byte));
        QCOMPARE(kKoi8rHigh[i], published("KOI8-R", byte));
        QCOMPARE(kCp1251High[i], byte == 0x98 ? char16_t(0xFFFD) : published("windows-1251", byte));
        QCOMPARE(kKoi8uHigh[i], published("KOI8-U", byte));
        QCOMPARE(kCp855High[i], published("IBM855", byte));
        QCOMPARE(kIso8859_5High[i], published("ISO-8859-5", byte));
        QCOMPARE(kMacCyrillicHigh[i], published("x-mac-cyrillic", byte));
        QCOMPARE(kCp850High[i], published("IBM850", byte));
        const bool unassigned = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 ||
                                byte == 0x9D; // ICU keeps their C1 controls
        QCOMPARE(kCp1252High[i], unassigned ? char16_t(0xFFFD) : published("windows-1252", byte));
        // The code pages only named: where ours has no character (U+FFFD), ICU has none either
        // or keeps the byte's C1 control.
        const struct {
            const HighHalf& ours;
            const char* codec;
        } named[] = {
            {kCp1253High, "windows-1253"},  {kIso8859_7High, "ISO-8859-7"},
            {kCp1255High, "windows-1255"},  {kIso8859_8High, "ISO-8859-8"},
            {kCp1256High, "windows-1256"},  {kCp1250High, "windows-1250"},
            {kIso8859_2High, "ISO-8859-2"}, {kCp1257High, "windows-1257"},
            {kCp1254High, "windows-1254"},  {kCp437High, "IBM437"},
        };
        for (const auto& codePage : named) {
            const char16_t icu = published(codePage.codec, byte);
            if (codePage.ours[i] == 0xFFFD)
                QVERIFY2(icu == 0xFFFD || icu == byte, codePage.codec);
            else
                QVERIFY2(codePage.ours[i] == icu, codePage.codec);
        }
        // ICU has no 1125: it is 866 with 0xF2..0xF9 given to the Ukrainian letters.
        const QString ukrainian = QStringLiteral("ҐґЄєІіЇї");
        QCOMPARE(kCp1125High[i], byte >= 0xF2 && byte <= 0xF9 ? ukrainian[byte - 0xF2].unicode()
                                                              : published("IBM866", byte));
    }

    // The 866 recoding gives each character's own 1251 byte, and the best fit for exactly the
    // 51 characters 1251 lacks.
    void recodingTableIsPublishedOrBestFit_data() { highHalvesAreThePublishedOnes_data(); }

    void recodingTableIsPublishedOrBestFit()
    {
        QFETCH(int, byte);
        const char16_t character = published("IBM866", byte);
        const int own = publishedByte("windows-1251", character);
        const auto fit = bestFit().find(byte);
        QCOMPARE(own < 0, fit != bestFit().end());
        const int expected = own >= 0 ? own : fit->second;
        QCOMPARE(int(kCp866ToCp1251[std::size_t(byte)]), expected);
        QCOMPARE(cp1251ByteOf(character), expected);
    }

    void lowHalvesAreAscii()
    {
        for (int b = 0; b < 0x80; ++b) {
            QCOMPARE(int(kCp866ToCp1251[std::size_t(b)]), b);
            QCOMPARE(cp1251ByteOf(char32_t(b)), b);
        }
        QCOMPARE(int(kCp1251BestFit.size()), int(bestFit().size()));
    }

    // Every character 1251 has comes back as its byte; anything else has no byte at all.
    void cp1251TextRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != 0x98)
                all += char(b);
        const QString text = fromCp1251(all);
        QCOMPARE(text, QStringDecoder("windows-1251").decode(all));
        QCOMPARE(toCp1251(text).value_or("none"), all);
        QCOMPARE(toCp1251(QStringLiteral("Текст ─ рамка")), std::nullopt); // no best fit here
        QCOMPARE(cp1251ByteOf(U'😀'), -1);
        QCOMPARE(cp1251ByteOf(U'ф'), 0xF4);
        QCOMPARE(fromCp866(QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2\xFF")),
                 QStringLiteral("Привет\u00A0"));
    }

    // The one UTF-8 reading agrees with Qt's strict decoder on every kind of sequence.
    void utf8ValidityAgreesWithQt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ASCII") << QByteArray("abc\r\n");
        QTest::newRow("Cyrillic") << QStringLiteral("Привет").toUtf8();
        QTest::newRow("emoji") << QStringLiteral("😀").toUtf8();
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("cut short") << QByteArray("\xD0");
        QTest::newRow("lone continuation") << QByteArray("\x80");
        QTest::newRow("FF") << QByteArray("\xFF");
        QTest::newRow("866 text") << QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2");
    }

    void utf8ValidityAgreesWithQt()
    {
        QFETCH(QByteArray, bytes);
        QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = qt.decode(bytes);
        QCOMPARE(isValidUtf8(bytes), !qt.hasError());
        if (!qt.hasError())
            QCOMPARE(decodeKeepingBytes(bytes), text);
        QCOMPARE(encodeKeepingBytes(decodeKeepingBytes(bytes)), bytes);
    }

    // Random bytes drawn from the kinds of bytes UTF-8 has: the same verdicts as Qt, and the
    // bytes always come back.
    void utf8RandomBytes()
    {
        QRandomGenerator random(20261216);
        const QByteArray alphabet(
            "a\x80\x8F\x90\x9F\xA0\xBF\xC0\xC2\xD0\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF");
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            for (int n = random.bounded(8); n > 0; --n)
                bytes += alphabet[random.bounded(alphabet.size())];
            QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = qt.decode(bytes); // decodes only when taken as text
            QVERIFY2(isValidUtf8(bytes) == !qt.hasError(), bytes.toHex().constData());
            QCOMPARE(encodeKeepingBytes(decodeKeepingBytes(bytes)), bytes);
        }
    }
};

QTEST_APPLESS_MAIN(TestCodePages)
#include "tst_codepages.moc"
