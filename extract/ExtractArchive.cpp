#include "extract/ExtractArchive.h"

#include "extract/ArchiveLayout.h"
#include "extract/EntryPath.h"
#include "fileio/SafeRewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr size_t kReadBlock = 256 * 1024;

// What libarchive reports for bytes it cannot make sense of (its private
// ARCHIVE_ERRNO_FILE_FORMAT on Linux).
constexpr int kNotUnderstood = EILSEQ;

// ZIP archives made on DOS and Windows without the UTF-8 flag, and RAR 4 names stored without
// their Unicode form, are in the OEM code page: 866 on Russian systems.
const char kNameCharsets[] = "zip:hdrcharset=CP866,rar:hdrcharset=CP866";

struct ArchiveFree {
    // Freeing a reader only closes our callbacks' side, which has nothing to report.
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFree>;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd); // read-only: nothing to lose
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// libarchive converts entry names into the character set of the calling thread's locale and
// gives up on a name that set cannot hold: under the "C" locale every Cyrillic name comes back
// as no name at all. So this thread reads archives under a UTF-8 character set, whatever the
// process's locale, until the guard goes; the rest of the locale stays as it was.
class Utf8Names {
public:
    Utf8Names()
    {
        const char* codeset = ::nl_langinfo(CODESET);
        if (codeset && std::strcmp(codeset, "UTF-8") == 0)
            return;
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            locale_t base = ::duplocale(::uselocale(locale_t(nullptr)));
            if (!base)
                return;
            m_utf8 = ::newlocale(LC_CTYPE_MASK, name, base);
            if (m_utf8)
                break;
            ::freelocale(base); // newlocale leaves it alone when it fails
        }
        if (m_utf8)
            m_previous = ::uselocale(m_utf8);
    }
    ~Utf8Names()
    {
        if (m_utf8) {
            ::uselocale(m_previous);
            ::freelocale(m_utf8);
        }
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t m_utf8 = locale_t(nullptr);
    locale_t m_previous = locale_t(nullptr);
};

// Installs a finished file on a thread of its own while the next entry is decompressed: flushing
// a large file to disk takes about as long as decompressing it. One file at a time, in archive
// order; without a thread to be had, the file is installed at once.
class BackgroundCommit {
public:
    BackgroundCommit() = default;
    ~BackgroundCommit() { join(); }
    BackgroundCommit(const BackgroundCommit&) = delete;
    BackgroundCommit& operator=(const BackgroundCommit&) = delete;

    void start(std::unique_ptr<SafeRewrite> file, const QString& path)
    {
        m_file = std::move(file);
        m_path = path;
        try {
            m_thread = std::thread([this] { m_installed = m_file->commit(); });
        } catch (const std::system_error&) {
            m_installed = m_file->commit();
        }
    }

    // Waits for the file in flight. False when it could not be installed: file() says why.
    bool finish()
    {
        join();
        return !m_file || m_installed;
    }

