/*
 * Tests how RAR names are decoded and how an archive's layout is judged, with libarchive as the
 * second opinion. Rows hold either an archive put together in memory by Rar4Writer or the name of
 * a real fixture file. The same bytes then go two ways: through a temporary file into
 * checkArchiveLayout, and from memory through libarchive, whose names come from readEntryName as
 * in the extraction. Archives judged encrypted or damaged stop at the verdict, and libarchive is
 * asked about the sound ones. The locale set in initTestCase has to be in place before libarchive
 * converts a name.
 */
#include "archives/LittleEndian.h"
#include "archives/Rar4Writer.h"
#include "extract/ArchiveLayout.h"
#include "extract/EntryName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <clocale>

using namespace lindrel;
using test::Rar4Name;
using test::Rar4Writer;

// Lets the type travel in a QVariant, which is how addColumn and QFETCH pass row values. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ArchiveLayout::Verdict)
Q_DECLARE_METATYPE(Rar4Name)

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Gives one byte per character, so the result can serve as a raw name field. The encoder is not
// checked here: initTestCase fails first if Qt lacks the code page, and then no rows are built.
QByteArray cp866(const QString& text)
{
    QStringEncoder encoder("IBM866");
    return encoder.encode(text);
}

// Takes ints so that values above 0x7F, such as 0xC0, can be listed without a cast for each one.
// Zero bytes are kept, as they are appended one at a time and not read as a C string.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes += char(v);
    return bytes;
}

// What libarchive makes of an archive: each entry's name as the extraction reads it ("?" for
// none), and its data.
struct Listing {
    // Grows in step with data: index i in both lists is the same entry.
    QStringList names;
    QList<QByteArray> data;
    QString failure; // libarchive's words when it stopped before the end
    // One of libarchive's ARCHIVE_FORMAT_ codes, asked for after the walk because libarchive
    // settles the format while reading headers.
    int format = 0;
};

// Walks the archive once and collects everything by value, so nothing in the result refers to
// libarchive's memory. A null options pointer leaves libarchive's defaults.
Listing listWithLibarchive(const QByteArray& bytes, const char* options)
{
    Listing listing;
    archive* a = archive_read_new();
    archive_read_support_format_all(a);
    archive_read_support_filter_all(a);
    // Options go to the format readers registered above and are accepted only before the archive
    // is opened, so this step has to stay between the two. A refused option ends the whole test
    // program, since every later comparison would rest on it.
    if (options && archive_read_set_options(a, options) != ARCHIVE_OK)
        qFatal("libarchive refuses the options %s", options);
    // libarchive reads straight from this buffer without copying it, so bytes must stay alive
    // until archive_read_free.
    archive_read_open_memory(a, bytes.constData(), size_t(bytes.size()));
    for (;;) {
        archive_entry* e = nullptr;
        const int result = archive_read_next_header(a, &e);
        if (result == ARCHIVE_EOF)
            break;
        // A warning (-20) still comes with a usable entry, for example one whose name could not be
        // converted. Only ARCHIVE_FAILED (-25) and ARCHIVE_FATAL (-30) lie below it and end the
        // walk.
        if (result < ARCHIVE_WARN) {
            listing.failure = QString::fromUtf8(archive_error_string(a));
            break;
        }
        listing.names << readEntryName(a, e).value_or(QStringLiteral("?"));
        QByteArray data;
        char block[4096];
        la_ssize_t size = 0;
        // Zero means the end of the entry and a negative value an error; both end the loop. An
        // entry whose data cannot be unpacked therefore keeps its place in the lists with the
        // bytes read so far, and failure stays empty.
        while ((size = archive_read_data(a, block, sizeof block)) > 0)
            data.append(block, qsizetype(size));
        listing.data << data;
    }
    listing.format = archive_format(a);
    archive_read_free(a);
    return listing;
}

// The layout reader wants a descriptor, hence the temporary file, which is deleted on return. The
// flush matters because QFile buffers writes and the descriptor would not show the buffered bytes.
// It is handed over with its position behind the last byte.
ArchiveLayout layoutOf(const QByteArray& bytes)
{
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        qFatal("cannot write a temporary archive");
    return checkArchiveLayout(file.handle());
}

