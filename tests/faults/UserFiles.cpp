/*
 * Sets up the folders the fault tests run the program on, and tells afterwards what became of the
 * files there. A job function writes the old files under `root`, works out the Content (size and
 * digest) of the states a file may be found in, and fills in the ProgramStart with its watched
 * folder. After the run, statesNow() reads the files again and turns what it finds into state
 * names, which statesMatch() holds against the allowed ones, while leftovers() looks for stray
 * files. Expected contents are worked out before the program runs, so nothing it does can change
 * them.
 */
#include "faults/UserFiles.h"

#include "archives/Rar5Writer.h"
#include "convert/TextRecoder.h"
#include "jobs/DefaultFileList.h"
#include "settings/SettingsFile.h"
#include "support/TestFiles.h"
#include "words/Messages.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace lindrel::test {
namespace {

// Also the size of the buffers in ofFile() and writeListing(): pieces of a whole block go straight
// to the hash, without a copy through m_pending.
constexpr qint64 kBlock = 1 << 20;

// A digest of a stream of bytes, the same whatever pieces they come in: Qt's hash of each
// mebibyte, chained. Quick, and enough to tell apart files the tests wrote themselves.
class StreamDigest {
public:
    // Blocks are cut at multiples of 1 MiB of the stream, not of the pieces. Two pieces of 700
    // KiB: the first is kept, the second gives 324 KiB to complete a block and leaves 376 KiB
    // pending, just as one piece of 1400 KiB would.
    void add(const char* data, qint64 size)
    {
        while (size > 0) {
            if (m_pending.isEmpty() && size >= kBlock) {
                mix(data, kBlock);
                data += kBlock;
                size -= kBlock;
                continue;
            }
            const qint64 piece = qMin(kBlock - m_pending.size(), size);
            m_pending.append(data, piece);
            data += piece;
            size -= piece;
            if (m_pending.size() == kBlock) {
                mix(m_pending.constData(), kBlock);
                m_pending.truncate(0);
            }
        }
    }
    void add(QByteArrayView bytes) { add(bytes.data(), bytes.size()); }

    // Mixes in the last, shorter block, if there is one; an empty stream gives "0". The running
    // value is not reset, so a digest serves one stream only.
    QByteArray result()
    {
        if (!m_pending.isEmpty())
            mix(m_pending.constData(), m_pending.size());
        m_pending.truncate(0);
        return QByteArray::number(quint64(m_value), 16);
    }

private:
    void mix(const char* data, qint64 size)
    {
        // The value so far seeds the next hash, which makes the order of the blocks count.
        m_value = qHashBits(data, size_t(size), m_value + 1);
    }

    QByteArray m_pending;
    size_t m_value = 0;
};

// Execute bits wherever the file can be read, as the launcher gets them.
bool executableWhereReadable(mode_t mode)
{
    // Moves the read bits onto the execute bits and compares: 0755 gives 0111 on both sides and
    // passes, 0700 gives 0100 on both and passes, but 0744 has only 0100 to execute against 0111
    // to read and fails.
    return (mode & 0111) != 0 && (mode & 0111) == ((mode & 0444) >> 2);
}

QString workFolder(const QString& root)
{
    return QDir(root).filePath(QStringLiteral("work"));
}

// What the settings panel is given in settingsJob().
Settings typedSettings()
{
    // settingsJob() uses these both to make the expected file and as the window driver's
    // arguments, so the two agree.
    Settings settings;
    settings.archiveName = QStringLiteral("неделя 52.rar");
    settings.fileList = {QStringLiteral("ПЕРВЫЙ.TXT"), QStringLiteral("ВТОРОЙ.TXT"),
                         QStringLiteral("INTER.TXT"),  QStringLiteral("N_KAN.TXT"),
                         QStringLiteral("SIMON.TXT"),  QStringLiteral("TRK.TXT"),
                         QStringLiteral("ATVK.TXT"),   QStringLiteral("ICTV.TXT")};
    return settings;
}

// A rad_ir.ini as a Windows machine leaves it, padded with a journal section to `size` bytes.
QByteArray oldSettingsText(qint64 size)
{
    QByteArray text = "[main]\r\nwindow=120,80\r\n\r\n[advanset]\r\nfilerar=!region.rar\r\n";
    for (int i = 0; i < 8; ++i)
        text +=
            "filetxt" + QByteArray::number(i + 1) + '=' + DefaultFileList()[i].toLatin1() + "\r\n";
    text += "\r\n[journal]\r\n";
    // Whole entries are added until `size` is reached, so the text may end up to a line beyond it;
    // a `size` smaller than the sections above adds no entry.
    for (int line = 1; text.size() < size; ++line)
        text += "entry" + QByteArray::number(line).rightJustified(5, '0') + '=' +
                cp1251(QStringLiteral("Выпуск %1 сдан в типографию").arg(line)) + "\r\n";
    return text;
}

const QByteArray kOldLauncher =
    "[Desktop Entry]\nType=Application\nName=Lindrel\nExec=/opt/lindrel-1.9/lindrel\n";

} // namespace

