// The about window: its controls, its keys, and what it keeps from one showing to the next.

#include "app/Application.h"
#include "app/Unit2.h"
#include "support/ModalHelper.h"
#include "support/WindowFixture.h"
#include "words/AppInfo.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

using namespace lindrel;

// One way of doing something while the about window is open, as a column of a table.
using AboutAction = std::function<void()>;
Q_DECLARE_METATYPE(AboutAction)

namespace {

const QStringList kRadioButtons = {QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"),
                                   QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4")};

} // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT

private:
    test::WindowFixture m_window;    // the folders only: the main window here is a stand-in
    std::unique_ptr<QWidget> m_main; // stands in for the main window, which owns the about window
    TForm2* m_about = nullptr;

    template <typename T = QWidget> T* child(const QString& name) const
    {
        return test::findControl<T>(m_about, name);
    }

    // Shows the about window modally, as the main window does, and runs `inside` once it is
    // open and active. Returns exec()'s result; `closedInside` tells whether `inside` closed it.
    // If it did not, the window is closed with its close box so that the test goes on.
    int showAbout(const std::function<void()>& inside, bool* closedInside = nullptr)
    {
        bool closed = false;
        test::whenModalOpens([&](QWidget* modal) {
            [&] {
                QCOMPARE(modal, m_about);
                QTRY_COMPARE(QApplication::activeWindow(), m_about);
                inside();
            }();
            closed = !modal->isVisible();
            if (!closed)
                closeBox();
        });
        const int result = m_about->exec();
        if (closedInside)
            *closedInside = closed;
        return result;
    }

    // The close box and Alt+F4 both reach the window as a close request of the window system.
    void closeBox() const { m_about->windowHandle()->close(); }

    // A key pressed on the keyboard goes to the control that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    AboutAction clickOk() const
    {
        return [this] { QTest::mouseClick(child(QStringLiteral("Button1")), Qt::LeftButton); };
    }