QString fixturePath(const QString& name)
{
    // The macro has to be a string literal, as it is joined with the slash at compile time.
    // cleanPath removes doubled slashes and ".." steps.
    return QDir::cleanPath(QStringLiteral(LINDREL_SHARED_FIXTURES "/") + name);
}

} // namespace

// Qt Test finds the slots by name: initTestCase runs first, and a slot ending in _data fills the
// table for the slot without that ending, which then runs once per row.
class TestRar4 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nameRule_data();
    void nameRule();
    void layout_data();
    void layout();
    void fixtures_data();
    void fixtures();
};

void TestRar4::initTestCase()
{
    // libarchive converts names into the locale's character set, as the extraction has it.
    QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
    QVERIFY2(QStringDecoder("IBM866").isValid(), "Qt has no code page 866 to check against");
}

// Each row gives the raw name field with its Unicode flag and the path expected from it, with
// forward slashes between folders.
void TestRar4::nameRule_data()
{
    QTest::addColumn<Rar4Name>("name");
    QTest::addColumn<QString>("expected");
    // Whether libarchive with "rar:hdrcharset=CP866" gets the name right too.
    QTest::addColumn<bool>("sameWithCp866Option");

    const QString ru = u8("Программа передач.txt");
    QTest::newRow("plain ASCII") << Rar4Name::plain("TV0315.TXT") << u8("TV0315.TXT") << true;
    QTest::newRow("plain code page 866") << Rar4Name::plain(cp866(ru)) << ru << true;
    // These are the sixteen characters of bytes 0xF0 to 0xFF in order. The last is the no-break
    // space, written as an escape because it cannot be told from a space in the source.
    QTest::newRow("plain code page 866, upper half")
        << Rar4Name::plain(cp866(u8("ЁёЄєЇїЎў°∙·√№¤■\u00A0"))) << u8("ЁёЄєЇїЎў°∙·√№¤■\u00A0")
        << true;
    // These are the 48 characters of bytes 0xB0 to 0xDF, which in this code page lie between the
    // two blocks of lower-case Cyrillic letters.
    QTest::newRow("plain code page 866, box drawing")
        << Rar4Name::plain(cp866(u8("░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀")))
        << u8("░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀") << true;
    QTest::newRow("plain backslash separates folders")
        << Rar4Name::plain(cp866(u8("Неделя\\Пн.txt"))) << u8("Неделя/Пн.txt") << true;
    // RAR for Unix writes the locale's UTF-8 without the flag (test_read_format_rar_unicode.rar).
    QTest::newRow("plain UTF-8 of RAR for Unix")
        << Rar4Name::plain(u8("abcdefghijklmnopqrsテスト.txt").toUtf8())
        << u8("abcdefghijklmnopqrsテスト.txt") << false;
    QTest::newRow("packed Cyrillic, code page 866 part")
        << Rar4Name::packed(ru, cp866(ru)) << ru << true;
    // A packed name has a single shared high byte, but the Cyrillic letters need 0x04 and the
    // Katakana 0x30. One of the two scripts has to be spelled out in full two-byte codes.
    QTest::newRow("packed with two high bytes")
        << Rar4Name::packed(u8("Каналы テレビ.txt")) << u8("Каналы テレビ.txt") << true;
    QTest::newRow("packed backslash")
        << Rar4Name::packed(u8("Неделя\\Пн.txt")) << u8("Неделя/Пн.txt") << true;
    // Code 3 repeats characters of the part before the NUL: here all six, then four of them
    // shifted by 0x10 under the high byte 0x04.
    QTest::newRow("packed run of the first part")
        << Rar4Name{QByteArray("abcdef\0", 7) + bytesOf({0x00, 0xC0, 0x04}), true} << u8("abcdef")
        << true;
    // Here 0x04 is the shared high byte and the top two bits of 0xC0 give code 3. The high bit of
    // 0x82 announces a shift byte, and its low bits give 2 + 2 = 4 characters. "@" is 0x40, plus
    // 0x10 is 0x50, so it becomes U+0450. In the row above, 0x04 lacks the high bit: 4 + 2 = 6
    // characters are copied unshifted.
    QTest::newRow("packed shifted run")
        << Rar4Name{QByteArray("@ABC\0", 5) + bytesOf({0x04, 0xC0, 0x82, 0x10}), true} << u8("ѐёђѓ")
        << true;
    // The flag alone does not make a name packed: with no NUL in the field, the whole field is
    // UTF-8.
    QTest::newRow("flag with UTF-8 and no NUL") << Rar4Name::utf8(ru) << ru << true;
    QTest::newRow("flag with UTF-8, backslash")
        << Rar4Name::utf8(u8("Неделя\\Пн.txt")) << u8("Неделя/Пн.txt") << true;
}

