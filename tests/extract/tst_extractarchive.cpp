/*
 * Exercises extractTextFiles from outside: archives built in memory or taken from shared RAR
 * fixtures are unpacked into a scratch folder, and the folder's tree, the message and the list of
 * written files are compared with what is expected. The central rule is that an extraction places
 * all its text files or changes nothing. Rows carry a recipe that makes the archive and, for
 * refusals, a set-up that prepares the folder; snapshots taken after that are the measure. Some
 * tests act between the checks and the placing, others in a child process. main enters a private
 * mount namespace before Qt starts.
 */
#include "archives/Rar4Writer.h"
#include "archives/Rar5Writer.h"
#include "archives/ZipWriter.h"
#include "extract/ExtractArchive.h"
#include "faults/SmallFileSystem.h"
#include "support/BlockedWriter.h"
#include "support/TestFiles.h"
#include "words/FullStop.h"
#include "words/Messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <functional>
#include <langinfo.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace lindrel;
using test::Rar4Name;
using test::Rar4Writer;
using test::Rar5Writer;
using test::readBytes;
using test::writeBytes;
using test::ZipWriter;

// Makes an archive's bytes. `outside` is the folder beside the target folder that no entry may
// reach; `fixture` holds the row's RAR fixture when it names one.
using Recipe = std::function<QByteArray(const QString& outside, const QByteArray& fixture)>;
// A std::function can travel through a test row once its type is known to the meta-type system. An
// empty one is a valid value and means that the row has no recipe.
Q_DECLARE_METATYPE(Recipe)

// Readies the scene of a refusal: given the archive, the target folder (which it may change)
// and the folder outside.
using SetUp = std::function<void(const QString& archive, QString& target, const QString& outside)>;
Q_DECLARE_METATYPE(SetUp)

// Files as (path below a folder, content), in order.
struct Files : QList<std::pair<QString, QByteArray>> {
    using QList::QList;
};
// The macro would split a type name at its comma, so the list of pairs goes by the name of its
// struct.
Q_DECLARE_METATYPE(Files)

namespace {

// Reads a literal as UTF-8 whatever the locale is, so that Cyrillic names mean the same in the run
// under LC_ALL=C.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// An empty name gives the fixtures folder itself, so the tests look at `fixture` or `recipe`
// before they rely on this path.
QString fixturePath(const QString& name)
{
    return QDir::cleanPath(QStringLiteral(LINDREL_SHARED_FIXTURES "/") + name);
}

// `message` with %1, %2, %3 and %4 filled in, those it has.
QString filled(QString message, const QStringList& values)
{
    // Works from %1 upwards and replaces plain text, so a value may itself contain a later marker.
    // refuses_data uses this: it passes "%1", "%2" and "%3" as their own values to fill in %4
    // alone, and the result is filled a second time when the paths are known.
    for (qsizetype i = 0; i < values.size(); ++i)
        message.replace(QLatin1Char('%') + QString::number(i + 1), values.at(i));
    return message;
}

// The extraction as the program reports it: the message it shows, and the files it wrote.
// `beforeInstall` races it, once every place is checked and before any is taken.
bool extract(const QString& archive, const QString& target, QString* error,
             QStringList* extracted = nullptr, std::function<void()> beforeInstall = {})
{
    ExtractionError failure;
    std::vector<std::filesystem::path> files;
    // The hook is moved into the request; when the caller gave none, an empty function is passed
    // on.
    const bool ok = extractTextFiles(ExtractRequest(test::native(archive), test::native(target))
                                         .beforeInstalling(std::move(beforeInstall)),
                                     &failure, &files);
    if (error && !ok) {
        // Every refusal says that the folder was left as it was, in a sentence of its own; the
        // rows compare the rest, the refusal's own sentence.
        const QString unchanged = QStringLiteral(" Файлы в папке не изменены.");
        *error = extractionErrorText(failure);
        if (!error->endsWith(unchanged))
            qFatal("the message does not say the folder was left as it was: %s",
                   qPrintable(*error));
        // The sentence is cut off together with the blank before it, so "… Он зашифрован. Файлы в
        // папке не изменены." leaves "… Он зашифрован." with its full stop.
        error->chop(unchanged.size());
    } else if (error) {
        // Cleared on success, so that a string used for an earlier refusal does not keep the old
        // message.
        error->clear();
    }
    // Handed over after a refusal too, which lets the tests check that the list is then empty.
    if (extracted)
        *extracted = test::fromNative(files);
    return ok;
}

// Captures the bytes by value: the recipe runs in the test function, after the data function that
// made them has returned.
Recipe bytes(const QByteArray& archive)
{
    return [archive](const QString&, const QByteArray&) { return archive; };
}

// Keeps the first `size` bytes, as a broken-off copy would. left() gives the whole array when
// `size` is too large, so the number has to stay below the fixture's length for the row to test
// anything.
Recipe fixtureCut(qsizetype size)
{
    return [size](const QString&, const QByteArray& fixture) { return fixture.left(size); };
}

// Changes one byte and keeps the length, so that damage is tested apart from a cut. `at` has to
// lie inside the fixture.
Recipe fixtureFlip(qsizetype at)
{
    // The fixture is taken by value here, so the change stays in this call's copy.
    return [at](const QString&, QByteArray fixture) {
        fixture[at] = char(fixture[at] ^ 0x20);
        return fixture;
    };
}

// Everything below `folder`, hidden files included, as path -> "D" + mode for a folder,
// "F" + mode + ":" + content for a file, "L:" + target for a symbolic link.
using Tree = QMap<QString, QByteArray>;

// Links are not followed: the iterator does not enter them, and lstat describes the link itself,
// so a link to the folder outside is recorded as a link and its target's files are not mixed in.
// The map is sorted by relative path, which makes two snapshots comparable whatever order the file
// system lists entries in.
Tree snapshot(const QString& folder)
{
    Tree tree;
    // Hidden brings in the dot files; System brings in FIFOs, sockets and dangling links, which
    // would otherwise be passed over and could be left behind unseen.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // Lindrel's journal is its own: the user's files are what must be as they were.
        if (relative == QLatin1String(".lindrel") ||
            relative.startsWith(QLatin1String(".lindrel/")))
            continue;
        const QByteArray nativePath = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(nativePath.constData(), &st) != 0)
            qFatal("cannot stat %s", nativePath.constData());
        // The mask keeps the set-id and sticky bits besides the nine usual ones. Written in octal,
        // a plain file gives "644" and a sticky folder "1777".
        const QByteArray mode = QByteArray::number(st.st_mode & 07777, 8);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink adds no terminating zero, so the size it returns bounds the text. A
            // failure, -1, is recorded as an empty target.
            const ssize_t size = ::readlink(nativePath.constData(), target, sizeof target);
            tree[relative] = "L:" + QByteArray(target, size < 0 ? 0 : int(size));
        } else if (S_ISDIR(st.st_mode)) {
            tree[relative] = "D" + mode;
        } else {
            tree[relative] = "F" + mode + ":" + readBytes(path);
        }
    }
    return tree;
}

// What `tree` becomes once `files` are extracted into it: new files and folders with the
// default permission bits under umask 022, older files keeping theirs.
Tree withFiles(Tree tree, const Files& files)
{
    for (const auto& [path, content] : files) {
        const QStringList parts = path.split(QLatin1Char('/'));
        // Adds the parents on the way down and stops before the file's own name:
        // "deep/er/ICTV.TXT" adds "deep" and then "deep/er", unless the tree has them already, in
        // which case they keep their mode.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString folder = parts.mid(0, i).join(QLatin1Char('/'));
            if (!tree.contains(folder))
                tree[folder] = "D755";
        }
        // An older file's mode is what stands between the "F" and the first colon: for "F640:text"
        // that colon is at 4, so three characters from position 1 give "640". Colons in the
        // content do not matter.
        QByteArray mode = "644";
        if (tree.contains(path))
            mode = tree[path].mid(1, tree[path].indexOf(':') - 1);
        tree[path] = "F" + mode + ":" + content;
    }
    return tree;
}

// A QVERIFY that fails in here returns from this helper only. The test that called it is marked as
// failed but goes on.
void putFiles(const QString& folder, const Files& files)
{
    for (const auto& [path, content] : files) {
        const QString full = folder + QLatin1Char('/') + path;
        QVERIFY(QDir().mkpath(QFileInfo(full).path()));
        writeBytes(full, content);
    }
}

// "sha1:" and a hex digest stand for a content too long to write out.
QByteArray comparable(const QByteArray& content)
{
    // Both sides of a comparison pass through here: a digest written in a row stays as it is, and
    // a real content is hashed into the same form. No content in these rows may therefore begin
    // with "sha1:" itself.
    if (content.startsWith("sha1:"))
        return content;
    return "sha1:" + QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex();
}

// The text files most rows use: ICTV.TXT, UT1.TXT, UT2.TXT and news/N_KAN.TXT.
template <typename Writer> Writer listings()
{
    // The order of the calls is the order in the archive, and the rows for damaged and cut
    // archives count on it: ICTV.TXT comes first, and the content "09:00 Погода" lies behind two
    // whole entries. Any writer with addFile and addFolder fits the template.
    Writer w;
    w.addFile(QStringLiteral("ICTV.TXT"), test::cp866(QStringLiteral("07:00 Утро\r\n")));
    w.addFile(QStringLiteral("UT1.TXT"), test::cp866(QStringLiteral("08:00 Новости\r\n")));
    w.addFile(QStringLiteral("UT2.TXT"), test::cp866(QStringLiteral("09:00 Погода\r\n")));
    w.addFolder(QStringLiteral("news"));
    w.addFile(QStringLiteral("news/N_KAN.TXT"), test::cp866(QStringLiteral("10:00 Кино\r\n")));
    return w;
}

// Text files in both letter cases and in folders, among entries that stay in the archive.
template <typename Writer> QByteArray mixedArchive()
{
    Writer w;
    w.addFile(QStringLiteral("UT1.TXT"), "one\r\n");
    w.addFile(QStringLiteral("ut2.txt"), "two\r\n");
    w.addFile(QStringLiteral("Inter.Txt"), "three\r\n");
    w.addFolder(QStringLiteral("news"));
    w.addFile(QStringLiteral("news/N_KAN.TXT"), "four\r\n");
    w.addFile(QStringLiteral("news/photo.jpg"), "JFIF");
    w.addFile(QStringLiteral("readme.doc"), "DOC");
    w.addFolder(QStringLiteral("empty"));
    // Near misses: a folder whose name ends in ".txt", a file called "txt" without the dot, and a
    // name where ".TXT" is not at the end. None of them may be extracted.
    w.addFolder(QStringLiteral("notes.txt"));
    w.addFile(QStringLiteral("txt"), "no dot");
    w.addFile(QStringLiteral("UT1.TXT.bak"), "backup");
    // No entry announces "deep" or "deep/er", so the extraction has to make both folders on the
    // strength of this name.
    w.addFile(QStringLiteral("deep/er/ICTV.TXT"), "five\r\n");
    return w.archive();
}

// What must come out of mixedArchive, in archive order. The order matters because extracts()
// compares the list of written files as a list, not as a set.
const Files kMixedFiles = {{u8("UT1.TXT"), "one\r\n"},
                           {u8("ut2.txt"), "two\r\n"},
                           {u8("Inter.Txt"), "three\r\n"},
                           {u8("news/N_KAN.TXT"), "four\r\n"},
                           {u8("deep/er/ICTV.TXT"), "five\r\n"}};

