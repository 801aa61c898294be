#pragma once

namespace lindrel {

// What the program and its window module agree on.

// The one option that belongs to the window: the menu entry passes it so that the window opens
// in the folder it remembers. It is never a file to recode.
constexpr char kSavedFolderOption[] = "--saved-folder";

// The function the module exports: it owns the QApplication and the main window.
using WindowEntry = int (*)(int argc, char* argv[]);
constexpr char kWindowEntryName[] = "lindrelRunWindow";

} // namespace lindrel
