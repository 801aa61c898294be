#pragma once

#include <QString>

namespace lindrel {

// Shown on the taskbar and as the caption of every message box.
inline QString applicationTitle() { return QStringLiteral("Korvex #Lindrel#"); }

// The maker, in one place: the main window's footer and the about window show these.
inline QString makerNotice() { return QStringLiteral("© Korvex GROUP, 2004–2026"); }
inline QString makerWebAddress() { return QStringLiteral("www.korvex.example"); }
inline QString makerWebUrl() { return QStringLiteral("https://www.korvex.example/"); }
inline QString makerEmail() { return QStringLiteral("kx@korvex.example"); }

} // namespace lindrel
