#pragma once

#include "fileio/FileState.h"

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <string>
#include <vector>

namespace lindrel {

// The log of one run: the text file ".lindrel/runs/<id>/journal". Every line ends in "\n" and is
// flushed to the disk before what it says is done; a last line cut short by a crash was never
// acted on and is not read. Fields are separated by one blank. PATH is a path below the folder
// the journal belongs to, and NAME a file name beside the file, both written as the hex of their
// bytes ("-" for none); STATE is four decimal numbers, "DEV INO SIZE MTIME_NS" (FileState;
// "0 0 0 0" for none).
//
//   log    = head step* state-line*
//   head   = "lindrel journal 2"
//            "folder" DEV INO BORN_NS    the folder the journal belongs to (FolderId; BORN_NS 0
//                                        where the file system keeps no birth time)
//            "sequence" N                the run's place among the folder's runs: 1, 2, ...
//            "command" COMMAND           one-click | extract | list | chosen-file |
//                                        dropped-files | recode
//            "started" SECONDS           since the epoch
//   step   = "made-folder" PATH          the run makes the empty folder PATH
//          | "made" PATH NAME STATE      the run puts a new file at PATH, where none was;
//                                        STATE is the new file, NAME its name before the swap
//          | "replaced" PATH NAME STATE OLD KEPT KEPTSTATE WHOSE
//                                        the run puts the file STATE at PATH over the file OLD;
//                                        the old version is kept as "kept-KEPT" beside the log,
//                                        found as KEPTSTATE ("-", "0 0 0 0" and "-" where the
//                                        run wrote the old version itself and keeps none).
//                                        WHOSE is "ours" where Lindrel wrote the old version,
//                                        "theirs" where it did not know it: a run removed by the
//                                        keeping rules gives such a version to the kept edits
//                                        instead of removing it
//          | "temporary" PATH NAME       the run is about to write a new version of PATH as the
//                                        file NAME beside it, on a file system without unnamed
//                                        files: put back, that file goes unless a later step
//                                        names it
//          | "dropped" PATH              takes back the last step for PATH: it failed before
//                                        it was done
//   state-line = "committed" | "put-back" | "undoing" | "undone"
//
// A run is in one of five states; a state line moves it on, and no other order is valid:
//
//   Open       the head is written; each step may be done, half done or not begun. A run found
//              Open by the next command in the folder was cut short by a crash: put back.
//   Committed  "committed": every step is done and every new name is on the disk; the kept old
//              versions are what an undo brings back.
//   PutBack    Open --"put-back"--> every step is taken back, the folder as before the run; the
//              run's folder is removed right after, so it is seldom seen.
//   Undoing    Committed --"undoing"--> an undo has begun; steps may be taken back in part. The
//              next command in the folder takes them all back.
//   Undone     Undoing --"undone"--> every step is taken back; the kept versions are back in
//              their places, so nothing of the run remains but its log.
//
// Any line Lindrel does not write, in any place it does not write it, makes the whole log
// invalid: nothing in it is acted on.

// The commands that change files, each one run.
enum class RunCommand {
    OneClick,       // extract and convert
    ExtractOnly,    // the picture button
    ListConversion, // the list of files
    ChosenFile,     // the file picked in the dialog
    DroppedFiles,   // dropped on the window, or handed to it
    Recode,         // lindrel --recode
};

// One step of a run, as its log holds it. Paths are below the journal's folder.
struct RunStep {
    enum class Kind {
        FolderMade, // the run made this folder
        Replaced,   // the run put a new version at `path`, over an old one or where none was
        Temporary,  // the run writes a new version of `path` as `temporary`, a name beside it
    };
    Kind kind = Kind::Replaced;
    std::filesystem::path path;
    std::string temporary; // the new version's name beside the file before the swap
    FileState written;     // the new version
    FileState old;         // the version it replaced (none: the run made the file)
    int kept = -1;         // the number of the kept old version; -1 when none is kept
    FileState keptState;   // the kept old version as it was kept
    // The kept old version is none Lindrel is known to have written: it outlives the run among
    // the kept edits.
    bool keptIsTheirs = false;

    bool made() const { return old.isNone(); }
    bool keepsOld() const { return kept >= 0; }
};

// The head of a run's log.
struct RunHead {
    FolderId folder;
    quint64 sequence = 0;
    RunCommand command = RunCommand::Recode;
    qint64 started = 0;
};

// A run as its log tells it.
struct RunLog {
    enum class State { Open, Committed, PutBack, Undoing, Undone };
    bool valid = false; // a log in this format: every line in its place, every path inside
    RunHead head;
    State state = State::Open;
    std::vector<RunStep> steps; // the steps not taken back, in the order written
};

// Reads a log; an invalid one has no steps.
RunLog parseRunLog(const QByteArray& text);

// The lines of a log, as they are appended.
QByteArray headLines(const RunHead& head);
QByteArray stepLines(const std::vector<RunStep>& steps);
QByteArray droppedLine(const std::filesystem::path& path);
QByteArray stateLine(RunLog::State state); // Committed, PutBack, Undoing or Undone

// The folder of a journal in the folder it belongs to.
constexpr const char* kJournalFolderName = ".lindrel";

// Whether `path` may be named in a log: relative, below the folder, without "." or "..", and
// neither in the journal nor among the kept edits.
bool isPathInsideFolder(const std::filesystem::path& path);

} // namespace lindrel
