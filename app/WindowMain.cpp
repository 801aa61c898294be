// The window module's entry: everything that needs Qt Widgets starts here.

#include "app/Application.h"
#include "app/Unit1.h"
#include "app/WindowLoader.h"

#include <QApplication>

#include <cstring>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <thread>

extern "C" Q_DECL_EXPORT int lindrelRunWindow(int argc, char* argv[])
{
    // Reading the font configuration is a good part of the start. It is read on a thread of its
    // own while the application connects to the display, so the window's first texts find it
    // ready.
    std::thread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    lindrel::setUpApplication(app);
    lindrel::TForm1 form;
    form.show();
    // Files opened with the program ("Open with" in a file manager) are recoded once the user
    // agrees; the window's own option is not one of them. Their names are taken as the bytes
    // given, whatever Qt would make of them.
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], lindrel::kSavedFolderOption) != 0)
            files.emplace_back(argv[i]);
    if (!files.empty())
        form.recodeHandedFiles(files);
    const int code = app.exec();
    fonts.join();
    return code;
}

static_assert(sizeof(lindrel::kWindowEntryName) == sizeof("lindrelRunWindow"));
