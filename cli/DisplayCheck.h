#pragma once

#include <string>

namespace lindrel {

// Whether the Qt platform the window would start on can reach its display. Qt aborts the whole
// program when its platform cannot connect, so the window is not tried without one; `argv`
// may choose the platform as Qt reads it (-platform NAME), before QT_QPA_PLATFORM. Platforms
// other than xcb and Wayland (offscreen, minimal, vnc...) need no display and are left to Qt.
// Empty when the display can be reached; otherwise why not, for the line below.
std::string unreachableDisplay(int argc, char* argv[]);

// The one line a window without a display prints on standard error, with why there is none.
void printNoDisplay(const std::string& why);

} // namespace lindrel
