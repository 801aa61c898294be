// The window module's entry: everything that needs Qt Widgets starts here.

#include "app/Application.h"
#include "app/Unit1.h"
#include "app/WindowEntry.h"
#include "cli/DisplayCheck.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <thread>
#include <vector>

namespace {

// What Qt says while the application connects to its platform, held until the connection is
// known to work: a platform that cannot start ends with a fatal message, after which Qt would
// abort the program, core dump and all.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void holdPlatformMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt's own words say why (a library missing, a display refusing), kept to one line.
        lindrel::printNoDisplay("Qt could not start its platform: " +
                                text.simplified().toStdString());
        std::_Exit(2);
    }
    heldMessages.push_back({type, text});
}

} // namespace

extern "C" Q_DECL_EXPORT int lindrelRunWindow(int argc, char* argv[])
{
    // Reading the font configuration is a good part of the start. It is read on a thread of its
    // own while the application connects to the display, so the window's first texts find it
    // ready.
    std::thread fonts([] { FcInit(); });
    const QtMessageHandler previous = qInstallMessageHandler(holdPlatformMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& held : heldMessages)
        qt_message_output(held.type, QMessageLogContext(), held.text);
    heldMessages.clear();
    lindrel::setUpApplication(app);
    lindrel::TForm1 form;
    form.show();
    // Files opened with the program ("Open with" in a file manager) are recoded once the user
    // agrees, and an archive among them gets the one-click run; the window's own option is not
    // one of them. Their names are taken as the bytes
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
