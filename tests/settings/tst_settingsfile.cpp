/*
 * Exercises the reading and writing of rad_ir.ini, and of the small files for the recent folders
 * and the archive's folder, against real files in a temporary folder. Many tests come in pairs: a
 * _data slot fills a table, and its namesake runs once a row, readies the disk, calls the code,
 * then compares the bytes on disk or the text a user would see. The helpers readSettings and
 * writeSettings stand between the tests and the library and turn its error values into those
 * texts. The tests share one temporary folder, so cleanup() has to empty it between rows. Where a
 * read or a save must be refused, the state on disk is taken before and compared after.
 */
#include "convert/CodePages.h"
#include "jobs/DefaultFileList.h"
#include "settings/ProfileText.h"
#include "settings/SettingsFile.h"
#include "support/TestFiles.h"
#include "words/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

// Readies a failing save: the settings file's path and the path of its folder.
using SaveSetUp = std::function<void(const QString& file, const QString& folder)>;
// Lets a function be stored in a QVariant, and so in a column of a data table. The macro
// specialises a Qt template, so it stands at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(SaveSetUp)

namespace {

// The settings as the window reads and stores them, with the texts it would show.
Settings readSettings(const QString& path, QString* problem = nullptr)
{
    // `problem` is written only when the read failed. A caller that passes an empty string and
    // finds it still empty knows there was nothing to report.
    FileError found;
    Settings settings = readSettingsFile(test::native(path), defaultSettings(), &found);
    if (problem && found.failed())
        *problem = settingsProblemText(found);
    // Returned after a failure too: the tests of unreadable files expect the defaults here
    // together with the problem text.
    return settings;
}

// Saves and returns whether it worked. `error` gets its text only on failure, so after a success
// it still holds what the caller put there.
bool writeSettings(const QString& path, const Settings& settings, QString* error)
{
    SettingsError failure;
    const bool done = writeSettingsFile(test::native(path), settings, &failure);
    if (!done && error)
        *error = settingsErrorText(failure);
    return done;
}

// Settings that differ from the defaults, with Cyrillic and Latin names and with positions 2, 5, 6
// and 8 empty, so that a save has to write empty values and a read has to give them back as empty.
// No value holds a percent sign, which keepsEveryOtherLine() relies on.
Settings someSettings()
{
    Settings s;
    s.archiveName = QStringLiteral("Программа на неделю.rar");
    s.fileList = {QStringLiteral("A.TXT"), QString(), QStringLiteral("ПЕРВЫЙ.TXT"),
                  QStringLiteral("d.txt"), QString(), QString(),
                  QStringLiteral("g.TXT"), QString()};
    return s;
}

// The nine lines a save is expected to write, in order: filerar, then filetxt1 to filetxt8, each
// ended by CR LF. The results of toCp1251 are dereferenced unchecked, so pass only settings that
// code page 1251 can hold.
QByteArray settingsLines(const Settings& s)
{
    QByteArray lines = "filerar=" + *toCp1251(s.archiveName) + "\r\n";
    for (int i = 0; i < 8; ++i)
        lines += "filetxt" + QByteArray::number(i + 1) + '=' + *toCp1251(s.fileList[i]) + "\r\n";
    return lines;
}

// What lies at `path`, to compare before and after: a file's bytes, a folder's names, or nothing.
QByteArray whatLiesAt(const QString& path)
{
    // The folder is asked about first, because exists() is true of a folder as well. Of a folder
    // only the names are compared, hidden ones included, which is enough to show a leftover
    // temporary file; a change inside a file needs a second call on that file.
    const QFileInfo info(path);
    if (info.isDir())
        return "folder: " +
               QDir(path)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   .join(u' ')
                   .toUtf8();
    if (info.exists())
        return "file: " + readBytes(path);
    return "nothing";
}

// What lies at `path` without opening it: its kind, inode, size and time of change.
QByteArray identityOf(const QString& path)
{
    // lstat looks at a link itself and opens nothing. That matters for the rows that use this:
    // opening a FIFO to read waits for a writer, and /dev/zero never ends. A new inode betrays a
    // file swapped for another, the size and the time of change one rewritten in place.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "nothing";
    return QByteArray::number(st.st_mode) + ' ' + QByteArray::number(st.st_ino) + ' ' +
           QByteArray::number(st.st_size) + ' ' + QByteArray::number(st.st_mtim.tv_sec) + '.' +
           QByteArray::number(st.st_mtim.tv_nsec);
}

// Compares the values behind the nine keys. The list is compared in order, so the same names in
// other positions are not equal.
bool operator==(const Settings& a, const Settings& b)
{
    return a.archiveName == b.archiveName && a.fileList == b.fileList;
}

} // namespace