// An entry that libarchive's own writer makes, for kinds of archive our writers do not.
struct Item {
    QString name;
    unsigned type = AE_IFREG;
    QByteArray data;
    // The name the link points to; empty for an entry that is not a hard link.
    QString hardLink;
};

// Builds the archive in a fixed buffer of 8 MiB, which bounds what a row can ask for. libarchive
// counts the bytes it has written in `used`, and the buffer is cut to that size at the end.
QByteArray libarchiveArchive(int format, int filter, const QList<Item>& items,
                             const char* options = nullptr)
{
    std::unique_ptr<archive, int (*)(archive*)> a(archive_write_new(), archive_write_free);
    QByteArray out(8 << 20, '\0');
    size_t used = 0;
    // The chain stops at the first step that fails, so the error string tells of that step.
    // Format, filter and options have to be set before the archive is opened.
    if (archive_write_set_format(a.get(), format) != ARCHIVE_OK ||
        archive_write_add_filter(a.get(), filter) != ARCHIVE_OK ||
        (options && archive_write_set_options(a.get(), options) != ARCHIVE_OK) ||
        archive_write_open_memory(a.get(), out.data(), size_t(out.size()), &used) != ARCHIVE_OK)
        qFatal("libarchive writer: %s", archive_error_string(a.get()));
    for (const Item& item : items) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(),
                                                                   archive_entry_free);
        archive_entry_copy_pathname(e.get(), item.name.toUtf8().constData());
        archive_entry_set_filetype(e.get(), item.type);
        archive_entry_set_perm(e.get(), 0644);
        // The size goes into the entry's header, so it has to be known before archive_write_header
        // is called.
        archive_entry_set_size(e.get(), item.data.size());
        if (!item.hardLink.isEmpty())
            archive_entry_copy_hardlink(e.get(), item.hardLink.toUtf8().constData());
        // For an entry without data, 0 bytes are asked for and 0 are returned, which equals the
        // size, so folders, links and FIFOs pass the same check.
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
            archive_write_data(a.get(), item.data.constData(), size_t(item.data.size())) !=
                item.data.size())
            qFatal("libarchive writer: %s", archive_error_string(a.get()));
    }
    // Closing writes the end of the archive; `used` is complete only after it.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        qFatal("libarchive writer: %s", archive_error_string(a.get()));
    out.truncate(qsizetype(used));
    return out;
}

// Flips one byte of `entryContent` inside `archive`, where the writer stored it as it is.
QByteArray damaged(QByteArray archive, const QByteArray& entryContent)
{
    // The first match is taken and its third byte changed, so the length and everything around it
    // stay. In "07:00 Утро" the colon, 0x3A, becomes 0x1A. In "N_KAN", which lies in a header, K
    // becomes k, and the header no longer matches its own checksum.
    const qsizetype at = archive.indexOf(entryContent);
    if (at < 0)
        qFatal("content not found in the archive");
    archive[at + 2] = char(archive[at + 2] ^ 0x20);
    return archive;
}

// Runs extractTextFiles in a child process that may write at most `limit` bytes to any file;
// returns the child's error text.
QString extractWithFileSizeLimit(const QString& archive, const QString& target, rlim_t limit)
{
    // The limit applies to a whole process, so the extraction runs in a child; in this process it
    // would stay in force for the tests that follow.
    return test::runInChild(
        [&] {
            // The error text is also the verdict: "ok" comes back when the extraction succeeds, so
            // a comparison with an expected message fails in that case too.
            QString error;
            return extract(archive, target, &error) ? QStringLiteral("ok") : error;
        },
        {limit, false});
}

// Why this process could not have mounts of its own (the rows that mount skip then), or nothing.
QString& mountRefusal()
{
    // Returned by reference: main stores the reason once, before the tests run, and mountTmpfs
    // reads it.
    static QString refusal;
    return refusal;
}

// File systems a row's set-up mounted, detached when the row ends; and why one could not be.
struct RowMounts {
    QStringList points;
    QString refusal;
    // MNT_DETACH takes the mount out of the tree at once, even if something on it is still in use.
    // It has to be gone before the scene's temporary folder is removed.
    ~RowMounts()
    {
        for (const QString& point : std::as_const(points))
            ::umount2(QFile::encodeName(point).constData(), MNT_DETACH);
    }
};
// Points to the running row's RowMounts while its set-up runs. A SetUp has no parameter for it, so
// refuses() sets this pointer before the call and clears it afterwards; mountTmpfs may therefore
// be called from a set-up only.
RowMounts*& rowMounts()
{
    static RowMounts* mounts = nullptr;
    return mounts;
}

// A small tmpfs mounted on the new folder `folder`, in this process's own mount namespace.
void mountTmpfs(const QString& folder)
{
    QVERIFY(QDir().mkdir(folder));
    RowMounts& mounts = *rowMounts();
    // A machine that allows no mounts is not a failure of the extraction, so the reason is noted
    // here and refuses() skips the row with it.
    if (!mountRefusal().isEmpty()) {
        mounts.refusal = mountRefusal();
        return;
    }
    // mode=0755 gives the root of the mount the same permission bits that a new folder has under
    // umask 022, and 64k is ample for the one small file the row puts there.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=64k,mode=0755") != 0) {
        mounts.refusal =
            QStringLiteral("mounting a tmpfs: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    // A mount is listed once it has succeeded, so the destructor detaches nothing that was not
    // mounted here.
    mounts.points << folder;
}

// Runs `extract` as another user than root, in a child process: its message and the files it
// wrote, as extract() gives them.
bool extractAsOtherUser(const QString& archive, const QString& target, QString* error,
                        QStringList* extracted)
{
    // The child hands back a single string, so the verdict, the message and the files travel in
    // it, parted by the control character 0x1f, and the files among themselves by 0x1e. Neither
    // character occurs in the names and messages used here.
    const QChar split(0x1f);
    const QStringList reply = test::runInChild(
                                  [&] {
                                      QString message;
                                      QStringList files;
                                      const bool ok = extract(archive, target, &message, &files);
                                      return QString(ok ? u"ok"_qs : u"refused"_qs) + split +
                                             message + split + files.join(QChar(0x1e));
                                  },
                                  {RLIM_INFINITY, true})
                                  .split(split);
    // A report has exactly three fields; any other number means that the child did not get that
    // far. The third is empty when no file was written, and splitting it would give one empty
    // name, so that case is turned into an empty list.
    if (reply.size() != 3)
        qFatal("the child gave no report: %s", qPrintable(reply.join(u' ')));
    *error = reply[1];
    *extracted = reply[2].isEmpty() ? QStringList() : reply[2].split(QChar(0x1e));
    return reply[0] == u"ok"_qs;
}

// A target folder "work" with an older copy of UT2.TXT, beside a folder "outside" that holds
// victim.txt and must stay as it is.
struct Scene {
    Scene()
        : target(root.filePath(QStringLiteral("work")))
        , outside(root.filePath(QStringLiteral("outside")))
    {
        QDir(root.path()).mkdir(QStringLiteral("work"));
        QDir(root.path()).mkdir(QStringLiteral("outside"));
        writeBytes(outside + QStringLiteral("/victim.txt"), "victim\n");
    }
    // Declared first, because members are initialised in the order of their declaration and the
    // two paths below are made from it. The folder and all its content go when the scene does.
    QTemporaryDir root;
    QString target;
    QString outside;
};

} // namespace

// The real RAR archives are shared beside the project. Without them CI fails, since their
// rows would prove nothing; elsewhere they are skipped, saying why.
#define missingFixtures()                                                                          \
    do {                                                                                           \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                   \
            QFAIL("the shared RAR fixtures are missing (../shared/fixtures/rar beside the "        \
                  "project)");                                                                     \
        QSKIP(                                                                                     \
            "the shared RAR fixtures are not there (../shared/fixtures/rar beside the project)");  \
    } while (false)

// The tests work in temporary folders of their own and share no files. What they do share is the
// process: its umask, current folder, locale and mount namespace, so a test that changes one of
// these has to put it back.
class TestExtractArchive : public QObject {
    Q_OBJECT

private slots:
    // The expected trees contain modes 755 and 644 for new folders and files, which hold under
    // umask 022 only, so it is set before the first test.
    void initTestCase()
    {
        ::umask(022);
        // nl_langinfo names the character set of the locale in force; "ANSI_X3.4-1968" is glibc's
        // name for plain ASCII.
        const QByteArray codeset = ::nl_langinfo(CODESET);
        qInfo("LC_ALL=%s, character set %s", qgetenv("LC_ALL").constData(), codeset.constData());
        // The run under LC_ALL=C is the one that proves names do not depend on the locale.
        if (qgetenv("LC_ALL") == "C")
            QCOMPARE(codeset, QByteArray("ANSI_X3.4-1968"));
    }

