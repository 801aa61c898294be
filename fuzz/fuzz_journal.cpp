// Putting back and undoing runs whose logs are any bytes planted in a folder's journal: whatever a
// log says, Lindrel never touches anything outside the folder, never puts at a name anything but
// what it held or a kept old version, and never loses a person's file the log does not claim as
// the run's own.
//
// The sandbox, made once per process in $LINDREL_FUZZ_DIR when set, else on /dev/shm when there
// is one, else in the system's temporary folder, holds:
//   outside/        VICTIM.TXT, sub/NOTE.TXT and "self", a link to VICTIM.TXT: never to change
//   work/           the working folder, made anew for each input:
//     UT1.TXT, UT2.TXT, news/TV.TXT   listings (code page 866), each unlike any other file
//     tv/                             an empty folder
//     out -> outside/, INTER.TXT -> outside/VICTIM.TXT     links out of the folder
//     .lindrel/runs/20270104-101500-000-0001/   the first run's folder:
//       journal   the input (its part before "@RUN"), tokens replaced
//       kept-0, kept-1    old versions, regular files unlike the listings
//       kept-2 -> outside/VICTIM.TXT, scratch -> outside/     links planted among them
//     .lindrel/runs/20270104-101600-000-0002/   only when the input holds "@RUN": the same, with
//       the input after it as its journal and kept files of its own
//
// So that the logs get past the checks of what the files are, these tokens in a log are replaced
// before it is planted (a token that does not close is left as it is):
//   @R          the id of the run whose log it is (replaced first, so it may stand in the others)
//   @F          "DEV INO BORN_NS" of work/: the folder the journal belongs to
//   @S0 @S1 @S2 "DEV INO SIZE MTIME_NS" of this run's kept-0, kept-1, kept-2 (lstat)
//   @U1 @U2 @U3 the same of UT1.TXT, UT2.TXT, news/TV.TXT
//   @T{path}    the same of work/path, "0 0 0 0" where nothing is (path: up to 255 bytes)
//   @I{path}    "DEV INO" of work/path, "0 0" where nothing is
//   @H{text}    the hex of the bytes of text (up to 255), as a log writes a path or a name
//
// Then recoverInterruptedRuns(work) and undoLastRun(work, Wait::No), twice, run, and these must
// hold (a log that counts is a valid one, per parseRunLog, of this folder, Open, Committed or
// Undoing: one that puts back or undoes something; the folder is work/ without .lindrel):
//  1. Nothing outside the folder changes: beside work/ there is only outside/, which holds the
//     same names, kinds, bytes, link targets, inodes, modes and times as before.
//  2. Each name in the folder, outside the kept edits (KeptEdits), holds what it held before or
//     the bytes of a regular kept-N a planted run's folder held: a file holds its own old bytes
//     or a kept version's, a link is the link it was, a folder was a folder. Nothing else
//     appears, but the kept edits' folder. In there, each file holds the bytes of a file the
//     folder held before or of a kept version, each link is one the folder held.
//  3. Every regular file the folder held before has its bytes in a regular file of the folder
//     afterwards (at its name, in the kept edits, or at another name when a kept version has
//     the same bytes), unless a log that counts claims it as the run's: a step for its path
//     whose new version is its very state (DEV INO SIZE MTIME_NS), or a step beside it naming it
//     as its temporary whose new or old version is its inode (DEV INO).
//  4. Where no log counts, the folder is as it was, inodes included, and the run folders of
//     logs that are invalid, of another folder or Undone keep their files as planted.
//  5. Every file reported as set aside among the kept edits is there, and every path reported is
//     below the folder; the journal opens each time.
//  6. A valid log reads back the same once written again from what was read of it.
// A name in a log is taken as the system takes it: up to a NUL byte in it.

#include "fileio/FileState.h"
#include "fileio/Journal.h"
#include "fileio/JournalFormat.h"
#include "fileio/KeptEdits.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "jobs/Undo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <ftw.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace lindrel;
namespace fs = std::filesystem;