QMap<QString, QString> quietWindowEnvironment(const QString& root)
{
    const QString home = QDir(root).filePath(QStringLiteral("home"));
    const QString runtime = home + QStringLiteral("/runtime");
    // Makes the home folder above it too. XDG_CONFIG_HOME is left to the callers, which each put
    // it where their job needs it.
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700); // or Qt complains
    return {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
            {QStringLiteral("HOME"), home},
            {QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache")},
            {QStringLiteral("XDG_RUNTIME_DIR"), runtime}};
}

Content Content::of(const QByteArray& bytes)
{
    StreamDigest digest;
    digest.add(bytes);
    // The execute fields keep their defaults; launcherJob() sets them itself where they matter.
    return {bytes.size(), digest.result()};
}

Content Content::ofFile(const QString& path)
{
    Content content;
    QFile file(path);
    // A file that cannot be opened gives the default Content, the same value the jobs store for
    // the state "none".
    if (!file.open(QIODevice::ReadOnly))
        return content;
    StreamDigest digest;
    QByteArray buffer(kBlock, Qt::Uninitialized);
    for (qint64 got; (got = file.read(buffer.data(), kBlock)) != 0;) {
        // Stops the test, since the digest of a half-read file would look like a damaged one.
        if (got < 0)
            qFatal("cannot read %s", qPrintable(path));
        digest.add(buffer.constData(), got);
    }
    content.size = file.size();
    content.digest = digest.result();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        content.executable = executableWhereReadable(st.st_mode);
    return content;
}

bool Content::matches(const Content& now) const
{
    // A negative size stands for a file that is not there: two absent files match, an absent one
    // never matches a present one, not even an empty one.
    if (size < 0 || now.size < 0)
        return size < 0 && now.size < 0;
    // The expected side decides whether the execute bits count, so call this on the expected
    // content with the found one as argument, not the other way round.
    return size == now.size && digest == now.digest &&
           (!checkExecutable || executable == now.executable);
}

QByteArray listingText(qint64 size, int variant)
{
    QByteArray pattern;
    for (int line = 0; pattern.size() < qMin<qint64>(size, 64 * 1024); ++line)
        pattern += cp866(
            QStringLiteral("%1:%2 Канал %3, выпуск %4: Новости, погода, художественный фильм\n")
                .arg(line / 4 % 24, 2, 10, QLatin1Char('0'))
                .arg(line % 4 * 15, 2, 10, QLatin1Char('0'))
                .arg(variant)
                .arg(line));
    QByteArray text;
    text.reserve(size);
    // The last copy is cut to give exactly `size` bytes. CP866 has one byte per character, so the
    // cut may split a line but not a character.
    while (text.size() < size)
        text += pattern.left(size - text.size());
    return text;
}

