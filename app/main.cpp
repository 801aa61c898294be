#include "app/Application.h"
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    lindrel::setUpApplication(app);
    lindrel::TForm1 form;
    form.show();
    return app.exec();
}
