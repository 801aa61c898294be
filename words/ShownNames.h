#pragma once

#include <QString>

#include <filesystem>

namespace lindrel {

// Names made fit to show. Whatever a name holds is shown, never obeyed: control characters
// become \x1B (C1 ones \u009B), so a file or entry name cannot send escape sequences, and the
// bytes of a name that is not UTF-8 are shown as \xFF.

// `text` with its control characters escaped; a lone surrogate U+DC80..U+DCFF, which stands for
// a byte of a name that was not UTF-8 (decodeKeepingBytes), becomes that byte as \xFF.
QString printable(const QString& text);

// `path` as it was given.
QString shownName(const std::filesystem::path& path);
// `path` made absolute and clean, with the system's separators: the form every message shows.
QString shownPath(const std::filesystem::path& path);
// The last part of `path`, its file name.
QString shownFileName(const std::filesystem::path& path);

// The system's text for an errno value ("No space left on device").
QString systemReason(int error);

} // namespace lindrel
