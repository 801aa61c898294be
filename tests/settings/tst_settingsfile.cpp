#include "settings/CodePage1251.h"
#include "settings/ProfileText.h"
#include "settings/SettingsFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

Settings someSettings()
{
    Settings s;
    s.archiveName = QStringLiteral("Программа на неделю.rar");
    s.fileList = {QStringLiteral("A.TXT"), QString(), QStringLiteral("ПЕРВЫЙ.TXT"), QStringLiteral("d.txt"),
                  QString(), QString(), QStringLiteral("g.TXT"), QString()};
    return s;
}

QByteArray settingsLines(const Settings& s)
{
    QByteArray lines = "filerar=" + *toCp1251(s.archiveName) + "\r\n";
    for (int i = 0; i < 8; ++i)
        lines += "filetxt" + QByteArray::number(i + 1) + '=' + *toCp1251(s.fileList[i]) + "\r\n";
    return lines;
}

bool operator==(const Settings& a, const Settings& b)
{
    return a.archiveName == b.archiveName && a.fileList == b.fileList;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("lindrel/rad_ir.ini")); }

private slots:
    void cleanup()
    {
        QDir(m_dir.filePath(QStringLiteral("lindrel"))).removeRecursively();
    }

    void livesInTheUsersConfigFolder()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        QCOMPARE(settingsFilePath(), m_dir.filePath(QStringLiteral("lindrel/rad_ir.ini")));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(settingsFilePath(), QDir::homePath() + QStringLiteral("/.config/lindrel/rad_ir.ini"));
    }

    void readsKeysWithTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QStringList>("list");
        const QStringList defaults(DefaultFileList().begin(), DefaultFileList().end());
        QTest::newRow("no file") << QByteArray() << "!region.rar" << defaults;
        QStringList partial = defaults;
        partial[1] = QStringLiteral("ORT.TXT");
        QTest::newRow("some keys") << QByteArray("[advanset]\r\nfiletxt2=ORT.TXT\r\n") << "!region.rar" << partial;
        QStringList emptied = defaults;
        emptied[7] = QString();
        QTest::newRow("empty values stay empty")
            << QByteArray("[advanset]\r\nfilerar=\r\nfiletxt8=\r\n") << "" << emptied;
        QTest::newRow("names in any letter case, blanks, quotes, LF lines")
            << QByteArray("[ADVANSET]\nFileRar = \"my archive.zip\"\n") << "my archive.zip" << defaults;
        QTest::newRow("code page 1251") << QByteArray("[advanset]\r\nfilerar=\xCF\xF0\xE8\xE2\xE5\xF2.rar\r\n")
                                        << QStringLiteral("Привет.rar") << defaults;
        QTest::newRow("other section only") << QByteArray("[other]\r\nfilerar=x.rar\r\n") << "!region.rar" << defaults;
        QTest::newRow("first of duplicates, first section")
            << QByteArray("[advanset]\r\nfilerar=a.rar\r\nfilerar=b.rar\r\n[advanset]\r\nfiletxt1=z\r\n")
            << "a.rar" << defaults;
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[advanset]\r\nfilerar=x.rar\r\n")
                                               << "x.rar" << defaults;
        QTest::newRow("binary garbage around the key")
            << QByteArray("\0\xFF\x01\r\n[advanset\r\n\0\0=\r\r\nfilerar=g.rar\r\n\xFE\xFF", 37) << "g.rar" << defaults;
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
        const Settings settings = readSettingsFile(path());
        QCOMPARE(settings.archiveName, archive);
        QCOMPARE(QStringList(settings.fileList.begin(), settings.fileList.end()), list);
        if (file.isNull())
            QVERIFY(!QFileInfo::exists(path())); // reading creates nothing
    }

    void newFileHoldsTheNineKeys()
    {
        QString error;
        QVERIFY(writeSettingsFile(path(), Settings::defaults(), &error));
        QCOMPARE(readBytes(path()), "[advanset]\r\n" + settingsLines(Settings::defaults()));
    }

    // Every line the program does not write stays byte for byte; its keys are replaced on their
    // own lines, new keys go to the end of the section, a missing section is added.
    void keepsEveryOtherLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after"); // %KEYS% = the nine lines
        QTest::newRow("other sections, comments, blank lines")
            << QByteArray("; my settings\n\n[view]\nzoom=2\n\n[advanset]\nfiletxt3=OLD\n  ; note\n\n[last]\nx=1")
            << QByteArray("; my settings\n\n[view]\nzoom=2\n\n[advanset]\nfiletxt3=%3\n  ; note\n%OTHERS%\n[last]\nx=1");
        QTest::newRow("duplicates and odd keys kept")
            << QByteArray("[AdvanSet]\r\nFILERAR=old.rar\r\nfilerar=dup.rar\r\nunknown=1\r\n")
            << QByteArray("[AdvanSet]\r\nfilerar=%A\r\nfilerar=dup.rar\r\nunknown=1\r\n%LIST%");
        QTest::newRow("no section, no final line break")
            << QByteArray("[other]\r\nk=v") << QByteArray("[other]\r\nk=v\r\n[advanset]\r\n%KEYS%");
        QTest::newRow("section last, no final line break")
            << QByteArray("[advanset]\r\nunknown=1") << QByteArray("[advanset]\r\nunknown=1\r\n%KEYS%");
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
        for (int i = 0; i < 8; ++i)
            if (i != 2)
                others += "filetxt" + QByteArray::number(i + 1) + '=' + *toCp1251(s.fileList[i]) + "\r\n";
        after.replace("%KEYS%", settingsLines(s))
            .replace("%LIST%", list)
            .replace("%OTHERS%", others)
            .replace("%A", *toCp1251(s.archiveName))
            .replace("%3", *toCp1251(s.fileList[2]));

        QDir().mkpath(QFileInfo(path()).path());
        writeBytes(path(), before);
        QString error;
        QVERIFY2(writeSettingsFile(path(), s, &error), qPrintable(error));
        QCOMPARE(readBytes(path()), after);
        QVERIFY(readSettingsFile(path()) == s);
    }

    void valuesRoundTripWhole()
    {
        Settings s = someSettings();
        s.archiveName = QString(5000, u'я') + QStringLiteral(".rar"); // past any 2047 limit
        s.fileList[0] = QStringLiteral("№1 «ТВ» — Ёё.txt");
        QString error;
        QVERIFY(writeSettingsFile(path(), s, &error));
        QVERIFY(readSettingsFile(path()) == s);
    }

    void refusesWhatCodePage1251CannotHold_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese archive name") << 0 << QStringLiteral("节目.rar");
        QTest::newRow("emoji in list position 4") << 4 << QStringLiteral("tv\U0001F4FA.txt");
        QTest::newRow("line break in position 8") << 8 << QStringLiteral("a\nb");
    }

    void refusesWhatCodePage1251CannotHold()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        Settings s = Settings::defaults();
        (field == 0 ? s.archiveName : s.fileList[field - 1]) = text;
        QCOMPARE(firstUnstorableSetting(s), field);
        QString error;
        QVERIFY(!writeSettingsFile(path(), s, &error));
        QVERIFY(!QFileInfo::exists(path()));
    }

    // Hostile files never crash or hang the reading; keys found are used.
    void survivesHostileFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QRandomGenerator random(7);
        QByteArray garbage(1 << 20, '\0');
        for (char& c : garbage)
            c = char(random.bounded(256));
        QTest::newRow("random bytes") << garbage;
        QTest::newRow("one very long line") << QByteArray(8 << 20, 'x');
        QByteArray big;
        while (big.size() < (50 << 20))
            big += "[s" + QByteArray::number(big.size()) + "]\r\nkey=value value value\r\n";
        QTest::newRow("50 MiB of sections") << big + "[advanset]\r\nfilerar=end.rar\r\n";
        QTest::newRow("only line breaks") << QByteArray(1 << 20, '\n');
    }

    void survivesHostileFiles()
    {
        QFETCH(QByteArray, file);
        QDir().mkpath(QFileInfo(path()).path());
        writeBytes(path(), file);
        const Settings loaded = readSettingsFile(path());
        if (file.endsWith("filerar=end.rar\r\n"))
            QCOMPARE(loaded.archiveName, QStringLiteral("end.rar"));
        QString error;
        QVERIFY(writeSettingsFile(path(), someSettings(), &error));
        QVERIFY(readSettingsFile(path()) == someSettings());
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("the file's name is taken by a folder") << "folder";
        QTest::newRow("the config folder is a file") << "file";
        QTest::newRow("the disk's size limit hit part-way") << "limit";
    }

    void failedSaveChangesNothing()
    {
        QFETCH(QString, cause);
        const QString folder = QFileInfo(path()).path();
        const QByteArray before = "[advanset]\r\nfilerar=keep.rar\r\n; " + QByteArray(100000, 'c') + "\r\n";
        if (cause == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path()));
        if (cause == QLatin1String("file"))
            writeBytes(folder, "not a folder");
        if (cause == QLatin1String("limit")) {
            QDir().mkpath(folder);
            writeBytes(path(), before);
        }

        QString error = QStringLiteral("no report");
        if (cause == QLatin1String("limit")) {
            // A child that may write at most 4 KiB per file.
            error = test::runInChild(
                [&] {
                    QString childError;
                    return writeSettingsFile(path(), someSettings(), &childError) ? QStringLiteral("ok") : childError;
                },
                {4096, false});
        } else {
            QVERIFY(!writeSettingsFile(path(), someSettings(), &error));
        }
        QCOMPARE(error, QStringLiteral("Unable to write to rad_ir.ini"));
        if (cause == QLatin1String("limit")) {
            QCOMPARE(readBytes(path()), before);
            QCOMPARE(test::strayFiles(folder, {QStringLiteral("rad_ir.ini")}), QStringList());
        }
        if (cause == QLatin1String("file")) {
            QCOMPARE(readBytes(folder), QByteArray("not a folder"));
            QFile::remove(folder);
        }
    }

    void profileTextSetsAndReads()
    {
        ProfileText text("[a]\r\nk=1\r\n");
        text.setValue("A", "K", "2");
        text.setValue("a", "new", "3");
        text.setValue("b", "x", "4");
        QCOMPARE(text.text(), QByteArray("[a]\r\nK=2\r\nnew=3\r\n[b]\r\nx=4\r\n"));
        QCOMPARE(text.value("A", "NEW"), std::optional<QByteArray>("3"));
        QCOMPARE(text.value("b", "missing"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
