/*
 * Runs Lindrel from its arguments instead of its window: one action is chosen (recode the named
 * files, extract an archive and recode its listings, or undo the last run), its results are
 * printed, and the process exit code is returned. wantsCommandLine tells from the raw arguments
 * whether this path applies; runCommandLine then parses them and refuses wrong combinations before
 * an action starts. The actions hand their work to the job functions and turn the reports that
 * come back into Report values, which lineFor words and print writes. Results go to standard
 * output, usage errors and waiting notices to standard error. Arguments have to come from
 * decodeArguments, because nativeArgument turns them back into the original bytes before they
 * become paths.
 */
#include "cli/CommandLine.h"

#include "app/WindowEntry.h"
#include "convert/Utf8.h"
#include "jobs/Commands.h"
#include "jobs/DefaultFileList.h"
#include "jobs/OneClickJob.h"
#include "jobs/RunEnding.h"
#include "jobs/Undo.h"
#include "words/Messages.h"
#include "words/ShownNames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <filesystem>
#include <optional>
#include <system_error>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// Exit codes that scripts test; success is a literal 0 in the actions. The help text documents the
// same numbers, so a change here has to be made there too.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The per-file verdicts, which scripts read.
QTextStream& out()
{
    // Built at the first call and shared by later ones, so text from different functions goes
    // through one buffer and keeps its order.
    static QTextStream stream(stdout);
    return stream;
}

// Everything else: usage errors.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Returns the exit code as well as printing, so that a caller can refuse in one statement: return
// usageError(...). `what` is a full sentence with its own full stop, since the hint about --help
// follows it directly. Text taken from the user should be passed through printable by the caller,
// as nothing is escaped here.
int usageError(const QString& what)
{
    err() << "lindrel: " << what << " Try 'lindrel --help'." << Qt::endl;
    return kUsage;
}

// What the command line reports on standard output, one line each.
struct Report {
    // The kind decides which of the fields below lineFor reads; the others stay empty. PutBack and
    // PutBackInPart read none of them.
    enum class Kind {
        Archive,         // the archive of the one-click run: `path`
        ExtractedInto,   // its files were extracted into `path`
        File,            // `outcome` of the file `path` (as given, or as found)
        NotRecoded,      // `path`, extracted by the one-click run, was left as the archive holds it
        Edited,          // `path`, changed since Lindrel wrote it, was replaced; kept as `message`
        Recovered,       // a run a crash left open in the folder `path` was put back
        RecoveredInPart, // ... only in part: error lines follow
        Undone,          // `message` says what undoing the last run in `path` did
        NothingToUndo,   // the folder `path` has no run to undo
        PutBack,         // the run failed and was put back whole
        PutBackInPart,   // ... only in part: error lines follow
        KeptEdit,        // `path`, edited while the run worked, was kept as `message`
        KeptEditAfter,   // `path`, edited after an interrupted run, was kept as `message`
        ForeignRun,      // `path`, a run in the journal written for another folder, left alone
        Error,           // `message`, a failure that is no file's verdict
    };
    // Callers fill a Report by position, as {kind, path, outcome, message}, with {} for what the
    // kind does not use. Reordering these fields or putting a new one between them changes the
    // meaning of those calls.
    Kind kind = Kind::Error;
    std::filesystem::path path;
    FileOutcome outcome;
    QString message;
};

