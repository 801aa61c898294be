// The main window through a working day: the folder it works in and its memory, the keyboard,
// Qt's own texts in Russian, and the question before rewriting files handed to the program.
// Runs under a Russian locale, as the program's users do.

#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/ShellLaunch.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "archives/Rar5Writer.h"
#include "convert/TextRecoder.h"
#include "jobs/DefaultFileList.h"
#include "settings/SettingsFile.h"
#include "support/ModalHelper.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <functional>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

// The name goes into the text, so files made for different names hold different bytes. A test that
// expects an untouched file compares it with listing(name), and one that expects a converted file
// compares it with recodeText(listing(name)).
QByteArray listing(const QString& name)
{
    return test::cp866(QStringLiteral("Программа %1\r\n07:00 Новости\r\n").arg(name));
}

// dialogsSpeakRussian() looks for this file to decide whether Qt's own texts can be compared or
// that part of the test has to be skipped.
QString translationFile()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
}

} // namespace

// Tests for the window across starts. Files and settings a start must find are written before the
// window is made, and a second openWindow() in the same test stands for the next start of the
// program. What the window leaves behind is read back from the fixture's folder, from the boxes
// the fixture records and from the process's current directory.
class TestWorkday : public QObject {
    Q_OBJECT

    test::WindowFixture m_window;

    // Asks the fixture each time instead of keeping the pointer, because several tests call
    // openWindow() twice.
    TForm1* form() const { return m_window.form(); }
    template <typename T = QWidget> T* child(const QString& name) const
    {
        return m_window.child<T>(name);
    }
    QString here(const QString& name) const { return m_window.here(name); }
    // The .config folder lies inside the fixture's folder, so the tests can compare, prepare or
    // miss this file without touching the settings of whoever runs them.
    QString settingsPath() const { return here(QStringLiteral(".config/lindrel/rad_ir.ini")); }

