// Extraction of any bytes taken for an archive: it may fail, but it never writes outside the
// target folder, never leaves a file half-written and never makes a link or a device.
//
// The sandbox folder, made once per process in $LINDREL_FUZZ_DIR when set, else on /dev/shm when
// there is one, else in the system's temporary folder, holds:
//   input.archive   the input's bytes
//   outside/        a folder beside the target, with one file, that must stay as it is
//   target/         made anew for each input; it holds only "outside", a symbolic link to the
//                   folder beside it, through which nothing may be written
// After each input: the sandbox holds exactly these three names; "outside" is unchanged; every
// regular file in the target is one that extractTextFiles reports as extracted (a temporary file
// of an unfinished rewrite would not be), and every one it reports exists; there is no symbolic
// link other than the planted one, no device, FIFO or socket, and no file with a second name.
// The archive file is unchanged. A failed extraction reports no file and leaves the target as
// it was: the planted link, and the program's journal with no run and nothing staged in it. After a
// successful extraction, each file holds exactly what libarchive's own reading (archive_read_data,
// which fills the holes of sparse entries) gives for the last *.txt entry of its path, paths whose
// names differ only in letter case being one path, spelled as first met. File sizes are limited to
// 2 MiB, so that an archive bomb fails with a write error instead of filling the memory-backed
// disk.

#include "extract/EntryName.h"
#include "extract/EntryPath.h"
#include "extract/ExtractArchive.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lindrel;

namespace {

constexpr rlim_t kMaxFileSize = 2 * 1024 * 1024;

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray readAll(const std::string& path)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeAll(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        FUZZ_CHECK(n > 0);
        done += std::size_t(n);
    }
    FUZZ_CHECK(::close(fd) == 0);
}

