#include "convert/ListingCorpus.h"
#include "convert/TextDetector.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace lindrel;
using namespace lindrel::test;

namespace {

// Gives the verdict as a name, so that a failed comparison prints words and not enum numbers.
QString verdictOf(const QByteArray& bytes)
{
    return kindName(detectTextKind(bytes.constData(), std::size_t(bytes.size())));
}

QByteArray utf8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

// `text` in the code page Qt calls `codec`; a character the code page lacks becomes '?', as a
// converting program leaves it.
QByteArray encodedIn(const QString& text, const char* codec)
{
    QByteArray bytes;
    for (const QChar c : text) {
        // A fresh encoder for each character, so that a failure on one leaves no state behind for
        // the next.
        QStringEncoder encoder(codec);
        const QByteArray one = encoder.encode(QString(c));
        // Three signs that the code page lacks the character: a reported error, anything but one
        // byte, or a control byte given for a printable character. CR, LF and tab are below a
        // space themselves, so they pass.
        bytes += encoder.hasError() || one.size() != 1 || (uchar(one[0]) < 0x20 && c >= u' ')
                     ? QByteArray("?")
                     : one;
    }
    return bytes;
}

// 1125 is 866 with the Ukrainian letters at 0xF2..0xF9; ICU has no table for it.
QByteArray cp1125(const QString& text)
{
    // The order of the letters is the code: a letter's index is added to 0xF2. So Ґ gives 0xF2, і
    // (index 5) 0xF7 and Ї (index 6) 0xF8. In 866 the last two bytes are ў and °, which several
    // rows below depend on.
    static const QString ukrainian = QStringLiteral("ҐґЄєІіЇї");
    QByteArray bytes;
    for (const QChar c : text) {
        const qsizetype i = ukrainian.indexOf(c);
        bytes += i >= 0 ? QByteArray(1, char(0xF2 + i)) : encodedIn(QString(c), "IBM866");
    }
    return bytes;
}

QString sampleListing(const QString& name)
{
    // The samples are stored in 866 and come back as Unicode, ready to be put into another code
    // page. A file that cannot be opened gives an empty string.
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../sample/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QStringDecoder("IBM866").decode(file.readAll());
}

// Has Ґ, і and ї, which Russian lacks. The quotes « » exist in 1251 but not in 866 or KOI8-U, so
// encodedIn and cp1125 turn them into '?' there.
const QString kUkrainianListing = QStringLiteral(
    "06:00 Доброго ранку, Україно!\r\n09:00 Новини\r\n09:15 Мультфільми\r\n"
    "10:00 Художній фільм «Тіні забутих предків»\r\n12:00 Новини\r\n12:20 Сільська година\r\n"
    "15:00 Концерт\r\n18:00 Вечірні новини\r\n19:00 Спорт. Ґандбол\r\n21:00 Підсумки дня\r\n");
// Every letter here is in the Russian alphabet too, so only the words and the order of letters set
// it apart from Russian.
const QString kBulgarianListing =
    QStringLiteral("06:00 Добро утро, България!\r\n09:00 Новини\r\n09:15 Анимационни филми\r\n"
                   "10:00 Игрален филм „Козият рог“\r\n12:00 Новини\r\n15:00 Концерт\r\n"
                   "18:00 Вечерни новини\r\n19:00 Спорт\r\n21:00 Панорама\r\n");
// Ј, њ and Ћ are letters of 1251 that Russian does not use.
const QString kSerbianListing =
    QStringLiteral("06:00 Јутарњи програм\r\n09:00 Вести\r\n09:15 Цртани филмови\r\n"
                   "10:00 Играни филм „Ко то тамо пева“\r\n12:00 Дневник\r\n15:00 Концерт\r\n"
                   "18:00 Вечерње вести\r\n19:00 Спорт\r\n21:00 Ћирилица, разговор уживо\r\n");
// The accented letters have different bytes in the two code pages it is tried in: é is 0x82 in 850
// and 0xE9 in 1252.
const QString kFrenchListing =
    QStringLiteral("06:00 Télématin\r\n09:00 Les quatre vérités\r\n10:00 Météo à la carte\r\n"
                   "12:00 Journal de la mi-journée\r\n15:00 Des chiffres et des lettres\r\n"
                   "18:00 Questions pour un champion\r\n20:00 Le journal télévisé\r\n"
                   "21:00 Série : Meurtres à Étretat\r\n");
// Its only letters outside ASCII are ü and ß: 0x81 and 0xE1 in 850, 0xFC and 0xDF in 1252. In 866
// the first two would be Б and с.
const QString kGermanListing = QStringLiteral(
    "06:00 Frühstücksfernsehen\r\n09:00 Tagesschau\r\n10:00 Wetter für Deutschland\r\n"
    "12:00 Mittagsmagazin\r\n15:00 Nachmittagsgrüße aus München\r\n"
    "18:00 Verrückt nach Meer\r\n20:15 Spielfilm: Die Brücke über den Fluß\r\n");

} // namespace

