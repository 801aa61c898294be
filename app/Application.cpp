#include "app/Application.h"

#include "app/AppInfo.h"

#include <QApplication>
#include <QIcon>

// The pictures live in a static library, whose resources must be registered by hand.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace lindrel {

void setUpApplication(QApplication& app)
{
    registerResources();
    QApplication::setApplicationName(QStringLiteral("lindrel"));
    QApplication::setApplicationVersion(QStringLiteral(LINDREL_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Korvex GROUP"));
    QApplication::setDesktopFileName(QStringLiteral("example.korvex.Lindrel"));
    QIcon icon(QStringLiteral(":/lindrel-32.png"));
    icon.addFile(QStringLiteral(":/lindrel-64.png"));
    QApplication::setWindowIcon(icon);
    app.setQuitOnLastWindowClosed(true);
}

} // namespace lindrel