// Writes the old listing and returns its Content and that of its recoded version. Both are
// digested piece by piece on the way, so a big file is never held in memory; the recoded bytes
// themselves are not written anywhere.
std::pair<Content, Content> writeListing(const QString& path, qint64 size, int variant)
{
    const QByteArray block = listingText(qMin(size, kBlock), variant);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    StreamDigest oldDigest, newDigest;
    TextRecoder recoder;
    QByteArray recoded(qsizetype(TextRecoder::maxOutput(size_t(block.size()))), '\0');
    qint64 newSize = 0;
    for (qint64 left = size; left > 0;) {
        // Beyond 1 MiB the same block is repeated: 2.5 MiB is two whole blocks and the first half
        // of a third. Such a file need not equal listingText() of the full size.
        const QByteArray piece = left >= block.size() ? block : block.left(left);
        if (file.write(piece) != piece.size())
            qFatal("cannot write %s", qPrintable(path));
        left -= piece.size();
        oldDigest.add(piece);
        const char* end = recoder.recode(piece.constData(), size_t(piece.size()), recoded.data());
        newDigest.add(QByteArrayView(recoded.constData(), end - recoded.constData()));
        newSize += end - recoded.constData();
    }
    // Output that comes only at the end belongs to the recoded version too, so it must be digested
    // and counted before result() is taken.
    const char* end = recoder.finish(recoded.data());
    newDigest.add(QByteArrayView(recoded.constData(), end - recoded.constData()));
    newSize += end - recoded.constData();
    return {{size, oldDigest.result()}, {newSize, newDigest.result()}};
}

// Spells out a short form: "old*2 recoded" becomes old, old, recoded. A '|' stays inside its word,
// so "old|recoded*2" allows either state for two files in a row, as statesMatch() reads it.
QStringList states(const char* text)
{
    QStringList list;
    for (const QString& word : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u'*');
        for (int i = 0; i < (parts.size() > 1 ? parts[1].toInt() : 1); ++i)
            list << parts[0];
    }
    return list;
}

QString UserFile::stateNow() const
{
    const Content now = Content::ofFile(path);
    // The first match wins, so if two states have the same content the earlier one is reported.
    for (const auto& [name, content] : states)
        if (content.matches(now))
            return name;
    // Reached when the file is gone although absence is not among its states; the name then shows
    // up in the report of statesMatch().
    if (now.size < 0)
        return QStringLiteral("none");
    return QStringLiteral("something else (%1 bytes%2)")
        .arg(now.size)
        .arg(now.executable ? QStringLiteral(", executable") : QString());
}

QStringList Job::statesNow() const
{
    QStringList states;
    for (const UserFile& file : files)
        states << file.stateNow();
    return states;
}

QStringList Job::leftovers() const
{
    QStringList left;
    // The names a job lists for a folder, and .lindrel, go to strayFiles(); what it returns is
    // given with the folder's path.
    for (auto it = tidyFolders.cbegin(); it != tidyFolders.cend(); ++it)
        for (const QString& name :
             strayFiles(it.key(), it.value() + QStringList(QStringLiteral(".lindrel"))))
            left << QDir(it.key()).filePath(name);
    return left;
}

bool Job::statesMatch(const QStringList& allowed, QString* report) const
{
    const QStringList now = statesNow();
    // A different number of entries fails at once and skips the loop, which could otherwise index
    // past the end of `allowed`.
    bool match = now.size() == allowed.size();
    for (qsizetype i = 0; match && i < now.size(); ++i)
        match = allowed[i].split(u'|').contains(now[i]);
    // The report is written on a match as well, so `report` must not be null. value() leaves a
    // blank where `allowed` is too short.
    QStringList lines;
    for (qsizetype i = 0; i < files.size(); ++i)
        lines << QStringLiteral("%1: %2 (allowed: %3)")
                     .arg(QFileInfo(files[i].path).fileName(), now.value(i), allowed.value(i));
    *report = lines.join(QStringLiteral("; "));
    return match;
}

