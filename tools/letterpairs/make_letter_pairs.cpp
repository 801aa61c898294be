// Counts the letter pairs of Russian over the gettext catalogues a list names and writes the
// code-page detector's table of them as a C++ header:
//
//   lindrel_make_letter_pairs [--root FOLDER] CATALOGUES.txt OUT.h
//
// The catalogues are looked for under FOLDER, "/" unless given: a folder the named packages were
// unpacked into serves as well as the installed ones. Each must be exactly the one named.

#include "letterpairs/CatalogueList.h"
#include "letterpairs/GeneratorCommand.h"
#include "letterpairs/LetterPairSource.h"
#include "letterpairs/LetterPairTable.h"

#include <QSaveFile>

#include <cstdio>

using namespace lindrel::letterpairs;

namespace {

int fail(const QString& message)
{
    return failGenerator("lindrel_make_letter_pairs", message);
}

} // namespace

int main(int argc, char* argv[])
{
    const auto command = generatorCommand(argc, argv);
    if (!command)
        return fail(QStringLiteral(
            "usage: lindrel_make_letter_pairs [--root FOLDER] CATALOGUES.txt OUT.h"));

    QString error;
    const auto catalogues = readCatalogueList(command->list, error);
    if (!catalogues)
        return fail(error);
    const CatalogueCount count = countNamedCatalogues(*catalogues, command->root);
    if (!count.notAsNamed.isEmpty())
        return fail(count.notAsNamed.join(u'\n') + u'\n' + catalogueAdvice());
    if (!count.error.isEmpty())
        return fail(count.error);

    QSaveFile out(command->output);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(letterPairSource(quarterBitsOf(count.counts), pairCount(count.counts))) < 0 ||
        !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(command->output, out.errorString()));
    std::printf("%llu letter pairs of %zu catalogues\n",
                static_cast<unsigned long long>(pairCount(count.counts)), catalogues->size());
    return 0;
}