// Every form against the rule, and the rule against libarchive with its default options as the
// extraction reads names (readEntryName).
void TestRar4::nameRule()
{
    QFETCH(Rar4Name, name);
    QFETCH(QString, expected);
    QFETCH(bool, sameWithCp866Option);

    // The decoder is tried on the bare field first, so a failure here points at the rule and not
    // at the archive around it.
    QCOMPARE(decodeRar4Name(name.field, name.unicode), expected);

    const QByteArray archive = Rar4Writer().addFile(name, "data").archive();
    const Listing byDefault = listWithLibarchive(archive, readerNameOptions());
    QCOMPARE(byDefault.failure, QString());
    QCOMPARE(byDefault.names, QStringList{expected});
    // Only the row for RAR for Unix is left out. Its three Katakana letters are nine bytes in
    // UTF-8, which code page 866 would turn into nine separate characters.
    if (sameWithCp866Option)
        QCOMPARE(listWithLibarchive(archive, "rar:hdrcharset=CP866").names, QStringList{expected});
    QCOMPARE(layoutOf(archive).names, QStringList{expected});
}

// storedCrcs has one item per entry, with -1 where no CRC is kept, and is empty when the verdict
// is not Sound. The entry column names the entry that led to the verdict, or is empty if none can
// be named.
void TestRar4::layout_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<ArchiveLayout::Verdict>("verdict");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<qint64>>("storedCrcs");

    using V = ArchiveLayout::Verdict;
    const QByteArray one = "first file\r\n", two = "second file\r\n";
    // A CRC fills 32 unsigned bits. In a qint64 it stays non-negative, which leaves -1 free to
    // mean no CRC.
    const qint64 crcOne = test::Crc32(one), crcTwo = test::Crc32(two);

    QTest::newRow("stored files")
        << Rar4Writer().addFile(u8("UT1.TXT"), one).addFile(u8("UT2.TXT"), two).archive()
        << V::Sound << QString() << QList<qint64>{crcOne, crcTwo};
    // libarchive passes the data of UT1.TXT as they are: the extraction compares them with it.
    QTest::newRow("wrong stored CRC is kept")
        << Rar4Writer().addFileWithCrc(Rar4Name::plain("UT1.TXT"), one, crcTwo).archive()
        << V::Sound << QString() << QList<qint64>{crcTwo};
    QTest::newRow("folder is an entry")
        << Rar4Writer().addFolder(Rar4Name::plain("DIR")).addFile(u8("DIR\\UT1.TXT"), one).archive()
        << V::Sound << QString() << QList<qint64>{-1, crcOne};
    // Six blocks lie between the start and the end of this archive, but only two are files.
    // Counting any other block would shift the CRCs against libarchive's entries.
    QTest::newRow("service blocks are no entries")
        << Rar4Writer()
               .addService("CMT", "comment")
               .addFile(u8("UT1.TXT"), one)
               .addService("STM", "stream")
               .addBlock(0x75, {}, "old comment")
               .addBlock(0x77, bytesOf({0x00, 0x01, 0x00}), "old subblock")
               .addFile(u8("UT2.TXT"), two)
               .archive()
        << V::Sound << QString() << QList<qint64>{crcOne, crcTwo};
    QTest::newRow("compressed file has no stored CRC")
        << Rar4Writer()
               .addPackedFile(Rar4Name::plain("BIG.TXT"), "not really packed", 100)
               .addFile(u8("UT1.TXT"), one)
               .archive()
        << V::Sound << QString() << QList<qint64>{-1, crcOne};
    // libarchive takes the second for the next part of a split file, an entry without a name.
    QTest::newRow("repeated name is an entry")
        << Rar4Writer()
               .addFile(u8("UT1.TXT"), one)
               .addFile(u8("UT1.TXT"), two)
               .addFile(u8("UT2.TXT"), two)
               .archive()
        << V::Sound << QString() << QList<qint64>{crcOne, crcTwo, crcTwo};
    QTest::newRow("repeated name after a service block")
        << Rar4Writer()
               .addFile(u8("UT1.TXT"), one)
               .addService("STM", "stream")
               .addFile(u8("UT1.TXT"), two)
               .archive()
        << V::Sound << QString() << QList<qint64>{crcOne, crcTwo};
    // The last 7 bytes are the end block, and dropping them must not count as damage.
    QTest::newRow("no end block, as RAR 2 writes")
        << Rar4Writer().addFile(u8("UT1.TXT"), one).archive().chopped(7) << V::Sound << QString()
        << QList<qint64>{crcOne};

    // One encrypted entry decides for the whole archive: the CRC of the readable UT1.TXT before it
    // is not reported either.
    QTest::newRow("encrypted entry") << Rar4Writer()
                                            .addFile(u8("UT1.TXT"), one)
                                            .addEncryptedFile(Rar4Name::plain("UT2.TXT"), two)
                                            .archive()
                                     << V::Encrypted << u8("UT2.TXT") << QList<qint64>{};
    QTest::newRow("encrypted entry named in code page 866")
        << Rar4Writer().addEncryptedFile(Rar4Name::plain(cp866(u8("Пн.txt"))), two).archive()
        << V::Encrypted << u8("Пн.txt") << QList<qint64>{};
    QTest::newRow("encrypted entry with a packed name")
        << Rar4Writer().addEncryptedFile(Rar4Name::packed(u8("Пн テ.txt")), two).archive()
        << V::Encrypted << u8("Пн テ.txt") << QList<qint64>{};
    // With the headers themselves encrypted no name can be read, so the entry stays empty.
    QTest::newRow("encrypted headers")
        << Rar4Writer().addFile(u8("UT1.TXT"), one).encryptHeaders().archive() << V::Encrypted
        << QString() << QList<qint64>{};
    // Seven bytes take away the end block and three more reach into the file, leaving 9 of its 12
    // bytes.
    QTest::newRow("cut in the data")
        << Rar4Writer().addFile(u8("UT1.TXT"), one).archive().chopped(7 + 3) << V::Damaged
        << QString() << QList<qint64>{};
}

