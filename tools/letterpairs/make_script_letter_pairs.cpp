// Counts the letter pairs of the other scripts the code-page detector reads (Greek, Hebrew,
// Arabic; ScriptAlphabets.h) over the gettext catalogues their lists name, and writes the
// detector's tables of them as a C++ header:
//
//   lindrel_make_script_letter_pairs [--root FOLDER] LIST_FOLDER OUT.h
//
// Each script's list (catalogues-greek.txt, ...) is read from LIST_FOLDER; the catalogues are
// looked for under FOLDER, "/" unless given, and each must be exactly the one named.

#include "letterpairs/CatalogueList.h"
#include "letterpairs/GeneratorCommand.h"
#include "letterpairs/LetterPairCounts.h"
#include "letterpairs/ScriptAlphabets.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

using namespace lindrel::letterpairs;

namespace {

int fail(const QString& message)
{
    return failGenerator("lindrel_make_script_letter_pairs", message);
}

} // namespace

int main(int argc, char* argv[])
{
    const auto command = generatorCommand(argc, argv);
    if (!command)
        return fail(QStringLiteral(
            "usage: lindrel_make_script_letter_pairs [--root FOLDER] LIST_FOLDER OUT.h"));

    std::vector<ScriptPairCounts> counts;
    for (const ScriptAlphabet& alphabet : scriptAlphabets()) {
        QString error;
        const auto catalogues =
            readCatalogueList(QDir(command->list).filePath(alphabet.listFile), error);
        if (!catalogues)
            return fail(error);
        ScriptCount count = countScriptCatalogues(alphabet, *catalogues, command->root);
        if (!count.notAsNamed.isEmpty())
            return fail(count.notAsNamed.join(u'\n') + u'\n' + catalogueAdvice());
        if (!count.error.isEmpty())
            return fail(count.error);
        std::printf("%s: %llu letter pairs of %zu catalogues\n", qPrintable(alphabet.name),
                    static_cast<unsigned long long>(pairCount(count.counts)), catalogues->size());
        counts.push_back(std::move(count.counts));
    }
    QSaveFile out(command->output);
    if (!out.open(QIODevice::WriteOnly) || out.write(scriptPairSource(counts)) < 0 || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(command->output, out.errorString()));
    return 0;
}
