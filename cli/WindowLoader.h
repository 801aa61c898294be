#pragma once

#include "app/WindowEntry.h"

namespace lindrel {

// Loads the window module (the windows and Qt Widgets, which the command line never needs) and
// runs the window with the program's arguments until it closes. Returns the exit code; 2 when
// there is no display to show it on or the module cannot be loaded.
int runWindow(int argc, char* argv[]);

} // namespace lindrel