void TestRar4::layout()
{
    QFETCH(QByteArray, archive);
    QFETCH(ArchiveLayout::Verdict, verdict);
    QFETCH(QString, entry);
    QFETCH(QList<qint64>, storedCrcs);

    const ArchiveLayout layout = layoutOf(archive);
    QCOMPARE(layout.verdict, verdict);
    QCOMPARE(layout.entry, entry);
    QCOMPARE(layout.storedCrcs, storedCrcs);
    if (verdict != ArchiveLayout::Verdict::Sound)
        return;
    // The numbering is libarchive's: one item per entry it returns.
    const Listing listing = listWithLibarchive(archive, readerNameOptions());
    QCOMPARE(listing.failure, QString());
    // Only the counts are compared, because libarchive has no name for the second part of a
    // repeated name where the layout does have one.
    QCOMPARE(layout.names.size(), listing.names.size());
}

// The last column is the format libarchive settles on. The encrypted rows carry 0 there, which is
// never compared because fixtures() returns after their verdict.
void TestRar4::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ArchiveLayout::Verdict>("verdict");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("libarchiveFormat");

    using V = ArchiveLayout::Verdict;
    for (const char* name :
         {"test_read_format_rar.rar", "test_read_format_rar_unicode.rar",
          "test_read_format_rar_compress_normal.rar", "test_read_format_rar_multi_lzss_blocks.rar",
          "test_read_format_rar_windows.rar"})
        QTest::newRow(name) << QString::fromLatin1(name) << V::Sound << QString()
                            << ARCHIVE_FORMAT_RAR;
    for (const char* name :
         {"test_read_format_rar5_stored.rar", "test_read_format_rar5_unicode.rar",
          "test_read_format_rar5_symlink.rar", "test_read_format_rar5_hardlink.rar",
          "test_read_format_rar5_fileattr.rar", "test_read_format_rar5_blake2.rar",
          "test_read_format_rar5_solid.rar"})
        QTest::newRow(name) << QString::fromLatin1(name) << V::Sound << QString()
                            << ARCHIVE_FORMAT_RAR_V5;
    // libarchive's ZIP reader finds the end record of the ZIP archive stored last, and reads
    // the ZIP archive instead: the stored CRCs of the RAR 5 entries do not apply.
    QTest::newRow("test_read_format_rar5_zip_in_rar.rar")
        << u8("test_read_format_rar5_zip_in_rar.rar") << V::Sound << QString()
        << ARCHIVE_FORMAT_ZIP;
    QTest::newRow("test_read_format_rar4_encrypted.rar")
        << u8("test_read_format_rar4_encrypted.rar") << V::Encrypted << u8("b.txt") << 0;
    QTest::newRow("test_read_format_rar_encryption_header.rar")
        << u8("test_read_format_rar_encryption_header.rar") << V::Encrypted << QString() << 0;
    QTest::newRow("test_read_format_rar5_encrypted.rar")
        << u8("test_read_format_rar5_encrypted.rar") << V::Encrypted << u8("b.txt") << 0;
}