namespace {

constexpr const char* kRunIds[] = {"20270104-101500-000-0001", "20270104-101600-000-0002"};
constexpr char kSecondRun[] = "@RUN";

// The person's files, each unlike any other so that its bytes tell where it went.
constexpr std::pair<const char*, const char*> kListings[] = {
    {"UT1.TXT", "06:00 \x84\xAE\xA1\xE0\xAE\xA5 \xE3\xE2\xE0\xAE\r\n"},
    {"UT2.TXT", "09:00 \x8D\xAE\xA2\xAE\xE1\xE2\xA8\r\n"},
    {"news/TV.TXT", "21:00 \x82\xE0\xA5\xAC\xEF\r\n"},
};

void fail(const char* what, const std::string& path)
{
    std::fprintf(stderr, "%s: %s\n", what, path.c_str());
    FUZZ_CHECK(false);
}

// `name` in `folder`, given as a path below the work folder ("" for the work folder itself).
std::string pathBelow(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    if (!path.empty())
        path += '/';
    path += name;
    return path;
}

std::string readFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    std::string bytes;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        FUZZ_CHECK(got >= 0);
        if (got == 0)
            break;
        bytes.append(block, std::size_t(got));
    }
    ::close(fd);
    return bytes;
}

void writeFile(const std::string& path, const void* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, static_cast<const char*>(data) + done, size - done);
        FUZZ_CHECK(n > 0);
        done += std::size_t(n);
    }
    FUZZ_CHECK(::close(fd) == 0);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    writeFile(path, bytes.data(), bytes.size());
}

void removeTree(const std::string& path)
{
    const auto remove = [](const char* name, const struct stat*, int kind, FTW*) {
        return kind == FTW_DP ? ::rmdir(name) : ::unlink(name);
    };
    FUZZ_CHECK(::nftw(path.c_str(), remove, 16, FTW_DEPTH | FTW_PHYS) == 0);
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    FUZZ_CHECK(dir != nullptr);
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// One name in a tree, as lstat() finds it.
struct Entry {
    enum class Kind { Folder, File, Link, Other };
    Kind kind = Kind::Other;
    std::string data; // a file's bytes, a link's target
    struct stat st {};
};
// By path below the tree's top ("" for the top itself).
using Tree = std::map<std::string, Entry>;

// Everything below `top`, never following a link; `skip` names paths left out with their content.
void walk(const std::string& top, Tree* tree, const std::set<std::string>& skip = {},
          const std::string& below = {})
{
    const std::string path = below.empty() ? top : top + '/' + below;
    Entry entry;
    FUZZ_CHECK(::lstat(path.c_str(), &entry.st) == 0);
    if (S_ISDIR(entry.st.st_mode)) {
        entry.kind = Entry::Kind::Folder;
        for (const std::string& name : namesIn(path)) {
            const std::string inner = pathBelow(below, name);
            if (!skip.count(inner))
                walk(top, tree, skip, inner);
        }
    } else if (S_ISREG(entry.st.st_mode)) {
        entry.kind = Entry::Kind::File;
        entry.data = readFile(path);
    } else if (S_ISLNK(entry.st.st_mode)) {
        entry.kind = Entry::Kind::Link;
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        FUZZ_CHECK(n >= 0);
        entry.data.assign(target, std::size_t(n));
    }
    (*tree)[below] = std::move(entry);
}

// Whether two trees have the same names, kinds, bytes and inodes; `whole` compares the modes and
// the times of every name, folders included, as well.
bool same(const Tree& a, const Tree& b, bool whole)
{
    const auto time = [](const struct stat& st) {
        return std::make_pair(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    };
    if (a.size() != b.size())
        return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
        const Entry& e = x->second;
        const Entry& f = y->second;
        if (x->first != y->first || e.kind != f.kind || e.data != f.data)
            return false;
        if (e.kind != Entry::Kind::Folder && e.st.st_ino != f.st.st_ino)
            return false;
        if (whole && (e.st.st_ino != f.st.st_ino || e.st.st_mode != f.st.st_mode ||
                      time(e.st) != time(f.st)))
            return false;
    }
    return true;
}

std::optional<struct stat> statOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

QByteArray stateText(const std::optional<struct stat>& st)
{
    if (!st)
        return "0 0 0 0";
    const FileState s = FileState::of(*st);
    return QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) + ' ' +
           QByteArray::number(s.size) + ' ' + QByteArray::number(s.modifiedNs);
}

QByteArray idText(const std::optional<struct stat>& st)
{
    if (!st)
        return "0 0";
    return QByteArray::number(quint64(st->st_dev)) + ' ' + QByteArray::number(quint64(st->st_ino));
}

// A name as the system takes it: up to a NUL byte.
std::string systemName(const std::string& name)
{
    return name.substr(0, name.find('\0'));
}