class TestTextDetector : public QObject {
    Q_OBJECT

private slots:
    // Every listing in every encoding, and files that are no text: the verdict a person
    // would give.
    void judgesTheCorpus_data()
    {
        // These rows also serve sameVerdictInAnyBlocks, which reads the "bytes" column by name.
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
        // 34 bytes, 15 in the first line and 19 in the second. The rows below are built around it,
        // so a change of its length shifts their proportions.
        const QByteArray listing866 =
            cp866(QStringLiteral("06:00 Новости\r\n06:10 Доброе утро\r\n"));
        const QByteArray listingUtf8 =
            utf8(u"06:00 Новости\r\n06:10 Доброе утро\r\n09:00 Жди меня\r\n");
        // A literal passed as `bytes` ends at its first NUL, so the rows that need NULs build them
        // with QByteArray(count, '\0').
        auto row = [](const char* name, const QByteArray& bytes, const char* expected) {
            QTest::newRow(name) << bytes << QString::fromLatin1(expected);
        };
        row("empty", QByteArray(), "Ascii");
        row("ASCII with CR, LF and CR LF", "06:00 News\r07:00 Film\n08:00 Sport\r\n", "Ascii");
        row("ASCII with tab, form feed and a printer escape", "a\tb\fc\x1B[1md", "Ascii");
        row("a text that starts with MZ", "MZ TV listing\r\n", "Ascii");
        // The same byte, 0x1A, is accepted after the text but makes the next row's file no text,
        // where more text follows it.
        row("DOS end-of-file bytes at the end", listing866 + "\x1A\x1A", "Cp866");
        row("end-of-file byte inside the text", listing866 + "\x1A" + listing866, "NotText");
        // A few control bytes in a text that reads clearly; spread through it, no text.
        row("NUL inside a listing", listing866 + QByteArray(1, '\0') + listing866, "Cp866");
        row("bell character", listing866 + "\x07", "Cp866");
        row("DEL character", listing866 + "\x7F", "Cp866");
        // 94 NULs after 34 bytes of text. Though they outnumber the letters, they are at the end
        // and fill one block, unlike the 70000 further down.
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
        // A NUL is added whenever the length so far is a multiple of 8, that is after the 1st,
        // 8th, 15th character and so on. One byte in eight is then a NUL: 10 among the 68
        // characters.
        QByteArray spread;
        for (char c : listing866 + listing866)
            spread += QByteArray(1, c) + (spread.size() % 8 == 0 ? QByteArray(1, '\0') : "");
        row("NULs spread through a listing", spread, "NotText");
        row("nothing but NULs", QByteArray(100, '\0'), "NotText");
        row("more NULs at the end than a block pads with", listing866 + QByteArray(70000, '\0'),
            "NotText");
        // The literal is in two pieces because a hex escape takes all the hex digits after it:
        // joined, \xBF would swallow the "06" of the time.
        row("UTF-8 byte-order mark before ASCII",
            "\xEF\xBB\xBF"
            "06:00 News\r\n",
            "Utf8");
        row("UTF-8 byte-order mark alone", "\xEF\xBB\xBF", "Utf8");
        row("UTF-8 with an emoji", listingUtf8 + utf8(u"21:00 Кино 🎬\r\n"), "Utf8");
        row("UTF-8 with a Chinese name", listingUtf8 + utf8(u"21:00 Фильм 英雄\r\n"), "Utf8");
        // The last letter, и, is the bytes D0 B8; with one byte chopped off, the text ends in a
        // lone D0. A file cut off there is still UTF-8.
        row("UTF-8 cut inside its last character", listingUtf8 + utf8(u"Вести").chopped(1), "Utf8");
        // 0xE9 would open a three-byte sequence, but CR follows it, so the byte is an error. One
        // error among good sequences does not change the verdict.
        row("UTF-8 with one stray Latin-1 byte", listingUtf8 + "caf\xE9\r\n" + listingUtf8, "Utf8");
        // No letter outside ASCII here: the valid sequences of the dash, the quotes and the number
        // sign are enough.
        row("UTF-8 typography only", utf8(u"News — «CNN» №1"), "Utf8");
        row("one Russian word in an English listing",
            "06:00 Good Morning\r\n" + cp866(QStringLiteral("07:00 Россия\r\n")), "Cp866");
        // U+0824 is no character of a listing, and three letters decide nothing.
        row("three 866 letters that are also valid UTF-8", cp866(QStringLiteral("рад")), "Unsure");
        // In 866 these are E0 A0 A4, E0 A0 AD and E0 A0 A7, each a valid three-byte sequence.
        // Three words of this kind settle what the one in the row above could not.
        row("866 words that are also valid UTF-8", cp866(QStringLiteral("рад ран раз")), "Cp866");
    }

