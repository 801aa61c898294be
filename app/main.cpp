#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (lindrel::wantsCommandLine(arguments)) {
        // No window and no display: for scripts.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("lindrel"));
        QCoreApplication::setApplicationVersion(QStringLiteral(LINDREL_VERSION));
        return lindrel::runCommandLine(QCoreApplication::arguments());
    }

    QApplication app(argc, argv);
    lindrel::setUpApplication(app);
    lindrel::TForm1 form;
    form.show();
    // Files opened with the program ("Open with" in a file manager) are recoded at once.
    if (const QStringList files = QApplication::arguments().mid(1); !files.isEmpty())
        form.recodeFiles(files);
    return app.exec();
}