    // The extraction says how far it has read the archive as each entry to extract starts and
    // as its data come, so a window can show a large archive moving.
    void reportsProgress_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QStringList>("entries"); // named, in order, each at least once
        QTest::addColumn<int>("reportsForLast");  // at least
        QTest::newRow("zip: among other entries")
            << mixedArchive<ZipWriter>()
            << QStringList({u8("UT1.TXT"), u8("ut2.txt"), u8("Inter.Txt"), u8("news/N_KAN.TXT"),
                            u8("deep/er/ICTV.TXT")})
            << 1;
        QTest::newRow("rar 5: among other entries")
            << mixedArchive<Rar5Writer>()
            << QStringList({u8("UT1.TXT"), u8("ut2.txt"), u8("Inter.Txt"), u8("news/N_KAN.TXT"),
                            u8("deep/er/ICTV.TXT")})
            << 1;
        // An entry this large is read in many blocks, so its name has to be reported again while
        // its data come: at least four reports in all.
        QTest::newRow("zip: one entry of 3 MiB, many blocks")
            << ZipWriter().addFile(u8("BIG.TXT"), QByteArray(3 << 20, 'x')).archive()
            << QStringList({u8("BIG.TXT")}) << 4;
    }

    void reportsProgress()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QStringList, entries);
        QFETCH(int, reportsForLast);
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("archive"));
        writeBytes(file, archive);
        QStringList named;
        QList<qint64> read;
        // A comparison that fails in this callback marks the test as failed but returns from the
        // callback alone; the extraction runs on.
        const auto onProgress = [&](const ExtractionProgress& progress) {
            named << progress.entry;
            read << progress.archiveRead;
            QCOMPARE(progress.archiveSize, qint64(archive.size()));
        };
        ExtractionError error;
        QVERIFY(extractTextFiles(
            ExtractRequest(test::native(file), test::native(root.path())).reporting(onProgress),
            &error));

        // A name is repeated as its data come. With the repeats dropped, the first mention of each
        // remains, and these must be the entries to extract in archive order, with none of those
        // that stay in the archive.
        QStringList distinct = named;
        distinct.removeDuplicates();
        QCOMPARE(distinct, entries);
        QVERIFY(named.count(entries.last()) >= reportsForLast);
        // The position may stand still between two reports but may not go back.
        for (qsizetype i = 1; i < read.size(); ++i)
            QVERIFY(read[i] >= read[i - 1]);
        // A position that never moved would pass the loop above, so the last one must also lie
        // beyond the first. It may stop short of the archive's size, but not pass it.
        QVERIFY(read.first() < read.last());
        QVERIFY(read.last() <= archive.size());
    }

    // An encrypted ZIP archive opens with its password: every entry to extract is decrypted
    // and checked before any takes its place, so a password that fails on any of them changes
    // nothing. RAR encryption stays refused, password or not.
    void encryptedArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QByteArray>("password"); // empty: none given
        QTest::addColumn<int>("kind");            // ExtractionError::Kind; None: extracted
        QTest::addColumn<QString>("entry");       // the one refused
        QTest::addColumn<bool>("takesPassword");

        using Kind = ExtractionError::Kind;
        const QByteArray one = "07:00 1\r\n";
        const QByteArray two = "08:00 2\r\n";
        // The password reaches the writer and the request as the bytes of the same literal, so no
        // conversion between character sets enters the test.
        const QByteArray both = ZipWriter()
                                    .addFileWithPassword(u8("UT1.TXT"), one, "секрет")
                                    .addFileWithPassword(u8("news/UT2.TXT"), two, "секрет")
                                    .archive();
        QTest::newRow("zip: the right password")
            << both << QByteArray("секрет") << int(Kind::None) << QString() << false;
        // The wrong password is found out at the first entry, and takesPassword() is false: it
        // marks the case where none was given.
        QTest::newRow("zip: a wrong password")
            << both << QByteArray("sekret") << int(Kind::WrongPassword) << u8("UT1.TXT") << false;
        // The one row where the error invites a password: none was given, and the archive is of a
        // kind that a password can open.
        QTest::newRow("zip: no password")
            << both << QByteArray() << int(Kind::Encrypted) << u8("UT1.TXT") << true;
        // The refusal names news/UT2.TXT, since the password does open UT1.TXT. That first entry
        // must still not have replaced its older copy.
        QTest::newRow("zip: the password opens the first entry, not the second")
            << ZipWriter()
                   .addFileWithPassword(u8("UT1.TXT"), one, "секрет")
                   .addFileWithPassword(u8("news/UT2.TXT"), two, "другой")
                   .archive()
            << QByteArray("секрет") << int(Kind::WrongPassword) << u8("news/UT2.TXT") << false;
        QTest::newRow("zip: a password for an archive without encryption")
            << ZipWriter().addFile(u8("UT1.TXT"), one).addFile(u8("news/UT2.TXT"), two).archive()
            << QByteArray("секрет") << int(Kind::None) << QString() << false;
        // UT1.TXT is not encrypted, and yet it is not extracted either: the one encrypted entry
        // refuses the whole archive. takesPassword is false although encryption is the reason,
        // because no password would help.
        QTest::newRow("rar5: a password does not open it")
            << Rar5Writer().addFile(u8("UT1.TXT"), one).addEncryptedFile(u8("b.txt"), two).archive()
            << QByteArray("секрет") << int(Kind::Encrypted) << u8("b.txt") << false;
        QTest::newRow("rar4: a password does not open it")
            << Rar4Writer()
                   .addFile(u8("UT1.TXT"), one)
                   .addEncryptedFile(Rar4Name::plain("b.txt"), two)
                   .archive()
            << QByteArray("секрет") << int(Kind::Encrypted) << u8("b.txt") << false;
    }

    void encryptedArchives()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QByteArray, password);
        QFETCH(int, kind);
        QFETCH(QString, entry);
        QFETCH(bool, takesPassword);
        Scene scene;
        const QString file = scene.root.filePath(QStringLiteral("archive"));
        writeBytes(file, archive);
        // An older copy under the first entry's name makes a replacement that came too early
        // visible in the snapshot.
        writeBytes(scene.target + QStringLiteral("/UT1.TXT"), "older copy\r\n");
        const Tree start = snapshot(scene.target);

        ExtractionError error;
        std::vector<std::filesystem::path> extracted;
        const bool done = extractTextFiles(
            ExtractRequest(test::native(file), test::native(scene.target)).withPassphrase(password),
            &error, &extracted);
        QCOMPARE(int(error.kind), kind);
        // The return value and the error have to tell the same story: success exactly when no kind
        // of error is set.
        QCOMPARE(done, kind == int(ExtractionError::Kind::None));
        QCOMPARE(error.takesPassword(), takesPassword);
        if (done) {
            QCOMPARE(readBytes(scene.target + QStringLiteral("/UT1.TXT")), "07:00 1\r\n");
            QCOMPARE(readBytes(scene.target + QStringLiteral("/news/UT2.TXT")), "08:00 2\r\n");
            return;
        }
        QCOMPARE(error.entry, entry);
        QCOMPARE(snapshot(scene.target), start);
        QVERIFY(extracted.empty());
    }

    void extracts_data()
    {
        QTest::addColumn<QString>("fixture"); // the archive itself, when no recipe is given
        QTest::addColumn<Recipe>("recipe");
        QTest::addColumn<Files>("before");
        QTest::addColumn<Files>("files"); // extracted, in archive order

        // Empty, so extracts() opens the fixture where it lies and makes no archive of its own.
        const Recipe fromFixture;
        QTest::newRow("zip: both letter cases, folders, other entries left alone")
            << QString() << bytes(mixedArchive<ZipWriter>()) << Files{} << kMixedFiles;
        QTest::newRow("rar5: both letter cases, folders, other entries left alone")
            << QString() << bytes(mixedArchive<Rar5Writer>()) << Files{} << kMixedFiles;
        // The older UT1.TXT is longer than the new one, so a rest of it would show if the file
        // were overwritten without being shortened. "ut1.txt" beside it stays untouched: a file
        // with exactly the entry's name is taken before one that differs in letter case.
        QTest::newRow("zip: older copies replaced, other files kept")
            << QString()
            << bytes(ZipWriter()
                         .addFile(u8("UT1.TXT"), "new\r\n")
                         .addFile(u8("news/N_KAN.TXT"), "new 2\r\n")
                         .archive())
            << Files{{u8("UT1.TXT"), "older copy, and longer than the new one\r\n"},
                     {u8("news/N_KAN.TXT"), "older"},
                     {u8("ut1.txt"), "another name on Linux"},
                     {u8("KEEP.TXT"), "not in the archive"}}
            << Files{{u8("UT1.TXT"), "new\r\n"}, {u8("news/N_KAN.TXT"), "new 2\r\n"}};
        // An entry without data still has to produce a file, and a blank in a name must not split
        // it.
        QTest::newRow("rar5: an empty file and names with blanks")
            << QString()
            << bytes(Rar5Writer()
                         .addFile(u8("empty.txt"), {})
                         .addFile(u8("TV guide/First channel.txt"), "07:00\r\n")
                         .archive())
            << Files{}
            << Files{{u8("empty.txt"), {}}, {u8("TV guide/First channel.txt"), "07:00\r\n"}};
        // The three bytes at the tail lie beyond the round 3 MiB, so they come out only if the
        // last, partly filled block is written as well.
        const QByteArray large = QByteArray(3 << 20, 'x') + "end";
        QTest::newRow("zip: 3 MiB in many blocks")
            << QString() << bytes(ZipWriter().addFile(u8("BIG.TXT"), large).archive()) << Files{}
            << Files{{u8("BIG.TXT"), large}};

        QTest::newRow("zip: Cyrillic names in code page 866, without the UTF-8 flag")
            << QString()
            << bytes(ZipWriter()
                         .addFile(test::cp866(u8("Первый канал.TXT")), "1")
                         .addFile(test::cp866(u8("Новости/Погода.txt")), "2")
                         .archive())
            << Files{} << Files{{u8("Первый канал.TXT"), "1"}, {u8("Новости/Погода.txt"), "2"}};
        QTest::newRow("zip: Cyrillic names in UTF-8, with the flag")
            << QString()
            << bytes(ZipWriter()
                         .addFile(u8("Спорт.TXT"), "1")
                         .addFile(u8("Кино/Вечер.txt"), "2")
                         .archive())
            << Files{} << Files{{u8("Спорт.TXT"), "1"}, {u8("Кино/Вечер.txt"), "2"}};
        // The character set of a name is settled entry by entry, not once for the archive: here
        // the first name is in code page 866 and the second in UTF-8.
        QTest::newRow("zip: both kinds of name in one archive")
            << QString()
            << bytes(ZipWriter()
                         .addFile(test::cp866(u8("Ёлка.txt")), "1")
                         .addFile(u8("Ёж.txt"), "2")
                         .archive())
            << Files{} << Files{{u8("Ёлка.txt"), "1"}, {u8("Ёж.txt"), "2"}};
        QTest::newRow("rar5: Cyrillic names")
            << QString() << bytes(Rar5Writer().addFile(u8("Новости/Утро.TXT"), "1").archive())
            << Files{} << Files{{u8("Новости/Утро.TXT"), "1"}};
        // RAR 4 names: in code page 866 without the Unicode flag (RAR for DOS and Windows), in
        // UTF-8 without it (RAR for Unix), and in either Unicode form with it.
        QTest::newRow("rar4: each form of name")
            << QString()
            << bytes(Rar4Writer()
                         .addFile(Rar4Name::plain(test::cp866(u8("Первый.TXT"))), "1")
                         .addFile(Rar4Name::plain(u8("Второй.txt").toUtf8()), "2",
                                  Rar4Writer::Host::Unix)
                         .addFile(Rar4Name::packed(u8("Третий/テスト.txt")), "3")
                         .addFile(Rar4Name::utf8(u8("Четвёртый.TXT")), "4")
                         .archive())
            << Files{}
            << Files{{u8("Первый.TXT"), "1"},
                     {u8("Второй.txt"), "2"},
                     {u8("Третий/テスト.txt"), "3"},
                     {u8("Четвёртый.TXT"), "4"}};
        // Yesterday's listings in upper case are replaced under their own names, so the folder
        // never holds both spellings.
        QTest::newRow("zip: lower-case names over yesterday's upper-case files")
            << QString()
            << bytes(ZipWriter()
                         .addFile(u8("ut1.txt"), "today 1\r\n")
                         .addFile(u8("news/inter.txt"), "today 2\r\n")
                         .archive())
            << Files{{u8("UT1.TXT"), "yesterday 1\r\n"}, {u8("News/INTER.TXT"), "yesterday 2\r\n"}}
            << Files{{u8("UT1.TXT"), "today 1\r\n"}, {u8("News/INTER.TXT"), "today 2\r\n"}};
        // One file is expected for the two entries: the name comes from the first and the content
        // from the second. The list of written files must also name it once.
        QTest::newRow("rar5: two entries that differ only in case end as the later one")
            << QString()
            << bytes(Rar5Writer()
                         .addFile(u8("UT1.TXT"), "first")
                         .addFile(u8("ut1.txt"), "second")
                         .archive())
            << Files{} << Files{{u8("UT1.TXT"), "second"}};
        // The archive's own first bytes decide its kind, not a signature inside its data.
        QTest::newRow("rar5: a ZIP stored inside is not taken for the archive")
            << QString()
            << bytes(Rar5Writer()
                         .addFile(u8("UT1.TXT"), "rar\r\n")
                         .addFile(u8("inner.zip"),
                                  ZipWriter().addFile(u8("INNER.TXT"), "zip").archive())
                         .archive())
            << Files{} << Files{{u8("UT1.TXT"), "rar\r\n"}};

        // Equal bytes deflate to a small fraction of their size, so the 100000 bytes come out only
        // if the data are really inflated.
        QTest::newRow("zip deflated by libarchive")
            << QString()
            << bytes(libarchiveArchive(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE,
                                       {{u8("UT1.TXT"), AE_IFREG, QByteArray(100000, 'a'), {}},
                                        {u8("logo.bmp"), AE_IFREG, "BM", {}}},
                                       "zip:compression=deflate"))
            << Files{} << Files{{u8("UT1.TXT"), QByteArray(100000, 'a')}};

        const QByteArray testDocument = "test text document\r\n";
        QTest::newRow("rar4 by RAR: a folder, a link left alone")
            << u8("test_read_format_rar.rar") << fromFixture << Files{}
            << Files{{u8("test.txt"), testDocument}, {u8("testdir/test.txt"), testDocument}};
        QTest::newRow("rar4 by RAR on Windows")
            << u8("test_read_format_rar_windows.rar") << fromFixture << Files{}
            << Files{{u8("testdir/test.txt"), "test text file\r\n"},
                     {u8("test.txt"), "test text file\r\n"}};
        QTest::newRow("rar4 by RAR, compressed")
            << u8("test_read_format_rar_compress_normal.rar") << fromFixture << Files{}
            << Files{{u8("testdir/test.txt"), testDocument}};
        // Its last name is stored without its Unicode form, in UTF-8 from a Unix system; such
        // names are read as UTF-8, as the archive library itself reads them.
        QTest::newRow("rar4 by RAR: Unicode names")
            << u8("test_read_format_rar_unicode.rar") << fromFixture << Files{}
            << Files{{u8("表だよ/新しいフォルダ/新規テキスト ドキュメント.txt"), {}},
                     {u8("表だよ/漢字長いファイル名long-filename-in-漢字.txt"), "kanji"},
                     {u8("abcdefghijklmnopqrsテスト.txt"), "aaaaaaaaaaaaaaa\n"}};
        // The text is too long for a row, so its digest stands here; comparable() brings the
        // extracted file into the same form.
        QTest::newRow("rar5 by RAR, compressed")
            << u8("test_read_format_rar5_blake2.rar") << fromFixture << Files{}
            << Files{{u8("cebula.txt"), "sha1:0bfdbcd8e4380036b3b96f053835747f9e5b6607"}};
        QTest::newRow("rar5 by RAR, stored")
            << u8("test_read_format_rar5_stored.rar") << fromFixture << Files{}
            << Files{{u8("helloworld.txt"), "hello libarchive test suite!\n"}};
        // Read-only entries come out writable, so that they can be recoded in place.
        QTest::newRow("rar5 by RAR: read-only and hidden entries")
            << u8("test_read_format_rar5_fileattr.rar") << fromFixture << Files{}
            << Files{{u8("readonly.txt"), "12345678 \r\n"},
                     {u8("hidden.txt"), "23456789 \r\n"},
                     {u8("system.txt"), "34567890 \r\n"},
                     {u8("ro_hidden.txt"), "67890123 \r\n"}};
    }

    void extracts()
    {
        QFETCH(QString, fixture);
        QFETCH(Recipe, recipe);
        QFETCH(Files, before);
        QFETCH(Files, files);
        if (!fixture.isEmpty() && !QFileInfo::exists(fixturePath(fixture)))
            missingFixtures();

        Scene scene;
        // For a row without a fixture this is only the fixtures folder, replaced at once by the
        // archive that the recipe makes.
        QString archive = fixturePath(fixture);
        if (recipe) {
            archive = scene.root.filePath(QStringLiteral("archive"));
            writeBytes(archive, recipe(scene.outside, {}));
        }
        putFiles(scene.target, before);
        // Taken once the older files are in place. The archive itself lies beside the target
        // folder and the folder outside, so it appears in neither snapshot.
        const Tree start = snapshot(scene.target);
        const Tree outside = snapshot(scene.outside);
        // The current folder belongs to the whole process, so the extraction must leave it as it
        // found it.
        const QString currentFolder = QDir::currentPath();

        QString error;
        QStringList extracted;
        QVERIFY2(extract(archive, scene.target, &error, &extracted), qPrintable(error));

        // The paths are compared in order, so the rows list their files as they come in the
        // archive, under the names they end up with on disk: UT1.TXT, for instance, where the
        // entry is called ut1.txt.
        QStringList expectedPaths;
        for (const auto& file : files)
            expectedPaths << scene.target + QLatin1Char('/') + file.first;
        QCOMPARE(extracted, expectedPaths);
        Tree after = snapshot(scene.target);
        Tree expected = withFiles(start, files);
        // Turns the contents on both sides into digests and keeps the mode before them:
        // "F644:hello" becomes "F644:sha1:…". Folders and links start with another letter and stay
        // as they are. A mismatch in a file of 3 MiB thus prints a short line.
        for (auto* tree : {&after, &expected})
            for (QByteArray& entry : *tree)
                if (entry.startsWith('F'))
                    entry = entry.left(entry.indexOf(':') + 1) +
                            comparable(entry.mid(entry.indexOf(':') + 1));
        QCOMPARE(after, expected);
        QCOMPARE(snapshot(scene.outside), outside);
        QCOMPARE(QDir::currentPath(), currentFolder);
        // The names are read under a locale of the extraction's own, which it gives back.
        QCOMPARE(::uselocale(locale_t(nullptr)), LC_GLOBAL_LOCALE);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<Recipe>("recipe"); // none: the fixture is the archive
        QTest::addColumn<SetUp>("setUp");   // none: the scene as it is
        // %1 the archive, %2 the target folder, %3 the folder outside; a final "*" stands for
        // the reason libarchive gives.
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asOtherUser"); // the extraction runs as another user than root

        const QString noFixture;
        const Recipe fromFixture;
        // The %1 stays in the text here, because the archive's path is not known until refuses()
        // has made its scene; filled() puts it in then.
        const QString refused = u8("Не удаётся извлечь файлы из архива \"%1\". ");
        const QByteArray sample = listings<ZipWriter>().archive();
        auto row = [&](const char* tag, const QString& fixture, const Recipe& recipe,
                       const SetUp& setUp, const QString& message, bool asOtherUser = false) {
            QTest::newRow(tag) << fixture << recipe << setUp << message << asOtherUser;
        };

        // Missing, or not an archive.
        row(
            "missing", noFixture, bytes(sample),
            [](const QString& archive, QString&, const QString&) {
                QVERIFY(QFile::remove(archive));
            },
            u8("Не удаётся открыть архив \"%1\". No such file or directory"));
        row(
            "a folder", noFixture, bytes(sample),
            [](const QString& archive, QString&, const QString&) {
                // The recipe has already written the archive as a file, which has to go before a
                // folder can take its name.
                QVERIFY(QFile::remove(archive));
                QVERIFY(QDir().mkdir(archive));
            },
            u8("Не удаётся открыть архив \"%1\". Is a directory"));
        const QString notRarOrZip = refused + u8("Это не архив RAR или ZIP.");
        row("a text file", noFixture, bytes("07:00 News\r\n"), {}, notRarOrZip);
        row("an empty file", noFixture, bytes({}), {}, notRarOrZip);
        // Other kinds that libarchive reads are not taken.
        row("tar.gz by libarchive", noFixture,
            bytes(libarchiveArchive(
                ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP,
                {{u8("news"), AE_IFDIR, {}, {}}, {u8("news/UT1.TXT"), AE_IFREG, "tar\n", {}}})),
            {}, notRarOrZip);
        // The set-up gets the target by reference and so sends the request to a folder that does
        // not exist. %2 still stands for the scene's own folder, hence "%2/missing" in the
        // message.
        row(
            "target folder missing", noFixture, bytes(sample),
            [](const QString&, QString& target, const QString&) {
                target += QStringLiteral("/missing");
            },
            u8("Не удаётся извлечь архив \"%1\" в папку \"%2/missing\". No such file or "
               "directory"));

        // Nothing to extract.
        row("zip without text files", noFixture,
            bytes(
                ZipWriter().addFile(u8("readme.doc"), "doc").addFolder(u8("notes.txt")).archive()),
            {}, refused + u8("В нём нет ни одного файла *.txt."));
        // A whole and readable archive is refused as well when it has no text file: an extraction
        // that would write nothing counts as a failure.
        row("rar5 by RAR without text files", u8("test_read_format_rar5_solid.rar"), fromFixture,
            {}, refused + u8("В нём нет ни одного файла *.txt."));

        // Names that leave the target folder; refused whatever comes before them.
        const QString outsideMessage =
            refused + u8("Файл \"%4\" в нём указывает за пределы папки.");
        // "@" stands for the folder outside; libarchive turns the backslashes of ZIP names into
        // slashes.
        auto escape = [&](const char* tag, const char* name, const char* shown,
                          quint32 unixMode = 0) {
            // The bad entry is added after good listings, so an extraction that wrote files as it
            // met them would leave some behind, and the snapshot in refuses() would show them.
            const QString entry = u8(name);
            row(
                tag, noFixture,
                [entry, unixMode](const QString& outside, const QByteArray&) {
                    ZipWriter zip = listings<ZipWriter>();
                    // "@" can be replaced only when the recipe runs, since the folder outside is
                    // made anew for each row.
                    const QString path = QString(entry).replace(u8("@"), outside);
                    // A mode other than zero makes the entry one written on Unix, with the file
                    // type in its upper bits: 0100644 is a regular file with permissions 644.
                    if (unixMode)
                        zip.addUnixEntry(path, unixMode, "evil");
                    else
                        zip.addFile(path, "evil");
                    return zip.archive();
                },
                {},
                filled(outsideMessage,
                       {u8("%1"), u8("%2"), u8("%3"), u8(shown).replace(u8("@"), u8("%3"))}));
        };
        escape("absolute", "@/evil.txt", "@/evil.txt");
        escape("up", "../outside/evil.txt", "../outside/evil.txt");
        escape("up from a folder", "news/../../outside/evil.txt", "news/../../outside/evil.txt");
        escape("up with backslashes, made on DOS", "..\\outside\\evil.txt", "../outside/evil.txt");
        escape("a drive", "C:\\evil.txt", "C:/evil.txt");
        escape("a drive, made on Unix", "C:evil.txt", "C:evil.txt", 0100644);
        // This entry would stay in the archive because of its extension, and it is refused all the
        // same: where a name leads is checked for entries that are not extracted too.
        escape("up to something not extracted", "../outside/evil.doc", "../outside/evil.doc");
        // A tar archive is turned away for its kind, so the message says nothing of the name
        // inside it.
        row("tar: up with backslashes", noFixture,
            bytes(libarchiveArchive(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE,
                                    {{u8("..\\outside\\evil.txt"), AE_IFREG, "evil", {}}})),
            {}, notRarOrZip);
        // In RAR 5 the backslashes are kept, so the message shows them as they are, unlike in the
        // ZIP row above. The name counts as leading outside in either spelling.
        row("rar5: up with backslashes", noFixture,
            bytes(Rar5Writer()
                      .addFile(u8("UT1.TXT"), "1")
                      .addFile(u8("..\\outside\\evil.txt"), "2")
                      .archive()),
            {}, refused + u8("Файл \"..\\outside\\evil.txt\" в нём указывает за пределы папки."));
        row("rar5: up", noFixture,
            bytes(Rar5Writer()
                      .addFile(u8("UT1.TXT"), "1")
                      .addFile(u8("../outside/evil.txt"), "2")
                      .archive()),
            {}, refused + u8("Файл \"../outside/evil.txt\" в нём указывает за пределы папки."));

        // Links and devices.
        row(
            "zip: a link named *.txt", noFixture,
            [](const QString& outside, const QByteArray&) {
                return ZipWriter().addSymlink(u8("UT1.TXT"), outside + u8("/victim.txt")).archive();
            },
            {}, refused + u8("Файл \"UT1.TXT\" в нём — ссылка."));
        const QString throughLink =
            refused + u8("Файл \"news/victim.txt\" в нём лежит в \"news\", а это ссылка в архиве.");
        row(
            "zip: a file below a link", noFixture,
            [](const QString& outside, const QByteArray&) {
                return ZipWriter()
                    .addSymlink(u8("news"), outside)
                    .addFile(u8("news/victim.txt"), "evil")
                    .archive();
            },
            {}, throughLink);
        // The file comes first here and the link that carries it off only afterwards. The entry
        // can therefore be judged only once the whole archive has been looked through, and the
        // message is the same as in the other order.
        row(
            "zip: a file below a link that comes later", noFixture,
            [](const QString& outside, const QByteArray&) {
                return ZipWriter()
                    .addFile(u8("news/victim.txt"), "evil")
                    .addSymlink(u8("news"), outside)
                    .archive();
            },
            {}, throughLink);
        row(
            "rar5: a file below a link", noFixture,
            [](const QString& outside, const QByteArray&) {
                return Rar5Writer()
                    .addSymlink(u8("news"), outside)
                    .addFile(u8("news/victim.txt"), "evil")
                    .archive();
            },
            {}, throughLink);
        // A hard link is refused even when it points to a good file of the same archive.
        row("rar5: a hard link", noFixture,
            bytes(Rar5Writer()
                      .addFile(u8("UT1.TXT"), "1")
                      .addHardLink(u8("UT2.TXT"), u8("UT1.TXT"))
                      .archive()),
            {}, refused + u8("Файл \"UT2.TXT\" в нём — ссылка."));
        row("rar5 by RAR: a link named *.txt", u8("test_read_format_rar5_symlink.rar"), fromFixture,
            {}, refused + u8("Файл \"symlink.txt\" в нём — ссылка."));
        row("rar5 by RAR: a hard link", u8("test_read_format_rar5_hardlink.rar"), fromFixture, {},
            refused + u8("Файл \"hardlink.txt\" в нём — ссылка."));
        row("rar5 by RAR: links with Unicode names", u8("test_read_format_rar5_unicode.rar"),
            fromFixture, {}, refused + u8("Файл \"Ⓗⓐⓡⓓ Ⓛⓘⓝⓚ.txt\" в нём — ссылка."));
        row(
            "tar: a hard link to a file outside", noFixture,
            [](const QString& outside, const QByteArray&) {
                return libarchiveArchive(
                    ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE,
                    {{u8("UT1.TXT"), AE_IFREG, "1", {}},
                     {u8("UT2.TXT"), AE_IFREG, {}, outside + u8("/victim.txt")}});
            },
            {}, notRarOrZip);
        // The type bits 0020000 mark a character device, and its name ends in .TXT like that of a
        // text file.
        row("zip: a device", noFixture,
            bytes(ZipWriter().addUnixEntry(u8("UT1.TXT"), 0020644).archive()), {},
            refused + u8("Файл \"UT1.TXT\" в нём — устройство или другой особый файл."));
        row("tar: a FIFO", noFixture,
            bytes(libarchiveArchive(
                ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE,
                {{u8("UT1.TXT"), AE_IFREG, "1", {}}, {u8("pipe.txt"), AE_IFIFO, {}, {}}})),
            {}, notRarOrZip);
        // Each entry is fine by itself, but together they need "a.txt" to be a file and a folder
        // at once. Found before anything is written, the conflict leaves no "a.txt" behind.
        row("zip: a file below a file", noFixture,
            bytes(ZipWriter().addFile(u8("a.txt"), "1").addFile(u8("a.txt/b.txt"), "2").archive()),
            {},
            refused + u8("Файл \"a.txt/b.txt\" в нём лежит в \"a.txt\", а это не папка в "
                         "архиве."));

        // Encryption. An encrypted ZIP entry opens with a password (encryptedArchives); RAR
        // encryption is beyond libarchive, and the message says so.
        const QString rarNotRead = u8("; зашифрованные архивы RAR Lindrel не читает.");
        row("rar4 by RAR: encrypted entries", u8("test_read_format_rar4_encrypted.rar"),
            fromFixture, {}, refused + u8("Файл \"b.txt\" в нём зашифрован") + rarNotRead);
        // With the headers encrypted no entry's name can be read, so the message speaks of the
        // archive and not of a file.
        row("rar4 by RAR: encrypted headers", u8("test_read_format_rar_encryption_header.rar"),
            fromFixture, {}, refused + u8("Он зашифрован") + rarNotRead);
        row("rar4: an encrypted entry", noFixture,
            bytes(Rar4Writer()
                      .addFile(u8("UT1.TXT"), "1")
                      .addEncryptedFile(Rar4Name::plain("b.txt"), "secret")
                      .archive()),
            {}, refused + u8("Файл \"b.txt\" в нём зашифрован") + rarNotRead);
        row("rar4: encrypted headers", noFixture, bytes(Rar4Writer().encryptHeaders().archive()),
            {}, refused + u8("Он зашифрован") + rarNotRead);
        row("rar5 by RAR: encrypted entries", u8("test_read_format_rar5_encrypted.rar"),
            fromFixture, {}, refused + u8("Файл \"b.txt\" в нём зашифрован") + rarNotRead);
        // The data are whole, but the CRC stated for them is another number. ICTV.TXT before it is
        // good, so the message has to name UT1.TXT, and ICTV.TXT must not be left in the folder.
        row("rar4: stored data that do not match their CRC", noFixture,
            bytes(Rar4Writer()
                      .addFile(u8("ICTV.TXT"), "07:00\r\n")
                      .addFileWithCrc(Rar4Name::plain("UT1.TXT"), "08:00\r\n", 0x12345678)
                      .archive()),
            {},
            refused + u8("Он повреждён или неполон в файле \"UT1.TXT\": данные не совпадают со "
                         "своей контрольной суммой CRC"));
        // The encrypted entry is not a text file and would stay in the archive, yet it refuses the
        // extraction, with the four good listings before it.
        row("rar5: an encrypted entry that is not a text file", noFixture,
            bytes(listings<Rar5Writer>().addEncryptedFile(u8("secret.doc"), "doc").archive()), {},
            refused + u8("Файл \"secret.doc\" в нём зашифрован") + rarNotRead);
        row("rar5: encrypted headers", noFixture,
            bytes(listings<Rar5Writer>().encryptHeaders().archive()), {},
            refused + u8("Он зашифрован") + rarNotRead);
        // The message ends after the word for "encrypted": the remark that Lindrel does not read
        // encrypted archives belongs to RAR alone, since a password can open this one.
        row("zip: an encrypted entry", noFixture,
            bytes(listings<ZipWriter>().addEncryptedFile(u8("UT3.TXT"), "3").archive()), {},
            refused + u8("Файл \"UT3.TXT\" в нём зашифрован."));

        // Damaged or cut short.
        const QString endMissing = refused + u8("Он повреждён или неполон: нет конца архива");
        const QByteArray rar5 = listings<Rar5Writer>().archive();
        // Where the content of UT2.TXT begins in the archive. Three bytes further on, the cut
        // falls into the data; ten bytes earlier, into the header that stands before them.
        const qsizetype rar5Data = rar5.indexOf(test::cp866(u8("09:00 Погода")));
        row("zip cut in an entry's data", noFixture,
            bytes(sample.left(sample.indexOf(test::cp866(u8("09:00 Погода"))) + 3)), {},
            endMissing);
        // The end record of a ZIP takes at least 22 bytes, so it is lost with the last 30, while
        // the data of the entries before the directory are still complete. A readable beginning is
        // not enough.
        row("zip cut in its central directory", noFixture, bytes(sample.left(sample.size() - 30)),
            {}, endMissing);
        row("rar5 cut in an entry's data", noFixture, bytes(rar5.left(rar5Data + 3)), {},
            endMissing);
        row("rar5 cut in a header", noFixture, bytes(rar5.left(rar5Data - 10)), {}, endMissing);
        // The entries are all whole and only the tail of the archive is gone. It is refused
        // nevertheless, since without its end nobody can tell whether more entries followed.
        row("rar5 without its end", noFixture, bytes(rar5.chopped(8)), {}, endMissing);
        row("rar4 by RAR cut in a header", u8("test_read_format_rar.rar"), fixtureCut(93), {},
            endMissing);
        row("rar4 by RAR cut in an entry's data", u8("test_read_format_rar_compress_normal.rar"),
            fixtureCut(5000), {}, endMissing);
        row("rar5 by RAR cut in an entry's data", u8("test_read_format_rar5_blake2.rar"),
            fixtureCut(400), {}, endMissing);
        // The reason after the colon is in libarchive's own words, so the "*" leaves it open; for
        // stored RAR data the row below expects a fixed sentence about the CRC.
        row("zip: damaged data", noFixture, bytes(damaged(sample, test::cp866(u8("07:00 Утро")))),
            {}, refused + u8("Он повреждён или неполон в файле \"ICTV.TXT\": *"));
        row("rar5: damaged stored data", noFixture,
            bytes(damaged(rar5, test::cp866(u8("07:00 Утро")))), {},
            refused + u8("Он повреждён или неполон в файле \"ICTV.TXT\": данные не совпадают со "
                         "своей контрольной суммой CRC"));
        row("rar5 by RAR: damaged compressed data", u8("test_read_format_rar5_blake2.rar"),
            fixtureFlip(300), {},
            refused + u8("Он повреждён или неполон в файле \"cebula.txt\": *"));
        // The damaged byte is in the header that holds the name, so no file is blamed: the name
        // itself can no longer be relied on.
        row("rar5: a damaged header", noFixture, bytes(damaged(rar5, "N_KAN")), {},
            refused + u8("Он повреждён или неполон: *"));

        // The target folder.
        row(
            "a link in place of a file", noFixture, bytes(sample),
            [](const QString&, QString& target, const QString& outside) {
                QVERIFY(QFile::link(outside + QStringLiteral("/victim.txt"),
                                    target + QStringLiteral("/UT1.TXT")));
            },
            refused + u8("Файл \"UT1.TXT\" в нём был бы записан через символьную ссылку "
                         "\"%2/UT1.TXT\"."));
        // The link points to a file that does not exist, so a test for existence that follows
        // links would find the place free, and writing through it would create new.txt outside the
        // folder.
        row(
            "a dangling link in place of a file", noFixture, bytes(sample),
            [](const QString&, QString& target, const QString& outside) {
                QVERIFY(QFile::link(outside + QStringLiteral("/new.txt"),
                                    target + QStringLiteral("/UT1.TXT")));
            },
            refused + u8("Файл \"UT1.TXT\" в нём был бы записан через символьную ссылку "
                         "\"%2/UT1.TXT\"."));
        // Here the link takes the place of a folder on the way to the file. The final name alone
        // looks harmless, so each part of the path has to be looked at.
        row(
            "a link in place of a folder", noFixture, bytes(sample),
            [](const QString&, QString& target, const QString& outside) {
                QVERIFY(QFile::link(outside, target + QStringLiteral("/news")));
            },
            refused + u8("Файл \"news/N_KAN.TXT\" в нём был бы записан через символьную ссылку "
                         "\"%2/news\"."));
        row(
            "a folder in place of a file", noFixture, bytes(sample),
            [](const QString&, QString& target, const QString&) {
                QVERIFY(QDir(target).mkdir(QStringLiteral("UT1.TXT")));
            },
            u8("Не удаётся создать файл \"%2/UT1.TXT\" при извлечении из архива \"%1\". Is a "
               "directory"));
        row(
            "a file in place of a folder", noFixture, bytes(sample),
            [](const QString&, QString& target, const QString&) {
                writeBytes(target + QStringLiteral("/news"), "a file");
            },
            u8("Не удаётся создать папку \"%2/news\" при извлечении из архива \"%1\". Not a "
               "directory"));
        // refuses() writes UT2.TXT before the set-up runs, so it is there for chmod. Renaming a
        // file over another asks for rights on the folder only; the read-only mode therefore
        // counts only because it is checked for.
        row(
            "a read-only older copy", noFixture, bytes(sample),
            [](const QString&, QString& target, const QString&) {
                QVERIFY(::chmod(QFile::encodeName(target + QStringLiteral("/UT2.TXT")).constData(),
                                0444) == 0);
            },
            u8("Не удаётся создать файл \"%2/UT2.TXT\" при извлечении из архива \"%1\". Permission "
               "denied"));

        // Failures the install would meet are found before any entry takes its place: the
        // entries before the failing one are not placed either.
        const QString longName = QString(300, u'x') + u8(".txt");
        // The name has 304 characters, more than the 255 bytes that common Linux file systems
        // allow. arg() works on the second literal alone: its %1 becomes the name and its %2 stays
        // "%2" for the target folder, while the %1 inside `refused` still waits for the archive's
        // path.
        row("a name too long for the file system after a good entry", noFixture,
            bytes(ZipWriter()
                      .addFile(u8("UT1.TXT"), "new\r\n")
                      .addFile(longName, "new\r\n")
                      .archive()),
            {},
            refused + u8("Имя файла \"%1\" в нём длиннее, чем позволяет файловая система: "
                         "\"%2/%1\".")
                          .arg(longName, u8("%2")));
        // "DATA" of the archive and "data" on disk are one place, because names are matched
        // without regard to letter case. A check under the archive's spelling alone would find
        // nothing in the way.
        row(
            "a folder of the archive that is a file in another letter case", noFixture,
            bytes(ZipWriter()
                      .addFile(u8("UT1.TXT"), "new\r\n")
                      .addFile(u8("DATA/x.txt"), "new\r\n")
                      .archive()),
            [](const QString&, QString& target, const QString&) {
                writeBytes(target + QStringLiteral("/data"), "a file");
            },
            u8("Не удаётся создать папку \"%2/data\" при извлечении из архива \"%1\". Not a "
               "directory"));
        // The match goes on below the first level: SUB leads to "sub" and UT1.TXT to "ut1.txt" in
        // it. The message shows the path on disk, since that is the file which cannot be written.
        row(
            "a read-only file in a folder of another letter case", noFixture,
            bytes(ZipWriter()
                      .addFile(u8("UT1.TXT"), "new\r\n")
                      .addFile(u8("SUB/UT1.TXT"), "new\r\n")
                      .archive()),
            [](const QString&, QString& target, const QString&) {
                QVERIFY(QDir(target).mkdir(QStringLiteral("sub")));
                writeBytes(target + QStringLiteral("/sub/ut1.txt"), "old\r\n");
                QVERIFY(
                    ::chmod(QFile::encodeName(target + QStringLiteral("/sub/ut1.txt")).constData(),
                            0444) == 0);
            },
            u8("Не удаётся создать файл \"%2/sub/ut1.txt\" при извлечении из архива \"%1\". "
               "Permission denied"));
        // The message holds both spellings: "SUB/UT1.TXT" is the entry, "sub/UT1.TXT" the link
        // found in its place. The link is a dangling one, as secret.txt does not exist.
        row(
            "a link in a folder of another letter case", noFixture,
            bytes(ZipWriter().addFile(u8("SUB/UT1.TXT"), "new\r\n").archive()),
            [](const QString&, QString& target, const QString& outside) {
                QVERIFY(QDir(target).mkdir(QStringLiteral("sub")));
                QVERIFY(QFile::link(outside + QStringLiteral("/secret.txt"),
                                    target + QStringLiteral("/sub/UT1.TXT")));
            },
            refused + u8("Файл \"SUB/UT1.TXT\" в нём был бы записан через символьную ссылку "
                         "\"%2/sub/UT1.TXT\"."));
        // In a folder writable by all with the sticky bit (as /tmp), only a file's owner may
        // replace it: the new file before it is not placed either.
        row(
            "another user's file in a sticky folder, after a new file", noFixture,
            bytes(ZipWriter()
                      .addFile(u8("NEW.TXT"), "new\r\n")
                      .addFile(u8("UT1.TXT"), "new\r\n")
                      .archive()),
            [](const QString&, QString& target, const QString&) {
                // QTemporaryDir makes its folder for the owner alone, so without this the other
                // user could not even reach the target folder, and the row would fail for another
                // reason.
                QVERIFY(::chmod(QFile::encodeName(QFileInfo(target).path()).constData(), 0755) ==
                        0);
                // With the sticky bit and write permission for all, the other user may add NEW.TXT
                // but may not replace a file that somebody else owns.
                QVERIFY(::chmod(QFile::encodeName(target).constData(), 01777) == 0);
                // Written by this process, so the file belongs to root and not to the user who
                // extracts.
                writeBytes(target + QStringLiteral("/UT1.TXT"), "old\r\n");
            },
            u8("Не удаётся создать файл \"%2/UT1.TXT\" при извлечении из архива \"%1\". "
               "Operation not permitted"),
            true);
        // A folder that is another file system's mount point: a file cannot be renamed into it
        // from the journal's staging (EXDEV), so no entry is placed, in it or beside it.
        row(
            "a folder that is a mount point, after a good entry", noFixture,
            bytes(ZipWriter()
                      .addFile(u8("UT1.TXT"), "new\r\n")
                      .addFile(u8("sub/N_KAN.TXT"), "new\r\n")
                      .archive()),
            [](const QString&, QString& target, const QString&) {
                // The mount comes first, so that the older N_KAN.TXT lies on the tmpfs and not
                // beneath it. When the mount is refused the file lands in a plain folder, which
                // does not matter, as the row is then skipped.
                mountTmpfs(target + QStringLiteral("/sub"));
                writeBytes(target + QStringLiteral("/sub/N_KAN.TXT"), "old\r\n");
            },
            u8("Не удаётся извлечь файлы из архива \"%1\" в \"%2/sub\": эта папка находится на "
               "другой файловой системе."));
    }

    void refuses()
    {
        QFETCH(QString, fixture);
        QFETCH(Recipe, recipe);
        QFETCH(SetUp, setUp);
        QFETCH(QString, message);
        QFETCH(bool, asOtherUser);
        if (!fixture.isEmpty() && !QFileInfo::exists(fixturePath(fixture)))
            missingFixtures();
        // Only root can take on another user's identity, so the row is skipped for anybody else.
        if (asOtherUser && ::geteuid() != 0)
            QSKIP("acting as another user needs root");

        Scene scene;
        QString archive = fixturePath(fixture);
        // A row with both a fixture and a recipe hands the fixture's bytes to the recipe, which
        // cuts or changes them. The result goes into the scene, so the shared fixture is never
        // written to.
        if (recipe) {
            const QByteArray original =
                fixture.isEmpty() ? QByteArray() : readBytes(fixturePath(fixture));
            archive = scene.root.filePath(QStringLiteral("archive"));
            writeBytes(archive, recipe(scene.outside, original));
        }
        // A copy, because the set-up may change it. The snapshots and the expected message go by
        // scene.target, which stays the folder that exists.
        QString target = scene.target;
        // An older copy of one listing gives the rows something to lose: if UT2.TXT were replaced
        // before the refusal, the snapshot would differ.
        writeBytes(target + QStringLiteral("/UT2.TXT"), "older copy\r\n");
        // Declared after the scene and so destroyed before it: the mounts are detached first, and
        // the temporary folder can then be removed.
        RowMounts mounts;
        rowMounts() = &mounts;
        if (setUp)
            setUp(archive, target, scene.outside);
        // Cleared before any of the returns below, so that the pointer never outlives the object
        // it points to.
        rowMounts() = nullptr;
        // A QVERIFY that fails in the set-up returns from the set-up alone, so the test has to
        // stop here by itself; otherwise it would go on with a scene that is not ready.
        if (QTest::currentTestFailed())
            return;
        if (!mounts.refusal.isEmpty())
            QSKIP(qPrintable(QStringLiteral("this machine refuses the mount the row needs: ") +
                             mounts.refusal));
        // Taken after the set-up, so the links, modes and files it made are part of what the
        // refusal must leave alone.
        const Tree start = snapshot(scene.target);
        const Tree outside = snapshot(scene.outside);

        QString error;
        QStringList extracted;
        if (asOtherUser)
            QVERIFY(!extractAsOtherUser(archive, target, &error, &extracted));
        else
            QVERIFY(!extract(archive, target, &error, &extracted));

        const QString expected =
            filled(message, {native(archive), native(scene.target), scene.outside});
        // `expected` still counts the "*" here, so a longer error has at least two characters of
        // reason after the fixed part: a message that breaks off at the colon does not pass.
        if (expected.endsWith(QLatin1Char('*')))
            QVERIFY2(error.startsWith(expected.chopped(1)) && error.size() > expected.size(),
                     qPrintable(error));
        else
            QCOMPARE(error, withFullStop(expected)); // a sentence, before the next one
        QCOMPARE(extracted, QStringList());
        // Nothing written, nothing half written, nothing left behind, inside or outside.
        QCOMPARE(snapshot(scene.target), start);
        QCOMPARE(snapshot(scene.outside), outside);
    }

    // A FIFO or a socket where an entry goes is refused as not a regular file, found by its
    // kind, never opened: a writer waiting on the FIFO keeps waiting, its data untaken. Its
    // name in another letter case is the same place.
    void specialFileInAnEntrysPlace_data()
    {
        // The type is one of the S_IF constants, kept as an int because that type needs no
        // declaration to travel through a row.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("a FIFO with a writer waiting") << int(S_IFIFO) << u8("UT1.TXT");
        QTest::newRow("a FIFO in another letter case") << int(S_IFIFO) << u8("ut1.txt");
        QTest::newRow("a socket") << int(S_IFSOCK) << u8("UT1.TXT");
    }

    void specialFileInAnEntrysPlace()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        Scene scene;
        const QString archive = scene.root.filePath(QStringLiteral("archive"));
        writeBytes(archive, ZipWriter().addFile(u8("UT1.TXT"), "new\r\n").archive());
        const QString special = scene.target + u'/' + name;
        const QByteArray data("06:00 \x8D\xAE\xA2\xAE\xE1\xE2\xA8\n");
        test::BlockedWriter writer;
        // A writer waits in open() on a FIFO until somebody opens it for reading. If the
        // extraction opened the FIFO, even just to look, the writer would go on, and the last
        // check would notice.
        QVERIFY(test::placeSpecialFile(type, special, data, writer));

        QString error;
        QStringList extracted;
        QVERIFY(!extract(archive, scene.target, &error, &extracted));
        // The path in the message is the one on disk, so the row with "ut1.txt" expects that
        // spelling although the entry is called UT1.TXT.
        QCOMPARE(error, withFullStop(u8("Не удаётся создать файл \"%1\" при извлечении из архива "
                                        "\"%2\". Not a regular file")
                                         .arg(native(special), native(archive))));
        QCOMPARE(extracted, QStringList());
        // An empty text means that the special file is as it was; anything else says what happened
        // to it and becomes the failure message.
        const QString leftAlone = test::specialFileLeftAlone(type, special, data, writer);
        QVERIFY2(leftAlone.isEmpty(), qPrintable(leftAlone));
    }

    // Damage found in an entry's data stops there: the files before it are extracted whole,
    // the damaged one keeps its older copy.
    // Damage in a later entry's data leaves every file as it was, the earlier ones included.
    void damageLeavesEveryFileAsItWas()
    {
        Scene scene;
        const QString archive = scene.root.filePath(QStringLiteral("archive.zip"));
        const QByteArray sample = listings<ZipWriter>().archive();
        // UT2.TXT is the third entry, so the two before it have been read and found good by the
        // time its CRC fails. They must not stay in the folder for all that.
        writeBytes(archive, damaged(sample, test::cp866(u8("09:00 Погода"))));
        writeBytes(scene.target + QStringLiteral("/UT2.TXT"), "older copy\r\n");

        QString error;
        QStringList extracted;
        QVERIFY(!extract(archive, scene.target, &error, &extracted));
        // libarchive adds details of its own after these words, so only the beginning is compared.
        QVERIFY2(error.startsWith(
                     QStringLiteral("Не удаётся извлечь файлы из архива \"%1\". Он повреждён или "
                                    "неполон в файле \"UT2.TXT\": ZIP bad CRC")
                         .arg(native(archive))),
                 qPrintable(error));
        QCOMPARE(extracted, QStringList());
        // Starting from an empty tree, this is a folder with the one older file in mode 644:
        // neither ICTV.TXT nor UT1.TXT, and no "news" folder.
        QCOMPARE(snapshot(scene.target), withFiles({}, {{u8("UT2.TXT"), "older copy\r\n"}}));
    }

    // An extracted file that replaces an older copy keeps the older copy's owner, permission
    // bits and extended attributes, as every rewrite does.
    void replacedFileKeepsItsAttributes()
    {
        Scene scene;
        const QString archive = scene.root.filePath(QStringLiteral("archive.zip"));
        writeBytes(archive, ZipWriter().addFile(u8("UT1.TXT"), "new\r\n").archive());
        const QString path = scene.target + QStringLiteral("/UT1.TXT");
        writeBytes(path, "old\r\n");
        const QByteArray native = QFile::encodeName(path);
        // 0640 differs from the 0644 that a new file gets under umask 022, so a mode that was not
        // carried over shows.
        QCOMPARE(::chmod(native.constData(), 0640), 0);
        const bool root = ::geteuid() == 0;
        // Only root may give a file to another owner. Elsewhere this part is left out, and the
        // line logged at the end says so.
        if (root)
            QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        // Fails on a file system without user attributes; the attribute is then not looked for
        // afterwards either.
        const bool xattrs = ::setxattr(native.constData(), "user.lindrel", "kept", 4, 0) == 0;

        QString error;
        QVERIFY2(extract(archive, scene.target, &error), qPrintable(error));
        QCOMPARE(readBytes(path), QByteArray("new\r\n"));
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        if (root) {
            QCOMPARE(st.st_uid, uid_t(65534));
            QCOMPARE(st.st_gid, gid_t(65534));
        }
        if (xattrs) {
            // The 16 zeroed bytes leave a zero behind the four of "kept", which getxattr does not
            // add, so the text ends in the right place.
            char value[16] = {};
            QCOMPARE(::getxattr(native.constData(), "user.lindrel", value, sizeof value),
                     ssize_t(4));
            QCOMPARE(QByteArray(value), QByteArray("kept"));
        }
        if (!root || !xattrs)
            qInfo("owner checked: %d, extended attributes checked: %d", root, xattrs);
    }

    // A symbolic link swapped in for a file or a folder after the checks is never written
    // through: the place is no longer the one checked, and the whole extraction is put back.
    void linkSwappedInIsNeverWrittenThrough_data()
    {
        QTest::addColumn<QString>("swapped"); // the name below the target that becomes a link
        QTest::addColumn<bool>("extracts");
        QTest::newRow("the file") << u8("UT1.TXT") << false;
        QTest::newRow("its folder") << u8("news") << false;
    }

    void linkSwappedInIsNeverWrittenThrough()
    {
        QFETCH(QString, swapped);
        QFETCH(bool, extracts);
        Scene scene;
        const QString archive = scene.root.filePath(QStringLiteral("archive.zip"));
        writeBytes(archive, ZipWriter()
                                .addFile(u8("UT1.TXT"), "new 1\r\n")
                                .addFile(u8("news/UT2.TXT"), "new 2\r\n")
                                .archive());
        putFiles(scene.target, {{u8("UT1.TXT"), "old 1\r\n"}, {u8("news/UT2.TXT"), "old 2\r\n"}});
        // The folder outside gets files under the very names that a followed link would reach:
        // UT1.TXT for the link in place of the file, and UT2.TXT for the one in place of "news". A
        // write through either link would change this snapshot.
        putFiles(scene.outside, {{u8("UT1.TXT"), "outside\r\n"}, {u8("UT2.TXT"), "outside\r\n"}});
        const Tree outside = snapshot(scene.outside);
        const QString victim = scene.target + u'/' + swapped;
        QString error;
        // The hook runs when all places have been checked and none is taken, which makes the race
        // certain instead of a matter of luck.
        const bool ok = extract(archive, scene.target, &error, nullptr, [&] {
            // Removes what was checked, be it a file or a whole folder, so that its name is free
            // for the link.
            QVERIFY(QFileInfo(victim).isDir() ? QDir(victim).removeRecursively()
                                              : QFile::remove(victim));
            // For "news" the link leads to the folder outside itself, so news/UT2.TXT would be
            // outside/UT2.TXT; for the file it leads to outside/UT1.TXT.
            const QString target =
                scene.outside + (swapped == u8("news") ? QString() : u'/' + swapped);
            QVERIFY(QFile::link(target, victim));
        });
        // Compared before anything else, so that a write outside the folder is reported as such
        // and not hidden behind another failure.
        QCOMPARE(snapshot(scene.outside), outside);
        QCOMPARE(ok, extracts);
        if (extracts) {
            QVERIFY(!QFileInfo(victim).isSymLink());
            QCOMPARE(readBytes(victim), QByteArray("new 1\r\n"));
        }
        QVERIFY(QFileInfo(victim).isSymLink()); // the swapped link is someone else's
        // In the row for "news", UT1.TXT may already have been replaced when the changed folder is
        // noticed. Its old content shows that it was put back.
        if (swapped != u8("UT1.TXT"))
            QCOMPARE(readBytes(scene.target + u8("/UT1.TXT")), QByteArray("old 1\r\n"));
        // Nothing of the run is left but the journal's folder itself.
        QCOMPARE(QDir(scene.target + u8("/.lindrel/runs"))
                     .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A folder the extraction would make, made by somebody else after the checks, is theirs:
    // nothing goes into it, and the whole extraction is put back.
    void aFolderMadeMeanwhileIsNotEntered()
    {
        Scene scene;
        const QString archive = scene.root.filePath(QStringLiteral("archive.zip"));
        writeBytes(archive, ZipWriter()
                                .addFile(u8("UT1.TXT"), "new 1\r\n")
                                .addFile(u8("late/UT2.TXT"), "new 2\r\n")
                                .archive());
        QString error;
        // "late" did not exist when the places were checked. The hook makes it, with a file in it,
        // just before the extraction would make it itself.
        const bool ok = extract(archive, scene.target, &error, nullptr, [&] {
            putFiles(scene.target, {{u8("late/theirs.txt"), "theirs\r\n"}});
        });
        QVERIFY2(!ok, qPrintable(error));
        // "late" keeps its owner's file and gets no UT2.TXT. UT1.TXT is missing from the expected
        // tree because it was new: putting things back means removing it.
        QCOMPARE(snapshot(scene.target), withFiles({}, {{u8("late/theirs.txt"), "theirs\r\n"}}));
    }

    // A write that fails part-way (here: the file size limit) leaves every file as it was.
    void failedWriteKeepsTheOlderCopy()
    {
        Scene scene;
        const QString archive = scene.root.filePath(QStringLiteral("archive.rar"));
        // Four times the limit of 64 KiB set below, while UT1.TXT is far under it, so the failure
        // comes in the second entry, after part of its data is written.
        const QByteArray large(256 * 1024, 'x');
        writeBytes(
            archive,
            Rar5Writer().addFile(u8("UT1.TXT"), "small").addFile(u8("UT2.TXT"), large).archive());
        writeBytes(scene.target + QStringLiteral("/UT2.TXT"), "older copy\r\n");

        // At the limit the system also sends SIGXFSZ, which ends a process by default. The message
        // can come back only if the child does not die of that signal, and the write then fails
        // with "File too large".
        const QString error = extractWithFileSizeLimit(archive, scene.target, 64 * 1024);
        QCOMPARE(
            error,
            QStringLiteral(
                "Не удаётся записать файл \"%1\" при извлечении из архива \"%2\". File too large.")
                .arg(native(scene.target + QStringLiteral("/UT2.TXT")), native(archive)));
        // UT1.TXT was written without trouble, and it too is absent from the expected tree.
        QCOMPARE(snapshot(scene.target), withFiles({}, {{u8("UT2.TXT"), "older copy\r\n"}}));
    }

    // The archive's name is one name, blanks and all, taken in the current folder; the current
    // folder stays where it was.
    void takesTheArchiveNameInTheCurrentFolder()
    {
        Scene scene;
        const QString start = scene.root.filePath(QStringLiteral("start"));
        QVERIFY(QDir().mkdir(start));
        writeBytes(start + QStringLiteral("/my region.rar"),
                   Rar5Writer().addFile(u8("UT1.TXT"), "1").archive());
        // The archive's name below is relative, so it is looked up in this folder; the target is
        // given by its full path.
        test::CurrentFolder inside(start);

        QString error;
        QVERIFY2(extract(QStringLiteral("my region.rar"), scene.target, &error), qPrintable(error));
        QCOMPARE(readBytes(scene.target + QStringLiteral("/UT1.TXT")), QByteArray("1"));
        QCOMPARE(QDir::currentPath(), start);

        // "my" is what would be left of the name if it were split at the blank. No such file
        // exists, and the message shows the name completed with the current folder.
        QVERIFY(!extract(QStringLiteral("my"), scene.target, &error));
        QCOMPARE(error,
                 QStringLiteral("Не удаётся открыть архив \"%1\". No such file or directory.")
                     .arg(native(start + QStringLiteral("/my"))));
    }

    // Other readers accept what our writers make: bsdtar lists and extracts both kinds, 7-Zip
    // checks every CRC of a ZIP archive (Debian's 7-Zip reads no RAR).
    void writersMakeArchivesOthersRead_data()
    {
        // Both rows start from listings(), so the content checked at the end, news/N_KAN.TXT, is
        // in either archive.
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("listing"); // an entry as "bsdtar -tv" shows it
        QTest::newRow("rar5")
            << listings<Rar5Writer>().addSymlink(u8("link"), u8("UT1.TXT")).archive() << u8(".rar")
            << u8("link -> UT1.TXT");
        QTest::newRow("zip") << listings<ZipWriter>().addFile(u8("Кино.txt"), "1").archive()
                             << u8(".zip") << u8("news/N_KAN.TXT");
    }

    void writersMakeArchivesOthersRead()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, suffix);
        QFETCH(QString, listing);
        const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
        if (bsdtar.isEmpty())
            QSKIP("bsdtar is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("archive") + suffix);
        writeBytes(path, archive);

        // bsdtar prints names by the locale. C.UTF-8 lets it show Cyrillic names in UTF-8, which
        // is how the listing is decoded below, even when the tests themselves run under LC_ALL=C.
        QProcessEnvironment utf8 = QProcessEnvironment::systemEnvironment();
        utf8.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QProcess list;
        list.setProcessEnvironment(utf8);
        list.start(bsdtar, {QStringLiteral("-tvf"), path});
        QVERIFY(list.waitForFinished());
        QVERIFY2(list.exitCode() == 0, list.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(list.readAllStandardOutput()).contains(listing));

        const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7zz"));
        // This check is an extra: without 7zz it is passed over, and the ones with bsdtar still
        // decide the row.
        if (suffix == QLatin1String(".zip") && !sevenZip.isEmpty()) {
            QProcess check;
            check.start(sevenZip, {QStringLiteral("t"), path});
            QVERIFY(check.waitForFinished());
            QVERIFY2(check.exitCode() == 0 &&
                         check.readAllStandardOutput().contains("Everything is Ok"),
                     check.readAllStandardError().constData());
        }

        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(out));
        QProcess extract;
        extract.setProcessEnvironment(utf8);
        // "bsdtar -xf" unpacks into the working directory, so it is set to the empty folder made
        // for this.
        extract.setWorkingDirectory(out);
        extract.start(bsdtar, {QStringLiteral("-xf"), path});
        QVERIFY(extract.waitForFinished());
        QVERIFY2(extract.exitCode() == 0, extract.readAllStandardError().constData());
        QCOMPARE(readBytes(out + QStringLiteral("/news/N_KAN.TXT")),
                 test::cp866(u8("10:00 Кино\r\n")));
    }

    // The sample folder's archive, made as scripts/run.sh makes it, opens in the readers a
    // person may try beside Lindrel: each lists the eight listings by name, finds every CRC
    // right where it checks them (bsdtar checks none of a stored entry), and extracts them byte
    // for byte. Debian's 7-Zip reads no RAR at all (rarlab's own archives neither); that row
    // wants a 7zz of 7-zip.org first on PATH.
    void sampleArchiveOpensInOtherReaders_data()
    {
        QTest::addColumn<QString>("lister");
        QTest::addColumn<QStringList>("list");  // "{archive}" stands for the archive's path
        QTest::addColumn<QString>("named");     // a listed line, the entry's name captured
        QTest::addColumn<QStringList>("check"); // a test of every CRC apart from the listing
        QTest::addColumn<QString>("extractor");
        QTest::addColumn<QStringList>("extract"); // "{out}" stands for the folder to fill
        const QString archive = u8("{archive}");
        // "-slt" prints an entry's properties one a line, and "Path = " marks the name. The "-o"
        // switch takes its folder without a blank, which is why "{out}" is replaced inside an
        // argument too.
        QTest::newRow("7-Zip") << u8("7zz") << QStringList{u8("l"), u8("-ba"), u8("-slt"), archive}
                               << u8("^Path = (.+)$") << QStringList{u8("t"), archive} << u8("7zz")
                               << QStringList{u8("x"), u8("-o{out}"), archive};
        // "-tf" prints bare names, so a whole line is a name. The empty list says that there is no
        // separate CRC test to run.
        QTest::newRow("bsdtar") << u8("bsdtar") << QStringList{u8("-tf"), archive} << u8("^(.+)$")
                                << QStringList{} << u8("bsdtar")
                                << QStringList{u8("-xf"), archive, u8("-C"), u8("{out}")};
        // lsar -t lists each entry with the verdict of its CRC.
        QTest::newRow("unar") << u8("lsar") << QStringList{u8("-t"), archive}
                              << u8("^(.+)\\.\\.\\. OK\\.$") << QStringList{} << u8("unar")
                              << QStringList{u8("-q"), u8("-D"), u8("-o"), u8("{out}"), archive};
    }

    void sampleArchiveOpensInOtherReaders()
    {
        QFETCH(QString, lister);
        QFETCH(QStringList, list);
        QFETCH(QString, named);
        QFETCH(QStringList, check);
        QFETCH(QString, extractor);
        QFETCH(QStringList, extract);
        const QString listerPath = QStandardPaths::findExecutable(lister);
        const QString extractorPath = QStandardPaths::findExecutable(extractor);
        if (listerPath.isEmpty() || extractorPath.isEmpty())
            QSKIP(qPrintable((listerPath.isEmpty() ? lister : extractor) +
                             u8(" is not installed: run scripts/install-deps.sh")));
        // Joins what a program printed on both channels, so that a failure message shows all of
        // it. After a crash exitCode() means nothing, so -1 stands for it; a program that takes
        // longer than a minute stops the whole run.
        const auto run = [](const QString& program, const QStringList& arguments) {
            QProcess p;
            p.start(program, arguments);
            if (!p.waitForFinished(60000))
                qFatal("%s did not finish", qPrintable(program));
            const QByteArray said = p.readAllStandardOutput() + p.readAllStandardError();
            return std::pair(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, said);
        };
        // "7zz i" lists the formats the program knows, so a build without RAR 5 is recognised
        // before it can fail on the archive.
        if (lister == QLatin1String("7zz") && !run(listerPath, {u8("i")}).second.contains(" Rar5 "))
            QSKIP("7zz reads no RAR here (Debian's 7zip leaves the RAR formats out)");

        const QDir sample(QStringLiteral(LINDREL_SAMPLE_FOLDER));
        const QStringList names =
            sample.entryList({u8("*.TXT")}, QDir::Files, QDir::Name); // as the shell's *.TXT
        // Stops here when the sample folder is missing or changed. With no names, empty lists
        // would be compared later on and agree.
        QCOMPARE(names.size(), 8);
        QTemporaryDir dir;
        const QString archive = dir.filePath(u8("!region.rar"));
        // The tool takes the archive to make as its first argument and the files to put in after
        // it.
        QStringList made{archive};
        for (const QString& name : names)
            made << sample.filePath(name);
        const auto [madeCode, madeSaid] = run(QStringLiteral(LINDREL_SAMPLE_TOOL), made);
        QVERIFY2(madeCode == 0, madeSaid.constData());

        const QString out = dir.filePath(u8("out"));
        QVERIFY(QDir().mkdir(out));
        // Takes the list by value and fills in a copy, so the row's own list keeps its markers.
        const auto filled = [&](QStringList arguments) {
            for (QString& argument : arguments)
                argument.replace(u8("{archive}"), archive).replace(u8("{out}"), out);
            return arguments;
        };
        const auto [listCode, listed] = run(listerPath, filled(list));
        QVERIFY2(listCode == 0, listed.constData());
        QStringList found;
        // The multiline option lets ^ and $ match at every line, so each listed entry gives one
        // match with its name captured.
        const QRegularExpression line(named, QRegularExpression::MultilineOption);
        for (auto match = line.globalMatch(QString::fromUtf8(listed)); match.hasNext();)
            found << match.next().captured(1);
        // Readers list entries in an order of their own, so the names are sorted before they are
        // compared with the sorted names of the folder.
        found.sort();
        QCOMPARE(found, names);
        // A separate test runs only where the row has one. For lsar the verdict is part of the
        // pattern: an entry whose CRC is wrong is not captured, and its name is then missing from
        // `found`.
        if (!check.isEmpty()) {
            const auto [checkCode, checked] = run(listerPath, filled(check));
            QVERIFY2(checkCode == 0 && checked.contains("Everything is Ok"), checked.constData());
        }

        const auto [extractCode, extracted] = run(extractorPath, filled(extract));
        QVERIFY2(extractCode == 0, extracted.constData());
        // All kinds of entry are listed, hidden ones included, so a folder or file that the reader
        // added on its own shows as an extra name.
        QCOMPARE(
            QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
            names);
        for (const QString& name : names)
            QVERIFY2(readBytes(out + u8("/") + name) == readBytes(sample.filePath(name)),
                     qPrintable(name));
    }

    // The tool that makes the sample archive for the program's sample folder.
    void sampleArchiveTool()
    {
        QTemporaryDir dir;
        const QString listings = dir.filePath(QStringLiteral("listings"));
        QVERIFY(QDir().mkdir(listings));
        writeBytes(listings + QStringLiteral("/UT1.TXT"), test::cp866(u8("08:00 Новости\r\n")));
        writeBytes(listings + QStringLiteral("/INTER.TXT"), test::cp866(u8("09:00 Погода\r\n")));
        const QString archive = dir.filePath(QStringLiteral("!region.rar"));

        QProcess tool;
        tool.start(QStringLiteral(LINDREL_SAMPLE_TOOL),
                   {archive, listings + QStringLiteral("/UT1.TXT"),
                    listings + QStringLiteral("/INTER.TXT")});
        QVERIFY(tool.waitForFinished());
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

        const QString target = dir.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkdir(target));
        QString error;
        // Unpacks the archive with the program's own extraction, so the tool and the reader are
        // tried on each other; the contents compared below are the bytes in code page 866 as they
        // were written.
        QVERIFY2(extract(archive, target, &error), qPrintable(error));
        QCOMPARE(readBytes(target + QStringLiteral("/UT1.TXT")),
                 readBytes(listings + QStringLiteral("/UT1.TXT")));
        QCOMPARE(readBytes(target + QStringLiteral("/INTER.TXT")),
                 readBytes(listings + QStringLiteral("/INTER.TXT")));

        // A second run over the same archive name, now with one listing given twice.
        QProcess again;
        again.start(QStringLiteral(LINDREL_SAMPLE_TOOL),
                    {archive, listings + QStringLiteral("/UT1.TXT"),
                     listings + QStringLiteral("/UT1.TXT")});
        QVERIFY(again.waitForFinished());
        QCOMPARE(again.exitCode(), 1); // the same name twice
    }
};

int main(int argc, char* argv[])
{
    // The rows that mount do so in a mount namespace of the test's own, entered by one thread:
    // before Qt starts any other.
    mountRefusal() = test::enterPrivateMountNamespace();
    // The application object is made by hand because the usual QTEST macros bring a main of their
    // own, which would leave no room for the step above.
    QCoreApplication app(argc, argv);
    TestExtractArchive test;
    // Tells Qt Test where the sources lie, as the usual macros do; a main written by hand has to
    // do it itself.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_extractarchive.moc"
