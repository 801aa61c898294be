// The yardstick of bench_windowstart: a bare Qt Widgets window of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Korvex #Lindrel#"));
    window.setFixedSize(473, 280);
    window.show();
    return app.exec();
}
