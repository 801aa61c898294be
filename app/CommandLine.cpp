/*
 * Runs lindrel without a window: it turns the arguments into one job, does it, and returns the
 * exit code. decodeArguments turns argv into strings, wantsCommandLine decides between window and
 * command line, and runCommandLine parses, refuses wrong combinations and hands over to recode or
 * extractAndConvert. Both jobs describe what happened as Report values, which lineFor words and
 * print writes to standard output, while usage errors go through usageError to standard error.
 * Each usage check comes before the job starts, so wrong usage changes no file. File names must
 * pass through nativeArgument on their way back to the file system.
 */
#include "app/CommandLine.h"

#include "app/Messages.h"
#include "app/ShownNames.h"
#include "app/WindowLoader.h"
#include "convert/Utf8.h"
#include "jobs/DefaultFileList.h"
#include "jobs/OneClickJob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <filesystem>
#include <optional>
#include <system_error>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// The help text in runCommandLine promises these values to scripts, so the two must change
// together. Success is a plain 0.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The per-file verdicts, which scripts read.
QTextStream& out()
{
    // Built at the first call and shared by all later ones, so there is one buffer for standard
    // output and the lines keep their order.
    static QTextStream stream(stdout);
    return stream;
}

// Everything else: usage errors.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Returns the exit code so that a caller can print and leave in one statement. `what` should be a
// whole sentence with its full stop, since the hint about --help follows it directly; text taken
// from the arguments is passed through printable() by the callers first.
int usageError(const QString& what)
{
    err() << "lindrel: " << what << " Try 'lindrel --help'." << Qt::endl;
    return kUsage;
}

// What the command line reports on standard output, one line each.
struct Report {
    enum class Kind {
        Archive,       // the archive of the one-click run: `path`
        ExtractedInto, // its files were extracted into `path`
        File,          // `outcome` of the file `path` (as given, or as found)
        Error,         // `message`, a failure that is no file's verdict
    };
    Kind kind = Kind::Error;
    std::filesystem::path path;
    FileOutcome outcome;
    QString message;
};

// Every line of standard output, worded here alone. Scripts read these lines, so they stay in
// English whatever the locale.
QString lineFor(const Report& report)
{
    // Three switches narrow the case down: the kind of line, then the verdict on the file, then
    // the step at which it failed. A `break` means "go on to the next switch"; everything else
    // returns its line.
    switch (report.kind) {
    case Report::Kind::Archive:
        return QStringLiteral("archive: ") + shownPath(report.path);
    case Report::Kind::ExtractedInto:
        return QStringLiteral("extracted into: ") + shownPath(report.path);
    case Report::Kind::Error:
        return QStringLiteral("error: ") + printable(report.message);
    case Report::Kind::File:
        break;
    }
    const QString name = shownName(report.path);
    const FileOutcome& outcome = report.outcome;
    switch (outcome.verdict) {
    case RecodeOutcome::Recoded:
        // The source matters only for a file that was rewritten. UTF-8 and KOI8-R get wording of
        // their own; whatever else was recoded shares the plain "recoded: " line.
        if (outcome.source == TextKind::Utf8)
            return QStringLiteral("converted from UTF-8: ") + name;
        if (outcome.source == TextKind::Koi8r)
            return QStringLiteral("converted from KOI8-R: ") + name;
        return QStringLiteral("recoded: ") + name;
    case RecodeOutcome::AlreadyCp1251:
        return QStringLiteral("left as it was, already in code page 1251: ") + name;
    case RecodeOutcome::Failed:
        break;
    }
    switch (outcome.error.step) {
    case FileError::Step::NotRegular:
        return QStringLiteral("refused, not a regular file: ") + name;
    case FileError::Step::NotText:
        return QStringLiteral("refused, not a text file: ") + name;
    case FileError::Step::Undecided:
        return QStringLiteral("refused, its code page is not certain (see --from): ") + name;
    case FileError::Step::Unconvertible:
        return QStringLiteral("refused, it holds a character code page 1251 cannot: ") + name;
    case FileError::Step::Changed:
        return QStringLiteral("refused, it changed while it was read: ") + name;
    // Steps without a refusal wording of their own end in the general "error: " line below. A new
    // step added to FileError lands here too, without any notice, until it gets a case.
    default:
        break;
    }
    return QStringLiteral("error: ") + printable(fileErrorText(outcome.error));
}

