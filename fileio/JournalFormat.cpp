/*
 * Turns a run's head, steps and end into log lines, and log text back into a RunLog. Writing and
 * reading mirror each other field by field, so a change to one side must be made on the other too.
 * parseRunLog() checks the head, then replays the remaining lines in order: steps are added, a
 * dropped line takes one back, and state lines move the run on. Reading is strict: numbers and hex
 * must match what the writers would produce, and one bad line empties the steps. The functions
 * share no state and touch no file.
 */
#include "fileio/JournalFormat.h"

#include "fileio/KeptEdits.h"

#include <QList>

#include <algorithm>
#include <type_traits>

namespace lindrel {
namespace fs = std::filesystem;

namespace {

// Compared as a whole line, so a log with another number at the end counts as invalid and none of
// its steps are read.
constexpr char kMagic[] = "lindrel journal 2";

// Read in both directions: a command without a row here would be written as "recode" and read back
// as Recode.
constexpr struct {
    RunCommand command;
    const char* name;
} kCommands[] = {
    {RunCommand::OneClick, "one-click"},         {RunCommand::ExtractOnly, "extract"},
    {RunCommand::ListConversion, "list"},        {RunCommand::ChosenFile, "chosen-file"},
    {RunCommand::DroppedFiles, "dropped-files"}, {RunCommand::Recode, "recode"},
};

const char* commandName(RunCommand command)
{
    for (const auto& known : kCommands)
        if (known.command == command)
            return known.name;
    return "recode";
}

bool commandNamed(const QByteArray& name, RunCommand* command)
{
    for (const auto& known : kCommands)
        if (name == known.name) {
            *command = known.command;
            return true;
        }
    return false;
}

// Hex has no blank and no line break, so any file name stays one field of one line: "a b" becomes
// "612062".
QByteArray hexOf(const std::string& bytes)
{
    return bytes.empty() ? QByteArray("-") : QByteArray::fromStdString(bytes).toHex();
}

// Bytes written as hex, or "-" for none; false when `hex` is neither, as Lindrel writes them.
bool bytesFrom(const QByteArray& hex, std::string* bytes)
{
    // "-" is never valid hex, so it cannot be mistaken for a name. For the rest, fromHex() skips
    // characters that are no hex digits, so the bytes are encoded again and compared: "61zz"
    // decodes to "a", which gives "61", and is refused. Upper-case digits fail the same way.
    if (hex == "-") {
        bytes->clear();
        return true;
    }
    *bytes = QByteArray::fromHex(hex).toStdString();
    // A NUL would end the name where the system reads it, short of what the log says.
    return !hex.isEmpty() && hexOf(*bytes) == hex && bytes->find('\0') == std::string::npos;
}

// A number as Lindrel writes it: decimal digits, no sign but a minus, no leading zero or blank.
template <typename Number> bool numberIn(const QByteArray& text, Number* value)
{
    bool ok = false;
    if constexpr (std::is_unsigned_v<Number>)
        *value = Number(text.toULongLong(&ok));
    else
        *value = Number(text.toLongLong(&ok));
    // Writing the number back also catches what conversion lets through: "007" comes back as "7",
    // and 4294967296 read into a 32-bit int comes back as "0".
    return ok && QByteArray::number(*value) == text;
}

QByteArray textOf(const FileState& state)
{
    return QByteArray::number(state.device) + ' ' + QByteArray::number(state.inode) + ' ' +
           QByteArray::number(state.size) + ' ' + QByteArray::number(state.modifiedNs);
}

// Four numbers from `at` in `f`; false when one is no number, or the size is below zero.
bool stateFrom(const QList<QByteArray>& f, qsizetype at, FileState* state)
{
    // The order must match textOf(). Nothing checks the length of `f` here: callers compare its
    // size first, so that `at + 3` exists.
    return numberIn(f[at], &state->device) && numberIn(f[at + 1], &state->inode) &&
           numberIn(f[at + 2], &state->size) && numberIn(f[at + 3], &state->modifiedNs) &&
           state->size >= 0;
}

bool pathFrom(const QByteArray& hex, fs::path* path)
{
    std::string bytes;
    // "-" decodes to no bytes, and an empty path is refused, so every step read has a path.
    if (!bytesFrom(hex, &bytes) || !isPathInsideFolder(bytes))
        return false;
    *path = bytes;
    return true;
}

// A name beside the file: no folder part.
bool nameFrom(const QByteArray& hex, std::string* name)
{
    // "-" passes as an empty name; a temporary step, which needs one, checks that itself.
    return bytesFrom(hex, name) && name->find('/') == std::string::npos && *name != "." &&
           *name != "..";
}

bool numberFrom(const QList<QByteArray>& f, const char* key, qint64* value)
{
    return f.size() == 2 && f[0] == key && numberIn(f[1], value);
}

bool headFrom(const QList<QByteArray>& lines, RunHead* head)
{
    // The five head lines are read by position. On failure `head` may be partly filled, so it
    // counts only when the log is valid.
    if (lines.size() < 5 || lines[0] != kMagic)
        return false;
    const QList<QByteArray> folder = lines[1].split(' ');
    bool ok[2] = {};
    if (folder.size() != 4 || folder[0] != "folder" || !numberIn(folder[3], &head->folder.bornNs))
        return false;
    ok[0] = numberIn(folder[1], &head->folder.device);
    ok[1] = numberIn(folder[2], &head->folder.inode);
    qint64 sequence = 0;
    // Far below what a number of the log can hold, so that the next run's always can.
    constexpr qint64 kLargestSequence = qint64(1) << 62;
    if (!ok[0] || !ok[1] || !numberFrom(lines[2].split(' '), "sequence", &sequence) ||
        sequence <= 0 || sequence > kLargestSequence)
        return false;
    // Lies between 1 and 2^62 here, so the change to unsigned keeps the value.
    head->sequence = quint64(sequence);
    const QList<QByteArray> command = lines[3].split(' ');
    return command.size() == 2 && command[0] == "command" &&
           commandNamed(command[1], &head->command) &&
           numberFrom(lines[4].split(' '), "started", &head->started);
}

// The step of one line, or false when the line is no step of this format.
bool stepFrom(const QList<QByteArray>& f, RunStep* step)
{
    if (f[0] == "made-folder" && f.size() == 2) {
        step->kind = RunStep::Kind::FolderMade;
        return pathFrom(f[1], &step->path);
    }
    if (f[0] == "temporary" && f.size() == 3) {
        step->kind = RunStep::Kind::Temporary;
        return pathFrom(f[1], &step->path) && nameFrom(f[2], &step->temporary) &&
               !step->temporary.empty();
    }
    step->kind = RunStep::Kind::Replaced;
    // Seven fields: word, path, name and the four numbers of the new file. `old` stays none, which
    // is what makes made() true.
    if (f[0] == "made" && f.size() == 7)
        return pathFrom(f[1], &step->path) && nameFrom(f[2], &step->temporary) &&
               stateFrom(f, 3, &step->written) && !step->written.isNone();
    // Seventeen fields: word 0, path 1, name 2, new file 3-6, old file 7-10, kept number 11, kept
    // state 12-15, whose 16.
    if (f[0] != "replaced" || f.size() != 17)
        return false;
    if (!pathFrom(f[1], &step->path) || !nameFrom(f[2], &step->temporary) ||
        !stateFrom(f, 3, &step->written) || !stateFrom(f, 7, &step->old) ||
        !stateFrom(f, 12, &step->keptState) || step->written.isNone() || step->old.isNone())
        return false;
    // With no version kept, `kept` stays -1 and the five fields after it must say none as well; a
    // half-filled line is refused.
    if (f[11] == "-")
        return step->keptState == FileState() && f[16] == "-";
    step->keptIsTheirs = f[16] == "theirs";
    return numberIn(f[11], &step->kept) && step->kept >= 0 && !step->keptState.isNone() &&
           (f[16] == "ours" || f[16] == "theirs");
}

} // namespace

bool isPathInsideFolder(const fs::path& path)
{
    if (path.empty() || path.is_absolute())
        return false;
    // Never the journal itself, nor the person's kept edits: no run writes there.
    const fs::path first = *path.begin();
    if (first == kJournalFolderName || first == KeptEdits::kFolderName)
        return false;
    // ".." would lead out of the folder, as in "sub/../../x". A trailing slash, as in "sub/",
    // yields an empty last part and is refused too.
    for (const fs::path& part : path)
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

RunLog parseRunLog(const QByteArray& text)
{
    RunLog log;
    const qsizetype end = text.lastIndexOf('\n'); // a line cut by a crash was never acted on
    if (end < 0)
        return log;
    // The last line break is left out, or split() would add an empty line at the end, which would
    // make every log invalid.
    const QList<QByteArray> lines = text.left(end).split('\n');
    if (!headFrom(lines, &log.head))
        return log;
    using State = RunLog::State;
    // Head and state stay as read so far; only `valid` and the steps tell that the log is
    // unusable.
    const auto invalid = [&log] {
        log.valid = false;
        log.steps.clear();
        return log;
    };
    // A log of the head alone skips this loop and is a valid open run without steps.
    for (const QByteArray& line : lines.mid(5)) {
        // The state lines, each only where its state may follow.
        const std::pair<const char*, std::pair<State, State>> moves[] = {
            {"committed", {State::Open, State::Committed}},
            {"put-back", {State::Open, State::PutBack}},
            {"undoing", {State::Committed, State::Undoing}},
            {"undone", {State::Undoing, State::Undone}},
        };
        const auto move = std::find_if(std::begin(moves), std::end(moves),
                                       [&line](const auto& m) { return line == m.first; });
        if (move != std::end(moves)) {
            // So a second "committed" is refused, as is "undone" straight after "committed", with
            // no "undoing" between.
            if (log.state != move->second.first)
                return invalid();
            log.state = move->second.second;
            continue;
        }
        if (log.state != State::Open)
            return invalid(); // steps come before the run's end
        // split() gives at least one field even for an empty line, so f[0] exists here and in
        // stepFrom().
        const QList<QByteArray> f = line.split(' ');
        if (f[0] == "dropped" && f.size() == 2) {
            fs::path path;
            if (!pathFrom(f[1], &path))
                return invalid();
            // Searched from the end, since a file extracted and then recoded has two steps with
            // one path, and only the later is taken back.
            const auto last = std::find_if(log.steps.rbegin(), log.steps.rend(),
                                           [&](const RunStep& step) { return step.path == path; });
            if (last == log.steps.rend())
                return invalid(); // Lindrel takes back only a step it wrote
            // base() of a reverse iterator points one past its element, hence the next(): for
            // steps A, B with B found, base() alone would be the end.
            log.steps.erase(std::next(last).base());
            continue;
        }
        RunStep step;
        if (!stepFrom(f, &step))
            return invalid();
        log.steps.push_back(std::move(step));
    }
    // Set only once every line has passed; the early returns leave it false.
    log.valid = true;
    return log;
}

QByteArray headLines(const RunHead& head)
{
    return QByteArray(kMagic) + "\nfolder " + QByteArray::number(head.folder.device) + ' ' +
           QByteArray::number(head.folder.inode) + ' ' + QByteArray::number(head.folder.bornNs) +
           "\nsequence " + QByteArray::number(head.sequence) + "\ncommand " +
           commandName(head.command) + "\nstarted " + QByteArray::number(head.started) + '\n';
}

QByteArray stepLines(const std::vector<RunStep>& steps)
{
    QByteArray lines;
    for (const RunStep& step : steps) {
        const QByteArray path = hexOf(step.path.native());
        // The kind is asked before made(): folder and temporary steps have no old version either,
        // so made() is true for them as well.
        if (step.kind == RunStep::Kind::FolderMade) {
            lines += "made-folder " + path + '\n';
        } else if (step.kind == RunStep::Kind::Temporary) {
            lines += "temporary " + path + ' ' + hexOf(step.temporary) + '\n';
        } else if (step.made()) {
            lines +=
                "made " + path + ' ' + hexOf(step.temporary) + ' ' + textOf(step.written) + '\n';
        } else {
            // Where none is kept, the end reads "- 0 0 0 0 -", which holds the count at seventeen
            // fields.
            lines += "replaced " + path + ' ' + hexOf(step.temporary) + ' ' + textOf(step.written) +
                     ' ' + textOf(step.old) + ' ' +
                     (step.keepsOld() ? QByteArray::number(step.kept) : QByteArray("-")) + ' ' +
                     textOf(step.keepsOld() ? step.keptState : FileState()) + ' ' +
                     (!step.keepsOld()    ? "-"
                      : step.keptIsTheirs ? "theirs"
                                          : "ours") +
                     '\n';
        }
    }
    return lines;
}

// Names only the path; which step it means follows from its place in the log, so it must be
// written before another step for that path.
QByteArray droppedLine(const fs::path& path)
{
    return "dropped " + hexOf(path.native()) + '\n';
}

// These words must equal those in the `moves` table of parseRunLog().
QByteArray stateLine(RunLog::State state)
{
    switch (state) {
    case RunLog::State::Committed:
        return "committed\n";
    case RunLog::State::PutBack:
        return "put-back\n";
    case RunLog::State::Undoing:
        return "undoing\n";
    case RunLog::State::Undone:
        return "undone\n";
    case RunLog::State::Open:
        break;
    }
    // Where asserts are compiled out, the caller gets an empty array.
    Q_ASSERT_X(false, "stateLine", "a run is opened by its head, not by a state line");
    return {};
}

} // namespace lindrel
