#pragma once

#include "convert/RecodeFile.h"
#include "fileio/CancelToken.h"
#include "fileio/Run.h"

#include <QList>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace lindrel {

// What became of one file of a job.
struct FileOutcome {
    std::filesystem::path name; // as it was given, or as it was found in the working folder
    int position = 0;           // listed files: the file's place in the list, 1 to 8
    RecodeOutcome verdict = RecodeOutcome::Failed;
    TextKind source = TextKind::Unsure; // what the text was taken for
    FileError error;                    // when it failed: the step, the file and the reason
};

// What a job does after a file has failed.
enum class OnFailure {
    Stop, // the files after it are not touched (the list conversion, the one-click run)
    GoOn, // the next file is tried (dropped files, files handed to the program)
};

struct RecodeReport {
    QList<FileOutcome> outcomes;                   // one per file tried, in order
    std::vector<std::filesystem::path> notReached; // after a stop: the names that were not tried

    bool failed() const;
    std::vector<std::filesystem::path> namesWith(RecodeOutcome verdict) const;
    // The files recoded or converted from `source`.
    std::vector<std::filesystem::path> namesFrom(TextKind source) const;
    QList<FileError> errors() const;
};

using OutcomeSink = std::function<void(const FileOutcome&)>;

// What a recoding job is asked to do, option by option, each named where it is given:
//   recodeEach(RecodeRequest(paths).onFailure(OnFailure::GoOn).inRun(&run))
template <typename Request> struct RecodeOptions {
    OnFailure policy = OnFailure::Stop;
    OutcomeSink onOutcome; // each outcome as it comes
    const CancelToken* cancel = nullptr;
    Run* run = nullptr; // the run the files are recorded in; none: no journal at all

    Request& onFailure(OnFailure value) { return set(policy, value); }
    Request& reporting(OutcomeSink value) { return set(onOutcome, std::move(value)); }
    Request& cancelledBy(const CancelToken* value) { return set(cancel, value); }
    Request& inRun(Run* value) { return set(run, value); }

protected:
    template <typename T, typename V> Request& set(T& field, V&& value)
    {
        field = std::forward<V>(value);
        return static_cast<Request&>(*this);
    }
};

struct RecodeRequest : RecodeOptions<RecodeRequest> {
    explicit RecodeRequest(std::vector<std::filesystem::path> files)
        : names(std::move(files))
    {
    }
    std::vector<std::filesystem::path> names;
    SourceEncoding source = SourceEncoding::Detect; // or what the user says the files are in

    RecodeRequest& from(SourceEncoding value) { return set(source, value); }
};

// Recodes the files one after the other with RecodeFile, in the order given, and hands each
// outcome on as it comes. The cancel token stops the job: the file under way is left as it was
// and fails with step Cancelled, and the job stops there whatever the policy. With a run, every
// file is recorded in the journal of its own folder (Run), which the caller commits or puts
// back.
RecodeReport recodeEach(const RecodeRequest& request);

// The list conversion and the one-click run: each name of the list is found in the working
// folder with findListedFile (whatever its letter case, links followed only inside the folder)
// and recoded there. Empty names (unused fields of the list) are skipped. Outcomes carry the
// path of the file found and its place in the list. With a run, the files are recorded in the
// working folder's journal.
struct ListedRecodeRequest : RecodeOptions<ListedRecodeRequest> {
    ListedRecodeRequest(std::filesystem::path workFolder, QStringList listed)
        : folder(std::move(workFolder))
        , list(std::move(listed))
    {
    }
    std::filesystem::path folder;
    QStringList list;
};
RecodeReport recodeListed(const ListedRecodeRequest& request);

// Enters the folder open as `folderFd` for `run` (Run::enter), before any file there is read;
// false, with `error` set (step Busy, or the journal's own failure), when it cannot be. Without
// a run there is nothing to enter.
bool enterFolder(Run* run, int folderFd, const std::filesystem::path& folder,
                 const std::filesystem::path& shown, FileError* error);

} // namespace lindrel