// Qt Test runs the private slots as tests, apart from cleanup() and those ending in _data, which
// it calls itself around the tests they serve.
class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The lindrel folder does not exist when a test begins. A test that puts its own file there
    // first must make the folder, while one that starts with a save leaves that to the save.
    QString path() const { return m_dir.filePath(QStringLiteral("lindrel/rad_ir.ini")); }

private slots:
    // Qt Test calls this after each test and after each row of a table, also when the row failed,
    // so no row sees the files of the one before.
    void cleanup()
    {
        const QString folder = m_dir.filePath(QStringLiteral("lindrel"));
        // One row of failedSaveChangesNothing_data() puts a plain file where the folder belongs,
        // so both kinds have to be removed. With nothing there, the remove merely returns false.
        if (QFileInfo(folder).isDir())
            QDir(folder).removeRecursively();
        else
            QFile::remove(folder);
    }

    void livesInTheUsersConfigFolder()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        QCOMPARE(test::fromNative(settingsFilePath()),
                 m_dir.filePath(QStringLiteral("lindrel/rad_ir.ini")));
        // With the variable unset the path falls back to .config in the home folder. Only the path
        // is asked for here; nothing is written to the real home.
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(test::fromNative(settingsFilePath()),
                 QDir::homePath() + QStringLiteral("/.config/lindrel/rad_ir.ini"));
    }

    void readsKeysWithTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QStringList>("list");
        const QStringList defaults(DefaultFileList().begin(), DefaultFileList().end());
        // A null QByteArray means that no file is written at all; the test tells it from an empty
        // one with isNull().
        QTest::newRow("no file") << QByteArray() << "!region.rar" << defaults;
        QStringList partial = defaults;
        partial[1] = QStringLiteral("ORT.TXT");
        QTest::newRow("some keys")
            << QByteArray("[advanset]\r\nfiletxt2=ORT.TXT\r\n") << "!region.rar" << partial;
        // A key that is present with no value differs from a missing key: it gives an empty
        // string, not the default.
        QStringList emptied = defaults;
        emptied[7] = QString();
        QTest::newRow("empty values stay empty")
            << QByteArray("[advanset]\r\nfilerar=\r\nfiletxt8=\r\n") << "" << emptied;
        // Section and key names match in any letter case, blanks around the equals sign are
        // dropped, and so are the quotes around the value.
        QTest::newRow("names in any letter case, blanks, quotes, LF lines")
            << QByteArray("[ADVANSET]\nFileRar = \"my archive.zip\"\n") << "my archive.zip"
            << defaults;
        QTest::newRow("code page 1251")
            << QByteArray("[advanset]\r\nfilerar=\xCF\xF0\xE8\xE2\xE5\xF2.rar\r\n")
            << QStringLiteral("Привет.rar") << defaults;
        QTest::newRow("other section only")
            << QByteArray("[other]\r\nfilerar=x.rar\r\n") << "!region.rar" << defaults;
        // The first filerar wins, so a.rar and not b.rar. The second [advanset] section is not
        // looked at, so its filetxt1=z leaves position 1 at the default.
        QTest::newRow("first of duplicates, first section")
            << QByteArray(
                   "[advanset]\r\nfilerar=a.rar\r\nfilerar=b.rar\r\n[advanset]\r\nfiletxt1=z\r\n")
            << "a.rar" << defaults;
        QTest::newRow("UTF-8 byte-order mark")
            << QByteArray("\xEF\xBB\xBF[advanset]\r\nfilerar=x.rar\r\n") << "x.rar" << defaults;
        // The length is given because the bytes hold NULs, at the first of which a plain C string
        // would end. The section's header lacks its closing bracket and still counts, so the key
        // after the garbage is found.
        QTest::newRow("binary garbage around the key")
            << QByteArray("\0\xFF\x01\r\n[advanset\r\n\0\0=\r\r\nfilerar=g.rar\r\n\xFE\xFF", 37)
            << "g.rar" << defaults;
    }

    void readsKeysWithTheirDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, archive);
        QFETCH(QStringList, list);
        if (!file.isNull()) {
            QDir().mkpath(QFileInfo(path()).path());
            writeBytes(path(), file);
        }
        QString problem;
        const Settings settings = readSettings(path(), &problem);
        // A missing file is no problem to report: the first row expects the defaults and an empty
        // text.
        QCOMPARE(problem, QString());
        QCOMPARE(settings.archiveName, archive);
        QCOMPARE(QStringList(settings.fileList.begin(), settings.fileList.end()), list);
        if (file.isNull())
            QVERIFY(!QFileInfo::exists(path())); // reading creates nothing
    }

    void newFileHoldsTheNineKeys()
    {
        QString error;
        QVERIFY(writeSettings(path(), defaultSettings(), &error));
        QCOMPARE(readBytes(path()), "[advanset]\r\n" + settingsLines(defaultSettings()));
    }

    // Every line the program does not write stays byte for byte; its keys are replaced on their
    // own lines, new keys go to the end of the section, a missing section is added.
    void keepsEveryOtherLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after"); // %KEYS% = the nine lines
        // The old filetxt3 is replaced where it stands and keeps its LF ending. The other eight
        // keys go after the note but before the blank line that closes the section, and they end
        // in CR LF even in a file of LF lines.
        QTest::newRow("other sections, comments, blank lines")
            << QByteArray("; my settings\n\n[view]\nzoom=2\n\n[advanset]\nfiletxt3=OLD\n  ; "
                          "note\n\n[last]\nx=1")
            << QByteArray("; my settings\n\n[view]\nzoom=2\n\n[advanset]\nfiletxt3=%3\n  ; "
                          "note\n%OTHERS%\n[last]\nx=1");
        // Only the first filerar line is replaced, and its name is written anew in lower case; the
        // duplicate below it and the unknown key stay. The header keeps its odd spelling.
        QTest::newRow("duplicates and odd keys kept")
            << QByteArray("[AdvanSet]\r\nFILERAR=old.rar\r\nfilerar=dup.rar\r\nunknown=1\r\n")
            << QByteArray("[AdvanSet]\r\nfilerar=%A\r\nfilerar=dup.rar\r\nunknown=1\r\n%LIST%");
        // The last line has no line break, so the save must add one before the new header; without
        // it the header would run on from k=v.
        QTest::newRow("no section, no final line break")
            << QByteArray("[other]\r\nk=v") << QByteArray("[other]\r\nk=v\r\n[advanset]\r\n%KEYS%");
        QTest::newRow("section last, no final line break")
            << QByteArray("[advanset]\r\nunknown=1")
            << QByteArray("[advanset]\r\nunknown=1\r\n%KEYS%");
        // Both lengths count the NUL at the start. The first 13 bytes stop before the final CR LF,
        // the 15 expected ones include it: the save completes the last line before it adds the
        // section.
        QTest::newRow("binary bytes elsewhere")
            << QByteArray("\0\xFF\r\r\n[x]\r\n\x01=\x02\r\n", 13)
            << QByteArray("\0\xFF\r\r\n[x]\r\n\x01=\x02\r\n", 15) + "[advanset]\r\n%KEYS%";
    }

    void keepsEveryOtherLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const Settings s = someSettings();
        QByteArray list;
        for (int i = 0; i < 8; ++i)
            list += "filetxt" + QByteArray::number(i + 1) + '=' + *toCp1251(s.fileList[i]) + "\r\n";
        QByteArray others; // all keys but filetxt3, in writing order
        others += "filerar=" + *toCp1251(s.archiveName) + "\r\n";
        // Index 2 is filetxt3, which the row with %OTHERS% already has on a line of its own.
        for (int i = 0; i < 8; ++i)
            if (i != 2)
                others +=
                    "filetxt" + QByteArray::number(i + 1) + '=' + *toCp1251(s.fileList[i]) + "\r\n";
        // The values go in as code page 1251 bytes, as a save writes them. The short marks %A and
        // %3 are replaced last, in text that already holds inserted values, so a value containing
        // either mark would be spoilt.
        after.replace("%KEYS%", settingsLines(s))
            .replace("%LIST%", list)
            .replace("%OTHERS%", others)
            .replace("%A", *toCp1251(s.archiveName))
            .replace("%3", *toCp1251(s.fileList[2]));

        QDir().mkpath(QFileInfo(path()).path());
        writeBytes(path(), before);
        QString error;
        QVERIFY2(writeSettings(path(), s, &error), qPrintable(error));
        QCOMPARE(readBytes(path()), after);
        // The bytes are right by now; this shows that the reader also finds the values among the
        // kept lines, past the duplicate filerar for one.
        QVERIFY(readSettings(path()) == s);
    }

    void valuesRoundTripWhole()
    {
        Settings s = someSettings();
        s.archiveName = QString(5000, u'я') + QStringLiteral(".rar"); // past any 2047 limit
        // The numero sign, the angle quotes, the long dash and both letters yo lie outside ASCII
        // but inside code page 1251, so they must survive the trip.
        s.fileList[0] = QStringLiteral("№1 «ТВ» — Ёё.txt");
        QString error;
        QVERIFY(writeSettings(path(), s, &error));
        QVERIFY(readSettings(path()) == s);
    }

    void refusesWhatCodePage1251CannotHold_data()
    {
        // Field 0 is the archive name and 1 to 8 are positions in the list, the numbering
        // firstUnstorableSetting answers with. Field 4 is thus fileList[3].
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese archive name") << 0 << QStringLiteral("节目.rar");
        QTest::newRow("emoji in list position 4") << 4 << QStringLiteral("tv\U0001F4FA.txt");
        // A line break has a place in the code page, but in the file it would end the value's line
        // and turn the rest into a line of its own, so it is refused too.
        QTest::newRow("line break in position 8") << 8 << QStringLiteral("a\nb");
    }

    void refusesWhatCodePage1251CannotHold()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        Settings s = defaultSettings();
        (field == 0 ? s.archiveName : s.fileList[field - 1]) = text;
        QCOMPARE(firstUnstorableSetting(s), field);
        QString error;
        QVERIFY(!writeSettings(path(), s, &error));
        // The refusal comes before anything is created: even a new, empty file would be wrong.
        QVERIFY(!QFileInfo::exists(path()));
    }

    // Hostile files as large as is read never crash or hang the reading; keys found are used.
    // Each leaves room for the keys a save adds.
    void survivesHostileFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        const qsizetype size = kLargestSettingsFile - 4096;
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator random(7);
        QByteArray garbage(size, '\0');
        for (char& c : garbage)
            c = char(random.bounded(256));
        QTest::newRow("random bytes") << garbage;
        QTest::newRow("one very long line") << QByteArray(size, 'x');
        const QByteArray last = "[advanset]\r\nfilerar=end.rar\r\n";
        QByteArray sections;
        while (sections.size() < size)
            sections += "[s" + QByteArray::number(sections.size()) + "]\r\nkey=value\r\n";
        // Cut so that the whole is exactly `size` bytes: `last` is 29 bytes long and the line
        // break before it 2, so size - 31 bytes of sections remain. The cut may fall inside a
        // line; the line break ends that line, so that [advanset] begins one of its own.
        sections = sections.left(size - last.size() - 2) + "\r\n" + last;
        QTest::newRow("1 MiB of sections") << sections;
        QTest::newRow("only line breaks") << QByteArray(size, '\n');
    }

    void survivesHostileFiles()
    {
        QFETCH(QByteArray, file);
        QDir().mkpath(QFileInfo(path()).path());
        writeBytes(path(), file);
        QString problem;
        const Settings loaded = readSettings(path(), &problem);
        QCOMPARE(problem, QString());
        // Only the row of many sections ends this way. Its key lies at the very end, so it is
        // found only if the whole file is read.
        if (file.endsWith("filerar=end.rar\r\n"))
            QCOMPARE(loaded.archiveName, QStringLiteral("end.rar"));
        QString error;
        // A save must work on top of these bytes as well, and its values must then be the ones
        // read back.
        QVERIFY(writeSettings(path(), someSettings(), &error));
        QVERIFY(readSettings(path()) == someSettings());
    }

    // What is not a regular file of reasonable size is never read, so that nothing can hang or
    // flood the start, and never replaced: the start gets the defaults and one problem to show.
    void leavesAloneWhatIsNoSettingsFile_data()
    {
        QTest::addColumn<SaveSetUp>("setUp");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("Not a regular file");
        QTest::newRow("a FIFO") << SaveSetUp([](const QString& file, const QString&) {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        }) << notRegular;
        QTest::newRow("a link to /dev/zero") << SaveSetUp([](const QString& file, const QString&) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        }) << notRegular;
        // Refused for its size alone, so past its keys it is a hole.
        QTest::newRow("a 2 MiB file") << SaveSetUp([](const QString& file, const QString&) {
            writeBytes(file, "[advanset]\r\nfilerar=big.rar\r\n");
            // Growing the file by resize writes no data, so the row stays quick. At twice the
            // limit it has to be refused although its start is a valid section, and big.rar must
            // not appear in the settings.
            QVERIFY(QFile::resize(file, 2 * kLargestSettingsFile));
        }) << QString::fromLocal8Bit(std::strerror(EFBIG));
        QTest::newRow("a folder") << SaveSetUp([](const QString& file, const QString&) {
            QVERIFY(QDir().mkpath(file));
        }) << QString::fromLocal8Bit(std::strerror(EISDIR));
    }

    void leavesAloneWhatIsNoSettingsFile()
    {
        QFETCH(SaveSetUp, setUp);
        QFETCH(QString, reason);
        const QString folder = QFileInfo(path()).path();
        QVERIFY(QDir().mkpath(folder));
        setUp(path(), folder);
        // A failed QVERIFY or QCOMPARE inside the set-up returns only from the lambda, so the test
        // has to ask whether it failed and stop by itself.
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = identityOf(path());

        QString problem;
        QVERIFY(readSettings(path(), &problem) == defaultSettings());
        // The first %1 takes the path and %2 the row's reason. The path and the reason are given
        // to arg() in one call, so a percent sign in the path is not taken for a place to fill.
        const QString shown =
            QStringLiteral("Cannot open file \"%1\". %2. The default settings are used.");
        QCOMPARE(problem, shown.arg(QDir::toNativeSeparators(path()), reason));

        QString error;
        QVERIFY(!writeSettings(path(), someSettings(), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Unable to write to rad_ir.ini. \"%1\". ")
                                      .arg(QDir::toNativeSeparators(path()))),
                 qPrintable(error));
        // Covers both the read and the refused save since `before` was taken: the FIFO, link, big
        // file or folder is still the same one, unchanged.
        QCOMPARE(identityOf(path()), before);
        QCOMPARE(test::strayFiles(folder, {QStringLiteral("rad_ir.ini")}), QStringList());
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<SaveSetUp>("setUp");
        QTest::addColumn<rlim_t>("sizeLimit"); // of the child that saves, if any
        QTest::newRow("the file's name is taken by a folder")
            << SaveSetUp([](const QString& file, const QString&) { QVERIFY(QDir().mkpath(file)); })
            << RLIM_INFINITY;
        QTest::newRow("the config folder is a file")
            << SaveSetUp([](const QString&, const QString& folder) {
                   writeBytes(folder, "not a folder");
               })
            << RLIM_INFINITY;
        // The save has to write the kept comment of 100000 bytes again, far more than the 4096
        // allowed, so it fails in the middle of writing. The old file must survive that.
        QTest::newRow("the disk's size limit hit part-way")
            << SaveSetUp([](const QString& file, const QString& folder) {
                   QDir().mkpath(folder);
                   writeBytes(file, "[advanset]\r\nfilerar=keep.rar\r\n; " +
                                        QByteArray(100000, 'c') + "\r\n");
               })
            << rlim_t(4096);
        // Two bytes of "; ", the filling and two of line break make exactly kLargestSettingsFile.
        // The file can still be read, but it holds none of the nine keys, so adding them would
        // take it past the limit.
        QTest::newRow("the file would grow past what is read")
            << SaveSetUp([](const QString& file, const QString& folder) {
                   QDir().mkpath(folder);
                   writeBytes(file, "; " + QByteArray(kLargestSettingsFile - 4, 'c') + "\r\n");
               })
            << RLIM_INFINITY;
    }

    void failedSaveChangesNothing()
    {
        QFETCH(SaveSetUp, setUp);
        QFETCH(rlim_t, sizeLimit);
        const QString folder = QFileInfo(path()).path();
        // Unlike in the test above, the folder is not made beforehand, because one row needs a
        // plain file in its place. Rows that need the folder make it themselves.
        setUp(path(), folder);
        if (QTest::currentTestFailed())
            return;
        // In the row where the folder is a file, this holds that file's bytes and the next line
        // gives "nothing".
        const QByteArray folderBefore = whatLiesAt(folder);
        const QByteArray fileBefore = whatLiesAt(path());

        QString error = QStringLiteral("no report");
        // The limit is set in a child process so that it does not bind this one, which still has
        // files to write for later rows.
        if (sizeLimit != RLIM_INFINITY) {
            // A child that may write at most `sizeLimit` bytes per file.
            error = test::runInChild(
                [&] {
                    QString childError;
                    // A save that wrongly succeeds gives "ok", which does not begin like the error
                    // text and so fails the check below.
                    return writeSettings(path(), someSettings(), &childError) ? QStringLiteral("ok")
                                                                              : childError;
                },
                {sizeLimit, false});
        } else {
            QVERIFY(!writeSettings(path(), someSettings(), &error));
        }
        QVERIFY2(error.startsWith(QStringLiteral("Unable to write to rad_ir.ini. \"%1\". ")
                                      .arg(QDir::toNativeSeparators(path()))),
                 qPrintable(error));
        // No new file, no temporary left behind, the old file as it was.
        QCOMPARE(whatLiesAt(folder), folderBefore);
        QCOMPARE(whatLiesAt(path()), fileBefore);
    }

    // The folders chosen last: newest first, each once, five at most, in code page 1251, in a
    // file of their own beside rad_ir.ini; other lines of that file stay.
    void recentFoldersNewestFirst_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("none before") << QByteArray() << QStringLiteral("/srv/ТВ")
                                     << QStringList({QStringLiteral("/srv/ТВ")});
        // Choosing /b again moves it from second place to first and shifts /a down; it is not
        // listed twice.
        QTest::newRow("chosen again goes first, once")
            << QByteArray("[recent]\r\nfolder1=/a\r\nfolder2=/b\r\nfolder3=/c\r\n")
            << QStringLiteral("/b")
            << QStringList({QStringLiteral("/b"), QStringLiteral("/a"), QStringLiteral("/c")});
        // /0 takes the first place, /1 to /4 move down by one, and /5 would be the sixth and is
        // dropped.
        QTest::newRow("the oldest falls off")
            << QByteArray("[recent]\r\nfolder1=/1\r\nfolder2=/2\r\nfolder3=/3\r\n"
                          "folder4=/4\r\nfolder5=/5\r\n")
            << QStringLiteral("/0")
            << QStringList({QStringLiteral("/0"), QStringLiteral("/1"), QStringLiteral("/2"),
                            QStringLiteral("/3"), QStringLiteral("/4")});
    }

    void recentFoldersNewestFirst()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, chosen);
        QFETCH(QStringList, after);
        const QString file = m_dir.filePath(QStringLiteral("lindrel/folders.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        // Stands before the [recent] section, so startsWith() below can show that the rewrite left
        // it alone.
        const QByteArray other = "; kept\r\n[other]\r\nx=1\r\n";
        test::writeBytes(file, other + before);
        SettingsError error;
        QVERIFY(rememberRecentFolder(test::native(file), chosen, &error));
        QCOMPARE(readRecentFolders(test::native(file)), after);
        const QByteArray text = test::readBytes(file);
        QVERIFY(text.startsWith(other));
        QVERIFY(text.contains("folder1=" + test::cp1251(after[0]) + "\r\n"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        QCOMPARE(test::fromNative(recentFoldersFilePath()), file);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The archive's folder has its own file beside folders.ini; a rewrite keeps its other lines
    // and replaces the folder stored before.
    void archiveFolderKeptApart()
    {
        const QString file = m_dir.filePath(QStringLiteral("lindrel/archive.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        // The other section has a key named folder too. A rewrite that went by the key alone would
        // change /x here instead of /old under [archive].
        const QByteArray other = "; kept\r\n[other]\r\nfolder=/x\r\n";
        test::writeBytes(file, other + "[archive]\r\nfolder=/old\r\n");
        const QString chosen = QStringLiteral("/home/ann/Загрузки");
        SettingsError error;
        QVERIFY(writeArchiveFolder(test::native(file), chosen, &error));
        QCOMPARE(readArchiveFolder(test::native(file)), chosen);
        QCOMPARE(test::readBytes(file),
                 other + "[archive]\r\nfolder=" + test::cp1251(chosen) + "\r\n");
        // A line break cannot be kept within one value, so the write is refused, and the folder
        // stored before can still be read.
        QVERIFY(!writeArchiveFolder(test::native(file), QStringLiteral("/a\nb"), &error));
        QCOMPARE(readArchiveFolder(test::native(file)), chosen);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        QCOMPARE(test::fromNative(archiveFolderFilePath()), file);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void profileTextSetsAndReads()
    {
        // One edit of each kind: "A" finds [a] in spite of its case, and k=1 becomes K=2 with the
        // key spelt as in the call; "new" goes to the end of that section; [b] does not exist and
        // is added at the end of the text.
        ProfileText text("[a]\r\nk=1\r\n");
        text.setValue("A", "K", "2");
        text.setValue("a", "new", "3");
        text.setValue("b", "x", "4");
        QCOMPARE(text.text(), QByteArray("[a]\r\nK=2\r\nnew=3\r\n[b]\r\nx=4\r\n"));
        QCOMPARE(text.value("A", "NEW"), std::optional<QByteArray>("3"));
        // A missing key gives no value at all, which the caller can tell from a key with an empty
        // value.
        QCOMPARE(text.value("b", "missing"), std::nullopt);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file included after it
// holds the meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