ListingArchive writeListingArchive(const QString& path, const QList<qint64>& sizes)
{
    ListingArchive archive{path, {}, {}};
    Rar5Writer rar;
    for (int i = 0; i < 8; ++i) {
        // A list with fewer than eight sizes gives empty files for the rest, as value() returns 0
        // there. The variants 1 to 8 keep clear of the 100 to 107 of the old listings in
        // extractJob().
        const QByteArray text = listingText(sizes.value(i), i + 1);
        rar.addFile(DefaultFileList()[i], text);
        archive.extracted << Content::of(text);
        archive.recoded << Content::of(recodeText(text));
    }
    writeBytes(path, rar.archive());
    return archive;
}

Job recodeJob(const QString& root, const QList<qint64>& sizes)
{
    Job job;
    const QString folder = workFolder(root);
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < sizes.size(); ++i) {
        const QString name = QStringLiteral("listing%1.txt").arg(i + 1);
        const auto [old, recoded] = writeListing(QDir(folder).filePath(name), sizes[i], i + 1);
        job.files << UserFile{QDir(folder).filePath(name),
                              {{QStringLiteral("old"), old}, {QStringLiteral("recoded"), recoded}}};
        names << name;
    }
    job.start.program = QStringLiteral(LINDREL_FAULT_PROGRAM);
    job.start.arguments = QStringList(QStringLiteral("--recode")) + names;
    job.start.folder = folder;
    // No disk reserve at all, so that writes fail part-way when the disk fills up (see
    // tst_fullfilesystem).
    job.start.environment = {
        {QStringLiteral("XDG_CONFIG_HOME"), QDir(root).filePath(QStringLiteral("config"))},
        {QStringLiteral("LINDREL_TEST_DISK_RESERVE"), QStringLiteral("none")}};
    // Only the folder is set: Kill::how stays Never until a test chooses otherwise. The config
    // folder lies beside this one, so what is written there is not among the watched changes.
    job.start.kill.folder = folder;
    job.tidyFolders.insert(folder, names);
    return job;
}

Job extractJob(const QString& root, const ListingArchive& archive, qint64 oldSize)
{
    Job job;
    const QString folder = workFolder(root);
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        const QString path = QDir(folder).filePath(DefaultFileList()[i]);
        Content before;
        // With a negative `oldSize` no old file is written and `before` stays the Content of an
        // absent file; 0 writes an empty one.
        if (oldSize >= 0) {
            // Last week's listing, recoded then.
            const QByteArray old = recodeText(listingText(oldSize, 100 + i));
            writeBytes(path, old);
            before = Content::of(old);
        }
        // The extracted text is a state of its own, so a run stopped between extraction and
        // recoding can be told from an untouched or a finished one.
        job.files << UserFile{
            path,
            {{oldSize >= 0 ? QStringLiteral("old") : QStringLiteral("none"), before},
             {QStringLiteral("extracted"), archive.extracted[i]},
             {QStringLiteral("recoded"), archive.recoded[i]}}};
        names << DefaultFileList()[i];
    }
    job.start.program = QStringLiteral(LINDREL_FAULT_PROGRAM);
    job.start.arguments = {QStringLiteral("--extract-and-convert"), QStringLiteral("--archive"),
                           archive.path};
    job.start.folder = folder;
    // A reserve of nothing: the disk can fill up to what the extraction needs (see
    // tst_fullfilesystem).
    job.start.environment = {
        {QStringLiteral("XDG_CONFIG_HOME"), QDir(root).filePath(QStringLiteral("config"))},
        {QStringLiteral("LINDREL_TEST_DISK_RESERVE"), QStringLiteral("0")}};
    job.start.kill.folder = folder;
    job.tidyFolders.insert(folder, names);
    return job;
}