    bool busy() const { return m_file != nullptr; }
    const SafeRewrite& file() const { return *m_file; }
    QString path() const { return m_path; }
    void clear() { m_file.reset(); }

private:
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::thread m_thread;
    std::unique_ptr<SafeRewrite> m_file;
    QString m_path;
    bool m_installed = false;
};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString libarchiveReason(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

// One entry of the archive, as far as extraction cares.
struct Entry {
    enum class Kind { Folder, File, Link, Special };
    Kind kind = Kind::Special;
    QString name; // as the archive gives it
    EntryPath path;
    bool selected = false; // a regular file that "*.txt" takes
};

class Extraction {
public:
    Extraction(const QString& archiveName, const QString& targetFolder)
        : m_archive(QFileInfo(archiveName).absoluteFilePath())
        , m_target(QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath()))
    {
    }

    bool run(QStringList* extracted);
    QString error() const { return m_error; }

private:
    enum class Step { Entry, End, Failed };

    bool openArchive();
    bool openReader(ArchiveReader* reader);
    Step nextEntry(archive* a, archive_entry** header, Entry* entry);
    bool survey();
    bool checkTarget();
    bool extractAll(QStringList* extracted);
    bool extractEntries(QStringList* extracted);
    bool extractFile(archive* a, const Entry& entry, qint64 crc, QStringList* extracted);
    bool finishCommit(QStringList* extracted);
    bool makeFolder(const QString& path, const Entry& entry);
    void removeNewFolders();

    bool fail(const QString& message);
    bool failArchive(const QString& reason);
    bool failOpen(const QString& reason);
    bool failDamaged(const QString& entry, const QString& reason);
    bool failEncrypted(const QString& entry);
    bool failThroughLink(const QString& entry, const QString& link);
    bool failFolder(const QString& path, const QString& reason);
    bool failCreate(const QString& path, const QString& reason);
    bool failWrite(const QString& path, const QString& reason);

    const QString m_archive;
    const QString m_target;
    std::unique_ptr<FileDescriptor> m_fd;
    QList<qint64> m_rar5StoredCrcs; // see ArchiveLayout
    QList<Entry> m_files;           // the entries to extract, in archive order
    QStringList m_newFolders;       // made by this extraction
    QString m_error;
    BackgroundCommit m_commit; // last: it finishes before anything else goes
};

bool Extraction::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool Extraction::failArchive(const QString& reason)
{
    return fail(
        QStringLiteral("Cannot extract from archive \"%1\". %2").arg(native(m_archive), reason));
}

bool Extraction::failOpen(const QString& reason)
{
    return fail(QStringLiteral("Cannot open archive \"%1\". %2").arg(native(m_archive), reason));
}

bool Extraction::failDamaged(const QString& entry, const QString& reason)
{
    if (entry.isEmpty())
        return failArchive(QStringLiteral("It is damaged or incomplete: %1").arg(reason));
    return failArchive(
        QStringLiteral("It is damaged or incomplete at \"%1\": %2").arg(entry, reason));
}

bool Extraction::failEncrypted(const QString& entry)
{
    if (entry.isEmpty())
        return failArchive(QStringLiteral("It is encrypted."));
    return failArchive(QStringLiteral("The entry \"%1\" is encrypted.").arg(entry));
}

bool Extraction::failThroughLink(const QString& entry, const QString& link)
{
    return failArchive(
        QStringLiteral("The entry \"%1\" would be written through the symbolic link \"%2\".")
            .arg(entry, native(link)));
}

bool Extraction::failFolder(const QString& path, const QString& reason)
{
    return fail(QStringLiteral("Cannot create folder \"%1\" while extracting archive \"%2\". %3")
                    .arg(native(path), native(m_archive), reason));
}

bool Extraction::failCreate(const QString& path, const QString& reason)
{
    return fail(QStringLiteral("Cannot create file \"%1\" while extracting archive \"%2\". %3")
                    .arg(native(path), native(m_archive), reason));
}

bool Extraction::failWrite(const QString& path, const QString& reason)
{
    return fail(QStringLiteral("Cannot write file \"%1\" while extracting archive \"%2\". %3")
                    .arg(native(path), native(m_archive), reason));
}

bool Extraction::run(QStringList* extracted)
{
    struct stat st {};
    const int targetError = ::stat(QFile::encodeName(m_target).constData(), &st) != 0 ? errno
                            : !S_ISDIR(st.st_mode)                                    ? ENOTDIR
                                                                                      : 0;
    if (targetError != 0)
        return fail(QStringLiteral("Cannot extract archive \"%1\" into folder \"%2\". %3")
                        .arg(native(m_archive), native(m_target), systemReason(targetError)));
    if (!openArchive())
        return false;

    const ArchiveLayout layout = CheckArchiveLayout(m_fd->get());
    m_rar5StoredCrcs = layout.rar5StoredCrcs;
    switch (layout.verdict) {
    case ArchiveLayout::Verdict::Sound:
        break;
    case ArchiveLayout::Verdict::Encrypted:
        return failEncrypted(layout.entry);
    case ArchiveLayout::Verdict::Damaged:
        return failDamaged({}, layout.reason);
    case ArchiveLayout::Verdict::Unreadable:
        return failOpen(layout.reason);
    }

    const Utf8Names names;
    // Everything is checked before the first byte is written.
    if (!survey() || !checkTarget())
        return false;
    if (!extractAll(extracted)) {
        removeNewFolders();
        return false;
    }
    return true;
}

