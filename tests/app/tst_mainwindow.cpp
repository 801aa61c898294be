/*
 * Drives the real main window and about window through QtTest and checks names for screen readers,
 * layout, start state, conversions and message boxes. A fixture, m_window, opens a fresh main
 * window before each test row and records the boxes the program would show. Most tests come in
 * pairs: a _data method fills a table, and the method of the same name runs once per row.
 * Typically a test writes files into the fixture's folder, clicks a control, waits for the job to
 * end, then compares the recorded boxes and the bytes on disk. Handlers for modal dialogs are set
 * before the click that opens them.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "convert/TextRecoder.h"
#include "support/ModalHelper.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "words/AppInfo.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

// One way of doing something to the window, as a column of a table.
using WindowAction = std::function<void(test::WindowFixture& window)>;
// QtTest keeps table cells by metatype, so a std::function can be a column only once it is
// declared here. The two hash types below need no such line: Qt registers a QHash of known types
// by itself.
Q_DECLARE_METATYPE(WindowAction)
// Controls by object name, each with a text or a label's object name, or with a key.
using TextOf = QHash<QString, QString>;
using KeyOf = QHash<QString, QKeySequence>;

namespace {

// Index i here is the default content of kListFields[i]. The tests walk both lists with one index,
// so the two must keep the same order and the same length of eight.
const QStringList kDefaultFiles = {
    QStringLiteral("UT1.TXT"),   QStringLiteral("UT2.TXT"),   QStringLiteral("INTER.TXT"),
    QStringLiteral("N_KAN.TXT"), QStringLiteral("SIMON.TXT"), QStringLiteral("TRK.TXT"),
    QStringLiteral("ATVK.TXT"),  QStringLiteral("ICTV.TXT"),
};

// Messages count these fields from 1 while the list counts from 0: Edit4, at index 2, is the field
// the program calls «Файл 3».
const QStringList kListFields = {
    QStringLiteral("Edit2"), QStringLiteral("Edit3"), QStringLiteral("Edit4"),
    QStringLiteral("Edit5"), QStringLiteral("Edit6"), QStringLiteral("Edit7"),
    QStringLiteral("Edit8"), QStringLiteral("Edit9"),
};

// What a screen reader is told of `w`.
QString accessibleText(const QWidget* w, QAccessible::Text kind)
{
    // Qt's query takes a non-const object, hence the cast; only texts are read through it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
    // A widget without an accessible interface yields an empty text, which callers then report as
    // a missing name or description, not as a crash.
    return face ? face->text(kind) : QString();
}

// The text `w` shows as a person sees it: a caption without its mnemonic's "&", a label's
// rich text as plain text; blanks and line breaks as one blank.
QString shownText(const QWidget* w)
{
    // Stays empty for a widget that is neither a button nor a label. A line edit therefore has no
    // shown text of its own and needs a caption from the test's table.
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // The pattern takes "&" together with the character after it and keeps the latter:
        // "&Выход" becomes "Выход", and "&&" becomes a single "&".
        text = button->text();
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        text = label->text();
        // A label set to AutoText decides by its content whether it is rich text, so the same
        // guess is made here. Without it, tags would count as words a person sees.
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
    }
    // Captions broken over several lines would otherwise differ from one-line names by their
    // blanks alone.
    return text.simplified();
}

// The controls of `window` a click acts on: its buttons, and the labels with a hand over them.
QList<QWidget*> clickableControls(const QWidget* window)
{
    // findChildren also returns hidden widgets, so controls on panels that are closed at the start
    // are held to the same rules.
    QList<QWidget*> controls;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        controls << button;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->cursor().shape() == Qt::PointingHandCursor)
            controls << label;
    return controls;
}

// The index becomes the hour, so each file differs: sampleText(3) begins with "03:00". Files
// swapped or written over one another then show up in a byte comparison.
QByteArray sampleText(int i)
{
    return test::cp866(QStringLiteral("%1:00 Программа передач\n").arg(i, 2, 10, QLatin1Char('0')));
}

} // namespace

// QtTest finds the tests by their being private slots. Helpers such as addWindowRows and rowWindow
// stand outside that section, or they would be run as tests themselves.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // The one state the tests share. init and cleanup set it up and tear it down around every row,
    // so a test may change fields, files and the working folder without undoing it.
    test::WindowFixture m_window;

    TForm1* form() const { return m_window.form(); }
    const QList<test::Box>& shown() const { return m_window.boxes(); }

    template <typename T = QWidget> T* child(const QString& name) const
    {
        return m_window.child<T>(name);
    }

    // Both tests that use this table read only the columns they need. The values of a row must be
    // streamed in the order of the addColumn calls: about, captions, symbols, keys.
    void addWindowRows()
    {
        QTest::addColumn<bool>("about"); // the about window, else the main window
        QTest::addColumn<TextOf>("captions");
        QTest::addColumn<TextOf>("symbols");
        QTest::addColumn<KeyOf>("keys");
        // A caption itself and not a label's object name. No label is called this, so the lookup
        // in everyNameHoldsTheShownText falls back to the words, and each list field must have
        // them in its name.
        const QString listCaption = QStringLiteral("Список файлов с которыми вы работаете");
        TextOf mainCaptions{{QStringLiteral("Edit1"), QStringLiteral("Label13")}};
        for (const QString& field : kListFields)
            mainCaptions.insert(field, listCaption);
        // A control under symbols must have exactly the given name; one under captions must
        // contain its caption. Keys has to list each control whose description is expected to name
        // a key: an entry without a matching clickable control fails everyClickSaysWhatItDoes.
        QTest::newRow("main window")
            << false << mainCaptions
            << TextOf{{QStringLiteral("Button3"), QStringLiteral("О программе")},
                      {QStringLiteral("SpeedButton4"), QStringLiteral("Извлечь файлы из архива")}}
            << KeyOf{
                   {QStringLiteral("SpeedButton1"), QKeySequence(Qt::Key_F5)},
                   {QStringLiteral("SpeedButton3"), QKeySequence(Qt::Key_F2)},
                   {QStringLiteral("Button4"), QKeySequence(Qt::CTRL | Qt::Key_O)},
                   {QStringLiteral("Button1"), QKeySequence(Qt::CTRL | Qt::Key_L)},
                   {QStringLiteral("SpeedButton4"), QKeySequence(Qt::Key_F6)},
                   {QStringLiteral("SpeedButton6"), QKeySequence(Qt::CTRL | Qt::Key_D)},
                   {QStringLiteral("SpeedButton5"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
                   {QStringLiteral("SpeedButton2"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
                   {QStringLiteral("Button3"), QKeySequence(Qt::Key_F1)},
                   {QStringLiteral("Button2"), QKeySequence(QStringLiteral("Alt+В"))},
                   {QStringLiteral("Label10"), QKeySequence(Qt::SHIFT | Qt::Key_F1)},
                   {QStringLiteral("Label11"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
                   {QStringLiteral("Label1"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
                   {QStringLiteral("LabelUndo"), QKeySequence(QKeySequence::Undo)},
                   {QStringLiteral("ButtonStop"), QKeySequence(Qt::Key_Escape)}};
        // The radio buttons have no captions of their own, so each is paired with the label that
        // speaks for it.
        QTest::newRow("about window")
            << true
            << TextOf{{QStringLiteral("RadioButton1"), QStringLiteral("Label3")},
                      {QStringLiteral("RadioButton2"), QStringLiteral("Label7")},
                      {QStringLiteral("RadioButton3"), QStringLiteral("Label8")},
                      {QStringLiteral("RadioButton4"), QStringLiteral("Label9")}}
            << TextOf{} << KeyOf{{QStringLiteral("Button1"), QKeySequence(Qt::Key_Escape)}};
    }

    // The window the row asks for: the main window, or an about window made for the test.
    QWidget* rowWindow(std::unique_ptr<TForm2>& aboutWindow) const
    {
        // QFETCH looks the value up in the current row by its name, so it works in a helper as
        // well, provided the running test's table has an "about" column.
        QFETCH(bool, about);
        if (!about)
            return form();
        // The caller's pointer owns this window, so it must live as long as the returned raw
        // pointer is used. For the main window it stays null, and the fixture remains the owner.
        aboutWindow = std::make_unique<TForm2>(form());
        return aboutWindow.get();
    }

private slots:
    // Runs once, before the first test; init and cleanup run around each row of each table.
    void initTestCase() { m_window.startApplication(); }

    void init()
    {
        m_window.setUp();
        // A failed check in init makes QtTest skip the test body, so the tests can use form()
        // without first asking whether a window is there.
        QVERIFY(m_window.openWindow());
    }

    // Called after a failed test too, so what one row leaves behind does not reach the next.
    void cleanup() { m_window.tearDown(); }

    // A screen reader names each control one can press: a picture button, "?", a radio button
    // without a caption and a label showing a path or an address are named too.
    void everyPressableControlHasAName_data()
    {
        QTest::addColumn<bool>("about"); // the about window, else the main window
        QTest::newRow("main window") << false;
        QTest::newRow("about window") << true;
    }

    void everyPressableControlHasAName()
    {
        QFETCH(bool, about);
        QWidget* window = m_window.form();
        // Owned by a smart pointer because a failed QVERIFY2 returns from the middle of the
        // function, and the window has to go then as well.
        std::unique_ptr<TForm2> aboutWindow;
        if (about) {
            aboutWindow = std::make_unique<TForm2>(m_window.form());
            window = aboutWindow.get();
        }
        // Offenders are collected first and checked once, so one run lists them all by object
        // name.
        QStringList nameless;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // A caption of letters names the button; "?" or a bare picture does not.
            const bool captioned = button->text().contains(QRegularExpression(
                QStringLiteral("\\w{2}"), QRegularExpression::UseUnicodePropertiesOption));
            // Two word characters in a row count as a caption: "&Выход" and "Sel..." pass, "?" and
            // an empty text do not. The Unicode option matters, since without it \w matches ASCII
            // only and Cyrillic captions would seem to be missing.
            if (!captioned && accessibleText(button, QAccessible::Name).isEmpty())
                nameless << button->objectName();
        }
        // The labels that act on a click show a hand over them.
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->cursor().shape() == Qt::PointingHandCursor &&
                accessibleText(label, QAccessible::Name).isEmpty())
                nameless << label->objectName();
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u' ')));
        // Every command of the main window is named: a key with no name is no command.
        if (!about)
            for (const QAction* action : window->actions())
                QVERIFY2(!action->text().isEmpty(), qPrintable(action->objectName()));
    }

    void everyNameHoldsTheShownText_data() { addWindowRows(); }

    // A screen reader names each control by what a person sees on it (a voice command says
    // what it sees): a caption, a label's text, the caption of a field or of a radio button.
    // Only a control showing a picture or a symbol is named by what it is.
    void everyNameHoldsTheShownText()
    {
        QFETCH(TextOf, captions);
        QFETCH(TextOf, symbols);
        std::unique_ptr<TForm2> aboutWindow;
        const QWidget* window = rowWindow(aboutWindow);
        QStringList wrong;
        // Counts the controls that were really compared, for the check at the end.
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) &&
                !qobject_cast<QLineEdit*>(w))
                continue;
            // The name is simplified just as shownText simplifies its result, so only words are
            // compared.
            const QString name = accessibleText(w, QAccessible::Name).simplified();
            QString shown = shownText(w);
            // The table's value is tried as a label's object name first. For Edit1 it finds
            // Label13 and takes the text that label shows; for the list fields nothing is found
            // and the value itself is the caption.
            if (captions.contains(w->objectName())) {
                const QString caption = captions.value(w->objectName());
                const QWidget* label = window->findChild<QLabel*>(caption);
                shown = label ? shownText(label) : caption;
            }
            // Handled before the test for an empty text, since a picture button shows none and
            // would be reported. The match is exact here because there is no shown text the name
            // could merely contain.
            if (symbols.contains(w->objectName())) {
                ++checked;
                if (name != symbols.value(w->objectName()))
                    wrong << QStringLiteral("%1 is named \"%2\"").arg(w->objectName(), name);
                continue;
            }
            // A label of a picture alone shows no text to name it by.
            if (shown.isEmpty() && qobject_cast<QLabel*>(w))
                continue;
            ++checked;
            // Labels have already been let through, so this catches buttons without text and line
            // edits the captions table leaves out. A field added to the window needs an entry in
            // addWindowRows.
            if (shown.isEmpty())
                wrong << QStringLiteral("%1 shows nothing to name it by").arg(w->objectName());
            else if (!name.contains(shown))
                wrong << QStringLiteral("%1 shows \"%2\" but is named \"%3\"")
                             .arg(w->objectName(), shown, name);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // Without this the test would pass on a window where the search found nothing, as the list
        // of errors would be empty too.
        QVERIFY(checked > 10);
    }

    void everyClickSaysWhatItDoes_data() { addWindowRows(); }

    // A control a click acts on says in its description what the click does, beyond its name,
    // and the key that does the same.
    void everyClickSaysWhatItDoes()
    {
        QFETCH(KeyOf, keys);
        std::unique_ptr<TForm2> aboutWindow;
        const QWidget* window = rowWindow(aboutWindow);
        QStringList wrong;
        // Collects the controls that both act on a click and have a key in the table, for the
        // comparison with the whole table below.
        QStringList keyed;
        for (QWidget* w : clickableControls(window)) {
            // For plain widgets Qt answers with the tooltip when no description is set. That is
            // why the widget's own accessibleDescription is asked as well.
            const QString description = accessibleText(w, QAccessible::Description);
            // Said on purpose, not a hint's words that happen to be there.
            if (w->accessibleDescription().isEmpty() || description.isEmpty())
                wrong << QStringLiteral("%1 has no description").arg(w->objectName());
            else if (description.simplified() == accessibleText(w, QAccessible::Name).simplified())
                wrong << QStringLiteral("%1 only repeats its name").arg(w->objectName());
            // A control without a key in the table needs a description all the same; only the
            // check for the key is left out.
            if (!keys.contains(w->objectName()))
                continue;
            keyed << w->objectName();
            // The key is spelled as the platform shows it to the user, so the description has to
            // use that spelling too.
            const QString key = keys.value(w->objectName()).toString(QKeySequence::NativeText);
            if (!description.contains(key))
                wrong << QStringLiteral("%1 does not name %2 in \"%3\"")
                             .arg(w->objectName(), key, description);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // Sorted on both sides because a QHash gives its keys in no fixed order. The comparison
        // fails when a control in the table is gone, or when a label lost the hand cursor that
        // makes it count as clickable.
        keyed.sort();
        QStringList expected = keys.keys();
        expected.sort();
        QCOMPARE(keyed, expected);
    }

    void folderLineIsNamedByTheFolder_data()
    {
        QTest::addColumn<QString>("folder"); // below the test's folder
        QTest::newRow("a short name") << QStringLiteral("ТВ");
        QTest::newRow("blanks in the name") << QStringLiteral("Программа ТВ на неделю");
        // 13 letters, three groups of 40 and three separators make 136 characters below the test's
        // folder, far more than the line can show. Splitting them into folders keeps each single
        // name within the usual limits of file systems.
        QTest::newRow("a path too long for the line, shortened in its middle")
            << QStringLiteral("Телепрограмма/%1/%2/%3")
                   .arg(QString(40, u'а'), QString(40, u'б'), QString(40, u'в'));
    }

    // The folder line's name is the folder it shows, whenever the folder changes; the whole
    // path and what a click does are in its description.
    void folderLineIsNamedByTheFolder()
    {
        QFETCH(QString, folder);
        const QString path = m_window.here(folder);
        // The folder has to exist before the dialog opens, as it is chosen there like any other.
        QVERIFY(QDir().mkpath(path));
        auto* label = child<QLabel>(QStringLiteral("Label1"));
        const QString before = accessibleText(label, QAccessible::Name);
        // Checked before the change too, so the name is known to be right at the start and not
        // only after an update.
        QCOMPARE(before, label->text());
        QVERIFY(before.contains(QDir::toNativeSeparators(m_window.folder())));

        // Set before the click, because a modal dialog runs its own event loop and only a handler
        // already waiting can answer it. The handler refers to locals of this test, which stay
        // alive until the function ends.
        test::whenModalOpens([&](QWidget* modal) { test::chooseInFileDialog(modal, path); });
        // Aims just inside the top left corner, a point that belongs to the label however short
        // its text is.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1));
        // Keeps events running until the command is over; the folder and the label are read only
        // after that.
        QTRY_VERIFY(!form()->isBusy());
        QCOMPARE(test::fromNative(form()->workFolder()), path);

        const QString name = accessibleText(label, QAccessible::Name);
        QCOMPARE(name, label->text());
        // If neither the text nor the name had followed the new folder, they would still equal
        // each other. This check rules that out.
        QVERIFY(name != before);
        const QString native = QDir::toNativeSeparators(path);
        // Eight characters at each end are required, so the cut must fall in the middle. In the
        // long row the name has to end in eight letters "в", the tail of the deepest folder.
        if (label->text() != native) // shortened: its start and its end still show
            QVERIFY(name.startsWith(native.left(8)) && name.endsWith(native.right(8)));
        const QString description = accessibleText(label, QAccessible::Description);
        // The whole path is asked for even when the line shows a shortened one, since this is
        // where a listener can still get it.
        QVERIFY2(description.contains(native), qPrintable(description));
        QVERIFY2(
            description.contains(
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D).toString(QKeySequence::NativeText)),
            qPrintable(description));
    }

    void hasEveryControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The control's name is also the row's name, so a failure says which control it is. The
        // text may be left out for kinds hasEveryControl reads no text from, such as panels, the
        // progress bar and the edit fields; for a label or button it then means an empty caption.
        auto row = [](const char* name, QRect r, const QString& text = QString()) {
            QTest::newRow(name) << QString::fromLatin1(name) << r << text;
        };
        // Positions are relative to the parent widget, as QWidget::geometry gives them, so moving
        // a panel leaves the rows of its children valid.
        row("Panel1", {8, 8, 161, 105});
        // Texts are compared character by character, blanks included: two before "Dos" here, and
        // one at the end of Label6's list.
        row("Label9", {8, 8, 143, 90},
            QStringLiteral("Программа для тех кто верстает газеты Перекодировка текстовых файлов "
                           "(из  Dos(866) в Win(1251) кодовую страницу)."));
        row("GroupBox1", {176, 8, 289, 49}, QStringLiteral("Отдельная конвертация"));
        row("Button4", {184, 24, 273, 25},
            QStringLiteral("Отконвертировать отдельный избранный файл"));
        row("GroupBox2", {176, 64, 289, 49}, QStringLiteral("Конвертация списка файлов"));
        row("Button1", {184, 80, 273, 25},
            QStringLiteral("Конвертировать список файлов в текущей папке"));
        row("Label5", {8, 120, 81, 13}, QStringLiteral("Список файлов:"));
        row("Label6", {96, 120, 369, 17},
            QStringLiteral("UT1.TXT, UT2.TXT, TRK.TXT, SIMON.TXT, RTR.TXT, ORT.TXT, N_KAN.TXT, "
                           "INTER.TXT, ICTV.TXT, ATVK.TXT "));
        row("Label7", {8, 136, 415, 26},
            QStringLiteral("ВНИМАНИЕ: все выше указаные файлы (именно с такими именами) должны "
                           "находитса в одной директории с данной программой"));
        row("SpeedButton4", {424, 136, 41, 30});
        row("Label2", {8, 168, 81, 13}, QStringLiteral("Текущая папка:"));
        row("Label3", {8, 184, 90, 13}, QStringLiteral("Избранный файл:"));
        row("Panel2", {0, 208, 473, 33});
        row("SpeedButton1", {4, 8, 241, 22},
            QStringLiteral("Извлеч и отконвертировать в текущую папку"));
        row("SpeedButton6", {256, 8, 137, 22}, QStringLiteral("Открыть текущую папку"));
        row("SpeedButton3", {404, 8, 65, 22}, QStringLiteral("Настройки"));
        // The notice and the two addresses below come from functions, not literals, so these rows
        // follow when those texts change.
        row("Label8", {8, 248, 271, 13}, makerNotice());
        row("Button3", {344, 246, 27, 27}, QStringLiteral("?"));
        row("Button2", {376, 246, 89, 27}, QStringLiteral("&Выход"));
        row("Label10", {8, 264, 143, 13}, makerWebAddress());
        row("Label11", {168, 264, 115, 13}, QStringLiteral("e-mail: ") + makerEmail());
        row("Panel3", {48, 104, 369, 33});
        row("ProgressBar1", {8, 8, 353, 17});
        // Begins 8 pixels left of its parent's edge: -8 + 481 = 473, so its right edge falls
        // exactly on the window width that windowAtStart expects.
        row("Panel4", {-8, 0, 481, 201});
        row("Label12", {16, 8, 414, 13},
            QStringLiteral("Имя файла архива с которого нужно извлеч файлы для конвертации"));
        row("Label13", {24, 28, 255, 13},
            QStringLiteral("Файл архива (по умолчанию RAR или ZIP - архив):"));
        row("Edit1", {288, 24, 145, 21});
        row("SpeedButton5", {440, 24, 31, 22}, QStringLiteral("Sel..."));
        row("Label14", {16, 56, 457, 57},
            QStringLiteral(
                "Список файлов с которыми вы работаете (Обычно файлы ТВ программы). Впишите в "
                "каждое поле по одному файлу. Например, UT1.TXT в следующем поле UT2.TXT и т.д. - "
                "без дополнительных кавичек или каких либо других знаков /только имя фала и "
                "расширение/. Также можно изменить один из файлов другим. "));
        row("Label15", {16, 112, 457, 33},
            QStringLiteral("Если Вы хотите работать только с тремя файлами то заполните три "
                           "текстовых поля      - остальные оставте пустыми"));
        row("Edit2", {16, 142, 57, 21});
        row("Edit7", {240, 142, 57, 21});
        row("Edit6", {296, 142, 57, 21});
        row("Edit9", {408, 142, 57, 21});
        row("SpeedButton2", {16, 168, 241, 25},
            QStringLiteral("Создать ярлык программы на рабочем столе"));
        row("Button6", {312, 168, 75, 25}, QStringLiteral("Отмена"));
        row("Button5", {392, 168, 75, 25}, QStringLiteral("Применить"));
    }

    void hasEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* w = child(name);
        // Plain labels take their width from their text in the window's font; only the
        // labels of fixed size keep the designed width.
        static const QStringList sizedToText = {
            QStringLiteral("Label2"),  QStringLiteral("Label3"),  QStringLiteral("Label5"),
            QStringLiteral("Label8"),  QStringLiteral("Label10"), QStringLiteral("Label11"),
            QStringLiteral("Label12"), QStringLiteral("Label13")};
        // Replaces the expected width with the actual one, which takes width out of the comparison
        // for these labels. Their position and height are still checked.
        if (sizedToText.contains(name))
            geometry.setWidth(w->width());
        QCOMPARE(w->geometry(), geometry);
        // One branch per kind of control. Panels, edit fields and the progress bar match none of
        // them, so for those the geometry is the whole test.
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(label->text(), text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            QCOMPARE(button->text(), text);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            QCOMPARE(box->title(), text);
    }

    void windowAtStart()
    {
        QCOMPARE(form()->windowTitle(), QStringLiteral("Lindrel - для файлов ТВ программы"));
        QCOMPARE(form()->size(), QSize(473, 280));
        // Equal limits mean the user cannot resize the window, which the fixed positions in
        // hasEveryControl depend on.
        QCOMPARE(form()->minimumSize(), form()->maximumSize());
        QVERIFY(!(form()->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form()->windowFlags() & Qt::WindowMinimizeButtonHint);
        // isVisible is also false for a child of a hidden window. Panel2 being visible two lines
        // on shows that the window is open and that these two panels are hidden themselves.
        QVERIFY(!child(QStringLiteral("Panel3"))->isVisible());
        QVERIFY(!child(QStringLiteral("Panel4"))->isVisible());
        QVERIFY(child(QStringLiteral("Panel2"))->isVisible());
        QCOMPARE(child<QLabel>(QStringLiteral("Label1"))->text(),
                 QDir::toNativeSeparators(m_window.folder()));
        QCOMPARE(QApplication::focusWidget(), child(QStringLiteral("Button1")));
        // Confirms the pairing of the two lists that the conversion tests build on.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(child<QLineEdit>(kListFields[i])->text(), kDefaultFiles[i]);
    }

    void captionsFit_data()
    {
        QTest::addColumn<QFont::HintingPreference>("hinting");
        QTest::newRow("the desktop's hinting") << QFont::PreferDefaultHinting;
        QTest::newRow("no hinting") << QFont::PreferNoHinting;
        QTest::newRow("vertical hinting") << QFont::PreferVerticalHinting;
        // Full hinting, which Debian's desktops do not set, widens the narrow face's letters by
        // a pixel here and there: it is not measured.
    }

    // Every caption fits its control in the fonts the window uses, and so does every default
    // file name: in its field of the settings panel, and all eight in the list line once the
    // window's timer has put the names of the fields there.
    void captionsFit()
    {
        QFETCH(QFont::HintingPreference, hinting);
        // The measurement is worth something only with the default names in the fields, so that is
        // made certain first.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(child<QLineEdit>(kListFields[i])->text(), kDefaultFiles[i]);
        // Called directly, so the test need not wait for the timer. Until then Label6 shows its
        // designed text, with commas and in another order; afterwards it shows the fields' names
        // joined by blanks.
        form()->Timer1Timer();
        QCOMPARE(child<QLabel>(QStringLiteral("Label6"))->text(), kDefaultFiles.join(u' '));
        test::CaptionRoom room;
        room.exceptions = QStringList{QStringLiteral("Label1")}; // sized to the current folder
        room.hinting = hinting;
        // The namespace is required: without it the name would mean this very method.
        test::captionsFit(form(), room);
    }

    void tabOrderFollowsTheList()
    {
        QStringList order;
        // Follows the focus chain from Button1 and notes four stops. Widgets that Tab does not
        // stop at are passed over, and the inner loop ends because the chain is a ring that
        // contains the buttons. The chain holds hidden widgets too, so a field of a closed panel
        // slipping in between the buttons would be noticed.
        QWidget* w = child(QStringLiteral("Button1"));
        for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order, QStringList({QStringLiteral("Button1"), QStringLiteral("Button2"),
                                     QStringLiteral("Button4"), QStringLiteral("Button3")}));
        // Here the fields must follow each other directly, by their numbers and not by their
        // places: in hasEveryControl Edit7 is at 240, left of Edit6 at 296.
        QCOMPARE(child(QStringLiteral("Edit5"))->nextInFocusChain(),
                 child(QStringLiteral("Edit6")));
        QCOMPARE(child(QStringLiteral("Edit6"))->nextInFocusChain(),
                 child(QStringLiteral("Edit7")));
    }

    void convertsTheList_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("present"); // files that exist before the click
        QTest::addColumn<QStringList>("recoded"); // files expected recoded afterwards
        QTest::addColumn<QString>("missing");     // the file the error must name, if any
        QTest::newRow("all eight") << kDefaultFiles << kDefaultFiles << kDefaultFiles << QString();
        // All eight files exist although only three are listed, so the row also shows that files
        // not in the list keep their bytes.
        QTest::newRow("fields 4 to 8 empty are skipped")
            << (kDefaultFiles.mid(0, 3) + QStringList(5, QString())) << kDefaultFiles
            << kDefaultFiles.mid(0, 3) << QString();
        // Leaves out UT2.TXT, at index 1. The list stops there: UT1.TXT is recoded, and the six
        // after it exist but must stay as they were.
        QStringList withoutSecond = kDefaultFiles;
        withoutSecond.removeAt(1);
        QTest::newRow("the second is missing")
            << kDefaultFiles << withoutSecond << kDefaultFiles.mid(0, 1)
            << QStringLiteral("UT2.TXT");
    }

    void convertsTheList()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, present);
        QFETCH(QStringList, recoded);
        QFETCH(QString, missing);
        // Fields and files are set apart from each other: a listed file may be missing, and a file
        // on disk may be unlisted.
        for (int i = 0; i < 8; ++i) {
            child<QLineEdit>(kListFields[i])->setText(fields[i]);
            if (present.contains(kDefaultFiles[i]))
                writeBytes(kDefaultFiles[i], sampleText(i));
        }

        QVERIFY(m_window.clickAndWait(QStringLiteral("Button1")));

        QCOMPARE(shown().size(), 1);
        if (missing.isEmpty()) {
            QCOMPARE(shown()[0].kind, Dialogs::Kind::Message);
            QCOMPARE(shown()[0].text, QStringLiteral("Операция выполнена!"));
        } else {
            // The failure, then what was done before it and what was not reached.
            const qsizetype at = fields.indexOf(missing);
            QStringList notReached;
            for (const QString& name : fields.mid(at + 1))
                if (!name.isEmpty())
                    notReached << name;
            QString expected = QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                   .arg(QDir::toNativeSeparators(m_window.here(missing)));
            // The parts follow in the order the box must show them, and each appears only if it
            // has something to say. The whole text is compared, so blank lines and commas count.
            if (!recoded.isEmpty())
                expected += QStringLiteral("\n\nДо остановки обработаны: ") +
                            recoded.join(QStringLiteral(", ")) + u'.';
            if (!notReached.isEmpty())
                expected += QStringLiteral("\n\nНе обработаны: ") +
                            notReached.join(QStringLiteral(", ")) + u'.';
            // What was done before the stop can be undone as a whole.
            if (!recoded.isEmpty())
                expected += QStringLiteral("\n\nОтменить этот запуск целиком можно клавишами "
                                           "Ctrl+Z в окне Lindrel или командой lindrel --undo в "
                                           "этой папке.");
            QCOMPARE(shown()[0].kind, Dialogs::Kind::Error);
            // Adds a stop only where the text has none. With the hint about undoing at the end
            // nothing is added; with the bare system error a stop would be.
            QCOMPARE(shown()[0].text, Dialogs::withFullStop(expected));
        }
        for (int i = 0; i < 8; ++i) {
            if (!present.contains(kDefaultFiles[i]))
                continue;
            // The expected bytes come from recodeText itself, so this shows which files were
            // recoded and that it happened once. Whether the bytes are right is checked against
            // fixed values in convertsAChosenFile.
            const QByteArray expected =
                recoded.contains(kDefaultFiles[i]) ? recodeText(sampleText(i)) : sampleText(i);
            QCOMPARE(readBytes(kDefaultFiles[i]), expected);
        }
    }

    // A field holds a file name: a name that would reach out of the working folder is refused,
    // and the message names its field.
    void aNameOutOfTheFolderNamesItsField_data()
    {
        // The third row contains no ".." and is not absolute; only the folder in front of the
        // name, a link leading outside, gives it away.
        QTest::addColumn<QString>("listed");
        QTest::newRow("two ways out") << QStringLiteral("../../x");
        QTest::newRow("an absolute name") << QStringLiteral("/etc/x");
        QTest::newRow("a link to a folder outside, then a name")
            << QStringLiteral("linkdir/UT1.TXT");
    }

    void aNameOutOfTheFolderNamesItsField()
    {
        QFETCH(QString, listed);
        QTemporaryDir outside;
        // A real file waits behind the link, so a program that followed it would find something to
        // recode and change these bytes.
        writeBytes(outside.filePath(QStringLiteral("UT1.TXT")), sampleText(0));
        QVERIFY(QFile::link(outside.path(), m_window.here(QStringLiteral("linkdir"))));
        // Only index 2 is filled, the third field. The message must therefore say «Файл 3», the
        // field's number in the window, although it is the first name the list holds.
        for (int i = 0; i < 8; ++i)
            child<QLineEdit>(kListFields[i])->setText(i == 2 ? listed : QString());
        QVERIFY(m_window.clickAndWait(QStringLiteral("Button1")));
        // No success message may appear beside the error.
        QCOMPARE(m_window.messages(), QStringList());
        QCOMPARE(m_window.errors(),
                 QStringList(QStringLiteral("В поле «Файл 3» указано «%1»: в списке файлов "
                                            "указываются только имена файлов в рабочей папке, "
                                            "без других папок. Файл не перекодирован.")
                                 .arg(listed)));
        // Matters most for the row with the link, where the listed name leads to exactly this
        // file.
        QCOMPARE(readBytes(outside.filePath(QStringLiteral("UT1.TXT"))), sampleText(0));
    }

    // A name in two fields is visited twice, as the list says; what the second visit does
    // depends on whether the once recoded text shows itself to be in 1251.
    void sameNameInTwoFields_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error"); // the start of the error shown, or empty
        // Two lines of times and words, enough for the recoded text to be recognised as 1251 on
        // the second visit.
        const QByteArray listing =
            test::cp866(QStringLiteral("07:00 Доброе утро, страна\n08:00 Новости\n"));
        // The expected bytes are recoded once. The message must report the second visit's finding
        // even though it was this same run that recoded the file.
        QTest::newRow("a listing: the second visit finds it in 1251 and leaves it")
            << listing << recodeText(listing)
            << QStringLiteral("Операция выполнена!\n\nЭти файлы уже были в кодировке Win(1251) и "
                              "оставлены без изменений: A.TXT.")
            << QString();
        // One letter is too little to tell the code pages apart: the file is left as it was,
        // and the list stops there, saying why.
        QTest::newRow("one letter, too little to tell: left as it was")
            << QByteArray("\x8F") << QByteArray("\x8F") << QString()
            << QStringLiteral(
                   "По содержимому файла «%1» нельзя уверенно определить его кодировку.");
    }

    void sameNameInTwoFields()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, message);
        QFETCH(QString, error);
        writeBytes(QStringLiteral("A.TXT"), before);
        // The first two fields get the same name and the others are emptied, so the list consists
        // of these two visits.
        for (int i = 0; i < 8; ++i)
            child<QLineEdit>(kListFields[i])->setText(i < 2 ? QStringLiteral("A.TXT") : QString());
        QVERIFY(m_window.clickAndWait(QStringLiteral("Button1")));
        QCOMPARE(readBytes(QStringLiteral("A.TXT")), after);
        // A row expects either a message or an error, and in both cases the other kind must be
        // absent.
        if (error.isEmpty()) {
            QCOMPARE(m_window.errors(), QStringList());
            QCOMPARE(m_window.messages(), QStringList(message));
        } else {
            QCOMPARE(m_window.errors().size(), 1);
            const QString expected =
                error.arg(QDir::toNativeSeparators(m_window.here(QStringLiteral("A.TXT"))));
            // Only the start is compared, since the box may go on after this sentence with more
            // about the stopped list.
            QVERIFY2(m_window.errors()[0].startsWith(expected), qPrintable(m_window.errors()[0]));
            QCOMPARE(m_window.messages(), QStringList());
        }
    }

    void convertsAChosenFile()
    {
        const QString path = m_window.here(QStringLiteral("chosen.txt"));
        // Fixed bytes, so the result is checked without help from recodeText: 8F must become CF,
        // and the closing 0A must become 0D 0A, which turns seven bytes into eight.
        writeBytes(path, QByteArray::fromHex("8FE0A8A2A5E20A"));
        // Filled while the dialog is open and compared after the click, when the dialog may no
        // longer exist.
        QString dialogName, startedIn;
        QStringList filters;
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // A modal window of another kind is closed, or the click would hang in its event loop.
            // The empty dialogName then fails the comparison below.
            if (!dialog) {
                modal->close();
                return;
            }
            dialogName = dialog->objectName();
            startedIn = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            test::chooseInFileDialog(dialog, path);
        });
        QVERIFY(m_window.clickAndWait(QStringLiteral("Button4")));
        QCOMPARE(dialogName, QStringLiteral("OpenDialog1"));
        QCOMPARE(startedIn, m_window.folder());
        QCOMPARE(filters, QStringList(QStringLiteral("Текстовые файлы (*.txt)")));
        QCOMPARE(readBytes(path), QByteArray::fromHex("CFF0E8E2E5F20D0A"));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].text, QStringLiteral("Избранный файл отконвертирован успешно"));

        // The next time the dialog offers the same file; cancelling touches nothing.
        QString offered;
        // The plain cast rests on the first half of the test, which has shown that this button
        // opens a QFileDialog. Rejecting it ends the dialog without a choice.
        test::whenModalOpens([&](QWidget* modal) {
            offered = static_cast<QFileDialog*>(modal)->selectedFiles().value(0);
            static_cast<QFileDialog*>(modal)->reject();
        });
        // An ordinary click instead of clickAndWait: after a cancelled dialog there is no job
        // whose end could be awaited.
        QTest::mouseClick(child<QAbstractButton>(QStringLiteral("Button4")), Qt::LeftButton);
        QCOMPARE(offered, path);
        // Still one box, the one from the first conversion, so cancelling adds no message.
        QCOMPARE(shown().size(), 1);
        QCOMPARE(readBytes(path), QByteArray::fromHex("CFF0E8E2E5F20D0A"));
    }

    void chosenReadOnlyFileReportsTheCreateError()
    {
        const QString path = m_window.here(QStringLiteral("ro.txt"));
        writeBytes(path, "\x80");
        // Set after the file is written, as the test could not fill it any more with reading as
        // the only right.
        QFile::setPermissions(path, QFile::ReadOwner);
        test::whenModalOpens([&](QWidget* modal) { test::chooseInFileDialog(modal, path); });
        QVERIFY(m_window.clickAndWait(QStringLiteral("Button4")));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].kind, Dialogs::Kind::Error);
        // Only the start is compared; what follows the name is left open here.
        QVERIFY(shown()[0].text.startsWith(QStringLiteral("Cannot create file \"%1\".").arg(path)));
        // The failure must come before anything of the old content is lost.
        QCOMPARE(readBytes(path), QByteArray("\x80"));
    }

    // While one command runs, the others cannot start. The window is busy from the click until
    // the job's end reaches it through the event loop, however short the job: a few lines will do.
    void oneCommandAtATime()
    {
        const QByteArray line = test::cp866(QStringLiteral("Анонс: 07:00 Новости\n"));
        writeBytes(QStringLiteral("UT1.TXT"), line.repeated(64));
        // Starts at 1, so the first field keeps its default UT1.TXT and the job consists of one
        // file.
        for (int i = 1; i < 8; ++i)
            child<QLineEdit>(kListFields[i])->clear();
        // Connected before the click, so that no end of a job can go uncounted.
        QSignalSpy finished(form(), &TForm1::commandFinished);
        // clickAndWait would return only after the job. A bare click gives control back while the
        // window is still busy, which is the state under test.
        QTest::mouseClick(child<QAbstractButton>(QStringLiteral("Button1")), Qt::LeftButton);
        QVERIFY(form()->isBusy());
        for (const char* name : {"Button1", "Button4", "SpeedButton1", "SpeedButton4"})
            QVERIFY2(!child(QString::fromLatin1(name))->isEnabled(), name);
        // Repeats the click on the disabled button. If it started or queued a second job, the
        // count of ends and the recoded bytes below would show it.
        QTest::mouseClick(child<QAbstractButton>(QStringLiteral("Button1")), Qt::LeftButton);
        // Waits up to 20 seconds for the first end, then settle lets pending events run before the
        // count is taken again.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        // A second job would have ended by now.
        QVERIFY(test::settle());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(shown().size(), 1);
        QVERIFY(child(QStringLiteral("Button1"))->isEnabled());
        // Both code pages use one byte per character, and the line's single \n becomes \r\n, hence
        // the one byte more: 21 bytes turn into 22. Recoding twice would give other letters.
        QCOMPARE(readBytes(QStringLiteral("UT1.TXT")).left(line.size() + 1),
                 recodeText(line)); // once
    }

    void exitEndsTheProgram_data()
    {
        QTest::addColumn<WindowAction>("exit");
        // The lambda is wrapped because a cell must have exactly the type of its column; a bare
        // lambda has a type of its own.
        QTest::newRow("click") << WindowAction([](test::WindowFixture& window) {
            QTest::mouseClick(window.child<QAbstractButton>(QStringLiteral("Button2")),
                              Qt::LeftButton);
        });
        // 0x0412 is the code of the capital "В", which Qt uses as the key for a letter outside
        // Latin-1. It is the mnemonic of "&Выход", so this tests the Alt key that the caption
        // gives.
        QTest::newRow("Alt+В") << WindowAction([](test::WindowFixture& window) {
            QTest::sendKeyEvent(QTest::Click, window.form(), Qt::Key(0x0412), QStringLiteral("в"),
                                Qt::AltModifier);
        });
        QTest::newRow("close box")
            << WindowAction([](test::WindowFixture& window) { window.form()->close(); });
    }

    void exitEndsTheProgram()
    {
        QFETCH(WindowAction, exit);
        exit(m_window);
        QTRY_VERIFY(!form()->isVisible());
        // The last window closing ends the program.
        QVERIFY(form()->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(QApplication::quitOnLastWindowClosed());
    }

    void aboutOpensModally()
    {
        bool sawAbout = false;
        // The window is closed whatever it is, or the click would not return. Since a modal window
        // holds up the click until then, sawAbout is settled when the next line reads it.
        test::whenModalOpens([&](QWidget* modal) {
            sawAbout = qobject_cast<TForm2*>(modal) != nullptr;
            modal->close();
        });
        QTest::mouseClick(child<QAbstractButton>(QStringLiteral("Button3")), Qt::LeftButton);
        QVERIFY(sawAbout);
    }

    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // QtTest turns plain literals into QString cells, so ASCII text needs no wrapping; the
        // Cyrillic row uses QStringLiteral.
        QTest::newRow("letter") << "Stream write error"
                                << "Stream write error.";
        QTest::newRow("digit") << "code 5"
                               << "code 5.";
        // A question mark does not count as an end of sentence here, unlike the exclamation mark
        // below: "why?" becomes "why?.".
        QTest::newRow("question mark") << "why?"
                                       << "why?.";
        QTest::newRow("Cyrillic letter") << QStringLiteral("ошибка") << QStringLiteral("ошибка.");
        QTest::newRow("full stop") << "done."
                                   << "done.";
        QTest::newRow("exclamation") << "done!"
                                     << "done!";
        // Closing brackets, blanks and apostrophes get no stop after them, and an empty message
        // stays empty. Of the endings listed, only a letter, a digit and "?" receive one.
        QTest::newRow("bracket") << "(x)"
                                 << "(x)";
        QTest::newRow("blank") << "x "
                               << "x ";
        QTest::newRow("apostrophe") << "'x'"
                                    << "'x'";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fullStopRule()
    {
        QFETCH(QString, message);
        // Hides the member function shown() within this test, where it would otherwise mean the
        // recorded boxes.
        QFETCH(QString, shown);
        QCOMPARE(Dialogs::withFullStop(message), shown);
    }

    // The real boxes: the title as caption, one OK that answers Enter and Esc, the stop icon
    // on errors only.
    void realMessageBoxes_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("key");
        QTest::newRow("message, Esc") << false << int(Qt::Key_Escape);
        QTest::newRow("message, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("error, Enter") << true << int(Qt::Key_Return);
    }

    void realMessageBoxes()
    {
        QFETCH(bool, error);
        QFETCH(int, key);
        // Without a sink the program opens real message boxes, which the fixture otherwise records
        // instead.
        Dialogs::setSink({});
        QMessageBox* seen = nullptr;
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        // All values are copied before the key is pressed, because the key closes the box.
        // Afterwards seen is only tested for null and not followed, as the box may be gone.
        test::whenModalOpens([&](QWidget* modal) {
            seen = qobject_cast<QMessageBox*>(modal);
            if (!seen)
                return;
            caption = seen->windowTitle();
            text = seen->text();
            icon = seen->icon();
            buttons = seen->buttons().size();
            QTest::keyClick(seen, Qt::Key(key));
        });
        if (error)
            Dialogs::reportError(QStringLiteral("Stream write error"));
        else
            Dialogs::showMessage(QStringLiteral("Операция выполнена!"));
        // The sink goes back before the first check, since a failed check returns at once and
        // would leave it out.
        m_window.installDialogSink();
        QVERIFY(seen);
        QCOMPARE(caption, applicationTitle());
        // The error went in without a stop and must be shown with one; the message ends in "!" and
        // stays as it is.
        QCOMPARE(text, error ? QStringLiteral("Stream write error.")
                             : QStringLiteral("Операция выполнена!"));
        QCOMPARE(icon, error ? QMessageBox::Critical : QMessageBox::NoIcon);
        // With a single button Esc and Enter both have to answer it, which the rows try by key.
        QCOMPARE(buttons, 1);
    }
};

// Makes a QApplication, which widgets need, and runs the class. The generated file is included
// after it because a Q_OBJECT class defined in a .cpp has its moc code compiled there, where the
// class is known.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