Job settingsJob(const QString& root, qint64 oldSize)
{
    Job job;
    const QString config = QDir(workFolder(root)).filePath(QStringLiteral("config"));
    const QString folder = QDir(config).filePath(QStringLiteral("lindrel"));
    const QString path = QDir(folder).filePath(QStringLiteral("rad_ir.ini"));
    QDir().mkpath(folder);

    // The new version is what writeSettingsFile makes of the old file when nothing fails.
    const QTemporaryDir scratch;
    const QString scratchPath = scratch.filePath(QStringLiteral("rad_ir.ini"));
    Content before;
    if (oldSize >= 0) {
        const QByteArray old = oldSettingsText(oldSize);
        writeBytes(path, old);
        // The scratch copy must start from the same bytes as the real file, or the expected result
        // would be made from another old version.
        writeBytes(scratchPath, old);
        before = Content::of(old);
    }
    SettingsError error;
    if (!writeSettingsFile(test::native(scratchPath), typedSettings(), &error))
        qFatal("cannot make the new settings: %s", qPrintable(settingsErrorText(error)));
    // The new version is read here because the scratch folder is removed when this function
    // returns.
    job.files << UserFile{path,
                          {{oldSize >= 0 ? QStringLiteral("old") : QStringLiteral("none"), before},
                           {QStringLiteral("new"), Content::of(readBytes(scratchPath))}}};

    const Settings typed = typedSettings();
    job.start.program = QStringLiteral(LINDREL_WINDOW_DRIVER);
    // The archive name comes first, then the file names in their order in the list.
    job.start.arguments = QStringList{QStringLiteral("settings"), typed.archiveName} +
                          QStringList(typed.fileList.begin(), typed.fileList.end());
    job.start.folder = workFolder(root);
    job.start.environment = quietWindowEnvironment(root);
    job.start.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    job.start.kill.folder = folder;
    job.tidyFolders.insert(folder, {QStringLiteral("rad_ir.ini")});
    return job;
}

Job launcherJob(const QString& root, bool oldLauncher, const Content& newLauncher)
{
    Job job;
    const QString config = QDir(workFolder(root)).filePath(QStringLiteral("config"));
    const QString desktop = QDir(workFolder(root)).filePath(QStringLiteral("desktop"));
    const QString path = QDir(desktop).filePath(QStringLiteral("Lindrel.desktop"));
    QDir().mkpath(config);
    QDir().mkpath(desktop);
    // Points the desktop at the job's own folder, so that the launcher lands in the watched folder
    // and not on the user's desktop. It works only because XDG_CONFIG_HOME is set to this same
    // `config` below.
    writeBytes(QDir(config).filePath(QStringLiteral("user-dirs.dirs")),
               "XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop) + "\"\n");
    Content before;
    if (oldLauncher) {
        writeBytes(path, kOldLauncher);
        ::chmod(QFile::encodeName(path).constData(), 0755);
        before = Content::of(kOldLauncher);
        // The old file was just given mode 0755, so one that has lost its execute bits no longer
        // counts as "old".
        before.executable = before.checkExecutable = true;
    }
    Content fresh = newLauncher;
    // ofFile() records the execute bits but does not ask for them to be compared, so that is
    // switched on here.
    fresh.checkExecutable = true;
    job.files << UserFile{path,
                          {{oldLauncher ? QStringLiteral("old") : QStringLiteral("none"), before},
                           {QStringLiteral("new"), fresh}}};

    job.start.program = QStringLiteral(LINDREL_WINDOW_DRIVER);
    job.start.arguments = {QStringLiteral("launcher")};
    // The launcher names the folder the window works in: one folder for every run, so that
    // each launcher can be compared with the reference one.
    job.start.folder = QDir::rootPath();
    job.start.environment = quietWindowEnvironment(root);
    job.start.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    job.start.kill.folder = desktop;
    job.tidyFolders.insert(desktop, {QStringLiteral("Lindrel.desktop")});
    return job;
}

Content referenceLauncher()
{
    const QTemporaryDir root;
    // Only the path and the start are used from this job, so the empty `newLauncher` does no harm.
    const Job job = launcherJob(root.path(), false, {});
    const ProgramRun run = runProgram(job.start);
    Content launcher = Content::ofFile(job.files[0].path);
    // Later launchers are compared with this one, so a failed run, an empty file or one that
    // cannot be executed must not become the reference.
    if (run.exitCode != 0 || launcher.size <= 0 || !launcher.executable)
        qFatal("the window wrote no launcher: %s", qPrintable(run.lines.join(u'\n')));
    return launcher;
}

} // namespace lindrel::test
