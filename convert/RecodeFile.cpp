#include "convert/RecodeFile.h"

#include "convert/TextRecoder.h"
#include "convert/UnicodeRecoder.h"
#include "fileio/DiskSpace.h"
#include "fileio/FileDescriptor.h"
#include "fileio/SafeRewrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// The recoder's source for a text converted through Unicode.
UnicodeRecoder::Source unicodeSourceOf(TextKind kind)
{
    switch (kind) {
    case TextKind::Koi8r:
        return UnicodeRecoder::Source::Koi8r;
    case TextKind::Cp1125:
        return UnicodeRecoder::Source::Cp1125;
    case TextKind::Koi8u:
        return UnicodeRecoder::Source::Koi8u;
    default:
        return UnicodeRecoder::Source::Utf8;
    }
}

// Whether a recoding gives back the very bytes it read (plain ASCII with CR LF already). The
// output keeps up with the input but for a CR held back at a block's end, so each output chunk
// is compared with the input at the same place: the held byte, then the current block.
class SameBytes {
public:
    void add(const char* in, std::size_t inSize, const char* out, std::size_t outSize)
    {
        if (m_same && outSize > 0 && m_out < m_in) { // the byte held back from the last block
            m_same = m_out == m_in - 1 && *out == m_last;
            ++out;
            --outSize;
            ++m_out;
        }
        if (m_same && outSize > 0)
            m_same = m_out >= m_in && std::size_t(m_out - m_in) + outSize <= inSize &&
                     std::memcmp(in + (m_out - m_in), out, outSize) == 0;
        m_out += qint64(outSize);
        if (inSize > 0)
            m_last = in[inSize - 1];
        m_in += qint64(inSize);
    }
    bool same() const { return m_same && m_out == m_in; }

private:
    bool m_same = true;
    qint64 m_in = 0;  // bytes read so far
    qint64 m_out = 0; // bytes given out so far
    char m_last = 0;  // the last byte read
};

// One rewrite of one file: reads it block by block, once for the verdict and the 866 recoding
// together, again for the other encodings, and again for a look at its lines when the verdict
// asks for one.
class Rewrite {
public:
    Rewrite(const FilePlace& place, FileError* error, const CancelToken* cancel,
            const JournalPlace& journal)
        : m_place(place)
        , m_error(error)
        , m_cancel(cancel)
        , m_journal(journal)
        , m_in(new char[kBlockSize])
        , m_out(new char[TextRecoder::maxOutput(kBlockSize)])
    {
    }

    RecodeOutcome run(SourceEncoding from, TextKind* source);

private:
    RecodeOutcome fail(FileError failure)
    {
        failure.path = m_place.shown();
        if (m_error)
            *m_error = std::move(failure);
        return RecodeOutcome::Failed;
    }
    RecodeOutcome fail(FileError::Step step, int systemError = 0)
    {
        return fail(FileError::system(step, {}, systemError));
    }

    bool open();
    // Reads the next block into m_in; 0 at the end, -1 on failure (reported).
    qint64 readBlock();
    bool rewind();
    // Why the disk would not keep its reserve after `bytes` more of the new version, or
    // nothing; with `makeRoom`, the journal's oldest runs are removed first for the room.
    std::optional<FileError> noRoomFor(qint64 bytes, bool makeRoom);
    // Whether the disk keeps its reserve after `bytes` more of the new version (reported).
    bool roomFor(qint64 bytes);
    // Whether the file is still as it was when it was opened.
    bool unchanged();
    // With `judging`, what keeps the new version from being written (a folder that is not
    // writable, a full disk) is kept for later instead of failing: the verdict may need none.
    template <typename Recode, typename Stopped>
    RecodeOutcome stream(SafeRewrite& out, Recode recode, Stopped stopped, bool judging = false);
    RecodeOutcome install(SafeRewrite& out, const char* end);
    RecodeOutcome recodeFromCp866(TextDetector* detector, TextKind* source);
    RecodeOutcome convert(UnicodeRecoder::Source from);
    bool readParts(std::vector<TextParts::Part>* parts, Encoding whole);

    const FilePlace& m_place;
    FileError* m_error;
    const CancelToken* m_cancel;
    const JournalPlace m_journal;
    bool m_ascii = false; // the text is plain ASCII: its recoding may be the file itself
    // Why the new version could not be written while the verdict was not yet known.
    std::optional<FileError> m_cannotWrite;
    SameBytes m_same; // whether the 866 recoding gives back the file's own bytes
    FileDescriptor m_fd;
    struct stat m_start {};
    std::optional<DiskSpace> m_space; // of the file's disk, once it is open
    qint64 m_read = 0;
    const std::unique_ptr<char[]> m_in;
    const std::unique_ptr<char[]> m_out;
};