bool Extraction::openArchive()
{
    const int fd = ::open(QFile::encodeName(m_archive).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return failOpen(systemReason(errno));
    m_fd = std::make_unique<FileDescriptor>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failOpen(systemReason(errno));
    if (S_ISDIR(st.st_mode))
        return failOpen(systemReason(EISDIR));
    if (!S_ISREG(st.st_mode))
        return failOpen(QStringLiteral("It is not a regular file."));
    return true;
}

// Both passes read the same open file, so the archive cannot change its identity in between.
bool Extraction::openReader(ArchiveReader* reader)
{
    if (::lseek(m_fd->get(), 0, SEEK_SET) != 0)
        return failOpen(systemReason(errno));
    ArchiveReader a(archive_read_new());
    if (!a)
        return failArchive(systemReason(ENOMEM));
    if (archive_read_support_filter_all(a.get()) < ARCHIVE_WARN ||
        archive_read_support_format_all(a.get()) < ARCHIVE_WARN ||
        archive_read_set_options(a.get(), kNameCharsets) != ARCHIVE_OK)
        return failArchive(libarchiveReason(a.get()));
    if (archive_read_open_fd(a.get(), m_fd->get(), kReadBlock) != ARCHIVE_OK) {
        if (archive_errno(a.get()) == kNotUnderstood)
            return failArchive(QStringLiteral("It is not an archive of a known format."));
        return failOpen(libarchiveReason(a.get()));
    }
    *reader = std::move(a);
    return true;
}

Extraction::Step Extraction::nextEntry(archive* a, archive_entry** header, Entry* entry)
{
    const int result = archive_read_next_header(a, header);
    if (result == ARCHIVE_EOF)
        return Step::End;
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
        // Archives with encrypted headers fail here, before any entry.
        if (archive_read_has_encrypted_entries(a) > 0)
            failEncrypted({});
        else
            failDamaged({}, libarchiveReason(a));
        return Step::Failed;
    }
    archive_entry* e = *header;
    const char* name = archive_entry_pathname_utf8(e);
    if (!name) {
        failArchive(QStringLiteral("The name of an entry cannot be read."));
        return Step::Failed;
    }
    entry->name = QString::fromUtf8(name);
    if (archive_entry_is_encrypted(e)) {
        failEncrypted(entry->name);
        return Step::Failed;
    }
    entry->path = ParseEntryPath(entry->name);
    if (!entry->path.inside) {
        failArchive(
            QStringLiteral("The entry \"%1\" points outside the target folder.").arg(entry->name));
        return Step::Failed;
    }

    // A hard link names another entry, whatever file type it claims.
    const bool hardLink = archive_entry_hardlink(e) || archive_entry_hardlink_utf8(e);
    switch (hardLink ? AE_IFLNK : archive_entry_filetype(e)) {
    case AE_IFDIR:
        entry->kind = Entry::Kind::Folder;
        break;
    case AE_IFLNK:
        entry->kind = Entry::Kind::Link;
        break;
    case AE_IFREG:
        entry->kind = Entry::Kind::File;
        break;
    default:
        entry->kind = Entry::Kind::Special;
        break;
    }
    const bool textName = entry->kind != Entry::Kind::Folder && !entry->path.isEmpty() &&
                          IsTextFileName(entry->path.parts.last());
    if (textName && entry->kind == Entry::Kind::Link) {
        failArchive(QStringLiteral("The entry \"%1\" is a link.").arg(entry->name));
        return Step::Failed;
    }
    if (textName && entry->kind == Entry::Kind::Special) {
        failArchive(
            QStringLiteral("The entry \"%1\" is a device or other special file.").arg(entry->name));
        return Step::Failed;
    }
    entry->selected = textName && entry->kind == Entry::Kind::File;
    return Step::Entry;
}

