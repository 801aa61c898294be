// Drives the real main window in a process of its own, for the fault tests: the settings save,
// the desktop launcher and the list conversion have no command-line switch.
//
//   lindrel_window_driver settings ARCHIVE FILE1 ... FILE8   types the settings, clicks "Применить"
//   lindrel_window_driver launcher                             clicks "Создать ярлык программы ..."
//   lindrel_window_driver list                                 clicks "Конвертировать список ...",
//                                                              waits for the run's end
//
// Each box the window shows is printed as "error: TEXT" or "message: TEXT". Exit code 0 when the
// clicks were made, 2 for wrong arguments.

#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

using namespace lindrel;

namespace {

template <typename T> T* control(const TForm1& form, const char* name)
{
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void click(const TForm1& form, const char* name)
{
    QTest::mouseClick(control<QAbstractButton>(form, name), Qt::LeftButton);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    const QStringList arguments = QApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (!(command == QLatin1String("settings") && arguments.size() == 10) &&
        !(command == QLatin1String("launcher") && arguments.size() == 1) &&
        !(command == QLatin1String("list") && arguments.size() == 1)) {
        QTextStream(stdout)
            << "usage: lindrel_window_driver settings ARCHIVE FILE1 ... FILE8 | launcher | list\n";
        return 2;
    }

    QTextStream out(stdout);
    Dialogs::setSink([&out](Dialogs::Kind kind, const QString& text) {
        out << (kind == Dialogs::Kind::Error ? "error: " : "message: ") << text << Qt::endl;
    });
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the window was not shown");
    // The window checks its working folder first.
    if (!QTest::qWaitFor([&form] { return !form.isBusy(); }))
        qFatal("the window stayed busy");

    if (command == QLatin1String("list")) {
        // The run works off the GUI thread; its end is said once its message is out.
        QSignalSpy finished(&form, &TForm1::commandFinished);
        click(form, "Button1");
        if (!QTest::qWaitFor([&finished] { return !finished.isEmpty(); }, 60000))
            qFatal("the list conversion did not end");
        out << "done" << Qt::endl;
        return 0;
    }
    click(form, "SpeedButton3"); // the settings panel
    if (command == QLatin1String("settings")) {
        control<QLineEdit>(form, "Edit1")->setText(arguments[1]);
        for (int i = 0; i < 8; ++i) {
            const QByteArray field = "Edit" + QByteArray::number(i + 2);
            control<QLineEdit>(form, field.constData())->setText(arguments[2 + i]);
        }
        click(form, "Button5");
    } else {
        click(form, "SpeedButton2");
    }
    out << "done" << Qt::endl;
    return 0;
}
