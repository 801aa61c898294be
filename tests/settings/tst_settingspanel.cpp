#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/Unit1.h"
#include "settings/SettingsFile.h"
#include "support/ModalHelper.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

namespace {

const char* const kListFields[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};

} // namespace

class TestSettingsPanel : public QObject {
    Q_OBJECT

    QStringList m_errors, m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::CurrentFolder> m_inside;
    std::unique_ptr<TForm1> m_form;

    QString settingsPath() const { return m_dir->filePath(QStringLiteral("config/lindrel/rad_ir.ini")); }

    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* w = m_form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }

    void openWindow()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void storeSettings(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(settingsPath()).path());
        writeBytes(settingsPath(), text);
    }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        Dialogs::setSink([this](Dialogs::Kind kind, const QString& text) {
            (kind == Dialogs::Kind::Error ? m_errors : m_messages).append(text);
        });
    }

    void init()
    {
        m_errors.clear();
        m_messages.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
        m_inside = std::make_unique<test::CurrentFolder>(m_dir->path());
    }

    void cleanup()
    {
        m_form.reset();
        m_inside.reset();
        m_dir.reset();
    }

    void startWithoutSettingsFile()
    {
        openWindow();
        QCOMPARE(m_form->archiveName(), QStringLiteral("!region.rar"));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("!region.rar"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(field(kListFields[i])->text(), DefaultFileList()[i]);
        QVERIFY(!QFileInfo::exists(settingsPath())); // nothing is created until applied
    }

    void startLoadsTheStoredSettings()
    {
        storeSettings("[advanset]\r\nfilerar=\xCD\xE5\xE4\xE5\xEB\xFF.zip\r\nfiletxt2=\r\nfiletxt8=ORT.TXT\r\n");
        openWindow();
        QCOMPARE(m_form->archiveName(), QStringLiteral("Неделя.zip"));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("Неделя.zip"));
        QCOMPARE(field("Edit2")->text(), QStringLiteral("UT1.TXT"));
        QCOMPARE(field("Edit3")->text(), QString());
        QCOMPARE(field("Edit9")->text(), QStringLiteral("ORT.TXT"));
    }

    void settingsButtonTogglesThePanel()
    {
        openWindow();
        QWidget* panel = child("Panel4");
        click("SpeedButton3");
        QVERIFY(panel->isVisible());
        // The panel covers the conversion commands; the green strip stays usable.
        QWidget* atButton1 = m_form->childAt(child("Button1")->geometry().center());
        QVERIFY(atButton1 == panel || panel->isAncestorOf(atButton1));
        QVERIFY(!panel->geometry().intersects(child("Panel2")->geometry()));
        click("SpeedButton3");
        QVERIFY(!panel->isVisible());
        QCOMPARE(field("Edit2")->text(), QStringLiteral("UT1.TXT"));
    }

    void cancelKeepsTheTypedTextAndTheFile()
    {
        openWindow();
        click("SpeedButton3");
        field("Edit4")->clear();
        for (const QChar c : QStringLiteral("ТЕСТ.TXT")) // typed key by key
            QTest::sendKeyEvent(QTest::Click, field("Edit4"), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        click("Button6");
        QVERIFY(!child("Panel4")->isVisible());
        QCOMPARE(field("Edit4")->text(), QStringLiteral("ТЕСТ.TXT"));
        QVERIFY(!QFileInfo::exists(settingsPath()));
        m_form->Timer1Timer();
        QVERIFY(child<QLabel>("Label6")->text().contains(QStringLiteral("ТЕСТ.TXT")));
    }

    void applyStoresAllAndHides()
    {
        openWindow();
        click("SpeedButton3");
        field("Edit1")->setText(QStringLiteral("Программа.zip"));
        for (const char* name : kListFields)
            field(name)->clear();
        field("Edit7")->setText(QStringLiteral("Ёлка.txt"));
        click("Button5");
        QVERIFY(m_errors.isEmpty());
        QVERIFY(!child("Panel4")->isVisible());
        QCOMPARE(m_form->archiveName(), QStringLiteral("Программа.zip"));
        QCOMPARE(readBytes(settingsPath()),
                 QByteArray("[advanset]\r\nfilerar=\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0.zip\r\nfiletxt1=\r\n"
                            "filetxt2=\r\nfiletxt3=\r\nfiletxt4=\r\nfiletxt5=\r\nfiletxt6=\xA8\xEB\xEA\xE0.txt\r\n"
                            "filetxt7=\r\nfiletxt8=\r\n"));

        // The next start finds the emptied fields empty, not the defaults.
        openWindow();
        QCOMPARE(field("Edit2")->text(), QString());
        QCOMPARE(field("Edit7")->text(), QStringLiteral("Ёлка.txt"));
    }

    void failedApplyKeepsThePanelOpen_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("cannot write") << "folder" << "Unable to write to rad_ir.ini.";
        QTest::newRow("not in code page 1251")
            << "emoji"
            << QStringLiteral("В поле «Файл 4» есть знаки, которые нельзя записать в кодировке Windows-1251. "
                              "Настройки не сохранены.");
    }

    void failedApplyKeepsThePanelOpen()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        openWindow();
        click("SpeedButton3");
        field("Edit1")->setText(QStringLiteral("new.rar"));
        if (cause == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(settingsPath()));
        else
            field("Edit5")->setText(QStringLiteral("tv\U0001F4FA.txt"));
        click("Button5");
        QCOMPARE(m_errors, QStringList(message));
        QVERIFY(child("Panel4")->isVisible());
        QCOMPARE(m_form->archiveName(), QStringLiteral("!region.rar"));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("new.rar"));
        QVERIFY(!QFileInfo(settingsPath()).isFile());
    }

    void selPutsOnlyTheFileName()
    {
        openWindow();
        click("SpeedButton3");
        QDir().mkpath(m_dir->filePath(QStringLiteral("elsewhere")));
        const QString archive = m_dir->filePath(QStringLiteral("elsewhere/week 51.zip"));
        writeBytes(archive, "PK");
        QString startedIn;
        QStringList filters;
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog && dialog->objectName() == QLatin1String("OpenDialog2")) {
                startedIn = dialog->directory().absolutePath();
                filters = dialog->nameFilters();
            }
            test::chooseInFileDialog(modal, archive);
        });
        click("SpeedButton5");
        QCOMPARE(startedIn, m_dir->path());
        QCOMPARE(filters, QStringList({QStringLiteral("WinRAR file (*.rar)"), QStringLiteral("WinZIP file (*.zip)")}));
        QCOMPARE(field("Edit1")->text(), QStringLiteral("week 51.zip"));
        QVERIFY(!QFileInfo::exists(settingsPath())); // nothing saved until applied

        test::whenModalOpens([](QWidget* modal) { modal->close(); });
        click("SpeedButton5");
        QCOMPARE(field("Edit1")->text(), QStringLiteral("week 51.zip"));
    }

    void statusLinesFollowTheFields()
    {
        openWindow();
        auto* label6 = child<QLabel>("Label6");
        auto* label4 = child<QLabel>("Label4");
        const QString designed = label6->text();
        QCOMPARE(label4->text(), QStringLiteral("|"));
        QVERIFY(child("SpeedButton4")->toolTip().isEmpty());

        m_form->Timer1Timer();
        QCOMPARE(label6->toolTip(), designed); // the hint lags one tick
        QCOMPARE(label6->text(), QStringLiteral("UT1.TXT UT2.TXT INTER.TXT N_KAN.TXT SIMON.TXT TRK.TXT ATVK.TXT ICTV.TXT"));
        QCOMPARE(label4->text(), QString());
        QCOMPARE(child("SpeedButton4")->toolTip(),
                 QStringLiteral("Извлечь все файлы из архива !region.rar в текущей директории программы"));

        for (const char* name : kListFields)
            field(name)->clear();
        field("Edit1")->setText(QStringLiteral("not applied.rar")); // the hint names ArchiveName
        m_form->Timer1Timer();
        QCOMPARE(label6->text(), QString(7, u' '));
        QCOMPARE(label6->toolTip(), QStringLiteral("UT1.TXT UT2.TXT INTER.TXT N_KAN.TXT SIMON.TXT TRK.TXT ATVK.TXT ICTV.TXT"));
        m_form->Timer1Timer();
        QCOMPARE(label6->toolTip(), QString(7, u' '));
        QCOMPARE(child("SpeedButton4")->toolTip(),
                 QStringLiteral("Извлечь все файлы из архива !region.rar в текущей директории программы"));
    }

    void chosenFileLabelFollowsTheOpenDialog()
    {
        openWindow();
        const QString path = m_dir->filePath(QStringLiteral("UT1.TXT"));
        writeBytes(path, "x");
        QString whileOpen;
        test::whenModalOpens([&](QWidget* modal) {
            modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            m_form->Timer1Timer();
            whileOpen = child<QLabel>("Label4")->text();
            static_cast<QFileDialog*>(modal)->reject();
        });
        click("Button4");
        QCOMPARE(whileOpen, path);
        m_form->Timer1Timer();
        QCOMPARE(child<QLabel>("Label4")->text(), QString()); // cancelled: nothing chosen yet
    }
};

QTEST_MAIN(TestSettingsPanel)
#include "tst_settingspanel.moc"