// The first pass: reads every header, skipping the data, and refuses what may not be extracted.
bool Extraction::survey()
{
    ArchiveReader reader;
    if (!openReader(&reader))
        return false;
    archive* a = reader.get();

    QHash<QString, Entry::Kind> notFolders; // entries other than folders, by path
    int entries = 0;
    for (;;) {
        archive_entry* header = nullptr;
        Entry entry;
        const Step step = nextEntry(a, &header, &entry);
        if (step == Step::Failed)
            return false;
        if (step == Step::End)
            break;
        ++entries;
        if (entry.kind != Entry::Kind::Folder && !entry.path.isEmpty())
            notFolders.insert(entry.path.relative(), entry.kind);
        if (entry.selected)
            m_files << entry;
        if (archive_read_data_skip(a) != ARCHIVE_OK)
            return failDamaged(entry.name, libarchiveReason(a));
    }
    if (entries == 0 && archive_format(a) == ARCHIVE_FORMAT_EMPTY)
        return failArchive(QStringLiteral("It is not an archive of a known format."));
    if (m_files.isEmpty())
        return failArchive(QStringLiteral("It holds no *.txt file."));

    // A folder of an entry to extract may not be a link, nor a file, elsewhere in the archive.
    for (const Entry& file : std::as_const(m_files)) {
        for (qsizetype depth = 1; depth < file.path.parts.size(); ++depth) {
            const QString folder = file.path.parts.mid(0, depth).join(QLatin1Char('/'));
            const auto found = notFolders.constFind(folder);
            if (found == notFolders.constEnd())
                continue;
            const QString what = *found == Entry::Kind::Link ? QStringLiteral("a link")
                                                             : QStringLiteral("not a folder");
            return failArchive(
                QStringLiteral("The entry \"%1\" lies in \"%2\", which is %3 in the archive.")
                    .arg(file.name, folder, what));
        }
    }
    return true;
}

// Checks the target folder for every file to extract: no symbolic link on the way, nothing in
// the way of a folder, and a file that can be replaced.
bool Extraction::checkTarget()
{
    for (const Entry& file : std::as_const(m_files)) {
        QString path = m_target;
        bool folderExists = true;
        for (qsizetype i = 0; i + 1 < file.path.parts.size() && folderExists; ++i) {
            path += QLatin1Char('/') + file.path.parts.at(i);
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
                if (errno != ENOENT)
                    return failFolder(path, systemReason(errno));
                folderExists = false; // made anew, with everything below it
            } else if (S_ISLNK(st.st_mode)) {
                return failThroughLink(file.name, path);
            } else if (!S_ISDIR(st.st_mode)) {
                return failFolder(path, systemReason(ENOTDIR));
            }
        }
        if (!folderExists)
            continue;
        path += QLatin1Char('/') + file.path.parts.last();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return failThroughLink(file.name, path);
        // Opening a new version and dropping it leaves the file as it was.
        SafeRewrite probe(path);
        if (!probe.open())
            return failCreate(path, probe.errorString());
    }
    return true;
}

// The second pass: extracts the entries the first pass let through.
bool Extraction::extractAll(QStringList* extracted)
{
    const bool extractedAll = extractEntries(extracted);
    // The file still in flight comes before any later failure.
    const QString laterFailure = m_error;
    if (!finishCommit(extracted))
        return false;
    m_error = laterFailure;
    return extractedAll;
}

bool Extraction::finishCommit(QStringList* extracted)
{
    if (!m_commit.busy())
        return true;
    const bool installed = m_commit.finish();
    const QString path = m_commit.path();
    if (installed && extracted)
        extracted->append(path);
    if (!installed && m_commit.file().failure() == SafeRewrite::Failure::Create)
        failCreate(path, m_commit.file().errorString());
    else if (!installed)
        failWrite(path, m_commit.file().errorString());
    m_commit.clear();
    return installed;
}

