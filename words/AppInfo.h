#pragma once

#include "config/BuildConfig.h"

#include <QString>

namespace lindrel {

// Shown on the taskbar and as the caption of every message box.
inline QString applicationTitle()
{
    return QStringLiteral("Korvex #Lindrel#");
}

// The maker, as the build names it: the main window's footer and the about window show these.
inline QString makerNotice()
{
    return QStringLiteral("© %1, 2004–2026").arg(QStringLiteral(LINDREL_MAKER));
}
inline QString makerWebAddress()
{
    return QStringLiteral(LINDREL_MAKER_WEB_ADDRESS);
}
inline QString makerWebUrl()
{
    return QStringLiteral(LINDREL_MAKER_WEB_URL);
}
inline QString makerEmail()
{
    return QStringLiteral(LINDREL_MAKER_EMAIL);
}

} // namespace lindrel
