#include "convert/RecodeFile.h"

#include "convert/TextRecoder.h"
#include "convert/UnicodeRecoder.h"
#include "fileio/FileDescriptor.h"
#include "fileio/SafeRewrite.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

QString kindOfSpecialFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("папка");
    if (S_ISFIFO(mode))
        return QStringLiteral("канал (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("сокет");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("устройство");
    return QStringLiteral("особый файл");
}

bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ino == b.st_ino;
}

// One rewrite of one file: reads it block by block, once for the verdict and the 866 recoding
// together, and again only for UTF-8 and KOI8-R.
class Rewrite {
public:
    Rewrite(const QString& name, FileError* error, SafeRewrite::Links links)
        : m_name(name)
        , m_error(error)
        , m_links(links)
        , m_in(new char[kBlockSize])
        , m_out(new char[TextRecoder::maxOutput(kBlockSize)])
    {
    }

    RecodeOutcome run(SourceEncoding from, TextKind* source);

private:
    RecodeOutcome fail(FileError::Step step, const QString& reason = {})
    {
        if (m_error)
            *m_error = FileError{step, m_name, reason};
        return RecodeOutcome::Failed;
    }
    RecodeOutcome failRewrite(const SafeRewrite& out)
    {
        return fail(out.failure() == SafeRewrite::Failure::Create ? FileError::Step::Create
                                                                  : FileError::Step::Write,
                    out.errorString());
    }

    bool open();
    // Reads the next block into m_in; 0 at the end, -1 on failure (reported).
    qint64 readBlock();
    bool rewind();
    // Whether the file is still as it was when it was opened.
    bool unchanged();
    template <typename Recode, typename Stopped>
    RecodeOutcome stream(SafeRewrite& out, Recode recode, Stopped stopped);
    RecodeOutcome install(SafeRewrite& out, const char* end);
    RecodeOutcome recodeFromCp866(TextDetector* detector, TextKind* source);
    RecodeOutcome convert(UnicodeRecoder::Source from);

    const QString m_name;
    FileError* m_error;
    const SafeRewrite::Links m_links;
    FileDescriptor m_fd;
    struct stat m_start {};
    qint64 m_read = 0;
    const std::unique_ptr<char[]> m_in;
    const std::unique_ptr<char[]> m_out;
};

bool Rewrite::open()
{
    if (m_name.isEmpty()) {
        fail(FileError::Step::Open, systemReason(ENOENT));
        return false;
    }
    // Without blocking: opening a pipe for reading would wait for a writer.
    m_fd.reset(::open(QFile::encodeName(m_name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!m_fd.isOpen()) {
        fail(FileError::Step::Open, systemReason(errno));
        return false;
    }
    if (::fstat(m_fd.get(), &m_start) != 0) {
        fail(FileError::Step::Open, systemReason(errno));
        return false;
    }
    if (!S_ISREG(m_start.st_mode)) {
        fail(FileError::Step::NotRegular, kindOfSpecialFile(m_start.st_mode));
        return false;
    }
    return true;
}

qint64 Rewrite::readBlock()
{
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
            fail(FileError::Step::Read, systemReason(errno));
            return -1;
        }
    }
}

bool Rewrite::rewind()
{
    m_read = 0;
    if (::lseek(m_fd.get(), 0, SEEK_SET) == 0)
        return true;
    fail(FileError::Step::Read, systemReason(errno));
    return false;
}

bool Rewrite::unchanged()
{
    struct stat now {};
    if (::fstat(m_fd.get(), &now) == 0 && sameState(now, m_start) && m_read == m_start.st_size)
        return true;
    fail(FileError::Step::Changed);
    return false;
}

// Reads the whole file into `out`, each block through `recode(block, size)`, which leaves its
// result in m_out and returns its end, or nullptr to stop with `stopped()`'s outcome. Nothing
// is installed here; the outcome is Recoded when every block went through and the file did not
// change meanwhile.
template <typename Recode, typename Stopped>
RecodeOutcome Rewrite::stream(SafeRewrite& out, Recode recode, Stopped stopped)
{
    if (!out.open())
        return failRewrite(out);
    for (;;) {
        const qint64 got = readBlock();
        if (got < 0)
            return RecodeOutcome::Failed;
        if (got == 0)
            break;
        const char* end = recode(m_in.get(), std::size_t(got));
        if (!end)
            return stopped();
        if (!out.write(m_out.get(), end - m_out.get()))
            return failRewrite(out);
    }
    return unchanged() ? RecodeOutcome::Recoded : RecodeOutcome::Failed;
}

// Writes what the recoder still owes (ending at `end`) and installs the new version.
RecodeOutcome Rewrite::install(SafeRewrite& out, const char* end)
{
    if (!out.write(m_out.get(), end - m_out.get()) || !out.commit())
        return failRewrite(out);
    return RecodeOutcome::Recoded;
}

// Recodes as code page 866 while the detector looks at the same bytes; the new version is
// installed only when the detector agrees, and otherwise thrown away unseen.
RecodeOutcome Rewrite::recodeFromCp866(TextDetector* detector, TextKind* source)
{
    SafeRewrite out(m_name, m_links);
    TextRecoder recoder;
    const RecodeOutcome read = stream(
        out,
        [&](const char* block, std::size_t size) {
            if (detector)
                detector->add(block, size);
            return recoder.recode(block, size, m_out.get());
        },
        [] { return RecodeOutcome::Failed; });
    if (read != RecodeOutcome::Recoded)
        return read;
    const TextKind kind = detector ? detector->verdict() : TextKind::Cp866;
    if (source)
        *source = kind;
    switch (kind) {
    case TextKind::Ascii:
    case TextKind::Cp866:
        break;
    case TextKind::Cp1251:
        return RecodeOutcome::AlreadyCp1251;
    case TextKind::Utf8:
        return rewind() ? convert(UnicodeRecoder::Source::Utf8) : RecodeOutcome::Failed;
    case TextKind::Koi8r:
        return rewind() ? convert(UnicodeRecoder::Source::Koi8r) : RecodeOutcome::Failed;
    case TextKind::NotText:
        return fail(FileError::Step::NotText);
    case TextKind::Unsure:
        return fail(FileError::Step::Undecided);
    }
    return install(out, recoder.finish(m_out.get()));
}

RecodeOutcome Rewrite::convert(UnicodeRecoder::Source from)
{
    SafeRewrite out(m_name, m_links);
    UnicodeRecoder recoder(from);
    const auto unconvertible = [this, &recoder] {
        const UnicodeRecoder::Failure failure = recoder.failure();
        const QString what = failure.invalidUtf8
                                 ? QStringLiteral("в строке %1 испорченная последовательность UTF-8 (байт %2)")
                                 : QStringLiteral("в строке %1 знак «%2»");
        return fail(FileError::Step::Unconvertible, what.arg(failure.line).arg(failure.character));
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
        if (source)
            *source = TextKind::Utf8;
        return convert(UnicodeRecoder::Source::Utf8);
    case SourceEncoding::Koi8r:
        if (source)
            *source = TextKind::Koi8r;
        return convert(UnicodeRecoder::Source::Koi8r);
    }
    return RecodeOutcome::Failed;
}

} // namespace

RecodeOutcome RecodeFile(const QString& name, FileError* error, SourceEncoding from, TextKind* source,
                         SafeRewrite::Links links)
{
    return Rewrite(name, error, links).run(from, source);
}

} // namespace lindrel
