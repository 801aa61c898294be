#pragma once

class QWidget;

namespace lindrel {

// Enter and Return press the push button that has the focus, as Space does, the way buttons
// behave on Windows, where the program comes from. No button becomes a default one: Enter
// anywhere else, and Esc, do what they did. Applies to every QPushButton below `window` at the
// time of the call.
void pressFocusedButtonOnEnter(QWidget* window);

} // namespace lindrel
