// The running program must name the same desktop file as the one installed for the application
// menu, or desktops cannot match its windows to the menu entry and its icon.

#include "app/Application.h"

#include <QApplication>
#include <QTest>

class TestAppId : public QObject {
    Q_OBJECT

private slots:
    void desktopFileNameIsTheInstalledOne()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(LINDREL_APP_ID));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    lindrel::setUpApplication(app);
    TestAppId test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appid.moc"