// Every line of standard output, worded here alone. Scripts read these lines, so they stay in
// English whatever the locale.
QString lineFor(const Report& report)
{
    // Each kind but File returns its finished line from this switch. File leaves it and is worded
    // further down by verdict and, for a failure, by the step that failed.
    switch (report.kind) {
    case Report::Kind::Archive:
        return QStringLiteral("archive: ") + shownPath(report.path);
    case Report::Kind::ExtractedInto:
        return QStringLiteral("extracted into: ") + shownPath(report.path);
    case Report::Kind::Error:
        // Error text is escaped here, when it is printed. The messages of the other kinds are
        // added as they are, because their callers have already passed the names in them through
        // shownName or shownPath; escaping those again would alter them.
        return QStringLiteral("error: ") + printable(report.message);
    case Report::Kind::NotRecoded:
        return QStringLiteral("extracted, not recoded: ") + shownName(report.path);
    case Report::Kind::Edited:
        return QStringLiteral("replaced the edited ") + shownName(report.path) +
               QStringLiteral(", the edited version kept as: ") + report.message;
    case Report::Kind::Recovered:
        return QStringLiteral("put back an interrupted run: ") + shownPath(report.path);
    case Report::Kind::RecoveredInPart:
        return QStringLiteral("put back an interrupted run only in part, see the errors: ") +
               shownPath(report.path);
    case Report::Kind::Undone:
        return QStringLiteral("undone: ") + report.message;
    case Report::Kind::NothingToUndo:
        return QStringLiteral("nothing to undo: ") + shownPath(report.path);
    case Report::Kind::PutBack:
        return QStringLiteral("put back: the run failed, and its files are as they were");
    case Report::Kind::PutBackInPart:
        return QStringLiteral("put back: the run failed, and not all of its files could be put "
                              "back, see the errors");
    case Report::Kind::KeptEdit:
        return QStringLiteral("kept the version edited during the run of ") +
               shownName(report.path) + QStringLiteral(" as: ") + report.message;
    case Report::Kind::KeptEditAfter:
        return QStringLiteral("kept the version edited after the interrupted run of ") +
               shownName(report.path) + QStringLiteral(" as: ") + report.message;
    case Report::Kind::ForeignRun:
        return QStringLiteral("left alone a run written for another folder: ") +
               shownPath(report.path);
    case Report::Kind::File:
        break;
    }
    // From here on the report is a File.
    const QString name = shownName(report.path);
    const FileOutcome& outcome = report.outcome;
    switch (outcome.verdict) {
    case RecodeOutcome::Recoded:
        // The source kinds tested here are conversions and are named in the line; a recoded file
        // of another kind gets the plain "recoded: ".
        if (outcome.source == TextKind::Utf8)
            return QStringLiteral("converted from UTF-8: ") + name;
        if (outcome.source == TextKind::Koi8r)
            return QStringLiteral("converted from KOI8-R: ") + name;
        if (outcome.source == TextKind::Koi8u)
            return QStringLiteral("converted from KOI8-U: ") + name;
        if (outcome.source == TextKind::Cp1125)
            return QStringLiteral("converted from code page 1125: ") + name;
        return QStringLiteral("recoded: ") + name;
    case RecodeOutcome::AlreadyCp1251:
        return QStringLiteral("left as it was, already in code page 1251: ") + name;
    // A failure has no wording of its own at this level: the step stored in the error picks the
    // refusal below.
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
    case FileError::Step::OtherCodePage:
        // The encoding may be unknown by name. An empty string must be caught first, or the line
        // below would read "it is a text in , which...".
        if (outcome.error.encoding.empty())
            return QStringLiteral("refused, it is a text in an encoding Lindrel does not know: ") +
                   name;
        // multiByte only chooses between "a text in X" and "in code page X". The marker %1 is
        // filled before the file name is appended, so a name that itself contains "%1" is printed
        // unchanged.
        return (outcome.error.multiByte
                    ? QStringLiteral(
                          "refused, it is a text in %1, which Lindrel does not convert: ")
                    : QStringLiteral(
                          "refused, it is in code page %1, which Lindrel does not convert: "))
                   .arg(QString::fromStdString(outcome.error.encoding)) +
               name;
    case FileError::Step::Mixed: {
        QStringList parts;
        for (const FileError::Part& part : outcome.error.parts)
            parts << QStringLiteral("%1 from line %2")
                         .arg(QString::fromStdString(part.encoding))
                         .arg(part.line);
        return QStringLiteral("refused, its parts are in different code pages (%1; see --from): ")
                   .arg(parts.join(QStringLiteral(", "))) +
               name;
    }
    case FileError::Step::Unconvertible:
        return QStringLiteral("refused, it holds a character code page 1251 cannot: ") + name;
    case FileError::Step::Changed:
        return QStringLiteral("refused, it changed while it was read: ") + name;
    // The steps not listed are errors rather than refusals. They leave the switch and get an
    // "error: " line, whose whole text comes from fileErrorText; `name` is not added to it.
    default:
        break;
    }
    return QStringLiteral("error: ") + printable(fileErrorText(outcome.error));
}

// Qt::endl flushes after each line, so a script reading a pipe sees a verdict as soon as it is
// printed, and the lines already written survive if the process dies later in the run.
void print(const Report& report)
{
    out() << lineFor(report) << Qt::endl;
}