void print(const Report& report)
{
    // Qt::endl flushes as well as ending the line, so a script reading through a pipe sees each
    // verdict as soon as it is known, not at the end of the run.
    out() << lineFor(report) << Qt::endl;
}

// The code page --from names, or nothing for a name that is none of them.
std::optional<SourceEncoding> sourceEncodingNamed(const QString& name)
{
    // Lower case first, so "CP866" and "Windows-1251" match as well. The names accepted here are
    // also listed in the help for --from and in the message for an unknown code page.
    const QString n = name.toLower();
    if (n == QLatin1String("866") || n == QLatin1String("cp866") || n == QLatin1String("ibm866"))
        return SourceEncoding::Cp866;
    if (n == QLatin1String("1251") || n == QLatin1String("cp1251") ||
        n == QLatin1String("windows-1251"))
        return SourceEncoding::Cp1251;
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        return SourceEncoding::Utf8;
    if (n == QLatin1String("koi8-r") || n == QLatin1String("koi8r"))
        return SourceEncoding::Koi8r;
    return std::nullopt;
}

// A failed file doesn't stop the run: the others still get their turn and their line. With three
// files of which the second is refused, three lines are printed and the exit code is 1.
int recode(const QStringList& names, SourceEncoding from)
{
    bool failed = false;
    for (const QString& name : names) {
        const fs::path path = nativeArgument(name).toStdString();
        FileOutcome outcome;
        outcome.name = path;
        // RecodeFile fills in the error and the source through the pointers, so `outcome` is
        // complete only after this call; lineFor reads all three.
        outcome.verdict = RecodeFile(path, &outcome.error, from, &outcome.source);
        failed = failed || outcome.verdict == RecodeOutcome::Failed;
        print({Report::Kind::File, path, outcome, {}});
        // What a refused file holds that cannot be recoded, for the person reading along.
        if (outcome.error.step == FileError::Step::Unconvertible)
            err() << "lindrel: " << printable(fileErrorText(outcome.error)) << Qt::endl;
    }
    return failed ? kFailed : 0;
}

int extractAndConvert(const fs::path& archive)
{
    std::error_code failed;
    const fs::path folder = fs::current_path(failed);
    print({Report::Kind::Archive, archive, {}, {}});
    // A failed file is passed over here because the end of the function reports it as an "error:"
    // line; printing it here too would give it two lines. Names are cut to their last part, since
    // the folder has already been announced: /tv/a.txt is shown as a.txt.
    const auto onStep = [&](const OneClickStep& step) {
        if (step.kind == OneClickStep::Kind::Extracted)
            print({Report::Kind::ExtractedInto, folder, {}, {}});
        else if (step.kind == OneClickStep::Kind::FileDone &&
                 step.outcome.verdict != RecodeOutcome::Failed)
            print({Report::Kind::File, step.outcome.name.filename(), step.outcome, {}});
    };
    // The qualification is needed: inside this function the bare name would find the function
    // itself, which hides the job of the same name in the enclosing namespace.
    const OneClickReport report = lindrel::extractAndConvert(archive, folder, onStep);
    if (report.extraction.failed()) {
        print({Report::Kind::Error, {}, {}, extractionErrorText(report.extraction)});
        return kFailed;
    }
    // Taking last() relies on failed() meaning that there is at least one outcome and that the
    // failure is the last of them.
    if (report.recoding.failed()) {
        print({Report::Kind::Error, {}, {}, outcomeErrorText(report.recoding.outcomes.last())});
        return kFailed;
    }
    return 0;
}

