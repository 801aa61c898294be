#include "cli/CommandLine.h"
#include "cli/WindowLoader.h"
#include "config/BuildConfig.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // Names exactly as given, also those that are not UTF-8.
    const QStringList arguments = lindrel::decodeArguments(argc, argv);

    if (!lindrel::wantsCommandLine(arguments))
        return lindrel::runWindow(argc, argv);

    // No window and no display: for scripts.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lindrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LINDREL_VERSION));
    return lindrel::runCommandLine(arguments);
}
