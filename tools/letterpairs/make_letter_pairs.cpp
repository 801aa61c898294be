// Counts the letter pairs of Russian over the gettext catalogues a list names and writes the
// code-page detector's table of them as a C++ header:
//
//   lindrel_make_letter_pairs [--root FOLDER] CATALOGUES.txt OUT.h
//
// The catalogues are looked for under FOLDER, "/" unless given: a folder the named packages were
// unpacked into serves as well as the installed ones. Each must be exactly the one named.

#include "letterpairs/CatalogueList.h"
#include "letterpairs/LetterPairSource.h"
#include "letterpairs/LetterPairTable.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

using namespace lindrel::letterpairs;

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "lindrel_make_letter_pairs: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QFile::decodeName(argv[i]);
    QString root = QStringLiteral("/");
    if (arguments.size() == 4 && arguments[0] == QLatin1String("--root")) {
        root = arguments[1];
        arguments = arguments.mid(2);
    }
    if (arguments.size() != 2)
        return fail(QStringLiteral(
            "usage: lindrel_make_letter_pairs [--root FOLDER] CATALOGUES.txt OUT.h"));

    QString error;
    const auto catalogues = readCatalogueList(arguments[0], error);
    if (!catalogues)
        return fail(error);
    const CatalogueCount count = countNamedCatalogues(*catalogues, root);
    if (!count.notAsNamed.isEmpty())
        return fail(count.notAsNamed.join(u'\n') +
                    QStringLiteral("\nUnpack the named packages (fetch-catalogues.sh) and give "
                                   "--root, or name the catalogues there are "
                                   "(list-catalogues.sh)."));
    if (!count.error.isEmpty())
        return fail(count.error);

    QSaveFile out(arguments[1]);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(letterPairSource(quarterBitsOf(count.counts), pairCount(count.counts))) < 0 ||
        !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(arguments[1], out.errorString()));
    std::printf("%llu letter pairs of %zu catalogues\n",
                static_cast<unsigned long long>(pairCount(count.counts)), catalogues->size());
    return 0;
}
