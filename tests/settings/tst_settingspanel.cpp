/*
 * Drives the main window's settings panel as a user would, with clicks, typed text and file
 * dialogs, and checks fields, messages, labels and the stored file. The window fixture is set up
 * and torn down around each test, and openWindow() is the moment the settings are read, so a file
 * meant for the start has to be stored before it. Later steps change fields, then apply or cancel,
 * and compare the window's archive name with the file on disk. Label updates are triggered by
 * calling the timer's handler directly, which avoids waiting for real ticks.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/Unit1.h"
#include "jobs/DefaultFileList.h"
#include "settings/SettingsFile.h"
#include "support/ModalHelper.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <sys/stat.h>

#include <functional>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

// What stands in the way of a save, put there with the settings panel open.
using SaveObstacle = std::function<void(test::WindowFixture& window, const QString& settingsPath)>;
// Needed to pass the obstacle functions through the columns of a data table, which hold their
// values as QVariant.
Q_DECLARE_METATYPE(SaveObstacle)

namespace {

// In the order of the file list: entry i is list position i + 1, so Edit2 shows filetxt1 and Edit9
// filetxt8. Edit1 is not among them, as it holds the archive name.
const char* const kListFields[] = {"Edit2", "Edit3", "Edit4", "Edit5",
                                   "Edit6", "Edit7", "Edit8", "Edit9"};

} // namespace

// One fixture object serves all tests. The application is started once in initTestCase(), while
// init() and cleanup() run around every test function and every data row.
class TestSettingsPanel : public QObject {
    Q_OBJECT

    test::WindowFixture m_window;

    QString settingsPath() const
    {
        return m_window.here(QStringLiteral(".config/lindrel/rad_ir.ini"));
    }

    // Finds a widget by its object name. T is QWidget unless the caller needs more, for example
    // the text of a QLineEdit.
    template <typename T = QWidget> T* child(const char* name) const
    {
        return m_window.child<T>(QString::fromLatin1(name));
    }
    TForm1* form() const { return m_window.form(); }
    QStringList errors() const { return m_window.errors(); }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    // Sends a mouse click through the widget's event handling. If the button opens a modal dialog,
    // this returns only after the dialog has closed, so whatever handles the dialog must be
    // arranged beforehand.
    void click(const char* name)
    {
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }

    // Call this before openWindow(), since a window already open has read its settings.
    void storeSettings(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(settingsPath()).path());
        writeBytes(settingsPath(), text);
    }

private slots:
    void initTestCase() { m_window.startApplication(); }

    void init() { m_window.setUp(); }

    void cleanup() { m_window.tearDown(); }

    void startWithoutSettingsFile()
    {
        QVERIFY(m_window.openWindow());
        QCOMPARE(form()->archiveName(), QStringLiteral("!region.rar"));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("!region.rar"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(field(kListFields[i])->text(), DefaultFileList()[i]);
        QVERIFY(!QFileInfo::exists(settingsPath())); // nothing is created until applied
    }

    void startLoadsTheStoredSettings()
    {
        // filetxt1 is missing and filetxt2 is present but empty. Edit2 must therefore show the
        // default UT1.TXT and Edit3 stay empty, while filetxt8 lands in Edit9.
        storeSettings("[advanset]\r\nfilerar=\xCD\xE5\xE4\xE5\xEB\xFF.zip\r\nfiletxt2=\r\nfiletxt8="
                      "ORT.TXT\r\n");
        QVERIFY(m_window.openWindow());
        QCOMPARE(form()->archiveName(), QStringLiteral("Неделя.zip"));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("Неделя.zip"));
        QCOMPARE(field("Edit2")->text(), QStringLiteral("UT1.TXT"));
        QCOMPARE(field("Edit3")->text(), QString());
        QCOMPARE(field("Edit9")->text(), QStringLiteral("ORT.TXT"));
    }

    void settingsButtonTogglesThePanel()
    {
        QVERIFY(m_window.openWindow());
        QWidget* panel = child("Panel4");
        click("SpeedButton3");
        QVERIFY(panel->isVisible());
        // The panel covers the conversion commands; the green strip stays usable.
        QWidget* atButton1 = form()->childAt(child("Button1")->geometry().center());
        // childAt returns the topmost child at that point, which may be a field or label on the
        // panel and not the panel itself, so both answers prove that Button1 is covered.
        QVERIFY(atButton1 == panel || panel->isAncestorOf(atButton1));
        QVERIFY(!panel->geometry().intersects(child("Panel2")->geometry()));
        click("SpeedButton3");
        QVERIFY(!panel->isVisible());
        QCOMPARE(field("Edit2")->text(), QStringLiteral("UT1.TXT"));
    }

    void cancelKeepsTheTypedTextAndTheFile()
    {
        QVERIFY(m_window.openWindow());
        click("SpeedButton3");
        field("Edit4")->clear();
        // Key events pass through the field's own input handling, which setText would bypass. The
        // letter is given as the event's text, so no Russian keyboard layout is needed.
        for (const QChar c : QStringLiteral("ТЕСТ.TXT")) // typed key by key
            QTest::sendKeyEvent(QTest::Click, field("Edit4"), Qt::Key(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
        click("Button6");
        QVERIFY(!child("Panel4")->isVisible());
        QCOMPARE(field("Edit4")->text(), QStringLiteral("ТЕСТ.TXT"));
        QVERIFY(!QFileInfo::exists(settingsPath()));
        // The label is built from the fields, not from what was stored, so the cancelled text
        // appears in it after one tick.
        form()->Timer1Timer();
        QVERIFY(child<QLabel>("Label6")->text().contains(QStringLiteral("ТЕСТ.TXT")));
    }

    void applyStoresAllAndHides()
    {
        QVERIFY(m_window.openWindow());
        click("SpeedButton3");
        field("Edit1")->setText(QStringLiteral("Программа.zip"));
        for (const char* name : kListFields)
            field(name)->clear();
        // Edit7 is list position 6, so its text is expected under filetxt6 below and the other
        // seven file keys are written empty.
        field("Edit7")->setText(QStringLiteral("Ёлка.txt"));
        click("Button5");
        QVERIFY(errors().isEmpty());
        QVERIFY(!child("Panel4")->isVisible());
        QCOMPARE(form()->archiveName(), QStringLiteral("Программа.zip"));
        // The whole file is compared as bytes. An emptied field has to be written as a key without
        // a value, for a key left out would bring the default back at the next start.
        QCOMPARE(
            readBytes(settingsPath()),
            QByteArray(
                "[advanset]\r\nfilerar=\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0.zip\r\nfiletxt1=\r\n"
                "filetxt2=\r\nfiletxt3=\r\nfiletxt4=\r\nfiletxt5=\r\nfiletxt6=\xA8\xEB\xEA\xE0."
                "txt\r\n"
                "filetxt7=\r\nfiletxt8=\r\n"));

        // The next start finds the emptied fields empty, not the defaults.
        QVERIFY(m_window.openWindow());
        QCOMPARE(field("Edit2")->text(), QString());
        QCOMPARE(field("Edit7")->text(), QStringLiteral("Ёлка.txt"));
    }

    void failedApplyKeepsThePanelOpen_data()
    {
        QTest::addColumn<SaveObstacle>("setUp");
        QTest::addColumn<QString>("message");
        QTest::newRow("cannot write")
            << SaveObstacle([](test::WindowFixture&, const QString& settingsPath) {
                   // mkpath makes the missing parent folders as well, so this works although no
                   // settings were ever stored.
                   QVERIFY(QDir().mkpath(settingsPath)); // a folder in the file's place
               })
            << QStringLiteral("Unable to write to rad_ir.ini. \"%1\". It cannot be read as a "
                              "settings file.");
        // Edit5 is the fourth field of the list, hence "Файл 4" in the message. No path appears in
        // this text, so the test has no %1 to fill in.
        QTest::newRow("not in code page 1251")
            << SaveObstacle([](test::WindowFixture& window, const QString&) {
                   window.child<QLineEdit>(QStringLiteral("Edit5"))
                       ->setText(QStringLiteral("tv\U0001F4FA.txt"));
               })
            << QStringLiteral(
                   "В поле «Файл 4» есть знаки, которые нельзя записать в кодировке Windows-1251. "
                   "Настройки не сохранены.");
    }

    // A settings file that is a pipe would hang the start: it is reported once and the defaults
    // are used.
    void unreadableSettingsFileIsReportedOnce()
    {
        QVERIFY(QDir().mkpath(QFileInfo(settingsPath()).path()));
        // A pipe that nobody writes to blocks whoever opens it for reading, so openWindow()
        // returns at all only if the file's kind is checked first.
        QCOMPARE(::mkfifo(QFile::encodeName(settingsPath()).constData(), 0644), 0);
        QVERIFY(m_window.openWindow());
        // The report may come only after openWindow() has returned, so the check is repeated until
        // it arrives or the time runs out.
        QTRY_COMPARE(errors().size(), 1);
        QVERIFY2(errors()[0].contains(QDir::toNativeSeparators(settingsPath())),
                 qPrintable(errors()[0]));
        QCOMPARE(form()->archiveName(), QStringLiteral("!region.rar"));
        // Whatever the start queued besides has run by now.
        QVERIFY(test::settle());
        // Counted again after the event queue has settled, since the check above would already be
        // content before a second report came.
        QCOMPARE(errors().size(), 1);
    }

    void failedApplyKeepsThePanelOpen()
    {
        QFETCH(SaveObstacle, setUp);
        QFETCH(QString, message);
        QVERIFY(m_window.openWindow());
        click("SpeedButton3");
        field("Edit1")->setText(QStringLiteral("new.rar"));
        // Set up only after the window is open. A folder in the file's place would otherwise be
        // reported at the start, and the list of errors would hold more than the message expected
        // here.
        setUp(m_window, settingsPath());
        // A check that fails inside the obstacle function ends only that function, so the test has
        // to stop itself.
        if (QTest::currentTestFailed())
            return;
        click("Button5");
        // %1 stands for the settings file's path.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(QDir::toNativeSeparators(settingsPath()));
        QCOMPARE(errors(), QStringList(message));
        QVERIFY(child("Panel4")->isVisible());
        // The typed name stays in the field, but the window goes on using the old archive name: a
        // new one takes effect only with a successful save.
        QCOMPARE(form()->archiveName(), QStringLiteral("!region.rar"));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("new.rar"));
        // Asks for a regular file and not for existence, because in the "cannot write" row a
        // folder lies at that path.
        QVERIFY(!QFileInfo(settingsPath()).isFile());
    }

    // An archive in the working folder is named alone; one elsewhere by its path (tst_workday).
    void selPutsOnlyTheFileName()
    {
        QVERIFY(m_window.openWindow());
        click("SpeedButton3");
        const QString archive = m_window.here(QStringLiteral("week 51.zip"));
        writeBytes(archive, "PK");
        QString startedIn;
        QStringList filters;
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // The start folder and the filters are recorded only for the expected dialog. If
            // another one opened, they would stay empty and the comparisons below would fail.
            if (dialog && dialog->objectName() == QLatin1String("OpenDialog2")) {
                startedIn = dialog->directory().absolutePath();
                filters = dialog->nameFilters();
            }
            test::chooseInFileDialog(modal, archive);
        });
        click("SpeedButton5");
        QCOMPARE(startedIn, m_window.folder());
        QCOMPARE(filters, QStringList({QStringLiteral("Архивы RAR и ZIP (*.rar *.zip)"),
                                       QStringLiteral("WinRAR file (*.rar)"),
                                       QStringLiteral("WinZIP file (*.zip)"),
                                       QStringLiteral("Все файлы (*)")}));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("week 51.zip"));
        QVERIFY(!QFileInfo::exists(settingsPath())); // nothing saved until applied

        // The second round dismisses the dialog without a choice, which must leave the name from
        // the first round in the field.
        test::whenModalOpens([](QWidget* modal) { modal->close(); });
        click("SpeedButton5");
        QCOMPARE(field("Edit1")->text(), QStringLiteral("week 51.zip"));
    }

    // Listings come named by DOS and Windows programs: "!REGION.RAR" is shown as "!region.rar" is.
    void selShowsArchivesWhateverTheirCase_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // Names must be listed in the order of a case-sensitive sort, the exclamation mark first,
        // then capitals, then small letters, because the test sorts what it finds that way before
        // comparing.
        const auto names = [](const char* list) { return QString::fromLatin1(list).split(u' '); };
        // An empty filter means that the test selects none, so this row checks the one the dialog
        // offers by itself.
        QTest::newRow("both kinds, the first offered")
            << QString() << names("!REGION.RAR WEEK.ZIP a.rar b.zip");
        QTest::newRow("RAR") << QStringLiteral("WinRAR file (*.rar)") << names("!REGION.RAR a.rar");
        QTest::newRow("ZIP") << QStringLiteral("WinZIP file (*.zip)") << names("WEEK.ZIP b.zip");
        QTest::newRow("all files")
            << QStringLiteral("Все файлы (*)") << names("!REGION.RAR UT1.TXT WEEK.ZIP a.rar b.zip");
    }

    void selShowsArchivesWhateverTheirCase()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        // The files are empty, as only their names matter here. UT1.TXT has to be missing from the
        // list unless all files are asked for.
        for (const char* name : {"!REGION.RAR", "WEEK.ZIP", "a.rar", "b.zip", "UT1.TXT"})
            writeBytes(m_window.here(QString::fromLatin1(name)), "");
        QVERIFY(m_window.openWindow());
        click("SpeedButton3");
        QStringList listed;
        // Stays false if the dialog or its list view is not found, so the test then fails instead
        // of passing unchecked.
        bool listedAll = false;
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* view = modal->findChild<QListView*>(QStringLiteral("listView"));
            if (dialog && view) {
                if (!filter.isEmpty())
                    dialog->selectNameFilter(filter);
                // The folder is read in the background: wait for every file of it.
                const auto names = [view] {
                    QStringList found;
                    const QModelIndex root = view->rootIndex();
                    for (int row = 0; row < view->model()->rowCount(root); ++row) {
                        const QModelIndex item = view->model()->index(row, 0, root);
                        // Entries that the name filter rules out may be shown disabled instead of
                        // hidden, so only enabled ones count as offered.
                        if (item.flags() & Qt::ItemIsEnabled)
                            found << item.data().toString();
                    }
                    found.sort();
                    return found;
                };
                // Returns as soon as the names match and gives up after 5 seconds. The names are
                // read once more afterwards, so that a failure shows what was really listed.
                listedAll = QTest::qWaitFor([&] { return names() == shown; }, 5000);
                listed = names();
            }
            // Closed in every case, even when the view was not found, because click() does not
            // return while the dialog is open.
            modal->close();
        });
        click("SpeedButton5");
        QVERIFY2(listedAll, qPrintable(listed.join(u' ')));
    }

    void statusLinesFollowTheFields()
    {
        QVERIFY(m_window.openWindow());
        auto* label6 = child<QLabel>("Label6");
        auto* label4 = child<QLabel>("Label4");
        // Kept because the first tick moves this text into the hint: a tick copies the label's old
        // text to its tooltip before it sets the new one.
        const QString designed = label6->text();
        QCOMPARE(label4->text(), QStringLiteral("|"));
        QVERIFY(child("SpeedButton4")->toolTip().isEmpty());

        form()->Timer1Timer();
        QCOMPARE(label6->toolTip(), designed); // the hint lags one tick
        QCOMPARE(label6->text(),
                 QStringLiteral(
                     "UT1.TXT UT2.TXT INTER.TXT N_KAN.TXT SIMON.TXT TRK.TXT ATVK.TXT ICTV.TXT"));
        QCOMPARE(label4->text(), QString());
        QCOMPARE(child("SpeedButton4")->toolTip(),
                 QStringLiteral("Извлечь все файлы из архива !region.rar в текущей директории "
                                "программы (F6)"));

        for (const char* name : kListFields)
            field(name)->clear();
        field("Edit1")->setText(QStringLiteral("not applied.rar")); // the hint names ArchiveName
        form()->Timer1Timer();
        // Eight empty names joined by single blanks leave the 7 blanks between them. The hint
        // still shows the names of the tick before and catches up with the next call.
        QCOMPARE(label6->text(), QString(7, u' '));
        QCOMPARE(label6->toolTip(),
                 QStringLiteral(
                     "UT1.TXT UT2.TXT INTER.TXT N_KAN.TXT SIMON.TXT TRK.TXT ATVK.TXT ICTV.TXT"));
        form()->Timer1Timer();
        QCOMPARE(label6->toolTip(), QString(7, u' '));
        // Edit1 says "not applied.rar" by now, but two ticks later the hint still names
        // !region.rar, the archive name in force.
        QCOMPARE(child("SpeedButton4")->toolTip(),
                 QStringLiteral("Извлечь все файлы из архива !region.rar в текущей директории "
                                "программы (F6)"));
    }

    void chosenFileLabelFollowsTheOpenDialog()
    {
        QVERIFY(m_window.openWindow());
        const QString path = m_window.here(QStringLiteral("UT1.TXT"));
        writeBytes(path, "x");
        QString whileOpen;
        // The path is typed into the dialog's own name field and the tick is called by hand while
        // the dialog is still open. The label's text is kept in a variable, since the checks run
        // after the dialog has gone.
        test::whenModalOpens([&](QWidget* modal) {
            modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            form()->Timer1Timer();
            whileOpen = child<QLabel>("Label4")->text();
            static_cast<QFileDialog*>(modal)->reject();
        });
        click("Button4");
        QCOMPARE(whileOpen, path);
        form()->Timer1Timer();
        // The dialog was rejected, so the next tick has to clear the path that the label showed
        // while it was open.
        QCOMPARE(child<QLabel>("Label4")->text(), QString()); // cancelled: nothing chosen yet
    }
};

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestSettingsPanel)
#include "tst_settingspanel.moc"