bool Extraction::extractEntries(QStringList* extracted)
{
    ArchiveReader reader;
    if (!openReader(&reader))
        return false;
    archive* a = reader.get();
    for (qsizetype index = 0;; ++index) {
        archive_entry* header = nullptr;
        Entry entry;
        const Step step = nextEntry(a, &header, &entry);
        if (step == Step::Failed)
            return false;
        if (step == Step::End)
            return true;
        if (entry.selected) {
            const bool rar5 = archive_format(a) == ARCHIVE_FORMAT_RAR_V5;
            const qint64 crc = rar5 ? m_rar5StoredCrcs.value(index, -1) : -1;
            if (!extractFile(a, entry, crc, extracted))
                return false;
        } else if (archive_read_data_skip(a) != ARCHIVE_OK) {
            return failDamaged(entry.name, libarchiveReason(a));
        }
    }
}

// `crc` is the CRC32 to check the data against, or -1 to leave that to libarchive.
bool Extraction::extractFile(archive* a, const Entry& entry, qint64 crc, QStringList* extracted)
{
    QString path = m_target;
    for (qsizetype i = 0; i + 1 < entry.path.parts.size(); ++i) {
        path += QLatin1Char('/') + entry.path.parts.at(i);
        if (!makeFolder(path, entry))
            return false;
    }
    path += QLatin1Char('/') + entry.path.parts.last();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return failThroughLink(entry.name, path);

    auto file = std::make_unique<SafeRewrite>(path);
    SafeRewrite& out = *file;
    if (!out.open())
        return failCreate(path, out.errorString());
    static const char zeros[64 * 1024] = {};
    qint64 written = 0;
    quint32 computedCrc = 0;
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = written; // where a reader that does not say leaves off
        const int result = archive_read_data_block(a, &block, &size, &offset);
        // At the end, the offset is where the entry ends, as archive_read_data takes it: a
        // sparse entry may end in a run of zeros that no block holds.
        const bool end = result == ARCHIVE_EOF;
        // A wrong checksum comes as a mere warning.
        if (!end && result != ARCHIVE_OK)
            return failDamaged(entry.name, libarchiveReason(a));
        if (offset < written)
            return failDamaged(entry.name, QStringLiteral("data blocks out of order"));
        // A sparse entry leaves out its runs of zeros.
        while (written < offset) {
            const qint64 gap = qMin<qint64>(offset - written, sizeof zeros);
            if (!out.write(zeros, gap))
                return failWrite(path, out.errorString());
            written += gap;
            if (crc >= 0)
                computedCrc = UpdateCrc32(computedCrc, zeros, size_t(gap));
        }
        if (end)
            break;
        if (!out.write(static_cast<const char*>(block), qint64(size)))
            return failWrite(path, out.errorString());
        written += qint64(size);
        if (crc >= 0)
            computedCrc = UpdateCrc32(computedCrc, static_cast<const char*>(block), size);
    }
    if (crc >= 0 && computedCrc != quint32(crc))
        return failDamaged(entry.name, QStringLiteral("the data do not match their CRC"));
    if (!finishCommit(extracted))
        return false;
    m_commit.start(std::move(file), path);
    return true;
}

bool Extraction::makeFolder(const QString& path, const Entry& entry)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0777) == 0) {
        m_newFolders << path;
        return true;
    }
    if (errno != EEXIST)
        return failFolder(path, systemReason(errno));
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return failFolder(path, systemReason(errno));
    if (S_ISLNK(st.st_mode))
        return failThroughLink(entry.name, path);
    if (!S_ISDIR(st.st_mode))
        return failFolder(path, systemReason(ENOTDIR));
    return true;
}

// After a failure, takes away the folders this extraction made and left empty.
void Extraction::removeNewFolders()
{
    for (auto it = m_newFolders.crbegin(); it != m_newFolders.crend(); ++it)
        ::rmdir(QFile::encodeName(*it).constData()); // fails, as it should, on a folder in use
}

} // namespace

bool ExtractTextFiles(const QString& archiveName, const QString& targetFolder, QString* error,
                      QStringList* extracted)
{
    Extraction extraction(archiveName, targetFolder);
    if (extraction.run(extracted))
        return true;
    if (error)
        *error = extraction.error();
    return false;
}

} // namespace lindrel
