#pragma once

#include "extract/ExtractionError.h"
#include "fileio/CancelToken.h"
#include "fileio/Run.h"
#include "jobs/RecodeJob.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace lindrel {

// What the one-click job reports as it goes, in this order: Extracting while the archive is
// read, Extracted once, FileDone for each file of DefaultFileList that was tried, Finished when
// all eight are done.
struct OneClickStep {
    enum class Kind { Extracting, Extracted, FileDone, Finished };
    Kind kind = Kind::Extracted;
    // Extracting: the entry being extracted and how much of the archive is read, in thousandths;
    // reported when that share moves (never back), at most once for each thousandth.
    QString entry;
    int readPerMille = 0;
    int file = -1;       // FileDone: the file's position in DefaultFileList, 0 to 7
    FileOutcome outcome; // FileDone: what became of it
};

struct OneClickReport {
    std::filesystem::path archive;                // the archive the run read
    ExtractionError extraction;                   // failed: then nothing was recoded
    std::vector<std::filesystem::path> extracted; // the full path of each file the extraction wrote
    // The eight files: every one the archive brought is tried, the missing ones fail last.
    RecodeReport recoding;
    // *.txt files the archive brought beside the eight: extracted, not recoded.
    std::vector<std::filesystem::path> others;
    // Listings a person had changed and chose to keep (EditChoices::keep): neither extracted
    // nor recoded.
    std::vector<std::filesystem::path> keptAsEdited;

    bool failed() const { return extraction.failed() || recoding.failed(); }
    // The first `count` listings of DefaultFileList in its order, as found in the folder: those
    // recoded and those kept as a person edited them.
    std::vector<std::filesystem::path> listings(std::size_t count) const;
    bool cancelled() const;
    // After a recoding that stopped: the listings the extraction wrote that are still as the
    // archive brought them (the one that failed, and those not reached), spelled as on disk.
    std::vector<std::filesystem::path> extractedNotRecoded() const;
};

// What the one-click job is asked to do, option by option, each named where it is given:
//   extractAndConvert(OneClickRequest(archive, folder, run).cancelledBy(cancel))
struct OneClickRequest {
    OneClickRequest(std::filesystem::path archiveFile, std::filesystem::path workFolder, Run& run)
        : archive(std::move(archiveFile))
        , folder(std::move(workFolder))
        , run(run)
    {
    }
    std::filesystem::path archive;
    std::filesystem::path folder;
    Run& run;
    std::function<void(const OneClickStep&)> onStep; // as the job goes
    const CancelToken* cancel = nullptr;
    QByteArray passphrase; // opens an encrypted ZIP archive (extractTextFiles)

    OneClickRequest& reporting(std::function<void(const OneClickStep&)> value)
    {
        onStep = std::move(value);
        return *this;
    }
    OneClickRequest& cancelledBy(const CancelToken* value)
    {
        cancel = value;
        return *this;
    }
    OneClickRequest& withPassphrase(QByteArray value)
    {
        passphrase = std::move(value);
        return *this;
    }
};

// The one-click job, as a step of the request's run: extracts every *.txt of the archive into
// the folder, then recodes the eight files of DefaultFileList there (found whatever their
// letter case, see recodeListed), in order, stopping at the first failure. Nothing is recoded
// unless the extraction succeeded, and a listing the archive did not hold stops the run there
// (NotInArchive): yesterday's file of that name is not even opened, only named. A listing a
// person changed and chose to keep is neither extracted nor recoded (EditChoices).
OneClickReport extractAndConvert(const OneClickRequest& request);

} // namespace lindrel