    // Writes the bytes exactly as given, so a row decides line ends, code page and a missing final
    // line end itself. The folder has to be made first, as nothing has created .config/lindrel in
    // a fresh fixture folder.
    void storeSettings(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(settingsPath()).path());
        writeBytes(settingsPath(), text);
    }

    // A key pressed on the keyboard goes to the control that has the focus.
    static void press(const QKeySequence& key)
    {
        // A QKeySequence may hold several chords. The ones used here have a single chord, and just
        // the first is sent.
        const QKeyCombination combination = key[0];
        // Without an active window there is no focus widget, which is why the tests that press
        // keys wait for qWaitForWindowActive() first.
        QWidget* target = QApplication::focusWidget();
        // A failed check in a helper returns from the helper alone: the failure is recorded, but
        // the calling test goes on with its next line.
        QVERIFY(target);
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }

    // Picks `folder` in the folder dialog that a click on the folder label opens.
    void chooseFolder(const QString& folder)
    {
        QString dialogName;
        // Has to be set up before the click: the dialog is modal, so the click below comes back
        // only after the dialog has been closed by this function.
        test::whenModalOpens([&](QWidget* modal) {
            dialogName = modal->objectName();
            test::chooseInFileDialog(modal, folder);
        });
        auto* label = child<QLabel>(QStringLiteral("Label1"));
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1));
        // The name stays empty if no dialog appeared, so a dead label fails here.
        QCOMPARE(dialogName, QStringLiteral("FolderDialog"));
        // The commands wait while the window checks the folder chosen.
        QTRY_VERIFY(!form()->isBusy());
    }

    // Opens the dialog that a click on `opener` shows, runs `inside` on it, and closes it if
    // `inside` left it open.
    void withDialog(const QString& opener, const std::function<void(QFileDialog*)>& inside)
    {
        // SpeedButton5 sits on Panel4, which SpeedButton3 shows and hides in turn. The click is
        // made only while the panel is hidden, as a second one would close it again.
        if (opener == QLatin1String("SpeedButton5") && child(QStringLiteral("Panel4"))->isHidden())
            QTest::mouseClick(child(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        // Stays false both when no modal window came up and when the one that came up is not a
        // QFileDialog. `inside` then never runs, and the check after the click reports the
        // opener's name.
        bool opened = false;
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            opened = dialog != nullptr;
            if (dialog)
                inside(dialog);
            // A dialog left open would keep the click below from returning. This also covers an
            // `inside` that ended early on a failed check, since such a check leaves only the
            // function passed in.
            if (modal->isVisible())
                modal->close();
        });
        QTest::mouseClick(child(opener), Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY2(opened, qPrintable(opener));
        // Accepting a dialog may start a check of what was chosen, so the caller gets a window
        // that is ready for the next command.
        QTRY_VERIFY(!form()->isBusy());
    }

    // The desktop's download folder named in the user's folder list, made or not.
    QString nameDownloads(bool made)
    {
        // With `made` false the list still names the folder, but nothing exists at that path. This
        // is how the rows without a download folder are set up.
        QString downloads = here(QStringLiteral("Загрузки"));
        if (made)
            QDir().mkpath(downloads);
        QDir().mkpath(here(QStringLiteral(".config")));
        writeBytes(here(QStringLiteral(".config/user-dirs.dirs")),
                   "XDG_DOWNLOAD_DIR=\"" + QFile::encodeName(downloads) + "\"\n");
        return downloads;
    }

    // The folder the archive dialog shows when it opens.
    QString archiveDialogFolder()
    {
        // The dialog is only looked at, never accepted, so withDialog() closes it and no archive
        // is chosen. The caller relies on that when it checks afterwards that archive.ini was not
        // created.
        QString shown;
        withDialog(QStringLiteral("SpeedButton5"),
                   [&](QFileDialog* dialog) { shown = dialog->directory().absolutePath(); });
        return shown;
    }

private slots:
    // Runs once, before the first init(), so the tests share one prepared application while each
    // data row gets its own setUp() and tearDown().
    void initTestCase() { m_window.startApplication(); }

    // Qt Test calls this before every data row, not just once for a test function, so no row sees
    // files or settings of the row before.
    void init()
    {
        m_window.setUp();
        // A question that a test did not prepare for is answered with no. A test that wants yes
        // sets it after this point.
        Dialogs::setNextAnswer(false);
    }

    // Called after failed rows as well, so a check that returns early in a test still leaves the
    // fixture taken down.
    void cleanup() { m_window.tearDown(); }

    // A folder chosen in the window is where every command works from then on, and the next
    // start with --saved-folder opens in it; only its own key of the settings file changes.
    void chosenFolderIsUsedAndRemembered_data()
    {
        // An empty `before` means that storeSettings() is not called at all, so the window has to
        // create the file with its section header.
        QTest::addColumn<QByteArray>("before"); // the settings file before; empty: none
        QTest::addColumn<QByteArray>("after");  // %1 stands for the folder in code page 1251
        QTest::newRow("no settings file")
            << QByteArray() << QByteArray("[advanset]\r\nworkfolder=%1\r\n");
        // Mixes bare \n with \r\n, bytes outside ASCII, an indented key, a second section and a
        // last line without a line end. All of them must come back unchanged. The new key goes
        // after the last key of [advanset] and before the blank line that separates it from
        // [Tail], not at the end of the file.
        QTest::newRow("other lines and sections kept byte for byte")
            << QByteArray(
                   "; \xCC\xEE\xE8 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8\n[Other]\r\nx = 1\n"
                   "[advanset]\r\nfilerar=week.zip\r\n  filetxt3 =ORT.TXT\r\n\r\n[Tail]\r\ny=2")
            << QByteArray(
                   "; \xCC\xEE\xE8 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8\n[Other]\r\nx = 1\n"
                   "[advanset]\r\nfilerar=week.zip\r\n  filetxt3 =ORT.TXT\r\nworkfolder=%1\r\n"
                   "\r\n[Tail]\r\ny=2");
        // The value is exchanged in place: workfolder stays above filerar, and no second
        // workfolder line is added.
        QTest::newRow("a folder chosen before is replaced")
            << QByteArray("[advanset]\r\nworkfolder=/nowhere\r\nfilerar=a.rar\r\n")
            << QByteArray("[advanset]\r\nworkfolder=%1\r\nfilerar=a.rar\r\n");
    }

    void chosenFolderIsUsedAndRemembered()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            storeSettings(before);
        // Cyrillic letters and a blank in the name make the path differ between code page 1251 and
        // UTF-8, so storing it in the wrong encoding would show in the byte comparison below.
        const QString listings = here(QStringLiteral("Программа ТВ"));
        QVERIFY(QDir().mkpath(listings));
        writeBytes(listings + QStringLiteral("/UT1.TXT"), listing(QStringLiteral("UT1")));
        QVERIFY(m_window.openWindow());

        chooseFolder(listings);
        QCOMPARE(m_window.errors(), QStringList());
        QCOMPARE(test::fromNative(form()->workFolder()), listings);
        // Choosing a folder also moves the process's current directory. The two are checked
        // separately, since names without a path are resolved against the current directory.
        QCOMPARE(QDir::currentPath(), listings);
        QCOMPARE(child<QLabel>(QStringLiteral("Label1"))->text(), listings);
        // Compares the whole file, not just the key, so a change to any other line fails the test.
        QCOMPARE(readBytes(settingsPath()),
                 QByteArray(after).replace("%1", test::cp1251(listings)));

        // The commands follow: the file list, the file dialogs, the folder opened.
        for (int i = 1; i < 8; ++i)
            child<QLineEdit>(QStringLiteral("Edit%1").arg(i + 2))->clear();
        // UT1.TXT is the one listing made in the folder. The loop above empties Edit3 to Edit9 (i
        // + 2 for i from 1 to 7), so the run is not asked for files that do not exist.
        QVERIFY(m_window.clickAndWait(QStringLiteral("Button1")));
        QCOMPARE(readBytes(listings + QStringLiteral("/UT1.TXT")),
                 recodeText(listing(QStringLiteral("UT1"))));
        // Filled in while the dialog is open. The dialog is then rejected, so no file is picked
        // and none is converted.
        QString startedIn;
        test::whenModalOpens([&](QWidget* modal) {
            startedIn = static_cast<QFileDialog*>(modal)->directory().absolutePath();
            static_cast<QFileDialog*>(modal)->reject();
        });
        QTest::mouseClick(child(QStringLiteral("Button4")), Qt::LeftButton);
        QCOMPARE(startedIn, listings);
        QTest::mouseClick(child(QStringLiteral("SpeedButton6")), Qt::LeftButton);
        // The fixture collects what the window asks the desktop to open, so the request can be
        // compared as a URL. It must be the chosen folder and the only request so far.
        QCOMPARE(m_window.launched(), QList<QUrl>({QUrl::fromLocalFile(listings)}));

        // Another start: with the option in the remembered folder, without it where it is.
        QVERIFY(QDir::setCurrent(m_window.folder()));
        // The current directory was moved back to the fixture's folder just before. Otherwise the
        // process would still be in `listings`, and the checks below would pass even if the
        // remembered folder were ignored.
        TForm1 saved(TForm1::StartFolder::Saved);
        QCOMPARE(test::fromNative(saved.workFolder()), listings);
        QCOMPARE(QDir::currentPath(), listings);
        // Making `saved` has moved the process into `listings` again, so the start has to be put
        // back before the window without the option is made.
        QVERIFY(QDir::setCurrent(m_window.folder()));
        TForm1 current(TForm1::StartFolder::Current);
        QCOMPARE(test::fromNative(current.workFolder()), m_window.folder());
        QCOMPARE(QDir::currentPath(), m_window.folder());
    }

    // The lists have the program's name as their first entry, as QCoreApplication::arguments()
    // does. The last row puts the option's text in that place, where it must not count.
    void savedFolderOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("saved");
        const QString program = QStringLiteral("lindrel");
        const QString option = QStringLiteral("--saved-folder");
        QTest::newRow("menu entry") << QStringList{program, option} << true;
        QTest::newRow("typed in a folder") << QStringList{program} << false;
        QTest::newRow("files only") << QStringList{program, QStringLiteral("a.txt")} << false;
        QTest::newRow("the program's own name is no option") << QStringList{option} << false;
    }

    void savedFolderOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, saved);
        // Compares two bools, so one check covers both directions: the option recognised where it
        // is given, and not seen where it is absent.
        QCOMPARE(TForm1::startFolderFor(arguments) == TForm1::StartFolder::Saved, saved);
    }

    // A remembered folder that is gone, or none at all, leaves the window where it started.
    void savedFolderMissing_data()
    {
        // In the values %1 stands for the fixture's folder. An empty array means no settings file,
        // which differs from the last row, where the key exists and has no value.
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("never chosen") << QByteArray();
        QTest::newRow("folder deleted since") << QByteArray("[advanset]\r\nworkfolder=%1/gone\r\n");
        // The test writes `file` for every row, so this path exists but cannot be worked in.
        // Checking for existence alone would not be enough to pass.
        QTest::newRow("a file, not a folder") << QByteArray("[advanset]\r\nworkfolder=%1/file\r\n");
        QTest::newRow("empty value") << QByteArray("[advanset]\r\nworkfolder=\r\n");
    }

    void savedFolderMissing()
    {
        QFETCH(QByteArray, settings);
        writeBytes(here(QStringLiteral("file")), "x");
        if (!settings.isEmpty())
            storeSettings(settings.replace("%1", QFile::encodeName(m_window.folder())));
        // Made directly instead of through openWindow(), because the row is about a start with
        // StartFolder::Saved.
        TForm1 window(TForm1::StartFolder::Saved);
        QCOMPARE(test::fromNative(window.workFolder()), m_window.folder());
        QCOMPARE(QDir::currentPath(), m_window.folder());
        // Falling back is silent: the user is not told that the remembered folder could not be
        // used.
        QCOMPARE(m_window.errors(), QStringList());
    }

    // A name the settings file cannot give back as it was: the folder is not taken and nothing
    // is stored.
    void unstorableFolderIsRefused_data()
    {
        // Both names are valid folder names on disk and fail only on the way through the settings
        // file. The first has a character with no code in 1251; the second would be read back as
        // "listings", which is another folder.
        QTest::addColumn<QString>("name");
        QTest::newRow("not in code page 1251") << QStringLiteral("tv\U0001F4FA");
        QTest::newRow("trailing blank, which reading drops") << QStringLiteral("listings ");
    }

    void unstorableFolderIsRefused()
    {
        QFETCH(QString, name);
        const QString folder = here(name);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(m_window.openWindow());
        chooseFolder(folder);
        // The message names the full path, and it must be the only error.
        QCOMPARE(m_window.errors(),
                 QStringList(QStringLiteral("Имя папки «%1» нельзя записать в файл настроек в "
                                            "кодировке Windows-1251. Папка не выбрана.")
                                 .arg(folder)));
        // After a refusal the window has to be exactly where it was: same work folder, same
        // current directory, and no settings file, not even one with an empty section.
        QCOMPARE(test::fromNative(form()->workFolder()), m_window.folder());
        QCOMPARE(QDir::currentPath(), m_window.folder());
        QVERIFY(!QFileInfo::exists(settingsPath()));
    }

    // The folder dialog's side panel: the computer, home, the desktop, the downloads and the
    // working folders chosen last (newest first, five at most, those still there), remembered
    // from one start to the next.
    void folderDialogOffersThePlaces_data()
    {
        // The folders are chosen from f1 upwards, so the newest has the highest number and
        // `recent` counts down.
        QTest::addColumn<int>("chosen");       // folders f1 … fN chosen in turn
        QTest::addColumn<QStringList>("gone"); // removed before the dialog opens again
        QTest::addColumn<QStringList>("recent");
        // Rows without names use QStringList() instead of names(""), because splitting an empty
        // text gives a list with one empty name in it.
        const auto names = [](const char* list) { return QString::fromLatin1(list).split(u' '); };
        QTest::newRow("two chosen") << 2 << QStringList() << names("f2 f1");
        QTest::newRow("one chosen since removed") << 2 << names("f1") << names("f2");
        // f1 to f7 are chosen in turn. With room for five, f2 and f1 drop out and f7 to f3 remain,
        // newest first.
        QTest::newRow("seven chosen") << 7 << QStringList() << names("f7 f6 f5 f4 f3");
    }

    void folderDialogOffersThePlaces()
    {
        QFETCH(int, chosen);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, recent);
        const QString desktop = here(QStringLiteral("Рабочий стол"));
        const QString downloads = here(QStringLiteral("Загрузки"));
        QVERIFY(QDir().mkpath(desktop) && QDir().mkpath(downloads));
        QVERIFY(QDir().mkpath(here(QStringLiteral(".config"))));
        writeBytes(here(QStringLiteral(".config/user-dirs.dirs")),
                   "XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop) + "\"\nXDG_DOWNLOAD_DIR=\"" +
                       QFile::encodeName(downloads) + "\"\n");
        QVERIFY(m_window.openWindow());
        for (int i = 1; i <= chosen; ++i) {
            const QString folder = here(QStringLiteral("f%1").arg(i));
            QVERIFY(QDir().mkpath(folder));
            chooseFolder(folder);
        }
        // chooseFolder() has left the process in the last folder chosen. Going back makes the
        // second start begin in the fixture's folder, as the first one did.
        QVERIFY(QDir::setCurrent(m_window.folder()));
        for (const QString& name : gone)
            QVERIFY(QDir(here(name)).removeRecursively());
        // The first window's list would not show whether anything was stored. The new window can
        // know the folders only from what the first one wrote.
        QVERIFY(m_window.openWindow()); // another start

        // Stays empty if the modal window is not a file dialog, and the comparison at the end then
        // fails.
        QList<QUrl> offered;
        test::whenModalOpens([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                offered = dialog->sidebarUrls();
            modal->close();
        });
        QTest::mouseClick(child<QLabel>(QStringLiteral("Label1")), Qt::LeftButton, {},
                          QPoint(1, 1));

        // "file:" without a path is the URL Qt's side panel shows as the computer. The lists are
        // compared entry by entry, so the order of the places is part of what is checked.
        QList<QUrl> expected{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath()),
                             QUrl::fromLocalFile(desktop), QUrl::fromLocalFile(downloads)};
        for (const QString& name : recent)
            expected << QUrl::fromLocalFile(here(name));
        QCOMPARE(offered, expected);
    }

    // The launcher made from the window starts the program in the folder it works in.
    void launcherStartsInTheWorkFolder()
    {
        const QString desktop = here(QStringLiteral("Рабочий стол"));
        QVERIFY(QDir().mkpath(desktop));
        QVERIFY(QDir().mkpath(here(QStringLiteral(".config"))));
        writeBytes(here(QStringLiteral(".config/user-dirs.dirs")),
                   "XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop) + "\"\n");
        const QString listings = here(QStringLiteral("listings"));
        QVERIFY(QDir().mkpath(listings));
        QVERIFY(m_window.openWindow());
        chooseFolder(listings);
        // Opens the settings panel, which holds SpeedButton2, the launcher button. It has to be
        // shown before that button can be clicked.
        QTest::mouseClick(child(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        QTest::mouseClick(child(QStringLiteral("SpeedButton2")), Qt::LeftButton);
        QCOMPARE(m_window.errors(), QStringList());
        QCOMPARE(m_window.messages(),
                 QStringList(QStringLiteral("Ярлык программы будет добавлен на рабочий стол")));
        // Split into lines so that the check below matches a whole line: a longer path that merely
        // begins with this folder would not pass.
        const QList<QByteArray> lines =
            readBytes(desktop + QStringLiteral("/Lindrel.desktop")).split('\n');
        // Path is the desktop entry's key for the directory a program is started in. The window
        // writes the folder with a closing slash.
        QVERIFY(lines.contains("Path=" + listings.toUtf8() + '/'));
    }

    // "Sel..." names an archive of the working folder by its name, any other by its path.
    void selNamesTheArchive_data()
    {
        // In `field`, %1 stands for the fixture's folder, which is known only at run time. The
        // first row has no %1 because the bare name is expected there.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("field");
        QTest::newRow("in the working folder") << "week 51.zip"
                                               << "week 51.zip";
        QTest::newRow("in another folder") << "elsewhere/week 51.zip"
                                           << "%1/elsewhere/week 51.zip";
    }

    void selNamesTheArchive()
    {
        QFETCH(QString, archive);
        QFETCH(QString, field);
        QVERIFY(QDir().mkpath(here(QStringLiteral("elsewhere"))));
        // Two bytes are enough, as the archive is chosen here but not unpacked.
        writeBytes(here(archive), "PK");
        QVERIFY(m_window.openWindow());
        QTest::mouseClick(child(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        test::whenModalOpens(
            [&](QWidget* modal) { test::chooseInFileDialog(modal, here(archive)); });
        QTest::mouseClick(child(QStringLiteral("SpeedButton5")), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(QStringLiteral("Edit1"))->text(),
                 field.replace(QStringLiteral("%1"), m_window.folder()));
    }

    // The archive dialog opens where the last archive was chosen from, in the next start too;
    // first, or when that folder is gone, in the downloads; without those, in the working
    // folder. The folder is kept apart from rad_ir.ini, which stays unwritten.
    void archiveDialogStartsWhereTheLastArchiveCameFrom_data()
    {
        QTest::addColumn<QString>("chosenFrom"); // empty: no archive chosen before
        QTest::addColumn<bool>("gone");          // that folder removed before the next start
        QTest::addColumn<bool>("downloads");     // the download folder is there
        QTest::addColumn<QString>("expected");   // "downloads", "work", or a folder's name
        QTest::newRow("first use") << QString() << false << true << "downloads";
        QTest::newRow("first use, no download folder") << QString() << false << false << "work";
        QTest::newRow("archive chosen before") << "weekly" << false << true << "weekly";
        // The expected value is the folder's own name, not the word "downloads". Both lead to the
        // same path, but here the folder comes from memory instead of being the fallback.
        QTest::newRow("archive chosen in the downloads")
            << "Загрузки" << false << true << "Загрузки";
        QTest::newRow("folder chosen from since removed")
            << "weekly" << true << true << "downloads";
        QTest::newRow("removed, no download folder") << "weekly" << true << false << "work";
    }

    void archiveDialogStartsWhereTheLastArchiveCameFrom()
    {
        QFETCH(QString, chosenFrom);
        QFETCH(bool, gone);
        QFETCH(bool, downloads);
        QFETCH(QString, expected);
        // The folder is named in the user's list in all rows, and made only where the row says so.
        // `chosenFrom` may later create the same folder.
        const QString downloadFolder = nameDownloads(downloads);
        QVERIFY(m_window.openWindow());
        if (!chosenFrom.isEmpty()) {
            const QString archive = here(chosenFrom + QStringLiteral("/week 51.rar"));
            QVERIFY(QDir().mkpath(QFileInfo(archive).path()));
            writeBytes(archive, "Rar!");
            withDialog(QStringLiteral("SpeedButton5"),
                       [&](QFileDialog* dialog) { test::chooseInFileDialog(dialog, archive); });
            // The archive lies below the working folder, not in it, so the field shows its full
            // path. This also proves that the choice was accepted before the next start is tried.
            QCOMPARE(child<QLineEdit>(QStringLiteral("Edit1"))->text(), archive);
            // Removed after the choice and before the second start, so the remembered path is
            // valid when stored and dead when read.
            if (gone)
                QVERIFY(QDir(here(chosenFrom)).removeRecursively());
            QVERIFY(m_window.openWindow()); // another start
        }
        // Turns the row's word into a path: "downloads" and "work" are fixed words, and anything
        // else is a folder under the fixture's. "weekly" becomes here("weekly").
        const QString folder = expected == QLatin1String("downloads") ? downloadFolder
                               : expected == QLatin1String("work")    ? m_window.folder()
                                                                      : here(expected);
        QCOMPARE(archiveDialogFolder(), folder);
        QVERIFY(!QFileInfo::exists(settingsPath()));
        // The file must exist exactly when an archive was chosen. Merely opening the dialog, as
        // archiveDialogFolder() has just done, must not create it.
        QCOMPARE(QFileInfo::exists(here(QStringLiteral(".config/lindrel/archive.ini"))),
                 !chosenFrom.isEmpty());
    }

    // The archive dialog's side panel offers the places the folder dialog does.
    void archiveDialogOffersThePlaces()
    {
        // Only the downloads are named in the user's list and no desktop folder is made, so the
        // expected places go from home straight to the downloads.
        const QString downloads = nameDownloads(true);
        const QString recent = here(QStringLiteral("listings"));
        QVERIFY(QDir().mkpath(recent));
        QVERIFY(m_window.openWindow());
        chooseFolder(recent);
        QList<QUrl> offered;
        withDialog(QStringLiteral("SpeedButton5"),
                   [&](QFileDialog* dialog) { offered = dialog->sidebarUrls(); });
        QCOMPARE(offered,
                 (QList<QUrl>{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath()),
                              QUrl::fromLocalFile(downloads), QUrl::fromLocalFile(recent)}));
    }

    // A list of completions shown as a name is typed goes with the dialog, however it closes:
    // left on screen it would catch the window's next click.
    void noCompletionsOutliveTheDialog_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("accept");
        // Three dialogs, each closed in both ways, make six rows. Accepting and rejecting are
        // separate because a dialog closes along different paths.
        for (const char* opener : {"Button4", "SpeedButton5", "Label1"}) {
            QTest::addRow("%s, accepted", opener) << QString::fromLatin1(opener) << true;
            QTest::addRow("%s, cancelled", opener) << QString::fromLatin1(opener) << false;
        }
    }

    void noCompletionsOutliveTheDialog()
    {
        QFETCH(QString, opener);
        QFETCH(bool, accept);
        // A folder, a text file and an archive that all begin with "week", so whichever dialog is
        // open has something to offer when those letters are typed.
        const QString folder = here(QStringLiteral("weekly"));
        QVERIFY(QDir().mkpath(folder));
        writeBytes(here(QStringLiteral("weekly.txt")), listing(QStringLiteral("weekly")));
        writeBytes(here(QStringLiteral("weekly.rar")), "Rar!");
        QVERIFY(m_window.openWindow());
        QVERIFY(QTest::qWaitForWindowActive(form()));
        // A QPointer, because the popup belongs to the dialog's completer and may be deleted along
        // with it. A plain pointer could then not be tested after the dialog has closed.
        QPointer<QWidget> popup;
        withDialog(opener, [&](QFileDialog* dialog) {
            // The key clicks must not start before the dialog is the active window, or the line
            // edit would not have the focus the completer needs.
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit && edit->completer());
            edit->setFocus();
            QTest::keyClicks(edit, QStringLiteral("week"));
            popup = edit->completer()->popup();
            // Shows that the list was on screen before the dialog closed. Without this the final
            // check would also pass if no completions had ever appeared.
            QTRY_VERIFY(popup && popup->isVisible());
            if (!accept) {
                dialog->reject();
                return;
            }
            // The text must name something this dialog can accept: the folder for Label1, the .txt
            // for Button4, the .rar for SpeedButton5.
            edit->setText(opener == QLatin1String("Label1") ? folder
                          : opener == QLatin1String("Button4")
                              ? here(QStringLiteral("weekly.txt"))
                              : here(QStringLiteral("weekly.rar")));
            // Called by name through the meta-object because QFileDialog declares accept()
            // protected.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // Also catches a function above that stopped before it got to the popup, since a failed
        // check there does not end the test.
        QVERIFY(popup);
        QVERIFY(!popup->isVisible());
    }

    // The detailed view shows its sizes, types and dates whole.
    void detailedViewShowsItsColumnsWhole_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("chosen file") << "Button4";
        QTest::newRow("archive") << "SpeedButton5";
        QTest::newRow("working folder") << "Label1";
    }

    void detailedViewShowsItsColumnsWhole()
    {
        QFETCH(QString, opener);
        QVERIFY(QDir().mkpath(here(QStringLiteral("Архив за неделю"))));
        // With the folder above and the .rar below, there is a row to measure whether the dialog
        // lists folders, text files or archives.
        writeBytes(here(QStringLiteral("week.txt")), QByteArray(99'123, 'x'));
        writeBytes(here(QStringLiteral("week.rar")), QByteArray(99'123, 'x'));
        QVERIFY(m_window.openWindow());
        QStringList narrow;
        // Kept outside the function because a failed check inside it ends only that function.
        // `columns` then stays 0 and the comparison with 4 fails, so an empty `narrow` cannot pass
        // for a good result.
        int columns = 0;
        withDialog(opener, [&](QFileDialog* dialog) {
            dialog->setDirectory(m_window.folder());
            dialog->setViewMode(QFileDialog::Detail);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view && view->isVisible());
            // The file dialog's model reads the folder in the background, so the rows appear some
            // time after setDirectory().
            QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
            QTest::qWait(50); // the view lays out the rows it was given
            QHeaderView* header = view->header();
            columns = header->count();
            // Starts at 1: the name column, 0, may be cut short and is left out.
            for (int column = 1; column < header->count(); ++column) {
                // The cast is needed to make the call: QTreeView declares sizeHintForColumn()
                // protected, while it is public in QAbstractItemView.
                const int needed =
                    static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
                // Too narrow columns are collected instead of failing on the first. A type column
                // 60 wide that needs 85 would be reported as "2: 60 < 85".
                if (header->sectionSize(column) < needed)
                    narrow << QStringLiteral("%1: %2 < %3")
                                  .arg(column)
                                  .arg(header->sectionSize(column))
                                  .arg(needed);
            }
        });
        QCOMPARE(columns, 4); // name, size, type, date
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(u'\n')));
    }

    // With the settings panel shown, the file commands under it can neither take the focus
    // nor be started from the keyboard: once it was Tab onto the list button, then Space.
    void coveredCommandsIgnoreTheKeyboard_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Space") << QKeySequence(Qt::Key_Space);
        QTest::newRow("Enter") << QKeySequence(Qt::Key_Return);
        QTest::newRow("list, Ctrl+L") << QKeySequence(Qt::CTRL | Qt::Key_L);
        QTest::newRow("chosen file, Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("extract only, F6") << QKeySequence(Qt::Key_F6);
        QTest::newRow("choose the folder, Ctrl+Shift+D")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    }

    void coveredCommandsIgnoreTheKeyboard()
    {
        QFETCH(QKeySequence, key);
        // All the default files exist with known contents. If a covered command did start, it
        // would have something to rewrite, and the comparison near the end would show it.
        for (const QString& name : DefaultFileList())
            writeBytes(here(name), listing(name));
        QVERIFY(m_window.openWindow());
        QVERIFY(QTest::qWaitForWindowActive(form()));
        press(QKeySequence(Qt::Key_F2));
        QVERIFY(child(QStringLiteral("Panel4"))->isVisible());

        // Tab goes round the shown controls only, and Space or Enter on each of those that
        // start nothing: the line edits.
        QSet<QString> reached;
        for (int i = 0; i < 40; ++i) {
            press(QKeySequence(Qt::Key_Tab));
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            reached << focus->objectName();
            // childAt() gives the topmost visible child at the centre of the focused control. For
            // a covered control that is part of the panel over it, so the check fails; a control
            // made of several widgets passes through isAncestorOf().
            QWidget* under = form()->childAt(focus->mapTo(form(), focus->rect().center()));
            QVERIFY2(under == focus || focus->isAncestorOf(under), qPrintable(focus->objectName()));
            if (qobject_cast<QLineEdit*>(focus))
                press(key);
        }
        // Proves that the tour got as far as the panel's fields. Without it, the two checks that
        // the buttons were not reached would also pass if Tab had gone nowhere.
        QVERIFY(reached.contains(QStringLiteral("Edit9")));
        QVERIFY(!reached.contains(QStringLiteral("Button1")));
        QVERIFY(!reached.contains(QStringLiteral("Button4")));

        // Even given the focus, the covered buttons ignore the key.
        child(QStringLiteral("Button1"))->setFocus();
        // setFocus() on a disabled widget does not move the focus to it, so another control must
        // still have it.
        QVERIFY(QApplication::focusWidget() != child(QStringLiteral("Button1")));
        // Sends the key straight to the covered buttons, which goes past the focus altogether.
        for (const char* name : {"Button1", "Button4"})
            QTest::keyClick(child(QString::fromLatin1(name)), key[0].key(),
                            key[0].keyboardModifiers());
        press(key);

        // A command that did start would show in one of these ways: the window busy, a dialog
        // open, a box shown, or a file with other bytes.
        QVERIFY(!form()->isBusy());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_window.boxes().size(), 0);
        for (const QString& name : DefaultFileList())
            QCOMPARE(readBytes(here(name)), listing(name));

        // Hidden again, the panel gives the list button its focus and its keys back.
        child(QStringLiteral("Edit3"))->setFocus();
        // The focus was put on Edit3, inside the panel, so that hiding the panel has to find it a
        // new place.
        press(QKeySequence(Qt::Key_F2));
        QVERIFY(!child(QStringLiteral("Panel4"))->isVisible());
        QCOMPARE(QApplication::focusWidget(), child(QStringLiteral("Button1")));
        QVERIFY(child(QStringLiteral("Button1"))->isEnabled());
        QVERIFY(child(QStringLiteral("Button4"))->isEnabled());
        QVERIFY(child(QStringLiteral("SpeedButton4"))->isEnabled());
    }

    // Enter and Return press the push button that has the focus, as Space does; no button is a
    // default one, so Enter elsewhere and Esc press nothing, in the settings panel too.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed"); // empty: none
        // `panel` says whether the button is on the settings panel, which the test must then show
        // before the button can take the focus.
        struct Button {
            const char* name;
            bool panel;
        };
        const Button buttons[] = {{"Button5", true}, // Применить
                                  {"Button6", true}, // Отмена
                                  {"Button1", false},
                                  {"Button2", false}}; // Выход
        struct Key {
            const char* name;
            int key;
            int modifiers;
        };
        // Qt has separate key codes for Return and the keypad's Enter, and the keypad's comes with
        // its own modifier, as from a real keyboard. Each of the four buttons is tried with each
        // of these three, giving twelve rows.
        const Key keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                            {"Space", Qt::Key_Space, Qt::NoModifier}};
        for (const Button& button : buttons)
            for (const Key& key : keys)
                QTest::addRow("%s, %s", button.name, key.name)
                    << QString::fromLatin1(button.name) << button.panel << key.key << key.modifiers
                    << QString::fromLatin1(button.name);
        // From here on the rows expect no press at all. Ctrl+Return is tried on a button that
        // plain Return does press, so it is the modifier that makes the difference.
        QTest::newRow("Ctrl+Return on Применить")
            << "Button5" << true << int(Qt::Key_Return) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Return in the archive field")
            << "Edit1" << true << int(Qt::Key_Return) << 0 << QString();
        QTest::newRow("keypad Enter in a list field")
            << "Edit4" << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QString();
        QTest::newRow("Esc on Отмена")
            << "Button6" << true << int(Qt::Key_Escape) << 0 << QString();
        QTest::newRow("Esc in the archive field")
            << "Edit1" << true << int(Qt::Key_Escape) << 0 << QString();
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, focus);
        QFETCH(bool, panelShown);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        QVERIFY(m_window.openWindow());
        QVERIFY(QTest::qWaitForWindowActive(form()));
        if (panelShown)
            press(QKeySequence(Qt::Key_F2));
        QStringList clicked;
        // All push buttons are watched, not only the one with the focus. A default button that
        // reacted to Enter from somewhere else would be caught.
        for (QPushButton* button : form()->findChildren<QPushButton*>())
            connect(button, &QPushButton::clicked, this,
                    [&clicked, button] { clicked << button->objectName(); });
        QWidget* target = child(focus);
        target->setFocus();
        // Makes sure that the control really took the focus. Otherwise a row that expects no press
        // could pass for the wrong reason.
        QCOMPARE(QApplication::focusWidget(), target);

        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The press may start a command or close the window, so the outcome is read only after
        // that has run its course.
        QVERIFY(test::settle());

        // The lists must be equal, so a button that fired twice for one key fails as well.
        QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList(pressed));
        // Nothing but a press of Применить or Отмена hides the panel.
        if (panelShown)
            QCOMPARE(child(QStringLiteral("Panel4"))->isVisible(),
                     pressed != QLatin1String("Button5") && pressed != QLatin1String("Button6"));
    }

    // Every command has its key, named in its hint; a key acts only where a click could.
    void shortcutsTriggerTheirCommands_data()
    {
        // `acts` is false for keys whose button is on the hidden panel: the key is pressed as in
        // the other rows, and nothing may follow.
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("acts");
        const auto row = [](const char* name, const QKeySequence& key, bool panel,
                            const char* control, bool acts = true) {
            QTest::newRow(name) << key << panel << QString::fromLatin1(control) << acts;
        };
        row("one-click run, F5", QKeySequence(Qt::Key_F5), false, "SpeedButton1");
        row("settings, F2", QKeySequence(Qt::Key_F2), false, "SpeedButton3");
        // The same key with the panel already shown. The last check of the test expects visibility
        // to be the opposite of `panelShown`, so it covers both ways.
        row("settings closed again, F2", QKeySequence(Qt::Key_F2), true, "SpeedButton3");
        row("chosen file, Ctrl+O", QKeySequence(Qt::CTRL | Qt::Key_O), false, "Button4");
        row("list, Ctrl+L", QKeySequence(Qt::CTRL | Qt::Key_L), false, "Button1");
        row("extract only, F6", QKeySequence(Qt::Key_F6), false, "SpeedButton4");
        row("open the folder, Ctrl+D", QKeySequence(Qt::CTRL | Qt::Key_D), false, "SpeedButton6");
        row("Sel..., Ctrl+Shift+O", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), true,
            "SpeedButton5");
        row("no Sel... without the panel", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), false,
            "SpeedButton5", false);
        row("launcher, Ctrl+Shift+L", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), true,
            "SpeedButton2");
        row("no launcher without the panel", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), false,
            "SpeedButton2", false);
        row("about, F1", QKeySequence(Qt::Key_F1), false, "Button3");
        row("web page, Shift+F1", QKeySequence(Qt::SHIFT | Qt::Key_F1), false, "Label10");
        row("mail, Ctrl+Shift+M", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), false, "Label11");
        row("choose the folder, Ctrl+Shift+D", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
            false, "Label1");
    }

    void shortcutsTriggerTheirCommands()
    {
        QFETCH(QKeySequence, key);
        QFETCH(bool, panelShown);
        QFETCH(QString, control);
        QFETCH(bool, acts);
        if (control == QLatin1String("SpeedButton2")) {
            // The launcher goes to a desktop folder of the test's own.
            const QString desktop = here(QStringLiteral("Рабочий стол"));
            QVERIFY(QDir().mkpath(desktop));
            QVERIFY(QDir().mkpath(here(QStringLiteral(".config"))));
            writeBytes(here(QStringLiteral(".config/user-dirs.dirs")),
                       "XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop) + "\"\n");
        }
        QVERIFY(m_window.openWindow());
        QVERIFY(QTest::qWaitForWindowActive(form()));
        form()->Timer1Timer(); // the extract-only hint is built on the timer's tick
        QWidget* target = child(control);
        // The hint has to end with the key in parentheses, for example "(F5)". Since the same
        // sequence is pressed below, a hint and a shortcut that disagree cannot both pass.
        QVERIFY2(target->toolTip().endsWith(u'(' + key.toString(QKeySequence::NativeText) + u')'),
                 qPrintable(target->toolTip()));
        // Push buttons can be reached with Tab; the speed buttons and labels that run commands
        // cannot, which leaves the shortcut as their way from the keyboard.
        QCOMPARE(bool(target->focusPolicy() & Qt::TabFocus), target->inherits("QPushButton"));
        // Done before the click counter is connected. In the row that closes the panel with F2 the
        // target is SpeedButton3 itself, and this click would otherwise be counted as the key's
        // effect.
        if (panelShown)
            QTest::mouseClick(child(QStringLiteral("SpeedButton3")), Qt::LeftButton);

        // What a click on the control does: a signal, a dialog, a request to the desktop.
        int clicks = 0;
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            connect(button, &QAbstractButton::clicked, this, [&clicks] { ++clicks; });
        QString modalName;
        // These four open a modal window, which must be closed from inside for press() to return.
        if (acts &&
            (control == QLatin1String("Button4") || control == QLatin1String("SpeedButton5") ||
             control == QLatin1String("Button3") || control == QLatin1String("Label1"))) {
            test::whenModalOpens([&](QWidget* modal) {
                // The class name stands in where a window has no object name, so `modalName` is
                // not empty whenever a window did open.
                modalName = modal->objectName().isEmpty()
                                ? QString::fromLatin1(modal->metaObject()->className())
                                : modal->objectName();
                modal->close();
            });
        }
        // Connected before the key is pressed, since a short command could finish before the next
        // line is reached.
        QSignalSpy finished(form(), &TForm1::commandFinished);
        press(key);
        if (form()->isBusy())
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);

        // One sign of the three is enough. F5 counts as a click on SpeedButton1, Ctrl+Shift+D
        // opens a dialog, and Shift+F1 sends a request to the desktop, as a label has no clicked
        // signal to count. Where `acts` is false all three must be absent.
        QCOMPARE(clicks > 0 || !modalName.isEmpty() || !m_window.launched().isEmpty(), acts);
        if (control == QLatin1String("Label1"))
            QCOMPARE(modalName, QStringLiteral("FolderDialog"));
        if (control == QLatin1String("Label10") || control == QLatin1String("Label11"))
            QCOMPARE(m_window.launched().size(), 1);
        if (control == QLatin1String("SpeedButton3"))
            QCOMPARE(child(QStringLiteral("Panel4"))->isVisible(), !panelShown);
    }

    // Esc closes the about window, as Enter does.
    void aboutClosesWithEscape()
    {
        QVERIFY(m_window.openWindow());
        QVERIFY(QTest::qWaitForWindowActive(form()));
        bool closed = false;
        test::whenModalOpens([&](QWidget* modal) {
            QTRY_COMPARE(QApplication::activeWindow(), modal);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // Read right after the key, before the fallback closes the window, so only Esc itself
            // can make it true. The fallback keeps press() below from waiting for good.
            closed = !modal->isVisible();
            if (!closed)
                modal->close();
        });
        press(QKeySequence(Qt::Key_F1));
        QVERIFY(closed);
    }

    // Lindrel's own dialog captions are Russian, and so are Qt's texts in them.
    void dialogsSpeakRussian_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::newRow("chosen file") << "Button4"
                                     << "OpenDialog1"
                                     << "Выберите файл для перекодировки";
        QTest::newRow("archive") << "SpeedButton5"
                                 << "OpenDialog2"
                                 << "Выберите архив";
        QTest::newRow("working folder") << "Label1"
                                        << "FolderDialog"
                                        << "Выберите рабочую папку";
    }

    void dialogsSpeakRussian()
    {
        QFETCH(QString, opener);
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        // The locale comes from main(). Were it not in effect, the comparisons of Qt's texts below
        // would mean nothing.
        QCOMPARE(QLocale::system().language(), QLocale::Russian);
        const bool translated = QFileInfo::exists(translationFile());
        // On a CI machine a missing translation is a failure, so the check of Qt's texts cannot
        // drop out unnoticed. Elsewhere the test goes on and checks Lindrel's own captions.
        if (!translated && qgetenv("CI") == "true")
            QFAIL(qPrintable(translationFile() +
                             QStringLiteral(" is missing: run scripts/install-deps.sh")));
        QVERIFY(m_window.openWindow());
        if (opener == QLatin1String("SpeedButton5"))
            QTest::mouseClick(child(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        QString name, title, cancel, lookIn;
        test::whenModalOpens([&](QWidget* modal) {
            name = modal->objectName();
            title = modal->windowTitle();
            // The button and the label belong to Qt's own dialog, so their texts come from Qt's
            // translation and not from Lindrel. They stay empty if the dialog has no such parts.
            if (auto* box = modal->findChild<QDialogButtonBox*>())
                if (QPushButton* button = box->button(QDialogButtonBox::Cancel))
                    cancel = button->text();
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lookInLabel")))
                lookIn = label->text();
            modal->close();
        });
        QTest::mouseClick(child(opener), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(name, dialog);
        QCOMPARE(title, caption);
        // Placed after the name and the caption have been compared, as these do not depend on the
        // translation being installed.
        if (!translated)
            QSKIP(qPrintable(QStringLiteral("Qt's Russian translation is not installed (%1): "
                                            "Qt's own texts stay English")
                                 .arg(translationFile())));
        QCOMPARE(cancel, QStringLiteral("Отмена"));
        // Only asks that the label is no longer the English text, so the test does not depend on
        // the exact wording of the translation.
        QVERIFY2(!lookIn.isEmpty() && lookIn != QLatin1String("Look in:"), qPrintable(lookIn));
    }

    // Files handed to the program are named in a question and rewritten only on "Да".
    void handedFilesAreRecodedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered Нет: unchanged") << false;
        QTest::newRow("answered Да: recoded") << true;
    }

    void handedFilesAreRecodedOnlyWhenConfirmed()
    {
        QFETCH(bool, yes);
        // One plain name and one with Cyrillic letters and a blank, so that both the question's
        // text and the file access have to cope with such paths.
        const QStringList files = {here(QStringLiteral("a.txt")),
                                   here(QStringLiteral("Неделя 51.txt"))};
        for (const QString& file : files)
            writeBytes(file, listing(file));
        QVERIFY(m_window.openWindow());
        // Replaces the "no" that init() prepared.
        Dialogs::setNextAnswer(yes);
        QSignalSpy finished(form(), &TForm1::commandFinished);
        form()->recodeHandedFiles({test::native(files[0]), test::native(files[1])});
        // After "no" no command is started, so there is no signal to wait for.
        if (yes)
            QTRY_COMPARE(finished.count(), 1);

        // Two boxes after "yes", the question and the report of the result; after "no" just the
        // question.
        QCOMPARE(m_window.boxes().size(), yes ? 2 : 1);
        const test::Box question = m_window.boxes().first();
        QCOMPARE(question.kind, Dialogs::Kind::Question);
        QVERIFY2(question.text.startsWith(QStringLiteral("Перекодировать эти файлы?")),
                 qPrintable(question.text));
        for (const QString& file : files) {
            QVERIFY2(question.text.contains(file), qPrintable(question.text));
            // Both files are checked for both answers: converted after "yes", and byte for byte
            // the same after "no".
            QCOMPARE(readBytes(file), yes ? recodeText(listing(file)) : listing(file));
        }
        QCOMPARE(m_window.messages(),
                 yes ? QStringList(QStringLiteral("Отконвертировано файлов: 2 из 2."))
                     : QStringList());
    }

    // A run after a failed one starts its bar from nothing.
    void progressStartsAfreshAfterAFailedRun()
    {
        // An archive with every default file except SIMON.TXT, so the first run gets through part
        // of its work and then fails with the bar partly filled.
        test::Rar5Writer withoutSimon;
        for (const QString& name : DefaultFileList())
            if (name != QLatin1String("SIMON.TXT"))
                withoutSimon.addFile(name, listing(name));
        writeBytes(here(QStringLiteral("!region.rar")), withoutSimon.archive());
        QVERIFY(m_window.openWindow());
        auto* bar = child<QProgressBar>(QStringLiteral("ProgressBar1"));
        QVERIFY(m_window.clickAndWait(QStringLiteral("SpeedButton1")));
        QCOMPARE(bar->value(), 90); // the seven the archive held
        QVERIFY(child(QStringLiteral("Panel3"))->isVisible());

        QVERIFY(QFile::remove(here(QStringLiteral("!region.rar")))); // the next run fails at once
        QList<int> seen;
        // Connected after the first run, so `seen` holds only what the second run does to the bar.
        connect(bar, &QProgressBar::valueChanged, this, [&seen](int v) { seen << v; });
        QVERIFY(m_window.clickAndWait(QStringLiteral("SpeedButton1")));
        // One single change, from 90 to 0: the old value is cleared once and the bar does not move
        // again before the run fails.
        QCOMPARE(seen, QList<int>({0}));
        QCOMPARE(bar->value(), 0);
        // The fixture keeps the errors of both runs, so one from each makes two.
        QCOMPARE(m_window.errors().size(), 2);
    }
};

// Written out instead of using QTEST_MAIN, which would create the application before the locale
// could be set.
int main(int argc, char* argv[])
{
    // Before the application exists, which reads the locale once.
    qputenv("LANG", "ru_RU.UTF-8");
    // LC_ALL outranks LANG and the separate LC_ variables, so a locale set by whoever starts the
    // test cannot get through.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication app(argc, argv);
    TestWorkday test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workday.moc"