    QStringList marked() const
    {
        QStringList names;
        for (const QString& name : kRadioButtons)
            if (child<QRadioButton>(name)->isChecked())
                names << name;
        return names;
    }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        m_window.installDialogSink();
    }

    void init()
    {
        m_window.setUp();
        // A small main window in the screen's corner, so that centring on the screen and
        // centring over the main window give different places.
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(
            QRect(QApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 20),
                  QSize(200, 100)));
        QVERIFY(test::showAndWait(m_main.get()));
        m_about = new TForm2(m_main.get());
    }

    void cleanup()
    {
        m_main.reset();
        m_window.tearDown();
        QCOMPARE(m_window.boxes().size(), 0); // the about window never reports anything
    }

    void window()
    {
        QCOMPARE(m_about->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(m_about->size(), QSize(311, 270));
        QCOMPARE(m_about->minimumSize(), m_about->maximumSize());
        const Qt::WindowFlags flags = m_about->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowContextHelpButtonHint)));
        QVERIFY(!m_about->isVisible());
    }

    void hasEveryControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, QRect r, const QString& text = QString()) {
            QTest::newRow(name) << QString::fromLatin1(name) << r << text;
        };
        row("Imageico", {8, 8, 41, 41});
        row("Label1", {64, 8, 167, 13}, QStringLiteral("Lindrel  v2.0 (Rus)"));
        row("Label2", {64, 24, 165, 13}, QStringLiteral("Для файлов ТВ программы"));
        row("Label4", {64, 40, 186, 13}, QStringLiteral("System: Linux (Qt 6)"));
        row("Label11", {8, 56, 41, 25}, QStringLiteral("Korvex GROUP"));
        row("Bevel1", {0, 88, 313, 153});
        row("RadioButton1", {8, 96, 17, 17});
        row("Label3", {24, 96, 275, 39},
            QStringLiteral(
                "  Программа ещё не совершенна, <возможны глюки> - написал лично для своих "
                "потребностей, поэтому извините, если что не так..."));
        row("RadioButton2", {8, 136, 17, 17});
        row("Label7", {24, 136, 257, 39},
            QStringLiteral("  Архивы RAR и ZIP программа открывает сама: устанавливать архиватор "
                           "не нужно."));
        row("RadioButton3", {8, 176, 17, 17});
        row("Label8", {24, 176, 289, 52},
            QStringLiteral(
                "  При правильной настройке программа автоматизирует процесс "
                "конвертирования, что сэкономит Ваше время при подготовке ТВ программы."));
        row("RadioButton4", {8, 216, 17, 17});
        row("Label9", {24, 216, 271, 13},
            QStringLiteral("Программа поддерживает как RAR так и ZIP архивы"));
        row("Label10", {8, 248, 229, 13}, makerNotice());
        row("Button1", {256, 248, 51, 17}, QStringLiteral("\u041E\u041A")); // Cyrillic О and К
    }

    void hasEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* w = child(name);
        QCOMPARE(w->parentWidget(), m_about);
        QCOMPARE(w->geometry(), geometry);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QCOMPARE(label->text(), text);
            // Shown as written: rich text would swallow "<возможны глюки>" and the double blanks.
            if (!text.isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            QCOMPARE(button->text(), text);
        }
    }

    // Every caption fits its control in the fonts the window uses.
    void captionsFit()
    {
        // Label8 reaches 2 pixels past the window's right edge as designed; its longest line
        // may touch the first hidden column with the edge of a glyph.
        test::CaptionRoom room;
        room.pastRightEdge = 1;
        test::captionsFit(m_about, room);
    }

    // The application's icon at 32 x 32 in the top left corner of its 41 x 41 area, over the
    // window's own background.
    void iconSitsTopLeft()
    {
        auto* image = child<QLabel>(QStringLiteral("Imageico"));
        const QPixmap pixmap = image->pixmap();
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));

        QImage expected(image->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(image->palette().color(QPalette::Window));
        QPainter(&expected).drawPixmap(0, 0, QApplication::windowIcon().pixmap(32, 32));
        const QImage shown =
            image->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, expected);
    }

    void keysAtFirstOpening_data()
    {
        QTest::addColumn<QString>("markFirst"); // a radio button clicked before the key, if any
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter on ОК") << QString() << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("keypad Enter on ОК")
            << QString() << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space on ОК") << QString() << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("Ctrl+Enter on ОК")
            << QString() << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Esc on ОК") << QString() << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Esc on a radio button")
            << QStringLiteral("RadioButton2") << int(Qt::Key_Escape) << 0 << true;
        // There is no default button for Enter to press.
        QTest::newRow("Enter on a radio button")
            << QStringLiteral("RadioButton2") << int(Qt::Key_Return) << 0 << false;
    }

    void keysAtFirstOpening()
    {
        QFETCH(QString, markFirst);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        QWidget* focusAtStart = nullptr;
        bool closed = false;
        const int result = showAbout(
            [&] {
                focusAtStart = QApplication::focusWidget();
                if (!markFirst.isEmpty()) {
                    QTest::mouseClick(child(markFirst), Qt::LeftButton);
                    QCOMPARE(QApplication::focusWidget(), child(markFirst));
                }
                press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            },
            &closed);
        QCOMPARE(focusAtStart, child(QStringLiteral("Button1")));
        QCOMPARE(closed, closes);
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // ОК, Esc, the close box and Alt+F4 (a close request from the window system) all hide the
    // window and end the modal showing with Rejected.
    void everyWayOfClosingIsCancel_data()
    {
        QTest::addColumn<AboutAction>("close");
        QTest::newRow("click on ОК") << clickOk();
        QTest::newRow("Space on ОК") << AboutAction([] { press(Qt::Key_Space); });
        QTest::newRow("Esc") << AboutAction([] { press(Qt::Key_Escape); });
        QTest::newRow("close box or Alt+F4") << AboutAction([this] { closeBox(); });
    }

    void everyWayOfClosingIsCancel()
    {
        QFETCH(AboutAction, close);
        bool closed = false;
        const int result = showAbout(close, &closed);
        QVERIFY(closed);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!m_about->isVisible());
    }

    // The same window shows again with the marks and the focus it was closed with.
    void reopensAsItWasLeft_data()
    {
        QTest::addColumn<QStringList>("clicks"); // radio buttons clicked during the first showing
        QTest::addColumn<AboutAction>("close");
        QTest::addColumn<QString>("focusAfter");
        const AboutAction viaCloseBox = [this] { closeBox(); };
        QTest::newRow("mark 2, close with ОК")
            << QStringList{kRadioButtons[1]} << clickOk() << QStringLiteral("Button1");
        QTest::newRow("mark 3, close box")
            << QStringList{kRadioButtons[2]} << viaCloseBox << kRadioButtons[2];
        QTest::newRow("mark 4 then 1, close box")
            << QStringList{kRadioButtons[3], kRadioButtons[0]} << viaCloseBox << kRadioButtons[0];
    }

    void reopensAsItWasLeft()
    {
        QFETCH(QStringList, clicks);
        QFETCH(AboutAction, close);
        QFETCH(QString, focusAfter);
        QStringList markedAtStart;
        bool closed = false;
        showAbout(
            [&] {
                markedAtStart = marked();
                for (const QString& radio : clicks) {
                    QTest::mouseClick(child(radio), Qt::LeftButton);
                    QCOMPARE(marked(), QStringList{radio}); // one group: the others go out
                }
                close();
            },
            &closed);
        QVERIFY(closed);
        QVERIFY(markedAtStart.isEmpty());

        for (int showing = 2; showing <= 3; ++showing) {
            QStringList markedThen;
            QWidget* focusThen = nullptr;
            showAbout([&] {
                markedThen = marked();
                focusThen = QApplication::focusWidget();
            });
            QCOMPARE(markedThen, QStringList{clicks.last()});
            QCOMPARE(focusThen, child(focusAfter));
        }
    }

    // A radio button is a tab stop only while it is marked.
    void tabStops()
    {
        QStringList before, after;
        auto cycle = [](QStringList* names) {
            for (int i = 0; i < 3; ++i) {
                press(Qt::Key_Tab);
                *names << QApplication::focusWidget()->objectName();
            }
        };
        showAbout([&] {
            cycle(&before);
            QTest::mouseClick(child(kRadioButtons[2]), Qt::LeftButton);
            cycle(&after);
        });
        const QString ok = QStringLiteral("Button1");
        QCOMPARE(before, QStringList({ok, ok, ok}));
        QCOMPARE(after, QStringList({ok, kRadioButtons[2], ok}));
    }

    void opensCentredThenWhereItWasLeft()
    {
        const QRect screen = m_about->screen()->availableGeometry();
        QPoint first, second, third;
        const QPoint movedTo = screen.topLeft() + QPoint(37, 53);
        showAbout([&] {
            first = m_about->pos();
            QCOMPARE(m_about->frameGeometry().center(), screen.center());
            // The user drags the window; the window system moves it.
            m_about->windowHandle()->setFramePosition(movedTo);
            QTRY_COMPARE(m_about->pos(), movedTo);
        });
        showAbout([&] { second = m_about->pos(); });
        showAbout([&] { third = m_about->pos(); });
        QVERIFY(first != movedTo);
        QCOMPARE(second, movedTo);
        QCOMPARE(third, movedTo);
    }
};

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