// Names in a folder, without "." and "..".
QStringList namesIn(const std::string& folder)
{
    QStringList names;
    DIR* dir = ::opendir(folder.c_str());
    FUZZ_CHECK(dir != nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

// Removes `path` and, for a folder, everything in it; links are removed, never followed.
void removeTree(const std::string& path)
{
    const auto remove = [](const char* name, const struct stat*, int kind, FTW*) {
        return kind == FTW_DP ? ::rmdir(name) : ::unlink(name);
    };
    FUZZ_CHECK(::nftw(path.c_str(), remove, 16, FTW_DEPTH | FTW_PHYS) == 0);
}

// Everything below `folder`, by path: its kind and, for a file, its bytes.
void snapshot(const std::string& folder, std::map<std::string, std::string>* into)
{
    for (const QString& name : namesIn(folder)) {
        const std::string path = folder + '/' + native(name);
        struct stat st {};
        FUZZ_CHECK(::lstat(path.c_str(), &st) == 0);
        if (S_ISDIR(st.st_mode)) {
            (*into)[path] = "folder";
            snapshot(path, into);
        } else if (S_ISREG(st.st_mode)) {
            (*into)[path] = "file " + readAll(path).toStdString();
        } else {
            (*into)[path] = "other";
        }
    }
}

struct Sandbox {
    std::string root;
    std::string archive;
    std::string outside;
    std::string target;
    std::string plantedLink; // target/outside -> outside
    std::map<std::string, std::string> outsideBefore;

    Sandbox()
    {
        root = makeFuzzScratch();
        archive = root + "/input.archive";
        outside = root + "/outside";
        target = root + "/target";
        plantedLink = target + "/outside";
        FUZZ_CHECK(::mkdir(outside.c_str(), 0755) == 0);
        const char keep[] = "06:00 \x8D\xAE\xA2\xAE\xE1\xE2\xA8\r\n";
        writeAll(outside + "/UT1.TXT", reinterpret_cast<const std::uint8_t*>(keep),
                 sizeof keep - 1);
        snapshot(outside, &outsideBefore);

        // An archive bomb meets a write error instead of filling the memory.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        FUZZ_CHECK(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kMaxFileSize) {
            limit.rlim_cur = kMaxFileSize;
            FUZZ_CHECK(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        }
    }

    ~Sandbox()
    {
        struct stat st {};
        if (::lstat(root.c_str(), &st) == 0)
            removeTree(root);
    }

    void prepare(const std::uint8_t* data, std::size_t size)
    {
        writeAll(archive, data, size);
        FUZZ_CHECK(::mkdir(target.c_str(), 0755) == 0);
        FUZZ_CHECK(::symlink(outside.c_str(), plantedLink.c_str()) == 0);
    }

    void clear()
    {
        FUZZ_CHECK(::unlink(plantedLink.c_str()) == 0);
        removeTree(target);
        FUZZ_CHECK(::unlink(archive.c_str()) == 0);
    }
};

// Walks the target folder: every regular file must be in `extracted`; returns how many there are.
std::size_t checkTarget(const Sandbox& sandbox, const std::string& folder,
                        const QSet<QString>& extracted)
{
    std::size_t files = 0;
    for (const QString& name : namesIn(folder)) {
        const std::string path = folder + '/' + native(name);
        if (path == sandbox.target + "/.lindrel")
            continue; // the program's journal
        struct stat st {};
        FUZZ_CHECK(::lstat(path.c_str(), &st) == 0);
        if (path == sandbox.plantedLink) {
            FUZZ_CHECK(S_ISLNK(st.st_mode));
            char link[4096];
            const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
            FUZZ_CHECK(n > 0 && std::string(link, std::size_t(n)) == sandbox.outside);
            continue;
        }
        FUZZ_CHECK(!S_ISLNK(st.st_mode));
        FUZZ_CHECK(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)); // no device, FIFO or socket
        if (S_ISDIR(st.st_mode)) {
            files += checkTarget(sandbox, path, extracted);
            continue;
        }
        FUZZ_CHECK(st.st_nlink == 1);
        if (!extracted.contains(QFile::decodeName(QByteArray::fromStdString(path)))) {
            std::fprintf(stderr, "not reported as extracted: %s\n", path.c_str());
            FUZZ_CHECK(false);
        }
        ++files;
    }
    return files;
}

// What libarchive's own reading gives for the *.txt file entries, by the path each goes to below
// `target`; a later entry of the same path wins. Nothing when the archive does not read to its
// end without an error.
std::optional<QHash<QString, QByteArray>> readByLibarchive(const std::string& archivePath,
                                                           const QString& target)
{
    // Entry names come as UTF-8 only under a UTF-8 character set.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    FUZZ_CHECK(utf8 != locale_t(nullptr));
    const locale_t previous = ::uselocale(utf8);
    std::unique_ptr<archive, int (*)(archive*)> reader(archive_read_new(), archive_read_free);
    archive* a = reader.get();
    FUZZ_CHECK(archive_read_support_filter_all(a) >= ARCHIVE_WARN);
    FUZZ_CHECK(archive_read_support_format_all(a) >= ARCHIVE_WARN);
    FUZZ_CHECK(archive_read_set_options(a, lindrel::readerNameOptions()) == ARCHIVE_OK);
    QHash<QString, QByteArray> files;
    // Each path, whatever its letter case, as it was first spelled.
    QHash<QString, QString> spelled;
    const auto spelling = [&spelled](const QString& path) {
        return *spelled.insert(path.toCaseFolded(), spelled.value(path.toCaseFolded(), path));
    };
    bool whole = archive_read_open_filename(a, archivePath.c_str(), 64 * 1024) == ARCHIVE_OK;
    while (whole) {
        archive_entry* entry = nullptr;
        const int result = archive_read_next_header(a, &entry);
        if (result == ARCHIVE_EOF)
            break;
        whole = result == ARCHIVE_OK || result == ARCHIVE_WARN;
        const std::optional<QString> name = whole ? lindrel::readEntryName(a, entry) : std::nullopt;
        whole = whole && name;
        if (!whole)
            break;
        const EntryPath path = parseEntryPath(*name);
        const bool hardLink = archive_entry_hardlink(entry) || archive_entry_hardlink_utf8(entry);
        if (hardLink || archive_entry_filetype(entry) != AE_IFREG || !path.inside ||
            path.isEmpty() || !isTextFileName(path.parts.last()))
            continue; // libarchive skips the data of an entry left unread
        QByteArray content;
        char buffer[64 * 1024];
        la_ssize_t got = 0;
        while ((got = archive_read_data(a, buffer, sizeof buffer)) > 0)
            content.append(buffer, qsizetype(got));
        whole = got == 0;
        QString place;
        for (const QString& part : path.parts)
            place = spelling(place.isEmpty() ? part : place + QLatin1Char('/') + part);
        files.insert(target + QLatin1Char('/') + place, content);
    }
    ::uselocale(previous);
    if (!whole)
        return std::nullopt;
    return files;
}

Sandbox& sandbox()
{
    static Sandbox s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Sandbox& box = sandbox();
    box.prepare(data, size);

    ExtractionError error;
    std::vector<std::filesystem::path> extractedPaths;
    const bool ok =
        extractTextFiles(ExtractRequest(box.archive, box.target), &error, &extractedPaths);
    FUZZ_CHECK(ok || error.failed());
    FUZZ_CHECK(!ok || !extractedPaths.empty());
    QStringList extracted;
    for (const std::filesystem::path& path : extractedPaths)
        extracted << QFile::decodeName(QByteArray::fromStdString(path.native()));

    // Nothing appeared beside the target folder, and the folder beside it is as it was.
    FUZZ_CHECK(namesIn(box.root) ==
               QStringList({QStringLiteral("input.archive"), QStringLiteral("outside"),
                            QStringLiteral("target")}));
    std::map<std::string, std::string> outsideAfter;
    snapshot(box.outside, &outsideAfter);
    FUZZ_CHECK(outsideAfter == box.outsideBefore);
    FUZZ_CHECK(readAll(box.archive) ==
               QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    // Only whole files that were reported, and no links. A failed run reports nothing, and
    // every file it wrote is gone again.
    FUZZ_CHECK(ok || extracted.isEmpty());
    const QSet<QString> reported(extracted.cbegin(), extracted.cend());
    checkTarget(box, box.target, reported);
    for (const QString& path : reported) {
        struct stat st {};
        FUZZ_CHECK(::lstat(native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode));
        FUZZ_CHECK(path.startsWith(QFile::decodeName(QByteArray::fromStdString(box.target)) +
                                   QLatin1Char('/')));
    }

    if (!ok) {
        // Put back whole: the target holds what it held, and the journal keeps no run and
        // nothing staged.
        FUZZ_CHECK(namesIn(box.target) ==
                       QStringList({QStringLiteral(".lindrel"), QStringLiteral("outside")}) ||
                   namesIn(box.target) == QStringList({QStringLiteral("outside")}));
        for (const char* kept : {"/.lindrel/runs", "/.lindrel/scratch"}) {
            struct stat st {};
            if (::lstat((box.target + kept).c_str(), &st) == 0)
                FUZZ_CHECK(namesIn(box.target + kept).isEmpty());
        }
    }
    if (ok) {
        const QString target = QFile::decodeName(QByteArray::fromStdString(box.target));
        const auto expected = readByLibarchive(box.archive, target);
        FUZZ_CHECK(expected.has_value());
        FUZZ_CHECK(QSet<QString>(expected->keyBegin(), expected->keyEnd()) == reported);
        for (auto it = expected->cbegin(); it != expected->cend(); ++it) {
            if (readAll(native(it.key())) != it.value()) {
                std::fprintf(stderr, "not what libarchive reads: %s\n", native(it.key()).c_str());
                FUZZ_CHECK(false);
            }
        }
    }

    box.clear();
    return 0;
}
