#pragma once

namespace lindrel {

// The one option that belongs to the window: the menu entry passes it so that the window opens
// in the folder it remembers. It is never a file to recode.
constexpr char kSavedFolderOption[] = "--saved-folder";

// Loads the window module (the windows and Qt Widgets, which the command line never needs) and
// runs the window with the program's arguments until it closes. Returns the exit code; 2 when
// there is no display to show it on or the module cannot be loaded.
int runWindow(int argc, char* argv[]);

// The function the module exports: it owns the QApplication and the main window.
using WindowEntry = int (*)(int argc, char* argv[]);
constexpr char kWindowEntryName[] = "lindrelRunWindow";

} // namespace lindrel
