#pragma once

#include <QUrl>

#include <functional>

namespace lindrel {

// The one way the program hands something to the desktop: a folder to the file manager, a
// document to its associated program, a web address to the browser, a "mailto:" address to
// the mail program. Returns at once; false when the desktop refused the request.
bool ShellLaunch(const QUrl& target);

// Tests take the desktop's place: the handler receives every request instead. An empty
// function restores the desktop.
using ShellHandler = std::function<bool(const QUrl& target)>;
void setShellHandler(ShellHandler handler);

} // namespace lindrel
