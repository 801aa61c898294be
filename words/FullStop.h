#pragma once

#include <QString>

namespace lindrel {

// A full stop is added to a non-empty message whose last character comes after "." in the
// character table: after a letter, a digit or "?", not after ".", "!", ")", a blank or "'".
// Messages end their sentences so before they go on, and every error report ends so.
QString withFullStop(const QString& message);

} // namespace lindrel
