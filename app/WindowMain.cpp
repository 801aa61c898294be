// The window module's entry: everything that needs Qt Widgets starts here.

#include "app/Application.h"
#include "app/Unit1.h"
#include "app/WindowLoader.h"

#include <QApplication>

extern "C" Q_DECL_EXPORT int lindrelRunWindow(int argc, char* argv[])
{
    QApplication app(argc, argv);
    lindrel::setUpApplication(app);
    lindrel::TForm1 form;
    form.show();
    // Files opened with the program ("Open with" in a file manager) are recoded once the user
    // agrees; the window's own option is not one of them.
    QStringList files = QApplication::arguments().mid(1);
    files.removeAll(QLatin1String(lindrel::kSavedFolderOption));
    if (!files.isEmpty())
        form.recodeHandedFiles(files);
    return app.exec();
}

static_assert(sizeof(lindrel::kWindowEntryName) == sizeof("lindrelRunWindow"));
