#pragma once

#include "convert/TextDetector.h"
#include "fileio/CancelToken.h"
#include "fileio/FileError.h"
#include "fileio/FilePlace.h"
#include "fileio/Run.h"

#include <filesystem>

namespace lindrel {

enum class RecodeOutcome {
    Recoded,       // rewritten in code page 1251 with CR LF line breaks
    AlreadyCp1251, // left byte for byte as it was: recoding it again would destroy its text
    Failed,        // left as it was; the FileError says why
};

// Where the text comes from: found out from its bytes, or told by the user.
enum class SourceEncoding { Detect, Cp866, Cp1251, Utf8, Koi8r, Cp1125, Koi8u };

// Recodes the file `name` in place into code page 1251 with CR LF line breaks. A name without a
// folder is taken in the current folder; a symbolic link is followed, once (FilePlace).
//
// What the file is decides what is done (see TextDetector): text in code page 866 or plain
// ASCII is recoded (TextRecoder); UTF-8, KOI8-R, and Ukrainian 1125 and KOI8-U are converted
// (UnicodeRecoder); text already in code page 1251 is not touched. A file that is not a regular
// file (which is never opened), not a text, in a code page Lindrel does not convert, made of
// parts in different code pages (TextParts), whose code page the bytes do not tell for certain,
// that holds a character 1251 cannot, or that changes while it is read, is refused and left as
// it was. `from` overrides the detector.
//
// The file is streamed through a bounded buffer and replaced only by its complete new version
// (SafeRewrite): on any failure it keeps its old content and `error` receives the failed step,
// the file and the reason. `source` receives what the text was taken for. `cancel` is looked at
// between blocks; a cancelled rewrite leaves the file as it was (step Cancelled).
RecodeOutcome RecodeFile(const std::filesystem::path& name, FileError* error = nullptr,
                         SourceEncoding from = SourceEncoding::Detect, TextKind* source = nullptr,
                         const CancelToken* cancel = nullptr);

// The same for the file at `place`; with a journal, the old version is kept there and the step
// written down before the new version takes the file's place.
RecodeOutcome RecodeFile(const FilePlace& place, FileError* error = nullptr,
                         SourceEncoding from = SourceEncoding::Detect, TextKind* source = nullptr,
                         const CancelToken* cancel = nullptr, const JournalPlace& journal = {});

} // namespace lindrel