// The path of a step below the folder as the system finds it: its parts joined by one '/'.
std::string joined(const fs::path& path)
{
    std::string text;
    for (const fs::path& part : path) {
        if (part.empty())
            continue;
        text += (text.empty() ? "" : "/") + systemName(part.native());
    }
    return text;
}

struct Sandbox {
    std::string root;
    std::string outside;
    std::string work;
    Tree outsideBefore;

    Sandbox()
    {
        root = makeFuzzScratch();
        outside = root + "/outside";
        work = root + "/work";
        FUZZ_CHECK(::mkdir(outside.c_str(), 0755) == 0);
        FUZZ_CHECK(::mkdir((outside + "/sub").c_str(), 0755) == 0);
        writeFile(outside + "/VICTIM.TXT", std::string("06:00 victim\r\n"));
        writeFile(outside + "/sub/NOTE.TXT", std::string("a note\r\n"));
        FUZZ_CHECK(::symlink("VICTIM.TXT", (outside + "/self").c_str()) == 0);
        walk(outside, &outsideBefore);
    }

    ~Sandbox()
    {
        if (statOf(root))
            removeTree(root);
    }
};

Sandbox& sandbox()
{
    static Sandbox s;
    return s;
}

// The identity of work/ as a journal records it.
FolderId workId(const Sandbox& box)
{
    const int fd = ::open(box.work.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const FolderId id = FolderId::ofFolder(fd);
    ::close(fd);
    return id;
}

// One run planted in the journal.
struct PlantedRun {
    std::string id;
    std::string folder;
    QByteArray log; // as planted, tokens replaced
    RunLog read;    // as parseRunLog reads it
    Tree before;    // the run's folder as planted
};

// The log `text` with its tokens replaced, for the run `run`.
QByteArray expand(QByteArray text, const Sandbox& box, const PlantedRun& run)
{
    text.replace("@R", QByteArray(run.id.c_str()));
    const std::pair<const char*, std::string> fixed[] = {
        {"@S0", run.folder + "/kept-0"}, {"@S1", run.folder + "/kept-1"},
        {"@S2", run.folder + "/kept-2"}, {"@U1", box.work + "/UT1.TXT"},
        {"@U2", box.work + "/UT2.TXT"},  {"@U3", box.work + "/news/TV.TXT"},
    };
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != '@') {
            out += text[i++];
            continue;
        }
        const QByteArray kind = text.mid(i + 1, 2);
        if (kind == "H{" || kind == "T{" || kind == "I{") {
            const qsizetype close = text.indexOf('}', i + 3);
            if (close >= 0 && close - (i + 3) <= 255) {
                const QByteArray inner = text.mid(i + 3, close - (i + 3));
                const std::string path = box.work + '/' + inner.toStdString();
                out += kind == "H{"   ? inner.toHex()
                       : kind == "T{" ? stateText(statOf(path))
                                      : idText(statOf(path));
                i = close + 1;
                continue;
            }
        }
        if (text.mid(i, 2) == "@F") {
            const FolderId work = workId(box);
            out += QByteArray::number(work.device) + ' ' + QByteArray::number(work.inode) + ' ' +
                   QByteArray::number(work.bornNs);
            i += 2;
            continue;
        }
        bool replaced = false;
        for (const auto& [token, path] : fixed) {
            if (text.mid(i, 3) == token) {
                out += stateText(statOf(path));
                i += 3;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

void plant(const Sandbox& box, const QByteArray& input, std::vector<PlantedRun>* runs)
{
    FUZZ_CHECK(::mkdir(box.work.c_str(), 0755) == 0);
    FUZZ_CHECK(::mkdir((box.work + "/news").c_str(), 0755) == 0);
    FUZZ_CHECK(::mkdir((box.work + "/tv").c_str(), 0755) == 0);
    for (const auto& [name, bytes] : kListings)
        writeFile(box.work + '/' + name, bytes, std::strlen(bytes));
    FUZZ_CHECK(::symlink(box.outside.c_str(), (box.work + "/out").c_str()) == 0);
    FUZZ_CHECK(
        ::symlink((box.outside + "/VICTIM.TXT").c_str(), (box.work + "/INTER.TXT").c_str()) == 0);
    const std::string runsFolder = box.work + '/' + FolderJournal::kFolderName + "/runs";
    FUZZ_CHECK(::mkdir((box.work + '/' + FolderJournal::kFolderName).c_str(), 0700) == 0);
    FUZZ_CHECK(::mkdir(runsFolder.c_str(), 0700) == 0);

    const qsizetype split = input.indexOf(kSecondRun);
    const QByteArray logs[] = {split < 0 ? input : input.left(split),
                               split < 0 ? QByteArray()
                                         : input.mid(split + qsizetype(std::strlen(kSecondRun)))};
    const std::size_t count = split < 0 ? 1 : 2;
    for (std::size_t i = 0; i < count; ++i) {
        PlantedRun run;
        run.id = kRunIds[i];
        run.folder = runsFolder + '/' + run.id;
        FUZZ_CHECK(::mkdir(run.folder.c_str(), 0700) == 0);
        const std::string number = std::to_string(i + 1);
        writeFile(run.folder + "/kept-0", "run " + number + ", kept old version 0\n");
        writeFile(run.folder + "/kept-1", "run " + number + ", kept old version 1, longer\n");
        FUZZ_CHECK(::symlink((box.outside + "/VICTIM.TXT").c_str(),
                             (run.folder + "/kept-2").c_str()) == 0);
        FUZZ_CHECK(::symlink(box.outside.c_str(), (run.folder + "/scratch").c_str()) == 0);
        runs->push_back(std::move(run));
    }
    // Every file in place before any token is replaced, so that a log may name the other run's.
    for (std::size_t i = 0; i < count; ++i) {
        PlantedRun& run = (*runs)[i];
        run.log = expand(logs[i], box, run);
        writeFile(run.folder + "/journal", run.log.constData(), std::size_t(run.log.size()));
        run.read = parseRunLog(run.log);
    }
    for (PlantedRun& run : *runs)
        walk(run.folder, &run.before);
}

bool sameStep(const RunStep& a, const RunStep& b)
{
    return a.kind == b.kind && a.path == b.path && a.temporary == b.temporary &&
           a.written == b.written && a.old == b.old && a.kept == b.kept &&
           (!a.keepsOld() || a.keptState == b.keptState);
}

// A valid log, written again from what was read of it, reads the same.
void checkReadsBack(const RunLog& log)
{
    if (!log.valid)
        return;
    QByteArray text = headLines(log.head) + stepLines(log.steps);
    using State = RunLog::State;
    const State order[] = {State::Committed, State::Undoing, State::Undone};
    if (log.state == State::PutBack)
        text += stateLine(State::PutBack);
    for (const State state : order) {
        if (log.state == State::Open || log.state == State::PutBack)
            break;
        text += stateLine(state);
        if (state == log.state)
            break;
    }
    const RunLog again = parseRunLog(text);
    FUZZ_CHECK(again.valid);
    FUZZ_CHECK(again.state == log.state);
    FUZZ_CHECK(again.head.folder == log.head.folder && again.head.sequence == log.head.sequence &&
               again.head.command == log.head.command && again.head.started == log.head.started);
    FUZZ_CHECK(again.steps.size() == log.steps.size());
    for (std::size_t i = 0; i < log.steps.size(); ++i)
        FUZZ_CHECK(sameStep(again.steps[i], log.steps[i]));
}

void checkReport(const PutBackReport& report, const Sandbox& box)
{
    const fs::path edits = fs::path(box.work) / KeptEdits::kFolderName;
    for (const fs::path& kept : report.keptAs) {
        if (kept.parent_path() != edits || !statOf(kept.native()))
            fail("reported as kept, but not among the kept edits", kept.native());
    }
    for (const auto* paths : {&report.restored, &report.removed, &report.edited, &report.keptAs})
        for (const fs::path& path : *paths)
            if (path.native().compare(0, box.work.size() + 1, box.work + '/') != 0)
                fail("reported outside the folder", path.native());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Sandbox& box = sandbox();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<PlantedRun> runs;
    plant(box, input, &runs);
    const std::string journal = FolderJournal::kFolderName;
    const std::string edits = KeptEdits::kFolderName;
    Tree before;
    walk(box.work, &before, {journal});

    struct stat workStat {};
    FUZZ_CHECK(::stat(box.work.c_str(), &workStat) == 0);
    const FolderId folder = workId(box);
    // What the logs that count claim as the run's: a new version at a path, and temporaries.
    bool anyCounts = false;
    std::set<std::tuple<std::string, quint64, quint64, qint64, qint64>> runsVersions;
    std::set<std::tuple<std::string, quint64, quint64>> runsTemporaries;
    std::set<std::string> keptBytes;
    for (const PlantedRun& run : runs) {
        checkReadsBack(run.read);
        for (const auto& [path, entry] : run.before)
            if (entry.kind == Entry::Kind::File && path.compare(0, 5, "kept-") == 0)
                keptBytes.insert(entry.data);
        using State = RunLog::State;
        const State state = run.read.state;
        if (!run.read.valid || !(run.read.head.folder == folder) ||
            (state != State::Open && state != State::Committed && state != State::Undoing))
            continue;
        anyCounts = true;
        for (const RunStep& step : run.read.steps) {
            if (step.kind != RunStep::Kind::Replaced)
                continue;
            const FileState& w = step.written;
            runsVersions.insert({joined(step.path), w.device, w.inode, w.size, w.modifiedNs});
            const std::string beside = joined(step.path.parent_path());
            const std::string name = systemName(step.temporary);
            const std::string temporary = pathBelow(beside, name);
            runsTemporaries.insert({temporary, step.written.device, step.written.inode});
            if (!step.made())
                runsTemporaries.insert({temporary, step.old.device, step.old.inode});
        }
    }

    checkReport(recoverInterruptedRuns(box.work), box);
    for (int i = 0; i < 2; ++i) {
        const UndoReport undo = undoLastRun(box.work, FolderJournal::Wait::No);
        FUZZ_CHECK(!undo.journal.failed());
        checkReport(undo.recovered, box);
        checkReport(undo.files, box);
    }

    // 1. Nothing outside.
    FUZZ_CHECK(namesIn(box.root).size() == 2 && statOf(box.outside) && statOf(box.work));
    Tree outsideAfter;
    walk(box.outside, &outsideAfter);
    FUZZ_CHECK(same(outsideAfter, box.outsideBefore, true));

    Tree after;
    walk(box.work, &after, {journal});
    // 4. Nothing done where nothing counts; runs not acted on stay as planted.
    if (!anyCounts)
        FUZZ_CHECK(same(after, before, false));
    for (const PlantedRun& run : runs) {
        if (run.read.valid && run.read.head.folder == folder &&
            run.read.state != RunLog::State::Undone)
            continue;
        Tree now;
        walk(run.folder, &now);
        if (!same(now, run.before, false))
            fail("a run not acted on changed", run.id);
    }

    // 2. Each name holds what it held, or a kept version.
    std::set<std::string> filesBefore;
    std::set<std::string> linksBefore;
    for (const auto& [path, entry] : before) {
        if (entry.kind == Entry::Kind::File)
            filesBefore.insert(entry.data);
        else if (entry.kind == Entry::Kind::Link)
            linksBefore.insert(entry.data);
    }
    std::set<std::string> filesAfter;
    for (const auto& [path, entry] : after) {
        if (entry.kind == Entry::Kind::File)
            filesAfter.insert(entry.data);
        if (path.empty())
            continue;
        if (entry.kind == Entry::Kind::Other)
            fail("neither a file, a link nor a folder", path);
        if (path == edits && entry.kind == Entry::Kind::Folder)
            continue;
        if (path.compare(0, edits.size() + 1, edits + '/') == 0) {
            if ((entry.kind == Entry::Kind::File && !filesBefore.count(entry.data) &&
                 !keptBytes.count(entry.data)) ||
                (entry.kind == Entry::Kind::Link && !linksBefore.count(entry.data)))
                fail("among the kept edits, neither a file of the folder nor a kept one", path);
            continue;
        }
        const auto was = before.find(path);
        const bool sameKind = was != before.end() && was->second.kind == entry.kind;
        const bool held =
            sameKind && (entry.kind == Entry::Kind::Folder || was->second.data == entry.data);
        if (!held && !(entry.kind == Entry::Kind::File && keptBytes.count(entry.data)))
            fail("holds neither what it held nor a kept version", path);
    }

    // 3. No file of the person's lost, but those the logs claim as the run's.
    for (const auto& [path, entry] : before) {
        if (entry.kind != Entry::Kind::File || filesAfter.count(entry.data))
            continue;
        const FileState state = FileState::of(entry.st);
        if (runsVersions.count({path, state.device, state.inode, state.size, state.modifiedNs}) ||
            runsTemporaries.count({path, state.device, state.inode}))
            continue;
        fail("lost", path);
    }

    removeTree(box.work);
    return 0;
}
