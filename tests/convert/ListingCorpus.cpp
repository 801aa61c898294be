/*
 * Builds a test corpus in memory: TV listings held as Unicode strings, the same listings as bytes
 * in five encodings, and a second list of files that are not single-byte text. A listing goes from
 * listingTexts through encodeListing to listingFiles, and where an encoding cannot hold the text,
 * that pair is left out instead of being filled with substitutes. The expected verdict follows
 * from the encoding used, then gives way to Ascii when no high byte came out and to Unsure for one
 * ambiguous note. Binary samples join known signatures to pseudo-random bytes from fixed seeds, so
 * repeated runs see the same bytes. No state is shared between calls.
 */
#include "convert/ListingCorpus.h"

#include "convert/CodePages.h"

#include <QRandomGenerator>
#include <QStringEncoder>

namespace lindrel::test {
namespace {

// Appends the break after the last row too, so {"a", "b"} becomes "a\r\nb\r\n" and an empty row
// becomes a blank line.
QString lines(std::initializer_list<const char16_t*> rows,
              const QString& lineBreak = QStringLiteral("\r\n"))
{
    QString text;
    for (const char16_t* row : rows)
        text += QString::fromUtf16(row) + lineBreak;
    return text;
}

QString plainListing()
{
    return lines({u"ПЕРВЫЙ КАНАЛ", u"06:00 Новости", u"06:10 Доброе утро", u"09:00 Новости",
                  u"09:15 Контрольная закупка", u"09:45 Жить здорово!", u"10:55 Модный приговор",
                  u"12:00 Новости", u"12:20 Время покажет", u"15:00 Новости (с субтитрами)",
                  u"18:00 Вечерние новости", u"18:45 Давай поженимся!", u"21:00 Время",
                  u"21:30 Т/с \"Тайны следствия\"", u"23:35 Вечерний Ургант"});
}

QString doubleFramedTable()
{
    return lines({u"╔═══════╦══════════════════════════╗", u"║ Время ║ Передача                 ║",
                  u"╟───────╫──────────────────────────╢", u"║ 06:00 ║ Утро России              ║",
                  u"║ 08:00 ║ Вести                    ║", u"║ 09:30 ║ Местное время. Вести     ║",
                  u"║ 11:00 ║ Суд присяжных            ║", u"║ 14:00 ║ Вести. Дежурная часть    ║",
                  u"╚═══════╩══════════════════════════╝"});
}

QString singleFramedTable()
{
    // Breaks lines with LF alone, so the encoded files hold no CR.
    return lines({u"┌───────┬──────────────────────┐", u"│ 07:00 │ Мультфильмы          │",
                  u"├───────┼──────────────────────┤", u"│ 08:30 │ Там, где нас нет     │",
                  u"│ 10:00 │ Сегодня              │", u"│ 10:20 │ Чистосердечное признание │",
                  u"└───────┴──────────────────────┘"},
                 QStringLiteral("\n"));
}

QString hourGrid()
{
    // Has no outer frame: the bars only part the columns, and the times are bare hours without
    // minutes.
    return lines({u"Час │ ОРТ          │ РТР          │ НТВ",
                  u"────┼──────────────┼──────────────┼──────────────",
                  u" 6  │ Новости      │ Утро России  │ Сегодня утром",
                  u" 7  │ Доброе утро  │ Вести        │ Мультфильмы",
                  u" 8  │ Новости      │ Вести-Москва │ Криминал",
                  u"────┴──────────────┴──────────────┴──────────────"});
}

QString banner()
{
    // The blocks and shades exist in 866 and KOI8-R but not in 1251, so encode1251 has to take
    // them through its best-fit path.
    return lines({u"▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄", u"█░░▒▒▓▓ ПРОГРАММА ПЕРЕДАЧ ▓▓▒▒░░█",
                  u"▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀", u"", u"ПОНЕДЕЛЬНИК, 12 ЯНВАРЯ", u"",
                  u"07:00 Утро", u"▌ 08:00 Мультфильм ▐", u"■ 09:00 Сериал"});
}

QString englishSchedule()
{
    return lines({u"Программа передач", u"", u"06:00 Good Morning", u"09:00 The Simpsons",
                  u"10:30 Friends", u"12:00 CNN Newsroom", u"13:00 Discovery: How It's Made",
                  u"15:00 National Geographic Explorer", u"17:00 Top Gear", u"19:00 MTV Top 20",
                  u"21:00 Film: The Matrix", u"23:30 Late Show"});
}

QString capitalListing()
{
    return lines({u"РОССИЯ", u"07:00 УТРО РОССИИ", u"09:05 С НОВЫМ ДОМОМ!",
                  u"10:15 О САМОМ ГЛАВНОМ", u"11:00 ВЕСТИ", u"11:30 МЕСТНОЕ ВРЕМЯ. ВЕСТИ-МОСКВА",
                  u"14:50 ДЕЖУРНАЯ ЧАСТЬ", u"17:10 ПРЯМОЙ ЭФИР", u"20:00 ВЕСТИ"});
}

QString typography()
{
    // The sign № is left as it is by withoutWindowsTypography. 866 has it and KOI8-R does not, so
    // this text yields no KOI8-R file.
    return lines({u"НТВ", u"08:00 «Сегодня»", u"08:25 Т/с «Возвращение Мухтара» — 2",
                  u"10:20 «Главная дорога» № 15", u"13:00 «Суд присяжных. Окончательный вердикт»",
                  u"16:00 «Сегодня. Итоги» — выпуск №3…", u"19:40 Т/с «Морские дьяволы»"});
}

QString noBreakSpaces()
{
    // The no-break space is a character of all three code pages, but at different bytes: 0xFF in
    // 866, 0xA0 in 1251, 0x9A in KOI8-R. It is therefore encoded, not replaced.
    return lines({u"ТВ\u00A0Центр", u"06:00\u00A0Настроение",
                  u"08:30\u00A0Х/ф\u00A0\"Ждите\u00A0писем\"",
                  u"10:30\u00A0Фильм\u00A0о\u00A0фильме", u"11:30\u00A0События"});
}

QString ukrainian()
{
    // After і and ґ are replaced, Є and Ї remain. 866 has both, KOI8-R has neither, so this
    // listing has an 866 file and no KOI8-R one.
    return lines({u"Інтер", u"06:00 Подробиці", u"07:00 Ранок з Україною", u"09:00 Фільм «Їжак»",
                  u"10:10 Ґрунтовна розмова", u"12:00 Новини", u"14:00 Серіал «Євроклуб»",
                  u"20:00 Подробиці тижня"});
}

QString englishFramedTable()
{
    // The titles are pure ASCII, so any byte above 0x7F in an encoded table comes from the frame.
    // In 1251 even the frame is mostly ASCII and 0xA6; its top left corner becomes 0xE3, the one
    // byte that reads as a Cyrillic letter.
    const QStringList titles = {QStringLiteral("Good Morning America"),
                                QStringLiteral("The Simpsons"),
                                QStringLiteral("Friends"),
                                QStringLiteral("CNN Newsroom"),
                                QStringLiteral("Top Gear"),
                                QStringLiteral("Doctor Who"),
                                QStringLiteral("MTV Top 20"),
                                QStringLiteral("The Matrix")};
    QString text = QStringLiteral("╔═══════╤══════════════════════════╗\r\n");
    for (int row = 0; row < 40; ++row) {
        // Three rows make an hour, 20 minutes apart: row 4 gives 6 + 4 / 3 = 7 and 4 % 3 * 20 =
        // 20, so 07:20. The last row, 39, gives 19:00, so the hour stays within two digits.
        const QString time = QStringLiteral("%1:%2")
                                 .arg(6 + row / 3, 2, 10, QLatin1Char(u'0'))
                                 .arg(row % 3 * 20, 2, 10, QLatin1Char(u'0'));
        // Padding to 25 keeps the right border in one column. leftJustified does not cut longer
        // strings, so a title of more than 25 characters would push the border out; the longest
        // here has 20.
        text += QStringLiteral("║ %1 │ %2║\r\n")
                    .arg(time, titles[row % titles.size()].leftJustified(25));
    }
    return text + QStringLiteral("╚═══════╧══════════════════════════╝\r\n");
}

QString headingOnlyTable()
{
    // The heading is the only Cyrillic text over 40 rows of English, which leaves a detector very
    // few letters to judge by.
    return QStringLiteral("Телепрограмма\r\n") + englishFramedTable();
}

QString asciiFramedTable()
{
    // With frames of ASCII characters, the high bytes are letters alone and no box-drawing byte
    // hints at the code page.
    return lines({u"+-------+---------------------+", u"| 06:00 | Новости             |",
                  u"| 07:00 | Мультфильмы         |", u"+-------+---------------------+"});
}

QString latinTitles()
{
    // Breaks lines with CR alone, so a file of it holds no LF at all.
    return lines({u"MTV Россия", u"10:00 Клипы: Madonna, U2, Depeche Mode",
                  u"12:00 Хит-парад «Top 20»", u"14:00 Фильм \"Titanic\"", u"18:00 News Block"},
                 QStringLiteral("\r"));
}

// DOS and KOI8-R files do without what their code page lacks, as their writers did.
QString withoutWindowsTypography(QString text)
{
    // Works on its own copy of the text. The ellipsis needs the string overload because one
    // character becomes three: «Брат» — 2… turns into "Брат" - 2... with plain quotes and hyphen.
    // Characters not named here stay, and encodeWith then decides whether the code page has them.
    return text.replace(u'і', u'i')
        .replace(u'І', u'I')
        .replace(u'ґ', u'г')
        .replace(u'Ґ', u'Г')
        .replace(u'«', u'"')
        .replace(u'»', u'"')
        .replace(u'—', u'-')
        .replace(QStringLiteral("…"), QStringLiteral("..."));
}

std::optional<QByteArray> encodeWith(const char* codec, const QString& text)
{
    // A new encoder for each call, so an error in one text cannot mark the next one as failed.
    QStringEncoder encoder(codec);
    // encode() returns a proxy that does its work when converted to QByteArray. Declaring this as
    // auto would put off the encoding until after hasError() is asked.
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// Frames in a 1251 file: the best-fit bytes the 866 recoding leaves.
std::optional<QByteArray> encode1251(const QString& text)
{
    // Stays alive across the loop; its error flag cannot leak into a later character because the
    // first error ends the function.
    QStringEncoder to866("IBM866");
    QString adapted;
    QByteArray bytes;
    // Going by single QChar is enough, as the characters of both code pages each fit in one UTF-16
    // unit.
    for (const QChar c : text) {
        // The character's own 1251 byte comes first, so « and — are kept here while the 866 and
        // KOI8-R files lose them.
        std::optional<QByteArray> own = encodeWith("windows-1251", QString(c));
        if (own) {
            bytes += *own;
            continue;
        }
        // For example ═ is not in 1251; its 866 byte is 0xCD, and the table turns that into '='.
        // In the same way ║ goes from 0xBA to 0xA6.
        const QByteArray dos = to866.encode(QString(c));
        if (to866.hasError())
            return std::nullopt;
        // The cast to uchar matters where char is signed: 0xCD would otherwise be a negative
        // index.
        bytes += char(kCp866ToCp1251[uchar(dos[0])]);
    }
    return bytes;
}

QByteArray utf16(const QString& text, bool bigEndian, bool bom)
{
    QByteArray bytes;
    // Neither mark contains a zero byte, so appending it as a C string adds both bytes.
    if (bom)
        bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        // П is U+041F: high 0x04, low 0x1F, written 04 1F in big-endian order and 1F 04 in
        // little-endian.
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
    }
    return bytes;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    // The shifts are 24, 16, 8 and 0, and the cast keeps the low eight bits: 0x12345678 becomes 12
    // 34 56 78.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

QByteArray pngImage()
{
    // The length field counts the data alone, not the type or the check word: 13 for IHDR (4 + 4 +
    // 5 bytes) and 0 for the empty IEND.
    auto chunk = [](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return bigEndian32(quint32(data.size())) + body + bigEndian32(0x12345678); // CRC unchecked
    };
    // The first two words are width and height; the height of 4 has to agree with the number of
    // rows built below.
    const QByteArray header = bigEndian32(4) + bigEndian32(4) + QByteArray::fromHex("0802000000");
    QByteArray pixels;
    // A row is one filter byte of 0 and 12 colour bytes, four pixels of three bytes, so the four
    // rows make 52 bytes before compression.
    for (int row = 0; row < 4; ++row)
        pixels += QByteArray(1, '\0') + QByteArray::fromHex("ff0000ff00000000ff808080");
    QByteArray compressed = qCompress(pixels).mid(4); // drop Qt's length prefix: a zlib stream
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) +
           chunk("IEND", {});
}

QByteArray randomBytes(int size, quint32 start)
{
    // The same start value gives the same bytes, which keeps a failing sample reproducible under
    // its name.
    QRandomGenerator random(start);
    QByteArray bytes(size, '\0');
    // bounded(256) excludes 256, so the results cover 0 to 255 and fit a byte.
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

TextKind kindOf(ListingEncoding encoding)
{
    // Both UTF-8 forms share a verdict, since TextKind has one Utf8 for them. With no default
    // label, a compiler that checks switches can point out an enumerator added later.
    switch (encoding) {
    case ListingEncoding::Cp866:
        return TextKind::Cp866;
    case ListingEncoding::Cp1251:
        return TextKind::Cp1251;
    case ListingEncoding::Utf8:
    case ListingEncoding::Utf8Bom:
        return TextKind::Utf8;
    case ListingEncoding::Koi8r:
        return TextKind::Koi8r;
    }
    return TextKind::Unsure;
}

} // namespace

QList<ListingText> listingTexts()
{
    // These names become part of the CorpusFile names, so they should stay distinct for a failure
    // to point to one text.
    QList<ListingText> texts = {
        {QStringLiteral("plain listing"), plainListing()},
        {QStringLiteral("double-framed table"), doubleFramedTable()},
        {QStringLiteral("single-framed table, LF breaks"), singleFramedTable()},
        {QStringLiteral("hour grid"), hourGrid()},
        {QStringLiteral("banner"), banner()},
        {QStringLiteral("English schedule, Russian heading"), englishSchedule()},
        {QStringLiteral("all capitals"), capitalListing()},
        {QStringLiteral("typography"), typography()},
        {QStringLiteral("no-break spaces"), noBreakSpaces()},
        {QStringLiteral("Ukrainian"), ukrainian()},
        {QStringLiteral("40-row framed table, English titles"), englishFramedTable()},
        {QStringLiteral("framed English table, Russian heading"), headingOnlyTable()},
        {QStringLiteral("ASCII frames"), asciiFramedTable()},
        {QStringLiteral("Latin titles, CR breaks"), latinTitles()},
    };
    // Unlike the listings, the notes have no line break and only a few letters each.
    const char16_t* notes[] = {u"НТВ / 12:00 Новости", u"ОРТ / 06:00 Вести", u"РТР / 20:00 Вести",
                               u"ТНТ / 21:00 Дом-2",   u"СТС 19:30 Кино",    u"Культура 10:00",
                               u"Спорт: футбол",       u"новости спорта",    u"ВЕСТИ НЕДЕЛИ",
                               u"Фильм «Брат»",        u"Їжак і лисиця"};
    for (const char16_t* note : notes) {
        const QString text = QString::fromUtf16(note);
        // The note itself is its name, and listingFiles looks one of them up by it.
        texts.append({QStringLiteral("note \"%1\"").arg(text), text});
    }
    return texts;
}

std::optional<QByteArray> encodeListing(const QString& text, ListingEncoding encoding)
{
    // A text that cannot be encoded gives nullopt, while an empty text gives an empty array;
    // callers have to test the optional, not the size.
    switch (encoding) {
    case ListingEncoding::Cp866:
        return encodeWith("IBM866", withoutWindowsTypography(text));
    case ListingEncoding::Cp1251:
        // Gets the text unchanged, because 1251 has the quotes, dashes, ellipsis and Ukrainian
        // letters the other two branches replace.
        return encode1251(text);
    case ListingEncoding::Utf8:
        return text.toUtf8();
    case ListingEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case ListingEncoding::Koi8r:
        return encodeWith("KOI8-R", withoutWindowsTypography(text));
    }
    return std::nullopt;
}

QList<CorpusFile> listingFiles()
{
    QList<CorpusFile> files;
    const ListingEncoding encodings[] = {ListingEncoding::Cp866, ListingEncoding::Cp1251,
                                         ListingEncoding::Utf8, ListingEncoding::Utf8Bom,
                                         ListingEncoding::Koi8r};
    // The order is listing first, then encoding, so the files of one text stand together.
    for (const ListingText& listing : listingTexts())
        for (const ListingEncoding encoding : encodings) {
            const std::optional<QByteArray> bytes = encodeListing(listing.text, encoding);
            if (!bytes)
                continue;
            // Judged on the bytes, not the text, so a BOM alone rules out Ascii. Without the cast
            // to uchar, a signed char would be negative for high bytes and pass the test.
            const bool ascii =
                std::all_of(bytes->begin(), bytes->end(), [](char c) { return uchar(c) < 0x80; });
            // Gives names such as: note "ТНТ / 21:00 Дом-2", 866. The exception below compares the
            // whole name, so rewording the note, the separator or encodingName would make it miss
            // without any error.
            const QString name = listing.name + QStringLiteral(", ") + encodingName(encoding);
            files.append({name, *bytes, ascii ? TextKind::Ascii : kindOf(encoding)});
        }
    // Six letters, and the KOI8-R reading "▓█▓ / 21:00 └╝╛-2" is a shaded banner next to
    // stray corners: within 2^10 of the 866 reading, too close to call.
    for (CorpusFile& file : files)
        if (file.name == QStringLiteral("note \"ТНТ / 21:00 Дом-2\", 866"))
            file.expected = TextKind::Unsure;
    return files;
}

QList<CorpusFile> binaryFiles()
{
    const QString russian = plainListing();
    // The length is given because the signature ends in a zero byte, at which a C string would
    // stop.
    QByteArray rar("Rar!\x1A\x07\x01\x00", 8);
    rar += randomBytes(200, 3);
    QByteArray zip("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
    // The payload is a real listing, compressed: text inside does not make the file text.
    zip += randomBytes(20, 4) + QByteArray("UT1.TXT") + qCompress(russian.toUtf8()).mid(4);
    // The literal is split after \x7F because a hex escape takes all hex digits that follow, and
    // the E of ELF is one.
    QByteArray elf("\x7F"
                   "ELF\x02\x01\x01\x00",
                   8);
    // Eight zero bytes fill the identification field of the ELF header up to its 16 bytes.
    elf += QByteArray(8, '\0') + QByteArray::fromHex("02003e0001000000") + randomBytes(100, 5);
    // Nearly all readable ASCII, with four high bytes in the second line, and still expected to be
    // NotText.
    const QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    QList<CorpusFile> files = {
        {QStringLiteral("PNG image"), pngImage(), TextKind::NotText},
        {QStringLiteral("RAR archive"), rar, TextKind::NotText},
        {QStringLiteral("ZIP archive"), zip, TextKind::NotText},
        {QStringLiteral("PDF head"), pdf, TextKind::NotText},
        {QStringLiteral("ELF header"), elf, TextKind::NotText},
        {QStringLiteral("MZ program"),
         QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + randomBytes(64, 6), TextKind::NotText},
        {QStringLiteral("gzip"), QByteArray("\x1F\x8B\x08\x00", 4) + randomBytes(50, 7),
         TextKind::NotText},
        {QStringLiteral("7z"), QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8) + randomBytes(50, 8),
         TextKind::NotText},
        {QStringLiteral("JPEG"),
         QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + randomBytes(50, 9), TextKind::NotText},
        {QStringLiteral("GIF"), QByteArray("GIF89a\x01\x00\x01\x00", 10) + randomBytes(20, 10),
         TextKind::NotText},
        // A text, but not in an encoding of one byte a character: named, and left alone.
        {QStringLiteral("UTF-16LE with BOM"), utf16(russian, false, true), TextKind::OtherCodePage},
        {QStringLiteral("UTF-16LE"), utf16(russian, false, false), TextKind::OtherCodePage},
        {QStringLiteral("UTF-16BE"), utf16(russian, true, false), TextKind::OtherCodePage},
    };
    // Seven sizes with four seeds each give 28 files. The shortest, of 8 bytes, may by chance hold
    // few telling bytes or none.
    const int sizes[] = {8, 16, 32, 64, 256, 4096, 65536};
    for (const int size : sizes)
        for (quint32 start = 1; start <= 4; ++start)
            files.append({QStringLiteral("random %1 bytes #%2").arg(size).arg(start),
                          randomBytes(size, start * 7919 + quint32(size)), TextKind::NotText});
    // Upper-half bytes only: no control byte gives them away, only how they read.
    for (const int size : {8, 32, 256})
        for (quint32 start = 1; start <= 4; ++start) {
            // The lowest seed here is 104729 + 8 = 104737, above the highest of the previous loop,
            // 4 * 7919 + 65536 = 97212, so these are not the same sequences with a bit set.
            QByteArray bytes = randomBytes(size, start * 104729 + quint32(size));
            // Setting the top bit moves 0x41 to 0xC1 and leaves 0xC1 as it is, so no ASCII byte
            // remains.
            for (char& b : bytes)
                b = char(uchar(b) | 0x80);
            files.append({QStringLiteral("random upper-half %1 bytes #%2").arg(size).arg(start),
                          bytes, TextKind::NotText});
        }
    return files;
}

QString encodingName(ListingEncoding encoding)
{
    // The strings end up in corpus file names, and listingFiles matches "866" literally. A value
    // outside the enumeration gives a null string.
    switch (encoding) {
    case ListingEncoding::Cp866:
        return QStringLiteral("866");
    case ListingEncoding::Cp1251:
        return QStringLiteral("1251");
    case ListingEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case ListingEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 with BOM");
    case ListingEncoding::Koi8r:
        return QStringLiteral("KOI8-R");
    }
    return {};
}

QString kindName(TextKind kind)
{
    // Spells the enumerators as in the code, for test messages. It also covers Cp1125, Koi8u and
    // Mixed, which no corpus file expects but a detector may answer.
    switch (kind) {
    case TextKind::Ascii:
        return QStringLiteral("Ascii");
    case TextKind::Cp866:
        return QStringLiteral("Cp866");
    case TextKind::Cp1251:
        return QStringLiteral("Cp1251");
    case TextKind::Utf8:
        return QStringLiteral("Utf8");
    case TextKind::Koi8r:
        return QStringLiteral("Koi8r");
    case TextKind::NotText:
        return QStringLiteral("NotText");
    case TextKind::Unsure:
        return QStringLiteral("Unsure");
    case TextKind::Cp1125:
        return QStringLiteral("Cp1125");
    case TextKind::Koi8u:
        return QStringLiteral("Koi8u");
    case TextKind::OtherCodePage:
        return QStringLiteral("OtherCodePage");
    case TextKind::Mixed:
        return QStringLiteral("Mixed");
    }
    return {};
}

} // namespace lindrel::test
