#include "cli/WindowLoader.h"

#include "cli/DisplayCheck.h"
#include "config/BuildConfig.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace lindrel {
namespace {

// The folder of the running program, from the kernel: no QCoreApplication exists yet.
QByteArray programFolder()
{
    QByteArray path(4096, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    if (size <= 0)
        return ".";
    path.truncate(size);
    return path.left(path.lastIndexOf('/'));
}

} // namespace

int runWindow(int argc, char* argv[])
{
    if (const std::string why = unreachableDisplay(argc, argv); !why.empty()) {
        printNoDisplay(why);
        return 2;
    }
    const QByteArray folder = programFolder();
    // Beside the program in the build tree; in its own folder once installed.
    const QByteArray candidates[] = {folder + "/" LINDREL_WINDOW_MODULE,
                                     folder + "/" LINDREL_WINDOW_MODULE_FROM_BIN};
    QByteArray failures;
    for (const QByteArray& candidate : candidates) {
        if (::access(candidate.constData(), F_OK) != 0)
            continue;
        void* module = ::dlopen(candidate.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failures += "lindrel: " + QByteArray(::dlerror()) + '\n';
            continue;
        }
        auto entry = reinterpret_cast<WindowEntry>(::dlsym(module, kWindowEntryName));
        if (!entry) {
            failures += "lindrel: " + QByteArray(::dlerror()) + '\n';
            continue;
        }
        return entry(argc, argv); // the module stays loaded until the process ends
    }
    std::fprintf(stderr, "lindrel: the window module %s cannot be loaded.\n%s",
                 LINDREL_WINDOW_MODULE, failures.constData());
    return 2;
}

} // namespace lindrel
