#include "app/Application.h"

#include "app/WindowFonts.h"
#include "config/BuildConfig.h"
#include "words/AppInfo.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The pictures live in a static library, whose resources must be registered by hand.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace lindrel {
namespace {

// Qt's own texts (file dialogs, standard buttons, context menus) in Russian, like the
// program's. Without the translation file (package qt6-translations-l10n) they stay English.
void loadQtTranslation(QApplication& app)
{
    if (QLocale::system().language() != QLocale::Russian)
        return;
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void setUpApplication(QApplication& app)
{
    registerResources();
    QApplication::setApplicationName(QStringLiteral("lindrel"));
    QApplication::setApplicationVersion(QStringLiteral(LINDREL_VERSION));
    QApplication::setOrganizationName(QStringLiteral(LINDREL_MAKER));
    QApplication::setDesktopFileName(QStringLiteral(LINDREL_APP_ID));
    QIcon icon(QStringLiteral(":/lindrel-32.png"));
    icon.addFile(QStringLiteral(":/lindrel-64.png"));
    QApplication::setWindowIcon(icon);
    setUpWindowFonts();
    app.setQuitOnLastWindowClosed(true);
    loadQtTranslation(app);
}

} // namespace lindrel