QString savedFolderOptionName()
{
    // The constant carries its two leading dashes because wantsCommandLine compares it with whole
    // arguments, while QCommandLineOption wants the bare name.
    return QLatin1String(kSavedFolderOption).mid(2);
}

} // namespace

// argv[0] is kept: the parser expects the program's name first, and wantsCommandLine skips it by
// starting at 1.
QStringList decodeArguments(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int a = 0; a < argc; ++a)
        arguments << decodeKeepingBytes(argv[a]);
    return arguments;
}

QByteArray nativeArgument(const QString& argument)
{
    return encodeKeepingBytes(argument);
}

// Any argument with a leading dash counts, even a lone "-" or a file called -a.txt, which has to
// be given as ./-a.txt to open in the window. The saved-folder option is passed over, so alone or
// with file names it leads to the window; next to another option the answer is yes, and
// runCommandLine then refuses the pair.
bool wantsCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].startsWith(u'-') && arguments[i] != QLatin1String(kSavedFolderOption))
            return true;
    return false;
}

int runCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Recodes TV listings from code page 866 to code page 1251 with CR LF line breaks.\n"
        "Without options it opens its window; files given alone are recoded there once\n"
        "you agree.\n"
        "\n"
        "Each file is judged by its bytes first: text in code page 866 or ASCII is recoded,\n"
        "UTF-8 and KOI8-R are converted, text already in 1251 is left as it is, and anything\n"
        "else is refused and left untouched.\n"
        "\n"
        "Standard output gets one line per file: \"recoded: NAME\", \"converted from UTF-8:\n"
        "NAME\", \"converted from KOI8-R: NAME\", \"left as it was, already in code page 1251:\n"
        "NAME\", \"refused, WHY: NAME\" or \"error: REASON\", where WHY is \"not a regular\n"
        "file\", \"not a text file\", \"its code page is not certain (see --from)\", \"it\n"
        "holds a character code page 1251 cannot\" or \"it changed while it was read\".\n"
        "--extract-and-convert starts with \"archive: PATH\" and, once the archive is\n"
        "extracted, \"extracted into: FOLDER\"; its failure is an \"error:\" line too.\n"
        "These lines are in English on purpose, because scripts parse them. Control\n"
        "characters and bytes that are not UTF-8 in names are printed escaped (\\x1B, \\xFF).\n"
        "Usage errors go to standard error.\n"
        "\n"
        "Exit codes: 0 done, 1 a file or the archive failed, 2 wrong usage (or the window\n"
        "wanted without a display)."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption recodeOption(QStringLiteral("recode"),
                                          QStringLiteral("Recode the given files in place."));
    const QCommandLineOption runOption(
        QStringLiteral("extract-and-convert"),
        QStringLiteral("Extract the *.txt files of the archive into the current folder and "
                       "recode the eight listings there."));
    // The value name in the last argument is what makes the option take a value; without it the
    // parser would treat the archive's name as a file to recode. The same goes for --from.
    const QCommandLineOption archiveOption(
        QStringLiteral("archive"),
        QStringLiteral("With --extract-and-convert: the archive to extract instead of the "
                       "stored one."),
        QStringLiteral("NAME"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("With --recode: the files are in this code page (866, 1251, utf-8 or "
                       "koi8-r), whatever their bytes suggest; 1251 leaves them as they are."),
        QStringLiteral("CODEPAGE"));
    const QCommandLineOption savedFolderOption(
        savedFolderOptionName(),
        QStringLiteral("Open the window in the folder last chosen in it, when it still exists "
                       "(the menu entry starts Lindrel so). Goes with no other option."));
    parser.addOptions({helpOption, versionOption, recodeOption, fromOption, runOption,
                       archiveOption, savedFolderOption});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to recode."),
                                 QStringLiteral("[FILE...]"));

    // parse() returns on an error, where process() would print its own message and end the
    // program, so the wording and the exit code stay in this function's hands. Since this comes
    // before the help, an unknown option next to --help is still a usage error.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The parser gives names without dashes, so they are put back by length. A single dash
            // introduces one-letter options: -foo is read as f, o, o and reported as '-f', while
            // --foo is reported as '--foo'.
            const QString dashes =
                unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return usageError(
                QStringLiteral("unknown option '%1'.").arg(printable(dashes + unknown.first())));
        }
        QString reason = printable(parser.errorText()); // "Missing value after '--archive'."
        // The text continues the line after "lindrel: ", hence the small letter. Indexing needs a
        // text that isn't empty: parsing failed with no unknown option, so the parser has set one.
        reason[0] = reason[0].toLower();
        return usageError(reason);
    }
    if (parser.isSet(helpOption)) {
        // Named as the program is known, not by the path it was started with.
        QString help = parser.helpText();
        // Everything before the first bracket is replaced. In "Usage: ./lindrel [options]" that
        // bracket is at index 17, so the first 17 characters give way to "Usage: lindrel ".
        help.replace(0, help.indexOf(u'['), QStringLiteral("Usage: lindrel "));
        out() << help << Qt::flush;
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out() << QCoreApplication::applicationName() << ' '
              << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }

    const QStringList files = parser.positionalArguments();
    const bool recodeSet = parser.isSet(recodeOption);
    const bool runSet = parser.isSet(runOption);
    if (parser.isSet(savedFolderOption))
        return usageError(QStringLiteral("%1 opens the window; it goes with no other option.")
                              .arg(QLatin1String(kSavedFolderOption)));
    if (recodeSet && runSet)
        return usageError(
            QStringLiteral("--recode and --extract-and-convert cannot be used together."));
    if (parser.isSet(archiveOption) && !runSet)
        return usageError(QStringLiteral("--archive goes only with --extract-and-convert."));
    if (parser.isSet(fromOption) && !recodeSet)
        return usageError(QStringLiteral("--from goes only with --recode."));
    // Three results: Detect when --from is absent, the named code page, or nothing for an unknown
    // name. The check below removes the last, which is why *from can be read further down.
    const std::optional<SourceEncoding> from =
        parser.isSet(fromOption) ? sourceEncodingNamed(parser.value(fromOption))
                                 : std::optional<SourceEncoding>(SourceEncoding::Detect);
    if (!from)
        return usageError(QStringLiteral("unknown code page '%1' for --from: give 866, 1251, "
                                         "utf-8 or koi8-r.")
                              .arg(printable(parser.value(fromOption))));
    if (runSet) {
        if (!files.isEmpty())
            return usageError(QStringLiteral("--extract-and-convert takes no file names (it "
                                             "works in the current folder), but got '%1'.")
                                  .arg(printable(files.first())));
        // An empty value given on purpose is told apart from a missing option by isSet(), as
        // value() is empty for both. Without this check --archive= would start the job with no
        // archive name.
        if (parser.isSet(archiveOption) && parser.value(archiveOption).isEmpty())
            return usageError(QStringLiteral("the archive name given with --archive is empty."));
        const QString archive = parser.isSet(archiveOption) ? parser.value(archiveOption)
                                                            : readStoredSettings().archiveName;
        return extractAndConvert(nativeArgument(archive).toStdString());
    }
    if (recodeSet) {
        if (files.isEmpty())
            return usageError(QStringLiteral("--recode needs at least one file."));
        // A null QString equals an empty one, so this finds "" among the names, as a script's
        // unset variable may leave it. One such name refuses the whole list before the first file
        // is recoded.
        if (files.contains(QString()))
            return usageError(QStringLiteral("an empty file name was given to --recode."));
        return recode(files, *from);
    }
    // Reached when a dash brought the arguments here but no job was named, as in "lindrel --
    // a.txt", where a.txt is a mere file name.
    return usageError(QStringLiteral("nothing to do: give --recode FILE... or "
                                     "--extract-and-convert."));
}

} // namespace lindrel
