#pragma once

#include <QString>

#include <functional>

namespace lindrel {

// The program's two message boxes. Both take the application title as caption and block
// until closed; nobody looks at how they were closed.
namespace Dialogs {

enum class Kind { Error, Message };

// The default error report: the message with a full stop added where the rule wants one,
// the stop icon, one OK button.
void reportError(const QString& message);

// The plain message box for information: no icon, one "OK" that answers Enter and Esc.
void showMessage(const QString& text);

// A full stop is added to a non-empty message whose last character comes after "." in the
// character table: after a letter, a digit or "?", not after ".", "!", ")", a blank or "'".
QString withFullStop(const QString& message);

// Tests take the boxes over: the sink receives each box's kind and final text instead of a
// window being shown. An empty function restores the real boxes.
using Sink = std::function<void(Kind kind, const QString& text)>;
void setSink(Sink sink);

} // namespace Dialogs
} // namespace lindrel