// Real archives of the RAR compressor: the same entries as libarchive, named alike, and the
// stored CRCs those of the data libarchive reads.
void TestRar4::fixtures()
{
    QFETCH(QString, file);
    QFETCH(ArchiveLayout::Verdict, verdict);
    QFETCH(QString, entry);
    QFETCH(int, libarchiveFormat);

    // Missing fixtures skip the row on a developer's machine but fail it where the variable CI is
    // "true", so that an automated run cannot pass without having read them.
    if (!QFileInfo::exists(fixturePath(file))) {
        const QByteArray reason = "the shared RAR fixtures are not in " LINDREL_SHARED_FIXTURES;
        if (qgetenv("CI") == "true")
            QFAIL(reason.constData());
        QSKIP(reason.constData());
    }
    QFile archiveFile(fixturePath(file));
    QVERIFY(archiveFile.open(QIODevice::ReadOnly));
    const QByteArray archive = archiveFile.readAll();

    const ArchiveLayout layout = layoutOf(archive);
    QCOMPARE(layout.verdict, verdict);
    QCOMPARE(layout.entry, entry);
    if (verdict != ArchiveLayout::Verdict::Sound)
        return;
    const Listing listing = listWithLibarchive(archive, readerNameOptions());
    QCOMPARE(listing.failure, QString());
    QCOMPARE(listing.format, libarchiveFormat);
    const bool rar4 = libarchiveFormat == ARCHIVE_FORMAT_RAR;
    // For the ZIP inside a RAR the two readers list different archives. Names and CRCs cannot be
    // compared, and only the layout's own view of the format is checked.
    if (!rar4 && libarchiveFormat != ARCHIVE_FORMAT_RAR_V5) {
        QCOMPARE(layout.format, ArchiveLayout::Format::Rar5);
        return;
    }
    QCOMPARE(layout.format, rar4 ? ArchiveLayout::Format::Rar4 : ArchiveLayout::Format::Rar5);
    QCOMPARE(layout.names, listing.names);
    // The loop below indexes both lists with one counter. A mismatch returns from the test here,
    // before at() could run past the end.
    QCOMPARE(layout.storedCrcs.size(), listing.data.size());
    for (qsizetype i = 0; i < listing.data.size(); ++i) {
        // A negative item means that no CRC was kept for the entry, so there is nothing to hold
        // against the data.
        if (layout.storedCrcs.at(i) >= 0)
            QCOMPARE(layout.storedCrcs.at(i), qint64(test::Crc32(listing.data.at(i))));
    }
}

// Runs the tests with a QCoreApplication, without a display. The moc output is included afterwards
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestRar4)
#include "tst_rar4.moc"
