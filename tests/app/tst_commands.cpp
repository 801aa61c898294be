// The window's commands that reach the desktop and archives: the shell requests, extraction
// only, the one-click extract-and-convert run, and the desktop launcher; the journal as the window
// meets it: the check of the working folder, and the undo.

#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/ShellLaunch.h"
#include "app/Unit1.h"
#include "archives/Rar5Writer.h"
#include "archives/ZipWriter.h"
#include "convert/RecodeFile.h"
#include "convert/TextRecoder.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FilePlace.h"
#include "fileio/Journal.h"
#include "fileio/Run.h"
#include "jobs/DefaultFileList.h"
#include "jobs/OneClickJob.h"
#include "jobs/RecodeJob.h"
#include "jobs/RunEnding.h"
#include "settings/SettingsFile.h"
#include "support/ClosingTexts.h"
#include "support/InterruptedRun.h"
#include "support/ModalHelper.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "words/AppInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

// What a closing message adds where the run can be undone and the window may not be there.
const QString kUndoParagraph = test::undoParagraph();

// The one-click run's closing message names the archive it read.
QString archiveParagraph(const QString& archive)
{
    return QStringLiteral("\n\nАрхив: «%1».").arg(QDir::toNativeSeparators(archive));
}

QByteArray listing(const QString& name)
{
    return test::cp866(QStringLiteral("Программа %1\n07:00 Новости\n").arg(name));
}

// Recodes `file` in a run of its own, committed: a run the window can undo.
void committedRun(const QString& file)
{
    Run run(RunCommand::ChosenFile);
    const RecodeReport report = recodeEach(RecodeRequest({test::native(file)}).inRun(&run));
    QVERIFY(!report.failed());
    QVERIFY(finishRun(run, false).undoable);
}

