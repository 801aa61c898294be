/*
 * Parses the generators' arguments and supplies their failure output and advice text.
 */
#include "letterpairs/GeneratorCommand.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace lindrel::letterpairs {

std::optional<GeneratorCommand> generatorCommand(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QFile::decodeName(argv[i]);
    GeneratorCommand command;
    // The option is recognised only in first place and with exactly four arguments. Removing it
    // and its folder leaves LIST and OUT.h for the check below, while three arguments, such as
    // "--root FOLDER LIST", are refused there.
    if (arguments.size() == 4 && arguments[0] == QLatin1String("--root")) {
        command.root = arguments[1];
        arguments = arguments.mid(2);
    }
    if (arguments.size() != 2)
        return std::nullopt;
    command.list = arguments[0];
    command.output = arguments[1];
    return command;
}

int failGenerator(const char* program, const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
    return 1;
}

QString catalogueAdvice()
{
    return QStringLiteral("Unpack the named packages (fetch-catalogues.sh) and give --root, or "
                          "name the catalogues there are (list-catalogues.sh).");
}

} // namespace lindrel::letterpairs