// The code page --from names, or nothing for a name that is none of them.
std::optional<SourceEncoding> sourceEncodingNamed(const QString& name)
{
    // Lower-casing first makes the names case-insensitive: "CP866", "cp866" and "866" all give
    // Cp866. The comparison is otherwise exact, so "cp-866" matches nothing.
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
    if (n == QLatin1String("koi8-u") || n == QLatin1String("koi8u"))
        return SourceEncoding::Koi8u;
    if (n == QLatin1String("1125") || n == QLatin1String("cp1125"))
        return SourceEncoding::Cp1125;
    // No guess is made for an unknown name; runCommandLine turns the empty result into a usage
    // error, which also lists the accepted names.
    return std::nullopt;
}

fs::path currentFolder()
{
    // The overload with an error code does not throw; if the current folder cannot be read, for
    // instance because it was deleted, the result is an empty path.
    std::error_code failed;
    return fs::current_path(failed);
}

// Gives each failure its own "error: " line. With an empty list nothing is printed, so callers
// need not test for failures first.
void printErrors(const std::vector<FileError>& failures)
{
    for (const FileError& failure : failures)
        print({Report::Kind::Error, {}, {}, fileErrorText(failure)});
}

// Names each run that was skipped because it belongs to another folder; an empty list prints
// nothing.
void printForeign(const std::vector<fs::path>& runs)
{
    for (const fs::path& run : runs)
        print({Report::Kind::ForeignRun, run, {}, {}});
}

// Runs a crash left open in `folders`, put back; the failures of that come after, then the
// person's versions set aside and the runs left alone.
void printRecovered(const PutBackReport& recovered, const std::vector<fs::path>& folders)
{
    // The headline is left out when no run was put back and nothing failed, since the report may
    // hold nothing but foreign runs, which are printed at the end.
    if (recovered.runs > 0 || recovered.failed()) {
        // One kind serves all the folders, because the failures are not sorted by folder: with two
        // folders and a failure in one, both get the "only in part" line and the errors that
        // follow tell which files are meant.
        const Report::Kind kind =
            recovered.failed() ? Report::Kind::RecoveredInPart : Report::Kind::Recovered;
        for (const fs::path& folder : folders)
            print({kind, folder, {}, {}});
    }
    printErrors(recovered.failures);
    // edited[i] and keptAs[i] belong together. The loop stops at the shorter list, so three edited
    // files with two kept paths give two lines.
    for (std::size_t i = 0; i < recovered.edited.size() && i < recovered.keptAs.size(); ++i)
        print(
            {Report::Kind::KeptEditAfter, recovered.edited[i], {}, shownPath(recovered.keptAs[i])});
    printForeign(recovered.foreign);
}

// Decides whether printRecovered is worth calling. Foreign runs count, although nothing was done
// to them, because the user should learn that they were left alone.
bool hasNews(const PutBackReport& recovered)
{
    return recovered.runs > 0 || recovered.failed() || !recovered.foreign.empty();
}

// A run a crash left open in the current folder is put back before anything else.
void recoverHere()
{
    // Called first by recode and extractAndConvert, so that the new run starts from files that are
    // whole again. What it finds is printed and not returned: the command goes on, and its exit
    // code comes from its own run.
    const fs::path folder = currentFolder();
    const PutBackReport recovered = recoverInterruptedRuns(folder);
    if (hasNews(recovered))
        printRecovered(recovered, {folder});
}

// A run that has to wait for another in its folder says so once, on standard error: a script
// run by hand would seem to hang.
void announceWait(const fs::path& folder)
{
    // Goes to standard error because scripts parse standard output and this is not a result. It is
    // passed as a callback to the functions that may have to wait.
    err() << "lindrel: waiting for another Lindrel run in " << shownPath(folder) << " to end"
          << Qt::endl;
}