// Recodes `name` in `folder` as a run that a crash stopped: the new version in place, the run
// left open in the folder's journal.
void interruptedRun(const QString& folder, const QString& name)
{
    test::recodeAndCrash({folder + u'/' + name});
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT

    test::WindowFixture m_window;

    template <typename T = QWidget> T* child(const QString& name) const
    {
        return m_window.child<T>(name);
    }
    QString here(const QString& name) const { return m_window.here(name); }
    QStringList errors() const { return m_window.errors(); }
    QStringList messages() const { return m_window.messages(); }

    void storeArchiveName(const QString& name)
    {
        Settings settings = defaultSettings();
        settings.archiveName = name;
        settings.fileList = {QStringLiteral("OTHER.TXT")}; // the run ignores the configured list
        SettingsError error;
        QVERIFY(writeSettingsFile(settingsFilePath(), settings, &error));
    }

    // Drags `urls` onto the window and drops them.
    void sendDrop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(200, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(m_window.form(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(200, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.form(), &drop);
    }

    // Drops `urls` on the window and waits for the command they start.
    void dropFiles(const QList<QUrl>& urls)
    {
        QSignalSpy finished(m_window.form(), &TForm1::commandFinished);
        sendDrop(urls);
        QTRY_COMPARE(finished.count(), 1);
    }

private slots:
    void initTestCase() { m_window.startApplication(); }

    void init() { m_window.setUp(); }

    void cleanup() { m_window.tearDown(); }

    void shellRequests_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("url"); // %1 = the start folder
        QTest::newRow("open the current folder") << "SpeedButton6"
                                                 << "file://%1";
        QTest::newRow("web page") << "Label10" << makerWebUrl();
        QTest::newRow("mail") << "Label11" << QStringLiteral("mailto:") + makerEmail();
    }

    void shellRequests()
    {
        QFETCH(QString, control);
        QFETCH(QString, url);
        QVERIFY(m_window.openWindow());
        QWidget* w = child(control);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        if (url.contains(QLatin1String("%1")))
            url = url.arg(m_window.folder());
        QCOMPARE(m_window.launched(), QList<QUrl>({QUrl(url)}));
        QVERIFY(errors().isEmpty() && messages().isEmpty());
    }

    // The one-click run: extract, recode the eight built-in names while the bar advances,
    // report, hand the first four to the desktop, end.
    void extractAndConvert_data()
    {
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QStringList>("stale");   // files already in the folder
        QTest::addColumn<QString>("failingName"); // the file the run stops at
        QTest::addColumn<QList<int>>("progress");

        test::Rar5Writer rar;
        for (const QString& name : DefaultFileList())
            rar.addFile(name, listing(name));
        rar.addFile(QStringLiteral("readme.doc"), "not text");
        const QList<int> all = {10, 20, 40, 50, 60, 70, 80, 90, 100, 0};
        QTest::newRow("RAR 5, all eight")
            << "!region.rar" << rar.archive() << QStringList() << QString() << all;

        test::ZipWriter zip;
        for (const QString& name : DefaultFileList())
            zip.addFile(name.toLatin1(), listing(name)); // a DOS archiver's names
        QTest::newRow("ZIP with a blank in its name")
            << "week 51.zip" << zip.archive() << QStringList({QStringLiteral("UT1.TXT")})
            << QString() << all;

        test::Rar5Writer withoutSimon;
        for (const QString& name : DefaultFileList())
            if (name != QLatin1String("SIMON.TXT"))
                withoutSimon.addFile(name, listing(name));
        QTest::newRow("SIMON.TXT missing")
            << "!region.rar" << withoutSimon.archive() << QStringList({QStringLiteral("ICTV.TXT")})
            << "SIMON.TXT" << QList<int>({10, 20, 40, 50, 60, 70, 80, 90});

        QTest::newRow("no archive")
            << "!region.rar" << QByteArray() << QStringList({QStringLiteral("UT1.TXT")})
            << "!region.rar" << QList<int>();
    }

    void extractAndConvert()
    {
        QFETCH(QString, archiveName);
        QFETCH(QByteArray, archive);
        QFETCH(QStringList, stale);
        QFETCH(QString, failingName);
        QFETCH(QList<int>, progress);
        storeArchiveName(archiveName);
        if (!archive.isEmpty())
            writeBytes(here(archiveName), archive);
        for (const QString& name : stale)
            writeBytes(here(name), "stale\n");
        QVERIFY(m_window.openWindow());
        child<QLineEdit>(QStringLiteral("Edit1"))
            ->setText(QStringLiteral("typed, not applied.rar"));
        auto* bar = child<QProgressBar>(QStringLiteral("ProgressBar1"));
        QList<int> seen;
        QStringList shown; // the bar's text at each value, empty when it shows none
        connect(bar, &QProgressBar::valueChanged, this, [&](int v) {
            seen << v;
            shown << (bar->isTextVisible() ? bar->text() : QString());
        });

        QVERIFY(m_window.clickAndWait(QStringLiteral("SpeedButton1")));

        // While the archive is read the bar moves below 10 and names the entry it is at; from
        // the end of the extraction on, its steps are the eight files'.
        const qsizetype extracting = seen.indexOf(10) < 0 ? seen.size() : seen.indexOf(10);
        for (qsizetype i = 0; i < extracting; ++i) {
            QVERIFY2(seen[i] >= 0 && seen[i] < 10, qPrintable(QString::number(seen[i])));
            QVERIFY(i == 0 || seen[i] > seen[i - 1]);
            QVERIFY2(shown[i].startsWith(QStringLiteral("Извлекается ")), qPrintable(shown[i]));
            // The listings, in the archive's order (one may be read across two tenths).
            const QString entry = shown[i].mid(12);
            const int at =
                int(std::find(DefaultFileList().begin(), DefaultFileList().end(), entry) -
                    DefaultFileList().begin());
            QVERIFY2(at < 8, qPrintable(entry));
            QVERIFY(i == 0 || at >= int(std::find(DefaultFileList().begin(),
                                                  DefaultFileList().end(), shown[i - 1].mid(12)) -
                                        DefaultFileList().begin()));
        }
        if (!progress.isEmpty())
            QVERIFY2(extracting >= 2, "the bar did not move while the archive was read");
        QCOMPARE(seen.mid(extracting), progress);
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(child<QLineEdit>(QStringLiteral("Edit1"))->text(),
                 archiveName); // the stored settings were used
        const QStringList names(DefaultFileList().begin(), DefaultFileList().end());
        const int stoppedAt = names.indexOf(failingName);
        for (int i = 0; i < 8; ++i) {
            const QString name = DefaultFileList()[i];
            // A listing missing from the archive leaves the others to be recoded.
            if (failingName.isEmpty() || (!archive.isEmpty() && i != stoppedAt)) {
                QCOMPARE(readBytes(here(name)), recodeText(listing(name)));
            } else if (QFileInfo::exists(here(name))) {
                // Not recoded: as the archive holds it, or as it lay there before.
                QCOMPARE(readBytes(here(name)),
                         archive.isEmpty() ? QByteArray("stale\n") : listing(name));
            }
        }
        if (failingName.isEmpty()) {
            QVERIFY(errors().isEmpty());
            QCOMPARE(messages(),
                     QStringList(
                         QStringLiteral("Операция извлечения и перекодировки завершена успешно!") +
                         archiveParagraph(here(archiveName)) + kUndoParagraph));
            QList<QUrl> opened;
            for (int i = 0; i < 4; ++i)
                opened << QUrl::fromLocalFile(here(DefaultFileList()[i]));
            QCOMPARE(m_window.launched(), opened);
            QVERIFY(!m_window.form()->isVisible()); // the program ends
            QVERIFY(!child(QStringLiteral("Panel3"))->isVisible());
        } else {
            QCOMPARE(errors().size(), 1);
            QVERIFY2(errors()[0].contains(QDir::toNativeSeparators(here(failingName))),
                     qPrintable(errors()[0]));
            if (!archive.isEmpty()) // the others are named as done
                QVERIFY2(errors()[0].contains(QStringLiteral("Перекодированы: UT1.TXT")),
                         qPrintable(errors()[0]));
            QVERIFY(messages().isEmpty());
            QVERIFY(m_window.launched().isEmpty());
            QVERIFY(m_window.form()->isVisible());
            QVERIFY(child(QStringLiteral("Panel3"))->isVisible());
            QCOMPARE(bar->value(), progress.isEmpty() ? 0 : progress.last());
        }
    }

    // The one-click run worked but the desktop would not open its listings: the program says
    // so, naming those it could not open, and stays open instead of ending.
    void listingsTheDesktopWouldNotOpen_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("none opened")
            << QStringList({QStringLiteral("UT1.TXT"), QStringLiteral("UT2.TXT"),
                            QStringLiteral("INTER.TXT"), QStringLiteral("N_KAN.TXT")});
        QTest::newRow("one not opened") << QStringList({QStringLiteral("INTER.TXT")});
    }

    void listingsTheDesktopWouldNotOpen()
    {
        QFETCH(QStringList, refused);
        storeArchiveName(QStringLiteral("!region.zip"));
        test::ZipWriter zip;
        for (const QString& name : DefaultFileList())
            zip.addFile(name, listing(name));
        writeBytes(here(QStringLiteral("!region.zip")), zip.archive());
        m_window.refuseShellRequests([refused](const QUrl& url) {
            return refused.contains(QFileInfo(url.toLocalFile()).fileName());
        });
        QVERIFY(m_window.openWindow());

        QVERIFY(m_window.clickAndWait(QStringLiteral("SpeedButton1")));

        QCOMPARE(m_window.launched().size(), 4); // each was asked for
        QCOMPARE(messages().size(), 1);          // the run's own success
        QCOMPARE(errors().size(), 1);
        const QString error = errors()[0];
        QVERIFY2(error.contains(QStringLiteral("не смог открыть")), qPrintable(error));
        for (int i = 0; i < 4; ++i) {
            const QString name = DefaultFileList()[i];
            QCOMPARE(error.contains(QDir::toNativeSeparators(here(name))), refused.contains(name));
        }
        QVERIFY(m_window.form()->isVisible()); // the program stays
        QVERIFY(!m_window.form()->isBusy());
        QVERIFY(child(QStringLiteral("Button1"))->isEnabled());
    }

    // Listings packed with lower-case names are found whatever the case; over yesterday's
    // upper-case files they replace them under their names, so no stale listing is left.
    void oneClickWithLowerCaseNames_data()
    {
        QTest::addColumn<bool>("yesterday"); // the folder holds yesterday's recoded listings
        QTest::addColumn<bool>("upperCase"); // the names the listings end under
        QTest::newRow("over yesterday's upper-case listings") << true << true;
        QTest::newRow("into an empty folder") << false << false;
    }

    void oneClickWithLowerCaseNames()
    {
        QFETCH(bool, yesterday);
        QFETCH(bool, upperCase);
        storeArchiveName(QStringLiteral("!region.zip"));
        test::ZipWriter zip;
        for (const QString& name : DefaultFileList())
            zip.addFile(name.toLower(), listing(name));
        writeBytes(here(QStringLiteral("!region.zip")), zip.archive());
        if (yesterday)
            for (const QString& name : DefaultFileList())
                writeBytes(here(name),
                           recodeText(test::cp866(QStringLiteral("Вчера: %1\n").arg(name))));
        QVERIFY(m_window.openWindow());

        QVERIFY(m_window.clickAndWait(QStringLiteral("SpeedButton1")));

        QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
        QList<QUrl> opened;
        for (int i = 0; i < 8; ++i) {
            const QString name = DefaultFileList()[i];
            const QString kept = upperCase ? name : name.toLower();
            const QString other = upperCase ? name.toLower() : name;
            QCOMPARE(readBytes(here(kept)), recodeText(listing(name)));
            QVERIFY2(!QFileInfo::exists(here(other)), qPrintable(other));
            if (i < 4)
                opened << QUrl::fromLocalFile(here(kept));
        }
        QCOMPARE(m_window.launched(), opened);
    }

    void extractOnly_data()
    {
        QTest::addColumn<bool>("archivePresent");
        QTest::newRow("extracts, recodes nothing, says nothing") << true;
        QTest::newRow("a missing archive is reported") << false;
    }

    void extractOnly()
    {
        QFETCH(bool, archivePresent);
        storeArchiveName(QStringLiteral("!region.rar"));
        const QByteArray text = listing(QStringLiteral("UT1"));
        if (archivePresent)
            writeBytes(here(QStringLiteral("!region.rar")),
                       test::Rar5Writer().addFile(QStringLiteral("news/UT1.TXT"), text).archive());
        QVERIFY(m_window.openWindow());
        QVERIFY(m_window.clickAndWait(QStringLiteral("SpeedButton4")));
        QVERIFY(messages().isEmpty());
        QVERIFY(m_window.launched().isEmpty());
        if (archivePresent) {
            QVERIFY(errors().isEmpty());
            QCOMPARE(readBytes(here(QStringLiteral("news/UT1.TXT"))), text);
        } else {
            QCOMPARE(errors().size(), 1);
            QVERIFY(errors()[0].contains(
                QDir::toNativeSeparators(here(QStringLiteral("!region.rar")))));
        }
    }

    // Files dropped on the window are recoded like a chosen file, with one closing message.
    void dropRecodesFiles()
    {
        QVERIFY(m_window.openWindow());
        const QByteArray dos = listing(QStringLiteral("Первый канал, вся неделя"));
        writeBytes(here(QStringLiteral("a.txt")), dos);
        writeBytes(here(QStringLiteral("b.txt")), recodeText(dos)); // already 1251
        writeBytes(here(QStringLiteral("c.txt")), dos);
        QFile::setPermissions(here(QStringLiteral("c.txt")), QFile::ReadOwner); // refused
        dropFiles({QUrl::fromLocalFile(here(QStringLiteral("a.txt"))),
                   QUrl::fromLocalFile(here(QStringLiteral("b.txt"))),
                   QUrl::fromLocalFile(here(QStringLiteral("c.txt")))});
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), recodeText(dos));
        QCOMPARE(readBytes(here(QStringLiteral("b.txt"))), recodeText(dos));
        QCOMPARE(readBytes(here(QStringLiteral("c.txt"))), dos);
        QCOMPARE(errors().size(), 1);
        QCOMPARE(
            errors()[0],
            QStringLiteral(
                "Отконвертировано файлов: 1 из 3.\n\nЭти файлы уже были в кодировке Win(1251) и "
                "оставлены "
                "без изменений: b.txt.\n\nНе удалось отконвертировать:\nCannot create file \"%1\". "
                "Permission denied")
                    .arg(here(QStringLiteral("c.txt"))) +
                kUndoParagraph);
    }

    // A picture dropped among listings is left as it was and counted as not converted; an
    // archive among them is asked about on its own (declined here), left as it was and not
    // counted; a UTF-8 listing is converted and named.
    void dropLeavesWhatIsNoText()
    {
        QVERIFY(m_window.openWindow());
        const QByteArray dos = listing(QStringLiteral("Первый канал"));
        const QByteArray utf8 = QStringLiteral("Программа: Время, Новости\n").toUtf8();
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000010") +
                               QByteArray(200, '\x80');
        const QByteArray rar = test::Rar5Writer().addFile(QStringLiteral("UT1.TXT"), dos).archive();
        const QList<std::pair<QString, QByteArray>> files = {{QStringLiteral("a.txt"), dos},
                                                             {QStringLiteral("logo.png"), png},
                                                             {QStringLiteral("week.rar"), rar},
                                                             {QStringLiteral("u.txt"), utf8}};
        QList<QUrl> urls;
        for (const auto& [name, bytes] : files) {
            writeBytes(here(name), bytes);
            urls << QUrl::fromLocalFile(here(name));
        }
        dropFiles(urls);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), recodeText(dos));
        QCOMPARE(readBytes(here(QStringLiteral("logo.png"))), png);
        QCOMPARE(readBytes(here(QStringLiteral("week.rar"))), rar);
        QCOMPARE(readBytes(here(QStringLiteral("u.txt"))),
                 test::cp1251(QStringLiteral("Программа: Время, Новости\r\n")));
        QCOMPARE(errors().size(), 1);
        const QString text = errors()[0];
        QVERIFY2(text.startsWith(QStringLiteral("Отконвертировано файлов: 2 из 3.")),
                 qPrintable(text));
        QCOMPARE(m_window.boxes().first().text,
                 QStringLiteral("Извлечь и перекодировать архив «week.rar» в текущую папку?"));
        QVERIFY2(text.contains(
                     QStringLiteral("были в кодировке UTF-8 и перекодированы в Win(1251): u.txt")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Файл «%1» — не текстовый файл")
                                   .arg(here(QStringLiteral("logo.png")))),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("week.rar")), qPrintable(text));
    }

    // Dropped texts that are not one text in a code page Lindrel converts: a listing with a
    // note added in 1251, a listing in 855; each is left byte for byte and the message says why,
    // while a Ukrainian KOI8-U listing beside them is converted with its own letters.
    void dropNamesOtherCodePagesAndParts()
    {
        QVERIFY(m_window.openWindow());
        const QByteArray mixed = listing(QStringLiteral("Первый канал")) +
                                 test::cp1251(QStringLiteral("Внимание! В программе передач "
                                                             "возможны изменения.\r\n"));
        const QString russian = QStringLiteral("06:00 Новости\r\n06:10 Доброе утро, страна!\r\n"
                                               "09:00 Художественный фильм\r\n");
        const QByteArray cp855 = QByteArray(QStringEncoder("IBM855").encode(russian));
        const QString ukrainian = QStringLiteral("06:00 Новини\r\n09:15 Мультфільми для дітей\r\n"
                                                 "18:00 Вечірні новини. Її світ\r\n");
        const QByteArray koi8u = QByteArray(QStringEncoder("KOI8-U").encode(ukrainian));
        const QList<std::pair<QString, QByteArray>> files = {{QStringLiteral("mix.txt"), mixed},
                                                             {QStringLiteral("dos855.txt"), cp855},
                                                             {QStringLiteral("uk.txt"), koi8u}};
        QList<QUrl> urls;
        for (const auto& [name, bytes] : files) {
            writeBytes(here(name), bytes);
            urls << QUrl::fromLocalFile(here(name));
        }
        dropFiles(urls);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(readBytes(here(QStringLiteral("mix.txt"))), mixed);
        QCOMPARE(readBytes(here(QStringLiteral("dos855.txt"))), cp855);
        QCOMPARE(readBytes(here(QStringLiteral("uk.txt"))), test::cp1251(ukrainian));
        QCOMPARE(errors().size(), 1);
        const QString text = errors()[0];
        QVERIFY2(text.contains(QStringLiteral("Части файла «%1» написаны в разных кодировках (со "
                                              "строки 1 — DOS 866, со строки ")
                                   .arg(here(QStringLiteral("mix.txt")))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("«%1» написан не в той кодировке, которую "
                                              "перекодирует Lindrel (DOS 866, Windows-1251, "
                                              "KOI8-R, UTF-8): похоже, это DOS 855 (кириллица).")
                                   .arg(here(QStringLiteral("dos855.txt")))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("были в украинской кодировке KOI8-U и перекодированы "
                                              "в Win(1251): uk.txt")),
                 qPrintable(text));
    }

    // Texts of other scripts dropped on the window are left as they are and named for what
    // they are, never "not a text file" nor recoded as Cyrillic.
    void dropNamesOtherScripts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("named"); // what the window calls the encoding
        QTest::newRow("Hebrew in 1255")
            << QByteArray(QStringEncoder("windows-1255")
                              .encode(QStringLiteral("06:00 חדשות הבוקר\r\n09:00 סרט: הבית "
                                                     "ברחוב הגפן\r\n12:00 מבזק חדשות\r\n")))
            << QStringLiteral("похоже, это Windows-1255 (иврит).");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16") << QByteArray(utf16.encode(
                                       QStringLiteral("06:00 Новости\r\n09:00 Фильм\r\n")))
                                << QStringLiteral("похоже, это UTF-16LE (Юникод).");
        QTest::newRow("Thai") << QByteArray(QStringEncoder("TIS-620").encode(
                                     QStringLiteral("06:00 ข่าวเช้า\r\n09:00 ภาพยนตร์เรื่อง บ้านริมน้ำ\r\n"
                                                    "12:00 รายการกีฬา และพยากรณ์อากาศ\r\n")))
                              << QStringLiteral("текст в кодировке, которой Lindrel не знает.");
    }

    void dropNamesOtherScripts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, named);
        QVERIFY(m_window.openWindow());
        writeBytes(here(QStringLiteral("foreign.txt")), bytes);
        dropFiles({QUrl::fromLocalFile(here(QStringLiteral("foreign.txt")))});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(readBytes(here(QStringLiteral("foreign.txt"))), bytes);
        QCOMPARE(errors().size(), 1);
        QVERIFY2(errors()[0].contains(here(QStringLiteral("foreign.txt"))),
                 qPrintable(errors()[0]));
        QVERIFY2(errors()[0].contains(named), qPrintable(errors()[0]));
    }

    // The day's archive has a new name every day: dropped on the window or handed to it, it
    // gets the one-click run once the user agrees to a question that names it, and the stored
    // archive name stays. Only a file that starts as an archive is one; text files dropped with
    // it are recoded as ever.
    void archiveDroppedOrHanded_data()
    {
        QTest::addColumn<bool>("handed"); // on the command line, not dropped
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("withText"); // a listing a.txt goes with it

        test::ZipWriter zip;
        test::Rar5Writer rar;
        for (const QString& name : DefaultFileList()) {
            zip.addFile(name.toLatin1(), listing(name));
            rar.addFile(name, listing(name));
        }
        const QString today = QStringLiteral("tv-16-12.zip");
        QTest::newRow("dropped ZIP, Да") << false << today << zip.archive() << true << false;
        QTest::newRow("dropped ZIP, Нет") << false << today << zip.archive() << false << false;
        QTest::newRow("dropped RAR 5, Да")
            << false << QStringLiteral("tv 16.12.rar") << rar.archive() << true << false;
        QTest::newRow("handed ZIP, Да") << true << today << zip.archive() << true << false;
        QTest::newRow("handed ZIP, Нет") << true << today << zip.archive() << false << false;
        QTest::newRow("dropped with a listing, Да")
            << false << today << zip.archive() << true << true;
        QTest::newRow("handed with a listing, Да")
            << true << today << zip.archive() << true << true;
        // Named like an archive, yet a listing: recoded, nothing asked about an archive.
        QTest::newRow("a listing named .zip, dropped")
            << false << today << listing(QStringLiteral("tv")) << true << false;
        QTest::newRow("a listing named .zip, handed")
            << true << today << listing(QStringLiteral("tv")) << true << false;
    }

    void archiveDroppedOrHanded()
    {
        QFETCH(bool, handed);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, yes);
        QFETCH(bool, withText);
        const bool archive = !bytes.startsWith(listing(QStringLiteral("tv")));
        storeArchiveName(QStringLiteral("!region.rar"));
        const QByteArray settings = readBytes(QFile::decodeName(settingsFilePath().c_str()));
        writeBytes(here(name), bytes);
        const QByteArray text = listing(QStringLiteral("a"));
        if (withText)
            writeBytes(here(QStringLiteral("a.txt")), text);
        QVERIFY(m_window.openWindow());

        QList<QUrl> urls = {QUrl::fromLocalFile(here(name))};
        if (withText)
            urls.prepend(QUrl::fromLocalFile(here(QStringLiteral("a.txt"))));
        QSignalSpy finished(m_window.form(), &TForm1::commandFinished);
        Dialogs::setNextAnswer(yes);
        if (handed) {
            if (withText)
                m_window.beforeAnswers([] { Dialogs::setNextAnswer(true); }); // both asked
            std::vector<std::filesystem::path> files;
            for (const QUrl& url : urls)
                files.push_back(test::native(url.toLocalFile()));
            m_window.form()->recodeHandedFiles(files);
        } else {
            sendDrop(urls);
        }
        const int runs = (archive && yes ? 1 : 0) + (withText || !archive ? 1 : 0);
        QTRY_COMPARE(finished.count(), runs);
        QVERIFY(test::settle());

        QCOMPARE(readBytes(QFile::decodeName(settingsFilePath().c_str())), settings);
        if (withText)
            QCOMPARE(readBytes(here(QStringLiteral("a.txt"))), recodeText(text));
        if (!archive) {
            QCOMPARE(readBytes(here(name)), recodeText(bytes));
            for (const test::Box& box : m_window.boxes())
                QVERIFY2(!box.text.contains(QStringLiteral("архив")), qPrintable(box.text));
            return;
        }
        QCOMPARE(readBytes(here(name)), bytes);
        // The archive is asked about first, by its name.
        QCOMPARE(m_window.boxes().first().kind, Dialogs::Kind::Question);
        QCOMPARE(m_window.boxes().first().text,
                 QStringLiteral("Извлечь и перекодировать архив «%1» в текущую папку?").arg(name));
        for (const QString& listed : DefaultFileList())
            QCOMPARE(QFileInfo::exists(here(listed)) ? readBytes(here(listed)) : QByteArray(),
                     yes ? recodeText(listing(listed)) : QByteArray());
        QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
        if (yes) {
            QCOMPARE(messages().last(),
                     QStringLiteral("Операция извлечения и перекодировки завершена успешно!") +
                         archiveParagraph(here(name)) + kUndoParagraph);
            QVERIFY(!m_window.form()->isVisible()); // the program ends, as after the button
        } else {
            QCOMPARE(m_window.boxes().size(), withText ? 2 : 1);
            QVERIFY(m_window.form()->isVisible());
        }
    }

    // The one-click run and extract only over a listing the person changed since Lindrel wrote
    // it ask first, naming it and when it changed: "Заменить" replaces it and keeps the
    // person's version among the kept edits; "Оставить мои" (also Enter on the real question)
    // leaves it and does the rest.
    void editedListingIsAskedAbout_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer"); // 1 "Заменить", 0 "Оставить мои", -1 Enter on the box
        QTest::newRow("one click, replace") << "SpeedButton1" << 1;
        QTest::newRow("one click, keep mine") << "SpeedButton1" << 0;
        QTest::newRow("one click, Enter") << "SpeedButton1" << -1;
        QTest::newRow("extract only, replace") << "SpeedButton4" << 1;
        QTest::newRow("extract only, keep mine") << "SpeedButton4" << 0;
    }

    void editedListingIsAskedAbout()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        const auto archiveOf = [](const QString& day) {
            test::ZipWriter zip;
            for (const QString& name : DefaultFileList())
                zip.addFile(name, listing(day + u' ' + name));
            return zip.archive();
        };
        // Yesterday's run, then the person's edit of one listing.
        writeBytes(here(QStringLiteral("yesterday.zip")), archiveOf(QStringLiteral("Вчера")));
        {
            Run yesterday(RunCommand::OneClick);
            QVERIFY(!lindrel::extractAndConvert(
                         OneClickRequest(test::native(here(QStringLiteral("yesterday.zip"))),
                                         test::native(m_window.folder()), yesterday))
                         .failed());
            QVERIFY(finishRun(yesterday, false).undoable);
        }
        const QString ut1 = here(QStringLiteral("UT1.TXT"));
        const QByteArray edited = readBytes(ut1) + test::cp1251(u"Правка вёрстки\r\n"_qs);
        writeBytes(ut1, edited);
        storeArchiveName(QStringLiteral("today.zip"));
        writeBytes(here(QStringLiteral("today.zip")), archiveOf(QStringLiteral("Сегодня")));
        QVERIFY(m_window.openWindow());

        QString asked, defaultButton;
        if (answer < 0) {
            Dialogs::setSink({});
            test::whenModalOpens([&](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    asked = box->text();
                    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                }
                m_window.installDialogSink(); // what the run says after, caught
                QTest::keyClick(modal, Qt::Key_Return);
            });
        } else {
            Dialogs::setNextAnswer(answer == 1);
        }
        QVERIFY(m_window.clickAndWait(command));

        if (answer >= 0) {
            QCOMPARE(m_window.boxes().value(0).kind, Dialogs::Kind::Question);
            asked = m_window.boxes().value(0).text;
        } else {
            QCOMPARE(defaultButton, QStringLiteral("Оставить мои"));
        }
        QVERIFY2(asked.startsWith(QStringLiteral("Эти файлы изменены после того, как Lindrel "
                                                 "записал их в прошлый раз:\nUT1.TXT — изменён ")),
                 qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("«Заменить»")) &&
                     asked.contains(QStringLiteral("«Оставить мои»")),
                 qPrintable(asked));
        QVERIFY(errors().isEmpty());
        const bool extractOnly = command == QLatin1String("SpeedButton4");
        const auto today = [&](const QString& name) {
            const QByteArray text = listing(QStringLiteral("Сегодня ") + name);
            return extractOnly ? text : recodeText(text);
        };
        for (const QString& name : DefaultFileList())
            if (name != QLatin1String("UT1.TXT"))
                QCOMPARE(readBytes(here(name)), today(name));
        const QDir kept(here(QString::fromUtf8(KeptEdits::kFolderName)));
        const QStringList keptFiles = kept.entryList(QDir::Files);
        if (answer == 1) {
            QCOMPARE(readBytes(ut1), today(QStringLiteral("UT1.TXT")));
            QCOMPARE(keptFiles.size(), 1);
            QVERIFY2(keptFiles[0].startsWith(QStringLiteral("UT1 (правка ")),
                     qPrintable(keptFiles[0]));
            QCOMPARE(readBytes(kept.filePath(keptFiles[0])), edited);
            const QString said = messages().join(u'\n');
            QVERIFY2(said.contains(QStringLiteral("Ваши версии этих файлов останутся")) &&
                         said.contains(kept.filePath(keptFiles[0])),
                     qPrintable(said));
        } else {
            QCOMPARE(readBytes(ut1), edited);
            QCOMPARE(keptFiles, QStringList());
            const QString said = messages().join(u'\n');
            QVERIFY2(said.contains(QStringLiteral("Оставлены, как вы их изменили: UT1.TXT.")),
                     qPrintable(said));
            if (!extractOnly) // the listings open, the person's among them
                QCOMPARE(m_window.launched().value(0), QUrl::fromLocalFile(ut1));
        }
    }

    // An encrypted ZIP archive: the password is asked for and tried on every listing before
    // any is placed; a wrong one is said, and asked again until the user cancels.
    void encryptedArchiveAsksPassword_data()
    {
        QTest::addColumn<QStringList>("passwords"); // typed in turn; then Отмена
        QTest::addColumn<bool>("extracted");
        QTest::newRow("the right password") << QStringList({QStringLiteral("секрет")}) << true;
        QTest::newRow("a wrong one, then the right one")
            << QStringList({QStringLiteral("sekret"), QStringLiteral("секрет")}) << true;
        QTest::newRow("a wrong one, then cancelled")
            << QStringList({QStringLiteral("sekret")}) << false;
        QTest::newRow("cancelled") << QStringList() << false;
    }

    void encryptedArchiveAsksPassword()
    {
        QFETCH(QStringList, passwords);
        QFETCH(bool, extracted);
        test::ZipWriter zip;
        for (const QString& name : DefaultFileList())
            zip.addFileWithPassword(name, listing(name), QByteArrayLiteral("секрет"));
        storeArchiveName(QStringLiteral("tv.zip"));
        writeBytes(here(QStringLiteral("tv.zip")), zip.archive());
        writeBytes(here(QStringLiteral("UT1.TXT")), "stale\n");
        QVERIFY(m_window.openWindow());
        Dialogs::setNextPasswords(passwords);

        QVERIFY(m_window.clickAndWait(QStringLiteral("SpeedButton1")));

        const qsizetype wrong = passwords.count(QStringLiteral("sekret"));
        QStringList prompts;
        QStringList said;
        for (const test::Box& box : m_window.boxes()) {
            if (box.kind == Dialogs::Kind::Password)
                prompts << box.text;
            else if (box.kind == Dialogs::Kind::Error)
                said << box.text;
        }
        // One prompt for each password typed, and one more that was cancelled.
        QCOMPARE(prompts,
                 QStringList(passwords.size() + (extracted ? 0 : 1),
                             QStringLiteral("Архив «tv.zip» зашифрован. Введите пароль:")));
        QCOMPARE(said, QStringList(wrong, QStringLiteral("Неверный пароль к архиву «tv.zip». Файлы "
                                                         "в папке не изменены. Попробуйте другой "
                                                         "пароль.")));
        if (extracted) {
            for (const QString& name : DefaultFileList())
                QCOMPARE(readBytes(here(name)), recodeText(listing(name)));
            QVERIFY(!m_window.form()->isVisible());
            return;
        }
        QCOMPARE(readBytes(here(QStringLiteral("UT1.TXT"))), QByteArray("stale\n"));
        for (std::size_t i = 1; i < DefaultFileList().size(); ++i)
            QVERIFY(!QFileInfo::exists(here(DefaultFileList()[i])));
        QVERIFY(messages().isEmpty());
        QVERIFY(m_window.form()->isVisible());
        QVERIFY(!child(QStringLiteral("Panel3"))->isVisible());
        QVERIFY(child(QStringLiteral("SpeedButton1"))->isEnabled());
    }

    void filesAlreadyIn1251AreNamed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("list") << "Button1"
                              << "Операция выполнена!";
        QTest::newRow("one click") << "SpeedButton1"
                                   << "Операция извлечения и перекодировки завершена успешно!";
    }

    void filesAlreadyIn1251AreNamed()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        test::Rar5Writer rar;
        for (const QString& name : DefaultFileList()) {
            const QByteArray dos = listing(name + QStringLiteral(" Доброе утро, страна"));
            const bool windows =
                name == QLatin1String("INTER.TXT") || name == QLatin1String("ICTV.TXT");
            writeBytes(here(name), windows ? recodeText(dos) : dos);
            rar.addFile(name, windows ? recodeText(dos) : dos);
        }
        storeArchiveName(QStringLiteral("!region.rar"));
        writeBytes(here(QStringLiteral("!region.rar")), rar.archive());
        QVERIFY(m_window.openWindow());
        for (int i = 0; i < 8; ++i)
            child<QLineEdit>(QStringLiteral("Edit%1").arg(i + 2))->setText(DefaultFileList()[i]);
        QVERIFY(m_window.clickAndWait(command));
        QVERIFY(errors().isEmpty());
        QCOMPARE(
            messages(),
            QStringList(message +
                        (command == QLatin1String("SpeedButton1")
                             ? archiveParagraph(here(QStringLiteral("!region.rar")))
                             : QString()) +
                        QStringLiteral("\n\nЭти файлы уже были в кодировке Win(1251) и "
                                       "оставлены без изменений: INTER.TXT, ICTV.TXT.") +
                        (command == QLatin1String("SpeedButton1") ? kUndoParagraph : QString())));
    }

    // The window checks its folder's journal as it first shows, off the GUI thread: a run a crash
    // left open is put back and said before any command can start, files handed to the window
    // meanwhile are taken up after that, and the undo line shows when a run can be undone.
    void windowStartChecksTheFolder_data()
    {
        QTest::addColumn<bool>("interrupted"); // a crash left a run open
        QTest::addColumn<bool>("earlierRun");  // a committed run can be undone
        QTest::addColumn<bool>("handed");      // a file is handed to the window as it starts
        QTest::addColumn<bool>("closed");      // the window is closed at once
        QTest::newRow("a run a crash left open is put back") << true << false << false << false;
        QTest::newRow("put back, then the handed file recoded") << true << false << true << false;
        QTest::newRow("put back, an earlier run still to undo") << true << true << false << false;
        QTest::newRow("an earlier run to undo") << false << true << false << false;
        QTest::newRow("nothing in the folder's journal") << false << false << false << false;
        QTest::newRow("no journal, a handed file") << false << false << true << false;
        // Nothing to stop: the window goes once the files are back, and says so.
        QTest::newRow("closed at once: put back to the end, nothing asked")
            << true << false << true << true;
    }

    void windowStartChecksTheFolder()
    {
        QFETCH(bool, interrupted);
        QFETCH(bool, earlierRun);
        QFETCH(bool, handed);
        QFETCH(bool, closed);
        const QString ut1 = here(QStringLiteral("UT1.TXT"));
        const QByteArray dos = listing(QStringLiteral("UT1"));
        writeBytes(ut1, dos);
        const QString earlier = here(QStringLiteral("earlier.txt"));
        if (earlierRun) {
            writeBytes(earlier, listing(QStringLiteral("earlier")));
            committedRun(earlier);
        }
        if (interrupted)
            interruptedRun(m_window.folder(), QStringLiteral("UT1.TXT"));
        const QString handedFile = here(QStringLiteral("handed.txt"));
        writeBytes(handedFile, listing(QStringLiteral("handed")));
        if (QTest::currentTestFailed())
            return;

        TForm1 form;
        QSignalSpy finished(&form, &TForm1::commandFinished);
        QCOMPARE(readBytes(ut1), interrupted ? recodeText(dos) : dos); // not yet
        form.show();
        // The window is up while the check works; the file commands wait for it.
        QVERIFY(form.isBusy());
        QVERIFY(!test::findControl(&form, QStringLiteral("Button1"))->isEnabled());
        if (handed) {
            Dialogs::setNextAnswer(true);
            form.recodeHandedFiles({test::native(handedFile)});
            QCOMPARE(m_window.boxes().size(), 0); // asked once the folder is checked
        }
        if (closed)
            form.close();
        else
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        const bool recoded = handed && !closed;
        QTRY_COMPARE(finished.count(), recoded ? 2 : 1);
        QVERIFY(test::settle());
        QVERIFY(!form.isBusy());
        QCOMPARE(form.isVisible(), !closed);

        QCOMPARE(readBytes(ut1), dos);
        QCOMPARE(readBytes(handedFile), recoded ? recodeText(listing(QStringLiteral("handed")))
                                                : listing(QStringLiteral("handed")));
        if (earlierRun)
            QCOMPARE(readBytes(earlier), recodeText(listing(QStringLiteral("earlier"))));
        QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
        // The put-back is said first, naming the folder; then the handed file is asked about,
        // and its end said.
        QList<Dialogs::Kind> kinds;
        for (const test::Box& box : m_window.boxes())
            kinds << box.kind;
        QList<Dialogs::Kind> expected;
        if (interrupted)
            expected << Dialogs::Kind::Message;
        if (recoded)
            expected << Dialogs::Kind::Question << Dialogs::Kind::Message;
        QCOMPARE(kinds, expected);
        if (interrupted)
            QVERIFY2(messages()[0].contains(m_window.folder()), qPrintable(messages()[0]));
        if (closed)
            return;
        QVERIFY(test::findControl(&form, QStringLiteral("Button1"))->isEnabled());
        const bool undoable = earlierRun || recoded;
        QCOMPARE(test::findControl<QAction>(&form, QStringLiteral("ActionUndo"))->isEnabled(),
                 undoable);
        QCOMPARE(test::findControl(&form, QStringLiteral("LabelUndo"))->isVisible(), undoable);
    }

    // The undo line and Ctrl+Z are offered while the working folder has a run to undo: a run that
    // changed nothing, or was refused, leaves an earlier one to undo; another folder offers its
    // own.
    void undoOfferedWhileARunRemains_data()
    {
        QTest::addColumn<bool>("runHere"); // the start folder has a run to undo
        QTest::addColumn<QString>("step"); // what the user does then
        QTest::addColumn<bool>("offered"); // the undo afterwards
        QTest::newRow("at the start, over a run") << true << QString() << true;
        QTest::newRow("at the start, no run") << false << QString() << false;
        QTest::newRow("a run that changed nothing") << true << "list already in 1251" << true;
        QTest::newRow("a refused run") << true << "list of a missing file" << true;
        QTest::newRow("another folder without runs") << true << "folder without runs" << false;
        QTest::newRow("another folder with a run") << false << "folder with a run" << true;
    }

    void undoOfferedWhileARunRemains()
    {
        QFETCH(bool, runHere);
        QFETCH(QString, step);
        QFETCH(bool, offered);
        if (runHere) {
            writeBytes(here(QStringLiteral("a.txt")), listing(QStringLiteral("a")));
            committedRun(here(QStringLiteral("a.txt")));
        }
        const QString other = here(QStringLiteral("другая папка"));
        QVERIFY(QDir().mkpath(other));
        if (step == u"folder with a run") {
            writeBytes(other + QStringLiteral("/b.txt"), listing(QStringLiteral("b")));
            committedRun(other + QStringLiteral("/b.txt"));
        }
        writeBytes(here(QStringLiteral("W.TXT")), recodeText(listing(QStringLiteral("W"))));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_window.openWindow());

        if (step.startsWith(u"list")) {
            for (int i = 0; i < 8; ++i)
                child<QLineEdit>(QStringLiteral("Edit%1").arg(i + 2))->clear();
            child<QLineEdit>(QStringLiteral("Edit2"))
                ->setText(step.endsWith(u"1251") ? QStringLiteral("W.TXT")
                                                 : QStringLiteral("MISSING.TXT"));
            QVERIFY(m_window.clickAndWait(QStringLiteral("Button1")));
            QCOMPARE(errors().size(), step.endsWith(u"1251") ? 0 : 1);
        } else if (step.startsWith(u"folder")) {
            test::whenModalOpens([&](QWidget* modal) { test::chooseInFileDialog(modal, other); });
            QTest::mouseClick(child(QStringLiteral("Label1")), Qt::LeftButton, {}, QPoint(1, 1));
            QCOMPARE(test::fromNative(m_window.form()->workFolder()), other);
            QTRY_VERIFY(!m_window.form()->isBusy());
            QCOMPARE(errors(), QStringList());
        }
        QCOMPARE(child<QAction>(QStringLiteral("ActionUndo"))->isEnabled(), offered);
        QCOMPARE(child(QStringLiteral("LabelUndo"))->isVisible(), offered);
    }

    // Ctrl+Z and a click on the undo line undo the last run when the undo can act, and do nothing
    // otherwise; a folder another run holds refuses the undo at once instead of holding the
    // window.
    void undoFromTheWindow_data()
    {
        QTest::addColumn<QString>("how");    // "Ctrl+Z" or "line"
        QTest::addColumn<int>("runs");       // runs to undo in the folder
        QTest::addColumn<bool>("panel");     // the settings panel is open
        QTest::addColumn<bool>("busy");      // another run holds the folder
        QTest::addColumn<QString>("result"); // "undone", "refused" or "nothing"
        QTest::addColumn<bool>("offered");   // the undo afterwards, the panel closed
        QTest::newRow("Ctrl+Z") << "Ctrl+Z" << 1 << false << false << "undone" << false;
        QTest::newRow("a click on the line") << "line" << 1 << false << false << "undone" << false;
        QTest::newRow("Ctrl+Z, a run before stays to undo")
            << "Ctrl+Z" << 2 << false << false << "undone" << true;
        QTest::newRow("Ctrl+Z, nothing to undo")
            << "Ctrl+Z" << 0 << false << false << "nothing" << false;
        QTest::newRow("a click on the hidden line, nothing to undo")
            << "line" << 0 << false << false << "nothing" << false;
        QTest::newRow("a click on the line under the settings panel")
            << "line" << 1 << true << false << "nothing" << true;
        QTest::newRow("Ctrl+Z while another run holds the folder")
            << "Ctrl+Z" << 1 << false << true << "refused" << true;
    }

    void undoFromTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(int, runs);
        QFETCH(bool, panel);
        QFETCH(bool, busy);
        QFETCH(QString, result);
        QFETCH(bool, offered);
        const QStringList files = {here(QStringLiteral("a.txt")), here(QStringLiteral("b.txt"))};
        for (int i = 0; i < 2; ++i) {
            writeBytes(files[i], listing(files[i]));
            if (i < runs)
                committedRun(files[i]);
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_window.openWindow());
        QVERIFY(QTest::qWaitForWindowActive(m_window.form()));
        if (panel)
            QTest::mouseClick(child<QAbstractButton>(QStringLiteral("SpeedButton3")),
                              Qt::LeftButton);
        std::unique_ptr<FolderJournal> holder; // another run's hold on the folder
        const FileDescriptor folderFd(openFolder(test::native(m_window.folder())));
        if (busy) {
            JournalError error;
            holder = FolderJournal::open(folderFd.get(), test::native(m_window.folder()), false,
                                         FolderJournal::Wait::No, &error);
            QVERIFY(holder);
        }

        QSignalSpy finished(m_window.form(), &TForm1::commandFinished);
        if (how == u"line")
            QTest::mouseClick(child(QStringLiteral("LabelUndo")), Qt::LeftButton);
        else if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        else
            QFAIL("no control has the focus");
        if (result == u"nothing") {
            QVERIFY(!m_window.form()->isBusy());
            QVERIFY(test::settle());
            QCOMPARE(finished.count(), 0);
            QCOMPARE(m_window.boxes().size(), 0);
        } else {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(errors().size(), result == u"refused" ? 1 : 0);
            QCOMPARE(messages().size(), result == u"undone" ? 1 : 0);
        }
        // The last run undone is back as it was; the others stay recoded.
        for (int i = 0; i < 2; ++i) {
            const bool recoded = i < runs && !(result == u"undone" && i == runs - 1);
            QCOMPARE(readBytes(files[i]),
                     recoded ? recodeText(listing(files[i])) : listing(files[i]));
        }
        if (panel)
            QTest::mouseClick(child<QAbstractButton>(QStringLiteral("SpeedButton3")),
                              Qt::LeftButton);
        holder.reset();
        QCOMPARE(child<QAction>(QStringLiteral("ActionUndo"))->isEnabled(), offered);
        QCOMPARE(child(QStringLiteral("LabelUndo"))->isVisible(), offered);
    }

    void desktopLauncher_data()
    {
        QTest::addColumn<bool>("hasDesktop");
        QTest::newRow("written to the desktop") << true;
        QTest::newRow("no desktop folder") << false;
    }

    void desktopLauncher()
    {
        QFETCH(bool, hasDesktop);
        const QString desktop = here(QStringLiteral("Рабочий стол"));
        QDir().mkpath(here(QStringLiteral(".config")));
        writeBytes(here(QStringLiteral(".config/user-dirs.dirs")),
                   "XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop) + "\"\n");
        if (hasDesktop)
            QDir().mkpath(desktop);
        QVERIFY(m_window.openWindow());
        QTest::mouseClick(child<QAbstractButton>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
        const QString launcher = desktop + QStringLiteral("/Lindrel.desktop");
        if (hasDesktop) {
            QCOMPARE(messages(),
                     QStringList(QStringLiteral("Ярлык программы будет добавлен на рабочий стол")));
            QVERIFY(errors().isEmpty());
            const QByteArray entry = readBytes(launcher);
            QVERIFY(entry.contains("Exec=" +
                                   QFile::encodeName(QCoreApplication::applicationFilePath())));
            // It starts the program where the window works, not in the program's own folder.
            QVERIFY(entry.contains("\nPath=" + QFile::encodeName(m_window.folder()) + "/\n"));
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(launcher).constData(), &st), 0);
            QVERIFY(st.st_mode & S_IXUSR);
        } else {
            // Only the error: nothing is said about a launcher that cannot be made.
            QCOMPARE(errors(), QStringList(QStringLiteral("Не найдена папка рабочего стола.")));
            QVERIFY(messages().isEmpty());
            QVERIFY(!QFileInfo::exists(launcher));
        }
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