bool Rewrite::open()
{
    // The kind of file first: a pipe, a socket or a device is never opened, so no writer
    // waiting on a pipe is released and nothing of its data is taken.
    struct stat st {};
    if (::fstatat(m_place.folder(), m_place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        fail(FileError::Step::Open, errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        fail(FileError::Step::Changed); // the link was followed: this one came meanwhile
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        FileError error = FileError::system(FileError::Step::NotRegular, {}, 0);
        error.fileType = st.st_mode & S_IFMT;
        fail(std::move(error));
        return false;
    }
    m_fd.reset(::openat(m_place.folder(), m_place.name().c_str(),
                        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!m_fd.isOpen()) {
        fail(FileError::Step::Open, errno);
        return false;
    }
    if (::fstat(m_fd.get(), &m_start) != 0) {
        fail(FileError::Step::Open, errno);
        return false;
    }
    if (m_start.st_dev != st.st_dev || m_start.st_ino != st.st_ino) {
        fail(FileError::Step::Changed); // another file took the name between the two looks
        return false;
    }
    m_space.emplace(m_fd.get());
    return true;
}

std::optional<FileError> Rewrite::noRoomFor(qint64 bytes, bool makeRoom)
{
    qint64 freeBytes = 0;
    if (m_space->allows(bytes, &freeBytes))
        return std::nullopt;
    // The oldest runs in the folder's journal make room first, as far as its rules allow.
    if (makeRoom && m_journal && m_journal.run->makeRoom(m_journal.folderFd, bytes) &&
        m_space->allows(bytes, &freeBytes))
        return std::nullopt;
    FileError error =
        FileError::because(FileError::Step::Write, {}, FileError::Cause::NoRoom, ENOSPC);
    error.bytes = bytes;
    error.freeBytes = freeBytes;
    error.reserve = m_space->reserve();
    if (m_journal)
        error.journalBytes = m_journal.run->journalBytes(m_journal.folderFd);
    return error;
}

bool Rewrite::roomFor(qint64 bytes)
{
    std::optional<FileError> noRoom = noRoomFor(bytes, true);
    if (noRoom)
        fail(std::move(*noRoom));
    return !noRoom;
}

qint64 Rewrite::readBlock()
{
    if (isCancelled(m_cancel)) {
        fail(FileError::Step::Cancelled);
        return -1;
    }
    for (;;) {
        const ssize_t got = ::read(m_fd.get(), m_in.get(), kBlockSize);
        if (got >= 0) {
            m_read += got;
            // A file that grows while it is read is being written by someone else.
            if (m_read > m_start.st_size) {
                fail(FileError::Step::Changed);
                return -1;
            }
            return got;
        }
        if (errno != EINTR) {
            fail(FileError::Step::Read, errno);
            return -1;
        }
    }
}

bool Rewrite::rewind()
{
    m_read = 0;
    if (::lseek(m_fd.get(), 0, SEEK_SET) == 0)
        return true;
    fail(FileError::Step::Read, errno);
    return false;
}

bool Rewrite::unchanged()
{
    struct stat now {};
    if (::fstat(m_fd.get(), &now) == 0 && FileState::of(m_start).is(now) &&
        m_read == m_start.st_size)
        return true;
    fail(FileError::Step::Changed);
    return false;
}

// Reads the whole file into `out`, each block through `recode(block, size)`, which leaves its
// result in m_out and returns its end, or nullptr to stop with `stopped()`'s outcome. Nothing
// is installed here; the outcome is Recoded when every block went through and the file did not
// change meanwhile.
template <typename Recode, typename Stopped>
RecodeOutcome Rewrite::stream(SafeRewrite& out, Recode recode, Stopped stopped, bool judging)
{
    out.setJournal(m_journal);
    bool writing = out.open(m_fd.get(), m_start);
    if (!writing) {
        if (!judging)
            return fail(out.error());
        m_cannotWrite = out.error();
    }
    bool first = true;
    for (;;) {
        const qint64 got = readBlock();
        if (got < 0)
            return RecodeOutcome::Failed;
        if (got == 0)
            break;
        const char* end = recode(m_in.get(), std::size_t(got));
        if (!end)
            return stopped();
        const qint64 size = end - m_out.get();
        if (judging)
            m_same.add(m_in.get(), std::size_t(got), m_out.get(), std::size_t(size));
        if (!writing)
            continue;
        // The new version is about as long as the old one: a disk without room for it is found
        // before anything is written (once the first block has shown that it is a text). While
        // the verdict is still out, no run is pruned for the room.
        if (std::optional<FileError> noRoom =
                noRoomFor(first ? qMax<qint64>(size, m_start.st_size) : size, !judging)) {
            if (!judging)
                return fail(std::move(*noRoom));
            m_cannotWrite = std::move(*noRoom);
            writing = false;
            continue;
        }
        first = false;
        if (!out.write(m_out.get(), size)) {
            if (!judging)
                return fail(out.error());
            m_cannotWrite = out.error();
            writing = false;
        }
    }
    return unchanged() ? RecodeOutcome::Recoded : RecodeOutcome::Failed;
}

// Writes what the recoder still owes (ending at `end`) and installs the new version.
RecodeOutcome Rewrite::install(SafeRewrite& out, const char* end)
{
    if (isCancelled(m_cancel))
        return fail(FileError::Step::Cancelled);
    // Plain ASCII with CR LF already: recoded, it is what it was, and nothing is written (nor a
    // run journalled for it), wherever it lies.
    m_same.add(nullptr, 0, m_out.get(), std::size_t(end - m_out.get()));
    if (m_ascii && m_same.same())
        return RecodeOutcome::Recoded;
    if (m_cannotWrite)
        return fail(std::move(*m_cannotWrite));
    if (!roomFor(end - m_out.get()))
        return RecodeOutcome::Failed;
    if (!out.write(m_out.get(), end - m_out.get()) || !out.commit())
        return fail(out.error());
    return RecodeOutcome::Recoded;
}

// Recodes as code page 866 while the detector looks at the same bytes; the new version is
// installed only when the detector agrees, and otherwise thrown away unseen. A file whose first
// blocks already prove it no text is not read on: a disk image is not copied to find that out.
RecodeOutcome Rewrite::recodeFromCp866(TextDetector* detector, TextKind* source)
{
    SafeRewrite out(m_place);
    TextRecoder recoder;
    const RecodeOutcome read = stream(
        out,
        [&](const char* block, std::size_t size) {
            if (detector) {
                detector->add(block, size);
                if (detector->provedNotText())
                    return static_cast<char*>(nullptr);
            }
            return recoder.recode(block, size, m_out.get());
        },
        [this, source] {
            if (source)
                *source = TextKind::NotText;
            return fail(FileError::Step::NotText);
        },
        detector != nullptr);
    if (read != RecodeOutcome::Recoded)
        return read;
    const TextDetector::Judgement judged =
        detector ? detector->judgement()
                 : TextDetector::Judgement{TextKind::Cp866, Encoding::Cp866};
    const TextKind kind = judged.kind;
    if (source)
        *source = kind;
    if (judged.mayBeMixed) {
        std::vector<TextParts::Part> parts;
        if (!rewind() || !readParts(&parts, judged.encoding))
            return RecodeOutcome::Failed;
        if (!parts.empty()) {
            if (source)
                *source = TextKind::Mixed;
            FileError error = FileError::system(FileError::Step::Mixed, {}, 0);
            for (const TextParts::Part& part : parts)
                error.parts.push_back({part.line, encodingName(part.encoding)});
            return fail(std::move(error));
        }
    }
    // What kept the new version from being written refuses the file, unless it needs no new
    // version (already in 1251, or ASCII as it is), or the conversion's own pass finds room.
    const bool convertible = kind == TextKind::Utf8 || kind == TextKind::Koi8r ||
                             kind == TextKind::Cp1125 || kind == TextKind::Koi8u;
    if (m_cannotWrite && kind != TextKind::Cp1251 && kind != TextKind::Ascii &&
        kind != TextKind::Cp866 &&
        !(convertible && m_cannotWrite->cause == FileError::Cause::NoRoom))
        return fail(std::move(*m_cannotWrite));
    switch (kind) {
    case TextKind::Ascii:
        m_ascii = true;
        break;
    case TextKind::Cp866:
        break;
    case TextKind::Cp1251:
        return RecodeOutcome::AlreadyCp1251;
    case TextKind::Utf8:
    case TextKind::Koi8r:
    case TextKind::Cp1125:
    case TextKind::Koi8u:
        return rewind() ? convert(unicodeSourceOf(kind)) : RecodeOutcome::Failed;
    case TextKind::OtherCodePage: {
        FileError error = FileError::system(FileError::Step::OtherCodePage, {}, 0);
        if (judged.encoding != Encoding::Unknown)
            error.encoding = encodingName(judged.encoding);
        error.multiByte = !isCodePage(judged.encoding);
        return fail(std::move(error));
    }
    case TextKind::Mixed: // only after a look at the lines, above
    case TextKind::NotText:
        return fail(FileError::Step::NotText);
    case TextKind::Unsure:
        return fail(FileError::Step::Undecided);
    }
    // A disk that had no room while the verdict was out gets it now, as far as the journal's
    // rules allow, and the recoding is written in a second pass.
    if (m_cannotWrite && m_cannotWrite->cause == FileError::Cause::NoRoom && !m_ascii &&
        m_journal && m_journal.run->makeRoom(m_journal.folderFd, m_start.st_size)) {
        m_cannotWrite.reset();
        return rewind() ? recodeFromCp866(nullptr, source) : RecodeOutcome::Failed;
    }
    return install(out, recoder.finish(m_out.get()));
}

// Reads the file once more, line by line for its parts (TextParts).
bool Rewrite::readParts(std::vector<TextParts::Part>* parts, Encoding whole)
{
    TextParts lines(whole);
    for (;;) {
        const qint64 size = readBlock();
        if (size < 0)
            return false;
        if (size == 0)
            break;
        lines.add(m_in.get(), std::size_t(size));
    }
    *parts = lines.finish();
    return true;
}

RecodeOutcome Rewrite::convert(UnicodeRecoder::Source from)
{
    SafeRewrite out(m_place);
    UnicodeRecoder recoder(from);
    const auto unconvertible = [this, &recoder] {
        const UnicodeRecoder::Failure failure = recoder.failure();
        FileError error = FileError::system(FileError::Step::Unconvertible, {}, 0);
        error.line = failure.line;
        error.character = failure.character;
        error.brokenUtf8 = failure.invalidUtf8;
        return fail(std::move(error));
    };
    const RecodeOutcome read = stream(
        out,
        [&](const char* block, std::size_t size) -> const char* {
            char* end = nullptr;
            return recoder.recode(block, size, m_out.get(), &end) ? end : nullptr;
        },
        unconvertible);
    if (read != RecodeOutcome::Recoded)
        return read;
    char* end = nullptr;
    if (!recoder.finish(m_out.get(), &end))
        return unconvertible();
    return install(out, end);
}

RecodeOutcome Rewrite::run(SourceEncoding from, TextKind* source)
{
    if (!open())
        return RecodeOutcome::Failed;
    switch (from) {
    case SourceEncoding::Detect: {
        TextDetector detector;
        return recodeFromCp866(&detector, source);
    }
    case SourceEncoding::Cp866:
        return recodeFromCp866(nullptr, source);
    case SourceEncoding::Cp1251:
        if (source)
            *source = TextKind::Cp1251;
        return RecodeOutcome::AlreadyCp1251;
    case SourceEncoding::Utf8:
    case SourceEncoding::Koi8r:
    case SourceEncoding::Cp1125:
    case SourceEncoding::Koi8u: {
        const TextKind kind = from == SourceEncoding::Utf8     ? TextKind::Utf8
                              : from == SourceEncoding::Koi8r  ? TextKind::Koi8r
                              : from == SourceEncoding::Cp1125 ? TextKind::Cp1125
                                                               : TextKind::Koi8u;
        if (source)
            *source = kind;
        return convert(unicodeSourceOf(kind));
    }
    }
    return RecodeOutcome::Failed;
}

} // namespace

RecodeOutcome RecodeFile(const std::filesystem::path& name, FileError* error, SourceEncoding from,
                         TextKind* source, const CancelToken* cancel)
{
    FileError unreachable;
    const std::optional<FilePlace> place = FilePlace::resolve(name, &unreachable);
    if (!place) {
        if (error)
            *error = unreachable;
        return RecodeOutcome::Failed;
    }
    return RecodeFile(*place, error, from, source, cancel);
}

RecodeOutcome RecodeFile(const FilePlace& place, FileError* error, SourceEncoding from,
                         TextKind* source, const CancelToken* cancel, const JournalPlace& journal)
{
    return Rewrite(place, error, cancel, journal).run(from, source);
}

} // namespace lindrel