// The run's end: committed, or put back; what it replaced of a person's edits.
void sayEnding(const RunEnding& ending)
{
    // Recovery done by the run itself is told first because it happened before the run's own
    // changes. The folders come from the ending, since the files may lie outside the current
    // folder.
    if (hasNews(ending.recovered))
        printRecovered(ending.recovered, ending.recoveredIn);
    // Pairs by index, as in printRecovered: the edited file that was replaced and the place where
    // the person's version now is.
    for (std::size_t i = 0; i < ending.edited.size() && i < ending.editsKeptAs.size(); ++i)
        print({Report::Kind::Edited, ending.edited[i], {}, shownPath(ending.editsKeptAs[i])});
    // The reason of the failure is printed before the put-back lines, so that a reader meets the
    // cause before its consequence.
    if (ending.failure.failed())
        print({Report::Kind::Error, {}, {}, fileErrorText(ending.failure)});
    // Said where a run had begun in a journal; an extraction that failed before it had one
    // changed nothing, as its error says.
    const PutBackReport& back = ending.putBackReport;
    if (ending.putBack && (back.runs > 0 || back.failed())) {
        // Here the report is about this run, not an earlier one, so the edits that were set aside
        // get KeptEdit rather than the KeptEditAfter of printRecovered.
        print({back.failed() ? Report::Kind::PutBackInPart : Report::Kind::PutBack, {}, {}, {}});
        printErrors(back.failures);
        for (std::size_t i = 0; i < back.edited.size() && i < back.keptAs.size(); ++i)
            print({Report::Kind::KeptEdit, back.edited[i], {}, shownPath(back.keptAs[i])});
    }
}

// Another run in a file's folder is waited for: a script's runs follow one another.
Waiting waitingAndSayingSo()
{
    // Joins the choice to wait with the callback that tells of it. undo passes the same two values
    // directly, because undoLastRun takes them as separate arguments.
    return {FolderJournal::Wait::Yes, announceWait};
}

// Recodes the named files and returns 0 or kFailed. `names` must not be empty and must hold no
// empty name; runCommandLine has checked both.
int recode(const QStringList& names, SourceEncoding from)
{
    recoverHere();
    std::vector<fs::path> paths;
    // The decoded names go back to their bytes here, so that a name that is not valid UTF-8 still
    // opens the file it was given for.
    for (const QString& name : names)
        paths.emplace_back(nativeArgument(name).toStdString());
    // The command is completed before recodeFiles starts it. Verdicts are printed from the
    // reporting callback, one outcome at a time, instead of being collected and printed when the
    // run is over.
    RecodeFilesCommand command(
        RunCommand::Recode,
        RecodeRequest(paths)
            .onFailure(OnFailure::GoOn)
            .from(from)
            .reporting([](const FileOutcome& outcome) {
                // The path printed is outcome.name. For an unconvertible character the standard
                // output line says only that there is one; the details go to standard error, which
                // leaves one line per file for scripts.
                print({Report::Kind::File, outcome.name, outcome, {}});
                // What a refused file holds that cannot be recoded, for the person reading along.
                if (outcome.error.step == FileError::Step::Unconvertible)
                    err() << "lindrel: " << printable(fileErrorText(outcome.error)) << Qt::endl;
            }));
    command.waiting = waitingAndSayingSo();
    const RecodedFiles done = recodeFiles(command);
    sayEnding(done.ending);
    // The condition covers both tests, as || binds tighter than ?:. A run that was put back fails
    // even when no single file did, because its files are not recoded in the end.
    return done.report.failed() || done.ending.putBack ? kFailed : 0;
}

// Extracts `archive` into the current folder and recodes the listings there. Progress is printed
// from the onStep callback while the run works; failures are printed after it, when the whole
// report is known.
int extractAndConvert(const fs::path& archive)
{
    recoverHere();
    // Taken once and used both for the command and for the "extracted into" line, so the two
    // cannot name different folders. onStep refers to this variable, which outlives the run.
    const fs::path folder = currentFolder();
    print({Report::Kind::Archive, archive, {}, {}});
    // A file that failed is passed over here: it gets an "error: " line after the run, worded by
    // outcomeErrorText. Printing it here as well would report it twice. The names are cut to their
    // last component, as the folder has its own line.
    const auto onStep = [&](const OneClickStep& step) {
        if (step.kind == OneClickStep::Kind::Extracted)
            print({Report::Kind::ExtractedInto, folder, {}, {}});
        else if (step.kind == OneClickStep::Kind::FileDone &&
                 step.outcome.verdict != RecodeOutcome::Failed)
            print({Report::Kind::File, step.outcome.name.filename(), step.outcome, {}});
    };
    // The waiting rule and the callback have to be set before runOneClick, which is given the
    // finished command.
    OneClickCommand command(archive, folder);
    command.waiting = waitingAndSayingSo();
    command.onStep = onStep;
    const OneClickDone done = runOneClick(command);
    const OneClickReport& report = done.report;
    const RunEnding& ending = done.ending;
    // What became of the run is printed before the extraction or recoding errors below, whichever
    // way it ended.
    sayEnding(ending);
    // A failed extraction ends the report here, so the recoding results below are not looked at.
    // The text is built with the ending too, since what became of the files depends on it.
    if (report.extraction.failed()) {
        print({Report::Kind::Error, {}, {}, extractionErrorText(report.extraction, ending)});
        return kFailed;
    }
    if (report.recoding.failed()) {
        // The listings that failed stay as the archive brought them (or as they were, when it
        // did not bring them); each failure is named, in the order of the list.
        if (!ending.putBack)
            for (const fs::path& path : report.extractedNotRecoded())
                print({Report::Kind::NotRecoded, path.filename(), {}, {}});
        for (const FileOutcome& outcome : report.recoding.outcomes)
            if (outcome.verdict == RecodeOutcome::Failed)
                print({Report::Kind::Error, {}, {}, outcomeErrorText(outcome)});
        return kFailed;
    }
    // Neither extraction nor recoding failed at this point, but the run may still have been put
    // back, for example over its journal; that also exits with 1.
    return ending.putBack ? kFailed : 0;
}

