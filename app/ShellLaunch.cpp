/*
 * Opens a URL through a replaceable function held in a function-local static, or through
 * QDesktopServices while that function is empty.
 */
#include "app/ShellLaunch.h"

#include <QDesktopServices>

namespace lindrel {
namespace {

ShellHandler& handler()
{
    static ShellHandler instance;
    return instance;
}

} // namespace

bool ShellLaunch(const QUrl& target)
{
    if (handler())
        return handler()(target);
    return QDesktopServices::openUrl(target);
}

void setShellHandler(ShellHandler newHandler)
{
    handler() = std::move(newHandler);
}

} // namespace lindrel