    void judgesEdgeCases()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(verdictOf(bytes), expected);
    }

    // Texts in code pages that are none of Lindrel's are named and left alone; Ukrainian ones
    // are told from 866 and KOI8-R, and the other Cyrillic languages' 1251 stays 1251.
    void tellsOtherCodePages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("encoding");
        const char* samples[] = {"ATVK.TXT",  "ICTV.TXT", "INTER.TXT", "N_KAN.TXT",
                                 "SIMON.TXT", "TRK.TXT",  "UT1.TXT",   "UT2.TXT"};
        // `codec` is the name Qt's encoder knows, `name` the one encodingName must answer. With
        // eight samples and three code pages this makes 24 rows.
        const struct {
            const char* codec;
            const char* name;
        } others[] = {
            {"IBM855", "855"}, {"ISO-8859-5", "ISO 8859-5"}, {"x-mac-cyrillic", "MacCyrillic"}};
        for (const auto& other : others)
            for (const char* sample : samples) {
                const QString text = sampleListing(QString::fromLatin1(sample));
                // An unreadable sample stops the test here; its empty text would otherwise be
                // judged as ASCII and hide the real cause.
                QVERIFY2(!text.isEmpty(), sample);
                QTest::addRow("%s in %s", sample, other.name)
                    << encodedIn(text, other.codec) << QStringLiteral("OtherCodePage")
                    << QString::fromLatin1(other.name);
            }
        auto row = [](const char* name, const QByteArray& bytes, const char* kind,
                      const char* encoding) {
            QTest::newRow(name) << bytes << QString::fromLatin1(kind)
                                << QString::fromLatin1(encoding);
        };
        // The same listing three times: in 1125 and KOI8-U it has a kind of its own, while in 1251
        // it shares the kind of the Russian listings.
        row("Ukrainian in 1125", cp1125(kUkrainianListing), "Cp1125", "1125");
        row("Ukrainian in KOI8-U", encodedIn(kUkrainianListing, "KOI8-U"), "Koi8u", "KOI8-U");
        row("Ukrainian in 1251", encodedIn(kUkrainianListing, "windows-1251"), "Cp1251", "1251");
        row("Bulgarian in 1251", encodedIn(kBulgarianListing, "windows-1251"), "Cp1251", "1251");
        row("Serbian in 1251", encodedIn(kSerbianListing, "windows-1251"), "Cp1251", "1251");
        // For Western texts the kind is always OtherCodePage, so only the encoding column tells
        // 850 from 1252.
        row("French in 850", encodedIn(kFrenchListing, "IBM850"), "OtherCodePage", "850");
        row("German in 850", encodedIn(kGermanListing, "IBM850"), "OtherCodePage", "850");
        row("French in 1252", encodedIn(kFrenchListing, "windows-1252"), "OtherCodePage", "1252");
        row("German in 1252", encodedIn(kGermanListing, "windows-1252"), "OtherCodePage", "1252");
        // A Russian listing whose degrees (° in 866) would be a Ukrainian letter in 1125.
        row("866 listing with degrees",
            cp866(QStringLiteral(
                "06:00 Новости\r\n06:10 Погода: +5°, ветер\r\n07:00 Доброе утро\r\n")),
            "Cp866", "866");
        // ў is a letter of 866 too, where 1125 has і: a Belarusian word in a Russian listing.
        row("866 listing with a Belarusian word",
            cp866(QStringLiteral("06:00 Новости\r\n07:00 Репортаж: ўсё добра\r\n09:00 Фильм\r\n")),
            "Cp866", "866");
        // Ukrainian typed with a Latin i, as code pages without і made people write it.
        row("Ukrainian with a Latin i in 1251",
            encodedIn(QStringLiteral("12:00 Фiльм\r\n13:00 Серiал\r\n14:00 Мультфiльм\r\n"
                                     "15:00 Новини\r\n"),
                      "windows-1251"),
            "Cp1251", "1251");
        // Short listings whose Ukrainian titles are typed with a Latin i read in the code page they
        // were written in: none of them is another code page, and 866 is not 1251.
        row("Latin-i titles in 1251",
            encodedIn(QStringLiteral("07:00 - Фiльм\r\n05:00 Вiкно в Америку\r\n"
                                     "07:55 - Мультфiльм\r\n"),
                      "windows-1251"),
            "Cp1251", "1251");
        // The same sort of words without line breaks between them, so the verdict cannot lean on
        // several lines agreeing.
        row("Latin-i titles in 1251 on one line",
            encodedIn(QStringLiteral("06:00 Новости. Фiльм. Вiкно\r\n"), "windows-1251"), "Cp1251",
            "1251");
        row("Latin-i titles in 866 with a Russian word",
            cp866(QStringLiteral("09:00 Хiт-парад\r\n12:00 Кино\r\n01:00 Фiльм\r\n")), "Cp866",
            "866");
        // The i is the ASCII letter, so no byte here belongs to KOI8-U alone, and KOI8-R is the
        // answer.
        row("Latin-i titles in KOI8-R",
            encodedIn(QStringLiteral("08:30 Вiстi\r\n19:45 Свiт тварин\r\n"), "KOI8-R"), "Koi8r",
            "KOI8-R");
        // Two words only, each broken by the Latin i into short runs of Cyrillic letters.
        row("Latin-i titles in 866 are not 1251",
            cp866(QStringLiteral("01:30 Мультфiльм\r\n16:45 Дiм\r\n")), "Cp866", "866");
        // Belarusian ў follows vowels, Ukrainian і consonants: the byte they share in 866 and
        // 1125 is told by what comes before it.
        row("Belarusian listing in 866",
            cp866(QStringLiteral("06:00 Навiны\r\n06:30 Праўда, надвор'е i спорт\r\n"
                                 "07:00 Добрай ранiцы, Беларусь!\r\n08:00 Усё пра ўсё\r\n")),
            "Cp866", "866");
        // Without Ґ, Є or Ї, the only byte that differs from 866 is 0xF7. It comes six times, each
        // after a consonant (ф, д, н, ф, ч, н), where a Belarusian ў would not stand.
        row("Ukrainian listing in 1125 with і alone",
            cp1125(QStringLiteral("06:00 Новини\r\n09:15 Мультфільми для дітей\r\n"
                                  "10:00 Художній фільм\r\n18:00 Вечірні новини\r\n")),
            "Cp1125", "1125");
    }

    // Other scripts are named, never read as Cyrillic: Hebrew letters sit where KOI8-R has its
    // capitals, a Korean line reads as 1251 capitals and signs, UTF-16 is control bytes to an
    // 8-bit reading. Czech and Turkish are told from the German of 1252 by their letters.
    void tellsOtherScripts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        auto row = [](const char* name, const char* codec, const QString& text,
                      const char* encoding) {
            QTest::newRow(name) << QByteArray(QStringEncoder(codec).encode(text))
                                << QString::fromLatin1(encoding);
        };
        const QString hebrew =
            QStringLiteral("06:00 חדשות הבוקר\r\n09:00 סרט: הבית ברחוב הגפן\r\n"
                           "12:00 מבזק חדשות\r\n21:00 סרט תיעודי על ירושלים\r\n");
        const QString greek = QStringLiteral("06:00 Καλημέρα Ελλάδα\r\n09:00 Ειδήσεις\r\n"
                                             "12:00 Ταινία: Το σπίτι στον λόφο\r\n");
        row("Hebrew in 1255", "windows-1255", hebrew, "1255");
        row("Greek in 1253", "windows-1253", greek, "1253");
        row("Greek in ISO 8859-7", "ISO-8859-7", greek, "1253"); // the same bytes but for Ά
        row("Arabic in 1256", "windows-1256",
            QStringLiteral("06:00 نشرة الأخبار\r\n09:00 فيلم وثائقي عن مدينة القدس\r\n"
                           "12:00 برنامج رياضي\r\n"),
            "1256");
        row("Czech in 1250", "windows-1250",
            QStringLiteral("06:00 Dobré ráno\r\n09:00 Zprávy\r\n10:00 Příběhy slavných\r\n"
                           "12:00 Počasí a události, komentáře\r\n20:00 Večerníček\r\n"),
            "1250");
        row("Turkish in 1254", "windows-1254",
            QStringLiteral("06:00 Günaydın Türkiye\r\n09:00 Haberler\r\n10:00 Şarkılar ve "
                           "türküler\r\n12:00 Öğle haberleri, hava durumu\r\n"),
            "1254");
        row("a Korean line in EUC-KR", "EUC-KR",
            QStringLiteral("오늘의 뉴스와 날씨 정보입니다\r\n"), "EUC-KR");
        row("Japanese in Shift_JIS", "Shift_JIS",
            QStringLiteral("06:00 おはようニュース\r\n09:00 ドラマの時間です\r\n"), "Shift_JIS");
        row("katakana in Shift_JIS, all below 0xA0", "Shift_JIS",
            QStringLiteral("06:00 ニュース\r\n07:00 ドラマ\r\n08:00 アニメ\r\n"), "Shift_JIS");
        row("Japanese in EUC-JP", "EUC-JP",
            QStringLiteral("06:00 おはようニュース\r\n09:00 ドラマの時間です\r\n"), "EUC-JP");
        row("Chinese in GBK", "GBK",
            QStringLiteral("06:00 早间新闻\r\n09:00 电视剧：我们的家\r\n12:00 午间天气预报\r\n"),
            "GBK");
        row("Chinese in Big5", "Big5",
            QStringLiteral("06:00 早安新聞\r\n09:00 電視劇：我們的家\r\n12:00 午間天氣預報\r\n"),
            "Big5");
        // Words and lines, no control byte, and no reading of them a text: a text all the same.
        row("Thai, which Lindrel does not tell", "TIS-620",
            QStringLiteral("06:00 ข่าวเช้า\r\n09:00 ภาพยนตร์เรื่อง บ้านริมน้ำ\r\n"
                           "12:00 รายการกีฬา และพยากรณ์อากาศ\r\n"),
            "unknown");
        const QString russian = QStringLiteral("06:00 Новости\r\n09:00 Художественный фильм\r\n");
        QStringEncoder little(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QStringEncoder big(QStringConverter::Utf16BE);
        QTest::newRow("UTF-16LE with a BOM")
            << QByteArray(little.encode(russian)) << QStringLiteral("UTF-16LE");
        QTest::newRow("UTF-16BE without one")
            << QByteArray(big.encode(russian)) << QStringLiteral("UTF-16BE");
        QStringEncoder bom(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16LE with an emoji's variation selector")
            << QByteArray(
                   bom.encode(QStringLiteral("06:00 Новости\r\nЛюблю ❤️\r\n")))
            << QStringLiteral("UTF-16LE");
    }

    void tellsOtherScripts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        const TextVerdict verdict = detectText(bytes.constData(), std::size_t(bytes.size()));
        QCOMPARE(kindName(verdict.kind), QStringLiteral("OtherCodePage"));
        QCOMPARE(QString::fromLatin1(encodingName(verdict.encoding)), encoding);
    }

    // Texts none of whose letters are Cyrillic are never taken for one of Lindrel's own code
    // pages, however a Cyrillic reading of their bytes scores: frames glued to Latin letters
    // ("Fr÷hst÷ck"), a short line whose letters are 866's capitals.
    void neverTakesForeignTextsForOwn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        auto row = [](const char* name, const char* codec, const char16_t* text) {
            QTest::newRow(name) << QByteArray(
                QStringEncoder(codec).encode(QString::fromUtf16(text)));
        };
        row("German in MacRoman", "macintosh",
            u"Frühstücksfernsehen mit Jürgen\r\nSerie: Die Familie Müller\r\nDokumentation über "
            u"die Natur\r\nMärchen für Kinder\r\nGröße und Übung\r\n");
        row("Lithuanian in DOS 775", "IBM775",
            u"Žinios\r\nDienos sporto žinios\r\nRytinė laida\r\nSerialas: Šeima\r\n"
            u"Dokumentinis filmas apie gamtą\r\nVakaro žinios\r\nĄžuolas ir ėglė\r\n");
        row("a short line of Big5", "Big5", u"06:00 新聞聯播\r\n07:00 電視劇\r\n");
        row("a short line of GBK", "GBK", u"06:00 音乐会\r\n");
        row("a short line of EUC-KR", "EUC-KR", u"06:00 저녁 뉴스\r\n");
        row("a short line of Hebrew in DOS 862", "IBM862", u"06:00 מזג אוויר\r\n");
        row("a sentence of Hebrew in DOS 862, 866's capitals", "IBM862",
            u"שלום לכולם. היום בטלוויזיה יש חדשות וסרטים טובים מאוד.\r\n");
        row("a short line of Arabic in 1256", "windows-1256", u"06:00 أخبار\r\n");
        row("a French word in 850", "IBM850", u"06:00 Météo\r\n");
    }

    void neverTakesForeignTextsForOwn()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const TextKind kind = detectTextKind(bytes.constData(), std::size_t(bytes.size()));
        QVERIFY2(kind == TextKind::Unsure || kind == TextKind::OtherCodePage ||
                     kind == TextKind::NotText,
                 qPrintable(kindName(kind)));
    }

    // A long UTF-16 text of Cyrillic capitals is half control bytes: the reader may not stop
    // early on them, as its verdict is the head's.
    void longUtf16IsNotProvedNoText()
    {
        const QByteArray bytes =
            QStringEncoder(QStringConverter::Utf16LE)
                .encode(QStringLiteral("06:00 НОВОСТИ. ПОГОДА. ОБЗОР ДНЯ\r\n").repeated(4000));
        TextDetector detector;
        detector.add(bytes.constData(), std::size_t(bytes.size()));
        QVERIFY(!detector.provedNotText());
        QCOMPARE(QString::fromLatin1(encodingName(detector.judgement().encoding)),
                 QStringLiteral("UTF-16LE"));
    }

    // A byte-order mark of UTF-16 before what is no UTF-16 text is still no text.
    void brokenUtf16IsNoText()
    {
        for (const QByteArray& bytes :
             {QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6), QByteArray("\xFE\xFF\x00\x01\x00\x41", 6),
              QByteArray("\xFF\xFE", 2)})
            QCOMPARE(kindName(detectTextKind(bytes.constData(), std::size_t(bytes.size()))),
                     QStringLiteral("NotText"));
    }

    void tellsOtherCodePages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QFETCH(QString, encoding);
        TextDetector detector;
        detector.add(bytes.constData(), std::size_t(bytes.size()));
        // The judgement carries the encoding as well as the kind, which is needed here because one
        // kind covers several code pages.
        const TextDetector::Judgement judged = detector.judgement();
        QCOMPARE(kindName(judged.kind), expected);
        QCOMPARE(QString::fromLatin1(encodingName(judged.encoding)), encoding);
    }

    // A file whose parts read in different code pages is not one text: it is left alone, and
    // where each part begins is said. One text with a line that decides nothing stays one.
    void tellsMixedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("parts");
        const QString listing = sampleListing(QStringLiteral("UT1.TXT"));
        const QString note = QStringLiteral(
            "Внимание! В программе передач возможны изменения, следите за анонсами.\r\n");
        const QString film = QStringLiteral("21:00 Фильм «Ирония судьбы, или С лёгким паром!»\r\n");
        QStringEncoder koi8("KOI8-R");
        auto row = [](const char* name, const QByteArray& bytes, const char* expected,
                      const char* parts) {
            QTest::newRow(name) << bytes << QString::fromLatin1(expected)
                                << QString::fromLatin1(parts);
        };
        // The parts begin at their first line with words: UT1.TXT begins with a frame.
        const int lines = int(listing.count(u'\n'));
        const QByteArray noteLine = QByteArray::number(lines + 1);
        row("866 listing with a 1251 note", cp866(listing) + encodedIn(note, "windows-1251"),
            "Mixed", "1 866, " + noteLine + " 1251");
        row("866 listing with a UTF-8 line", cp866(listing) + film.toUtf8() + cp866(listing),
            "Mixed", "1 866, " + noteLine + " UTF-8, " + QByteArray::number(lines + 3) + " 866");
        // A note pasted from a web page, with signs no listing has among its letters.
        const QString pasted =
            QStringLiteral("📺 Смотрите премьеру сезона — только на нашем канале! ★★★\r\n");
        row("866 listing with a pasted UTF-8 note",
            cp866(listing) + pasted.toUtf8() + cp866(listing), "Mixed",
            "1 866, " + noteLine + " UTF-8, " + QByteArray::number(lines + 3) + " 866");
        // The capitals of MacCyrillic are those of 866, its small letters those of 1251.
        const QString heading = QStringLiteral("ПРОГРАММА ПЕРЕДАЧ НА СУББОТУ\r\n");
        row("MacCyrillic listing with a heading in capitals",
            encodedIn(heading + kUkrainianListing, "x-mac-cyrillic"), "OtherCodePage", "");
        row("866 listing with a Greek line",
            cp866(listing) +
                encodedIn(
                    QStringLiteral("Καλημέρα Ελλάδα, οι ειδήσεις και ο καιρός της ημέρας\r\n"),
                    "windows-1253") +
                cp866(listing),
            "Mixed", "1 866, " + noteLine + " 1253, " + QByteArray::number(lines + 3) + " 866");
        row("1251 note with a KOI8-R part",
            encodedIn(note + note, "windows-1251") + koi8.encode(listing), "Mixed",
            "1 1251, 4 KOI8-R");
        row("UTF-8 listing with a 866 note", listing.toUtf8() + cp866(note), "Mixed",
            "1 UTF-8, " + noteLine + " 866");
        row("1251 note with a UTF-8 line", encodedIn(note, "windows-1251") + film.toUtf8(), "Mixed",
            "1 1251, 2 UTF-8");
        // 866 capitals are MacCyrillic's capitals, and 1251 small letters are its small ones.
        row("1251 listing with a word in 866 capitals",
            encodedIn(listing, "windows-1251") + cp866(QStringLiteral("ВНИМАНИЕ\r\n")), "Mixed",
            "1 1251, " + noteLine + " 866");
        // One text: a line of frames, a Ukrainian word with a Latin i, an English title.
        row("866 listing with lines that decide nothing",
            cp866(listing + QStringLiteral("12:00 Фiльм Фiльм Спорт серiал\r\n07:50 Ёлка Ёлка\r\n"
                                           "22:00 CNN International\r\n")),
            "Cp866", "");
        row("UTF-8 listing with one stray Latin-1 byte", listing.toUtf8() + "caf\xE9\r\n", "Utf8",
            "");
    }

    void tellsMixedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QFETCH(QString, parts);
        const TextVerdict verdict = detectText(bytes.constData(), std::size_t(bytes.size()));
        QCOMPARE(kindName(verdict.kind), expected);
        QStringList found;
        for (const TextParts::Part& part : verdict.parts)
            found << QStringLiteral("%1 %2").arg(part.line).arg(
                QLatin1String(encodingName(part.encoding)));
        QCOMPARE(found.join(QStringLiteral(", ")), parts);
        // The parts come with the verdict wherever the blocks end.
        TextParts streamed(verdict.encoding);
        for (qsizetype at = 0; at < bytes.size(); at += 7)
            streamed.add(bytes.constData() + at,
                         std::size_t(std::min<qsizetype>(7, bytes.size() - at)));
        QCOMPARE(int(streamed.finish().size()), int(verdict.parts.size()));
    }

    // One word over and over, as the guard's fuzz target writes it (up to 64 letters and a filler
    // word): one word of evidence however often it comes, and each reads as that word in its own
    // code page only.
    void judgesAWordRepeated_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // Builds `times` copies of the word with spaces between, the first with a capital, and the
        // filler at the end unless it is empty. "Шоу in 866" gives "Шоу", 18 times " шоу" and "
        // сериал": 3 + 72 + 7 = 82 bytes.
        auto row = [](const char* name, const char16_t* word, int times, const char16_t* filler,
                      ListingEncoding encoding, const char* expected) {
            QString text = QString::fromUtf16(word);
            text[0] = text[0].toUpper();
            for (int i = 1; i < times; ++i)
                text += u' ' + QString::fromUtf16(word);
            if (*filler != 0)
                text += u' ' + QString::fromUtf16(filler);
            QTest::newRow(name) << encodeListing(text, encoding).value()
                                << QString::fromLatin1(expected);
        };
        row("Ералаш in 866", u"ералаш", 13, u"", ListingEncoding::Cp866, "Cp866");
        row("Шоу in 866", u"шоу", 19, u"сериал", ListingEncoding::Cp866, "Cp866");
        row("Шоу in 1251", u"шоу", 19, u"сериал", ListingEncoding::Cp1251, "Cp1251");
        row("Час in 1251", u"час", 21, u"сериал", ListingEncoding::Cp1251, "Cp1251");
        row("Футбол in 1251", u"футбол", 15, u"", ListingEncoding::Cp1251, "Cp1251");
        row("Хоккей in KOI8-R", u"хоккей", 20, u"", ListingEncoding::Koi8r, "Koi8r");
        row("Юмор in KOI8-R", u"юмор", 14, u"сериал", ListingEncoding::Koi8r, "Koi8r");
        row("Дня in KOI8-R", u"дня", 34, u"", ListingEncoding::Koi8r, "Koi8r");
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
        // The reference is the detector's own verdict on the whole text, so this fails only when
        // the division into blocks matters, whatever judgesTheCorpus finds.
        const TextKind whole = detectTextKind(bytes.constData(), std::size_t(bytes.size()));
        // The seed is fixed, so a failing division into blocks comes back on the next run.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 20; ++round) {
            TextDetector detector;
            // The first ten rounds use blocks of at most 1 to 8 bytes, which split nearly every
            // sequence; the other ten go up to 600.
            const int maxBlock = 1 + random.bounded(round < 10 ? 8 : 600);
            for (qsizetype at = 0; at < bytes.size();) {
                // Can be 0, so empty blocks are tried as well. The loop still ends, because
                // maxBlock is at least 1 and longer blocks keep turning up.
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
        // Whole 866 files are joined until there are at least 20000 bytes; the last one may go
        // past that.
        QByteArray listing;
        for (const CorpusFile& file : listingFiles())
            if (file.expected == TextKind::Cp866 && listing.size() < 20000)
                listing += file.bytes;
        // Runs of every length around a step, of bytes high and low.
        QByteArray runs;
        // The length picks the byte: 1 gives a space, 2 gives 0xB0, 5 gives 0xFF, 6 gives 0xCD.
        // Neighbouring runs therefore differ, and the 39 runs make 780 bytes. The literal is split
        // so that \xB0 does not take the "0" after it as a hex digit.
        for (int length = 1; length < 40; ++length)
            runs += QByteArray(length, "\xCD \xB0"
                                       "0\n\xFF\x00"[length % 6]);
        // 4004 bytes in which 0xCD follows itself 3999 times, so that one pair gathers a very high
        // count.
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
        // The switch is static and so holds for all detectors. The destructor turns it off at the
        // end of the block below; left on, the second detector would count byte by byte too, and
        // the comparison would prove nothing.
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
            // With a limit, blocks have 1 to maxBlock bytes. `n` may reach past the end of the
            // text: the call trims it, and the larger step merely ends the loop.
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
        // Each row is a list of blocks, added in order to one detector.
        QTest::newRow("whole") << QList<QByteArray>{"\xEF\xBB\xBFtext"} << true;
        // The empty block between the bytes of the mark must not make the detector forget the byte
        // it has seen.
        QTest::newRow("split inside the mark")
            << QList<QByteArray>{"\xEF", "", "\xBB", "\xBFtext"} << true;
        QTest::newRow("no mark") << QList<QByteArray>{utf8(u"Вести")} << false;
        QTest::newRow("mark later in the text") << QList<QByteArray>{"a\xEF\xBB\xBF"} << false;
        // Two of the mark's three bytes are not reported as a mark when the text ends there.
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

// The detector needs no application object, so none is made. The .moc file is included at the end
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestTextDetector)
#include "tst_textdetector.moc"