// The run undone, as the undo line names it.
QString commandName(RunCommand command)
{
    // Without a default label, compilers can warn when a new RunCommand is not handled here.
    // Recode leaves the switch and shares the final return with values outside the enumeration.
    switch (command) {
    case RunCommand::OneClick:
        return QStringLiteral("one-click run");
    case RunCommand::ExtractOnly:
        return QStringLiteral("extraction");
    case RunCommand::ListConversion:
        return QStringLiteral("list conversion");
    case RunCommand::ChosenFile:
        return QStringLiteral("chosen file");
    case RunCommand::DroppedFiles:
        return QStringLiteral("dropped files");
    case RunCommand::Recode:
        break;
    }
    return QStringLiteral("--recode run");
}

// What undoing did, in one line: the run, and what became of its files.
QString undoneLine(const UndoReport& report)
{
    // Builds a line such as "the extraction of TIME: 3 restored, 2 removed". Each arg call fills
    // the lowest-numbered marker left, so the calls must stay in the order of the markers.
    // `started` is in seconds since the epoch and is shown in local time.
    QString line = QStringLiteral("the %1 of %2: %3 restored, %4 removed")
                       .arg(commandName(report.command))
                       .arg(QDateTime::fromSecsSinceEpoch(report.started)
                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       .arg(report.files.restored.size())
                       .arg(report.files.removed.size());
    // Both names go into one arg call, which fills the two markers in a single pass, so a file
    // name containing "%2" is not mistaken for a marker. The names are escaped here because
    // lineFor prints this message as it is.
    for (std::size_t i = 0; i < report.files.edited.size(); ++i)
        line += QStringLiteral("; the edited %1 kept as %2")
                    .arg(shownName(report.files.edited[i]), shownPath(report.files.keptAs[i]));
    return line;
}

// Does not call recoverHere first: undoLastRun reports the recovery of an interrupted run itself.
// Recovering beforehand would hide that run from it, and an older, finished run would be undone as
// well.
int undo()
{
    const fs::path folder = currentFolder();
    const UndoReport report = undoLastRun(folder, FolderJournal::Wait::Yes, announceWait);
    // Tested before everything else: when the journal failed, the rest of the report is not used.
    if (report.journal.failed()) {
        print({Report::Kind::Error, {}, {}, undoMessage(report, folder).text});
        return kFailed;
    }
    // A run a crash left open was the last run: putting it back was the undo.
    if (report.recovered.runs > 0 || report.recovered.failed()) {
        printRecovered(report.recovered, {folder});
        return report.recovered.failed() ? kFailed : 0;
    }
    // Exits with 1 although nothing broke, so that a script can tell "nothing to undo" from an
    // undo that took place.
    if (!report.found) {
        print({Report::Kind::NothingToUndo, folder, {}, {}});
        printForeign(report.files.foreign); // every such run, the open ones among them
        return kFailed;
    }
    // Printed even when some files could not be put back; the errors then follow it and the exit
    // code becomes 1. The counts in the line are those of the files that were handled.
    print({Report::Kind::Undone, folder, {}, undoneLine(report)});
    printForeign(report.recovered.foreign);
    if (report.files.failed()) {
        printErrors(report.files.failures);
        return kFailed;
    }
    return 0;
}

// The first of `arguments` (after the program) that is not `alone` given once by one of its
// names: the same option again, a bundle of short options such as -hv, or anything else.
QString besideAlone(const QStringList& arguments, const QCommandLineOption& alone)
{
    // Adds the dashes that names() leaves out: one for a single letter, two for a longer name. For
    // the version option this accepts "-v", "-V" and "--version".
    const auto spellsAlone = [&](const QString& argument) {
        for (const QString& name : alone.names())
            if (argument == (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name)
                return true;
        return false;
    };
    // The first match is allowed and later ones are not. For "lindrel -h a.txt", "-h" sets `seen`
    // and "a.txt" is returned; for "--help --help" it is the second "--help"; "-hv" matches no
    // name and is returned whole.
    bool seen = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!seen && spellsAlone(arguments[i]))
            seen = true;
        else
            return arguments[i];
    }
    return {};
}

