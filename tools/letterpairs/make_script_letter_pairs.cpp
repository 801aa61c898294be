// Counts the letter pairs of the other scripts the code-page detector reads (Greek, Hebrew,
// Arabic; ScriptAlphabets.h) over the gettext catalogues their lists name, and writes the
// detector's tables of them as a C++ header:
//
//   lindrel_make_script_letter_pairs [--root FOLDER] LIST_FOLDER OUT.h
//
// Each script's list (catalogues-greek.txt, ...) is read from LIST_FOLDER; the catalogues are
// looked for under FOLDER, "/" unless given, and each must be exactly the one named.

#include "letterpairs/CatalogueList.h"
#include "letterpairs/ScriptAlphabets.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

using namespace lindrel::letterpairs;

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "lindrel_make_script_letter_pairs: %s\n", qPrintable(message));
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
            "usage: lindrel_make_script_letter_pairs [--root FOLDER] LIST_FOLDER OUT.h"));

    std::vector<ScriptPairCounts> counts;
    for (const ScriptAlphabet& alphabet : scriptAlphabets()) {
        QString error;
        const auto catalogues =
            readCatalogueList(QDir(arguments[0]).filePath(alphabet.listFile), error);
        if (!catalogues)
            return fail(error);
        ScriptCount count = countScriptCatalogues(alphabet, *catalogues, root);
        if (!count.notAsNamed.isEmpty())
            return fail(count.notAsNamed.join(u'\n') +
                        QStringLiteral("\nUnpack the named packages (fetch-catalogues.sh) and "
                                       "give --root, or name the catalogues there are "
                                       "(list-catalogues.sh)."));
        if (!count.error.isEmpty())
            return fail(count.error);
        std::uint64_t pairs = 0;
        for (const auto& row : count.counts)
            for (const std::uint64_t n : row)
                pairs += n;
        std::printf("%s: %llu letter pairs of %zu catalogues\n", qPrintable(alphabet.name),
                    static_cast<unsigned long long>(pairs), catalogues->size());
        counts.push_back(std::move(count.counts));
    }
    QSaveFile out(arguments[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(scriptPairSource(counts)) < 0 || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(arguments[1], out.errorString()));
    return 0;
}