QString savedFolderOptionName()
{
    // QCommandLineOption wants names without dashes, while wantsCommandLine compares the constant
    // with a whole argument. Cutting the two leading characters here lets one constant serve both.
    return QLatin1String(kSavedFolderOption).mid(2);
}

} // namespace

// Keeps the program name at index 0, where QCommandLineParser expects it; the loops over arguments
// in this namespace therefore start at 1.
QStringList decodeArguments(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int a = 0; a < argc; ++a)
        arguments << decodeKeepingBytes(argv[a]);
    return arguments;
}

// The way back from decodeArguments. A plain conversion to UTF-8 would not do for arguments whose
// bytes were not UTF-8 to begin with.
QByteArray nativeArgument(const QString& argument)
{
    return encodeKeepingBytes(argument);
}

// One argument with a leading dash is enough, wherever it stands: "a.txt" alone gives false,
// "a.txt --undo" gives true. The saved-folder option is passed over because it belongs to the
// window; next to another option the answer is still true, and runCommandLine then refuses the
// pair.
bool wantsCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].startsWith(u'-') && arguments[i] != QLatin1String(kSavedFolderOption))
            return true;
    return false;
}

// Works in stages whose order matters: parse, then help and version, then forbidden combinations,
// then the one action. Each wrong use returns before an action is called, so a mistyped command
// changes no file. `arguments` must start with the program name.
int runCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // This text promises scripts the exact lines that lineFor produces and the exit codes defined
    // at the top, so a wording changed in one place has to be changed in the other.
    parser.setApplicationDescription(QStringLiteral(
        "Recodes TV listings from code page 866 to code page 1251 with CR LF line breaks.\n"
        "Without options it opens its window; files given alone are recoded there once\n"
        "you agree.\n"
        "\n"
        "Each file is judged by its bytes first: text in code page 866 or ASCII is recoded,\n"
        "UTF-8, KOI8-R and the Ukrainian KOI8-U and code page 1125 are converted, text\n"
        "already in 1251 is left as it is, and anything else is refused and left untouched:\n"
        "a text in another code page (855, ISO 8859-5, MacCyrillic; 850, 437, 1252, 1250,\n"
        "ISO 8859-2, 1257, 1254; Greek 1253 and ISO 8859-7, Hebrew 1255 and ISO 8859-8,\n"
        "Arabic 1256) or in another encoding (UTF-16LE, UTF-16BE, Shift_JIS, EUC-JP, GBK,\n"
        "Big5, EUC-KR) is named, and a file whose parts are in different code pages is not\n"
        "one text.\n"
        "\n"
        "Standard output gets one line per file: \"recoded: NAME\", \"converted from UTF-8:\n"
        "NAME\", \"converted from KOI8-R: NAME\", \"converted from KOI8-U: NAME\", \"converted\n"
        "from code page 1125: NAME\", \"left as it was, already in code page 1251:\n"
        "NAME\", \"refused, WHY: NAME\" or \"error: REASON\", where WHY is \"not a regular\n"
        "file\", \"not a text file\", \"its code page is not certain (see --from)\", \"it is\n"
        "in code page CODEPAGE, which Lindrel does not convert\", \"it is a text in\n"
        "ENCODING, which Lindrel does not convert\", \"it is a text in an encoding Lindrel\n"
        "does not know\", \"its parts are in different code pages (866 from line 1,\n"
        "1251 from line 40; see --from)\", \"it holds a character code page 1251\n"
        "cannot\" or \"it changed while it was read\".\n"
        "--extract-and-convert starts with \"archive: PATH\" and, once the archive is\n"
        "extracted, \"extracted into: FOLDER\"; its failure is an \"error:\" line too.\n"
        "A file a person changed since Lindrel last wrote it that the archive replaces gets\n"
        "\"replaced the edited NAME, the edited version kept as: PATH\" as well: the\n"
        "person's version stays there, in the folder \"Правки, сохранённые Lindrel\" beside\n"
        "the listings, until it is deleted (lindrel --undo also brings it back). A run a\n"
        "crash left half done is put back first: \"put back an interrupted run: FOLDER\";\n"
        "a file edited after it is kept: \"kept the version edited after the interrupted\n"
        "run of NAME as: PATH\". Runs in the journal written for another folder (a folder\n"
        "copied with its journal) are left alone: \"left alone a run written for another\n"
        "folder: PATH\".\n"
        "A run that fails past its files (the extraction, or the journal) is put back whole:\n"
        "\"put back: ...\", and exits 1; a file edited while it worked is kept aside:\n"
        "\"kept the version edited during the run of NAME as: PATH\". After a stopped\n"
        "listing, the listings extracted and left as the archive holds them get\n"
        "\"extracted, not recoded: NAME\".\n"
        "--undo prints \"undone: WHAT\", or \"nothing to undo: FOLDER\"; right after a crash it\n"
        "puts back the run the crash left open, and does nothing more.\n"
        "A run that must wait for another Lindrel run in its folder says so on standard error.\n"
        "\n"
        "Every run keeps, in the hidden folder .lindrel of the folder where its files are, the\n"
        "previous version of each file it replaces, so that --undo can put them back.\n"
        "These lines are in English on purpose, because scripts parse them. Control\n"
        "characters and bytes that are not UTF-8 in names are printed escaped (\\x1B, \\xFF).\n"
        "Usage errors go to standard error.\n"
        "\n"
        "Exit codes: 0 done, 1 a file or the archive failed (or nothing to undo), 2 wrong\n"
        "usage (or the window wanted without a display)."));
    // The long name stands last on purpose: the "goes alone" message takes names().constLast(),
    // which must be "help" here and "version" below.
    const QCommandLineOption helpOption(
        {QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this help and exit. Goes alone, with no other option and no file."));
    const QCommandLineOption versionOption(
        {QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version")},
        QStringLiteral("Show the version and exit. Goes alone, with no other option and no "
                       "file."));
    const QCommandLineOption recodeOption(QStringLiteral("recode"),
                                          QStringLiteral("Recode the given files in place."));
    const QCommandLineOption runOption(
        QStringLiteral("extract-and-convert"),
        QStringLiteral("Extract the *.txt files of the archive into the current folder and "
                       "recode the eight listings there."));
    // The last argument, a value name, is what makes the parser demand a value after this option;
    // --from has one for the same reason, and the others take none.
    const QCommandLineOption archiveOption(
        QStringLiteral("archive"),
        QStringLiteral("With --extract-and-convert: the archive to extract instead of the "
                       "stored one."),
        QStringLiteral("NAME"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("With --recode: the files are in this code page (866, 1251, utf-8, "
                       "koi8-r, koi8-u or 1125), whatever their bytes suggest; 1251 leaves them "
                       "as they are."),
        QStringLiteral("CODEPAGE"));
    const QCommandLineOption undoOption(
        QStringLiteral("undo"),
        QStringLiteral("Undo the last run in the current folder: every file it replaced gets its "
                       "previous version back, every file it made goes; a file edited since is "
                       "kept in the folder \"Правки, сохранённые Lindrel\". Exit 1 when there "
                       "is nothing to undo."));
    // Registered although no action here serves it, so that it appears in the help and gets its
    // own message below instead of "unknown option".
    const QCommandLineOption savedFolderOption(
        savedFolderOptionName(),
        QStringLiteral("Open the window in the folder last chosen in it, when it still exists "
                       "(the menu entry starts Lindrel so). Goes with no other option."));
    parser.addOptions({helpOption, versionOption, recodeOption, fromOption, runOption,
                       archiveOption, undoOption, savedFolderOption});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to recode."),
                                 QStringLiteral("[FILE...]"));

    // parse is used rather than process, which would print the error and end the program by
    // itself; this way the message goes through usageError and the exit code is 2.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The parser reports the name without its dashes, so they are put back by length: "x"
            // becomes "-x" and "foo" becomes "--foo".
            const QString dashes =
                unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return usageError(
                QStringLiteral("unknown option '%1'.").arg(printable(dashes + unknown.first())));
        }
        QString reason = printable(parser.errorText()); // "Missing value after '--archive'."
        // Lower-cased because the sentence follows "lindrel: " in usageError, giving "lindrel:
        // missing value after '--archive'."
        reason[0] = reason[0].toLower();
        return usageError(reason);
    }
    const bool helpSet = parser.isSet(helpOption);
    if (helpSet || parser.isSet(versionOption)) {
        // Anything beside them (a file, another option, the same one twice) is a mistake the
        // person should hear of, not something done or dropped in silence.
        const QCommandLineOption& alone = helpSet ? helpOption : versionOption;
        // Both counts are needed. "--help a.txt" gives three arguments; "-hv" is one argument
        // after the program but holds two options. With both --help and --version, help is the one
        // kept and the other is named as the extra.
        if (arguments.size() != 2 || parser.optionNames().size() != 1)
            return usageError(
                QStringLiteral("--%1 goes alone, but got '%2' beside it.")
                    .arg(alone.names().constLast(), printable(besideAlone(arguments, alone))));
    }
    if (helpSet) {
        // Named as the program is known, not by the path it was started with.
        QString help = parser.helpText();
        // The parser's text begins with "Usage: ", the program as it was started, and "[options]".
        // Everything before the first bracket is replaced, so "Usage: /some/path/lindrel
        // [options]" becomes "Usage: lindrel [options]".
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
    // Checked ahead of the other combinations, so that this option is refused whichever action
    // stands beside it.
    if (parser.isSet(savedFolderOption))
        return usageError(QStringLiteral("%1 opens the window; it goes with no other option.")
                              .arg(QLatin1String(kSavedFolderOption)));
    if (recodeSet && runSet)
        return usageError(
            QStringLiteral("--recode and --extract-and-convert cannot be used together."));
    if (parser.isSet(undoOption)) {
        // Undo works on the last run of the current folder and would have no use for a file or
        // another option; refusing them keeps a user from believing that only the named file is
        // undone.
        if (recodeSet || runSet || parser.isSet(archiveOption) || parser.isSet(fromOption) ||
            !files.isEmpty())
            return usageError(QStringLiteral("--undo goes with no other option and no file."));
        return undo();
    }
    if (parser.isSet(archiveOption) && !runSet)
        return usageError(QStringLiteral("--archive goes only with --extract-and-convert."));
    if (parser.isSet(fromOption) && !recodeSet)
        return usageError(QStringLiteral("--from goes only with --recode."));
    // An absent --from gives Detect, so the empty optional is left to mean one thing: a name that
    // was given and not recognised, as in "--from 855".
    const std::optional<SourceEncoding> from =
        parser.isSet(fromOption) ? sourceEncodingNamed(parser.value(fromOption))
                                 : std::optional<SourceEncoding>(SourceEncoding::Detect);
    if (!from)
        return usageError(QStringLiteral("unknown code page '%1' for --from: give 866, 1251, "
                                         "utf-8, koi8-r, koi8-u or 1125.")
                              .arg(printable(parser.value(fromOption))));
    if (runSet) {
        if (!files.isEmpty())
            return usageError(QStringLiteral("--extract-and-convert takes no file names (it "
                                             "works in the current folder), but got '%1'.")
                                  .arg(printable(files.first())));
        // The parser accepts an empty value, as in --archive "", so it has to be refused here.
        if (parser.isSet(archiveOption) && parser.value(archiveOption).isEmpty())
            return usageError(QStringLiteral("the archive name given with --archive is empty."));
        // The stored settings are read only when no archive was named on the command line.
        const QString archive = parser.isSet(archiveOption) ? parser.value(archiveOption)
                                                            : readStoredSettings().archiveName;
        return extractAndConvert(nativeArgument(archive).toStdString());
    }
    if (recodeSet) {
        if (files.isEmpty())
            return usageError(QStringLiteral("--recode needs at least one file."));
        // Qt treats a null and an empty QString as equal, so this finds any empty argument, such
        // as one left by an unset variable in a script. The whole command is refused before the
        // first file is touched.
        if (files.contains(QString()))
            return usageError(QStringLiteral("an empty file name was given to --recode."));
        // Dereferencing is allowed here because an empty `from` has already returned as a usage
        // error.
        return recode(files, *from);
    }
    // Reached when the arguments parse but choose no action, for example a lone "--", which
    // wantsCommandLine counts as an option.
    return usageError(QStringLiteral("nothing to do: give --recode FILE..., "
                                     "--extract-and-convert or --undo."));
}

} // namespace lindrel
