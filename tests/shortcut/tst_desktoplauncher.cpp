/*
 * Tests the making of a desktop launcher, from the text of the entry through the search for the
 * desktop folder to the written file, its mode and the message when writing fails. Most checks
 * come from tables of rows: a launcher description is turned into text or a file, then read back
 * and compared with the row. Tests that search for the desktop folder first point HOME and
 * XDG_CONFIG_HOME into a temporary root, and a guard puts the old values back. Write errors are
 * provoked in a child process, and two tests hand the written file to outside programs,
 * desktop-file-validate and gio.
 */
#include "shortcut/DesktopLauncher.h"
#include "support/TestFiles.h"
#include "words/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lindrel;
using test::readBytes;
using test::writeBytes;

// Readies the desktop folder of a row: the temporary root, the folder, the launcher's path.
using DesktopSetUp =
    std::function<void(const QString& root, const QString& desktop, const QString& launcher)>;
// Test tables store their cells by meta type, so the function type is declared as one to serve as
// a column. The macro has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(DesktopSetUp)

namespace {

// The Comment value expected in the written launcher, spelled out so that a changed wording in the
// program fails the test.
const QString kComment = QStringLiteral("Для тех, кто занимается версткой газет");

// The keys of the file's one [Desktop Entry] group with their values as written, escapes and
// all. A line that is not a new key shows up under the key "!".
QMap<QString, QString> entryKeys(const QByteArray& bytes)
{
    QMap<QString, QString> keys;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError has a meaning only after
    // this statement.
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        keys.insert(QStringLiteral("!"), QStringLiteral("not UTF-8"));
    // Text that ends in a line break splits into one last empty part: "[Desktop Entry]\nA=1\n"
    // gives the header, "A=1" and "". The next check takes off both ends and leaves just the key
    // lines for the loop.
    QStringList lines = text.split(u'\n');
    if (lines.takeFirst() != QStringLiteral("[Desktop Entry]") || lines.takeLast() != QString())
        keys.insert(QStringLiteral("!"), QStringLiteral("no group header or no final line break"));
    for (const QString& line : std::as_const(lines)) {
        // Only the first equals sign separates, so "Name=a=b" gives the key Name with the value
        // "a=b".
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals);
        // The index is -1 for a line without an equals sign, such as a blank line, a second group
        // header or the rest of a broken value, and 0 for an empty key. A repeated key also goes
        // under "!" and the first value stays in the map. Later problems overwrite earlier ones
        // there, so "!" shows the last.
        if (equals <= 0 || keys.contains(key))
            keys.insert(QStringLiteral("!"), line);
        else
            keys.insert(key, line.mid(equals + 1));
    }
    return keys;
}

QMap<QString, QString> entryKeys(const QString& text)
{
    // Text goes through the same parser as the bytes of a written file, so both are held to the
    // same rules.
    return entryKeys(text.toUtf8());
}

// Returns the permission bits together with setuid, setgid and sticky, without the file type:
// 0100755 & 07777 is 0755. A file that cannot be examined gives 0, which equals none of the modes
// the tests expect.
mode_t fileMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// chmod ignores the umask, so the file gets exactly the mode named. On failure the whole test
// program ends, because a row whose starting state is wrong would prove nothing.
void setMode(const QString& path, mode_t mode)
{
    if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
        qFatal("cannot chmod %s", qPrintable(path));
}

// Missing parents are created too, and a folder that already exists counts as success, so rows may
// name one that useHome has made.
void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        qFatal("cannot create %s", qPrintable(path));
}

// Sets environment variables until the guard goes, then puts the old values back.
class Environment {
public:
    Environment() = default;
    // A copy would put the old values back a second time, at the end of its own life.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            // Null marks a variable that was not set before and has to be removed again; one that
            // was set but empty is not null and gets its empty value back.
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

    void set(const char* name, const QString& value)
    {
        // Only the first call for a name saves its value. A second call would otherwise save the
        // value the test itself had set, and the destructor would bring that back.
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, QFile::encodeName(value));
    }

private:
    // The values from before the first set, by variable name; null stands for a variable that was
    // not set.
    QMap<QByteArray, QByteArray> m_saved;
};

// Holds the process's file creation mask at a fixed value for the life of the object.
class Umask {
public:
    // umask returns the old mask while setting the new one, so one call both saves and sets.
    explicit Umask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    // A second object holding the same old mask would restore it at the wrong moment.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// A home folder and a configuration folder inside `root`, as the environment names them.
void useHome(const QTemporaryDir& root, Environment& env, const QString& userDirs = QString())
{
    makeFolder(root.filePath(QStringLiteral("home")));
    makeFolder(root.filePath(QStringLiteral("config")));
    env.set("HOME", root.filePath(QStringLiteral("home")));
    env.set("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
    // A null string means no user-dirs.dirs at all, while an empty one that is not null would
    // write an empty file.
    if (!userDirs.isNull())
        writeBytes(root.filePath(QStringLiteral("config/user-dirs.dirs")), userDirs.toUtf8());
}

// A desktop folder with a Russian name, the way xdg-user-dirs names it on a Russian system.
QString useDesktop(const QTemporaryDir& root, Environment& env)
{
    // $HOME is written to the file as it stands and has to be expanded by the reader. As useHome
    // points HOME at the root's home folder, the entry names the folder created next.
    useHome(root, env, QStringLiteral("XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n"));
    QString desktop = root.filePath(QStringLiteral("home/Рабочий стол"));
    makeFolder(desktop);
    return desktop;
}

// Writes the launcher as the window does, with the message it would show.
bool writeLauncher(const LauncherInfo& info, const QString& folder, QString* error)
{
    LauncherError failure;
    const bool done = writeDesktopLauncher(info, test::native(folder), &failure);
    // The text is set only on failure; after a success the caller's string keeps what it held.
    // Callers that do not want the text may pass null.
    if (!done && error)
        *error = launcherErrorText(failure);
    return done;
}

QString desktopFolder()
{
    // An empty path is the answer for "no desktop folder" and becomes a null string, which the
    // tests compare with QString().
    const std::filesystem::path folder = findDesktopFolder();
    return folder.empty() ? QString() : test::fromNative(folder);
}

// Writes the launcher in a child process and returns its error text, or "ok". The child runs as
// nobody when we are root, so that permissions bind, and may write at most `sizeLimit` bytes
// to any file.
QString writeInChild(const LauncherInfo& info, const QString& folder, bool asNobody,
                     rlim_t sizeLimit)
{
    // A size limit and a change of user bind a whole process, so they are put on a child and the
    // tests that follow run without them. A write that succeeds against expectation comes back as
    // "ok", which matches none of the expected messages and so fails the row.
    return test::runInChild(
        [&] {
            QString error;
            return writeLauncher(info, folder, &error) ? QStringLiteral("ok") : error;
        },
        {sizeLimit, asNobody});
}

} // namespace

// QTest runs the private slots as tests and calls the slot with the same name plus _data first to
// fill the rows. The test then runs once per row, and those that write files make a new temporary
// root each time, so rows do not see each other's files. Three tables are only declared in the
// class and defined after it.
class TestDesktopLauncher : public QObject {
    Q_OBJECT

private slots:
    // Exec and Path as the file holds them: the quoting of the Exec key, then the escapes of
    // every string value, which double each backslash of the quoting.
    void programPathIsEscaped_data();

    void programPathIsEscaped()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QFETCH(QString, path);
        const QMap<QString, QString> keys =
            entryKeys(desktopEntryText(launcherFor(program, QString())));
        QCOMPARE(keys.value(QStringLiteral("Exec")), exec);
        QCOMPARE(keys.value(QStringLiteral("Path")), path);
        // A line break left raw in the program path would cut the value in two, and the rest,
        // having no equals sign, would show up under "!".
        QCOMPARE(keys.value(QStringLiteral("!")), QString());
    }

    void iconKey_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("value"); // null: no Icon key
        QTest::newRow("theme name")
            << QStringLiteral("example.korvex.Lindrel") << QStringLiteral("example.korvex.Lindrel");
        // Icon gets only the escapes of a string value: the backslash is doubled, but the blank
        // brings no quotes as it would in Exec.
        QTest::newRow("file with a blank and a backslash")
            << QStringLiteral(R"(/opt/My Apps\1/lindrel.svg)")
            << QStringLiteral(R"(/opt/My Apps\\1/lindrel.svg)");
        QTest::newRow("none") << QString() << QString();
    }

    void iconKey()
    {
        QFETCH(QString, icon);
        QFETCH(QString, value);
        const QMap<QString, QString> keys =
            entryKeys(desktopEntryText(launcherFor(QStringLiteral("/opt/lindrel"), icon)));
        // value() gives equal results for a missing key and an empty one, so the presence of the
        // key is checked on its own.
        QCOMPARE(keys.contains(QStringLiteral("Icon")), !value.isNull());
        QCOMPARE(keys.value(QStringLiteral("Icon")), value);
    }

    // The launcher starts this program in the folder it works in when the launcher is made.
    void thisProgramStartsInTheGivenFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("listings folder")
            << QStringLiteral("/srv/ТВ программа") << QStringLiteral("/srv/ТВ программа/");
        QTest::newRow("trailing slash kept single")
            << QStringLiteral("/srv/listings/") << QStringLiteral("/srv/listings/");
        // The "a/.." pair and the final dot have to go before the closing slash is added, which
        // leaves /srv/listings/.
        QTest::newRow("dot parts cleaned")
            << QStringLiteral("/srv/a/../listings/.") << QStringLiteral("/srv/listings/");
        // The root already ends in a slash and must not become "//".
        QTest::newRow("the root") << QStringLiteral("/") << QStringLiteral("/");
    }

    void thisProgramStartsInTheGivenFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        const LauncherInfo info = launcherForThisProgram(folder, QString());
        QVERIFY2(QFileInfo(info.program).isExecutable(), qPrintable(info.program));
        // The program is the running test itself. The folders in the table are not created, so the
        // path has to come out right whether or not they exist.
        QCOMPARE(info.program, QCoreApplication::applicationFilePath());
        QCOMPARE(info.folder, path);
        QCOMPARE(entryKeys(desktopEntryText(info)).value(QStringLiteral("Path")), path);
    }

    // The desktop folder comes from the environment: HOME and XDG_CONFIG_HOME/user-dirs.dirs.
    void findsTheDesktopFolder_data()
    {
        QTest::addColumn<QString>("userDirs"); // null: no user-dirs.dirs
        QTest::addColumn<QString>("folder");   // created below the temporary root
        QTest::addColumn<QString>("file");     // created below the temporary root
        QTest::addColumn<QString>("expected"); // below the temporary root; null: none

        QTest::newRow("user-dirs names a folder below home")
            << QStringLiteral("XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n")
            << QStringLiteral("home/Рабочий стол") << QString()
            << QStringLiteral("home/Рабочий стол");
        QTest::newRow("user-dirs names an absolute folder")
            << QStringLiteral(
                   "XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_DESKTOP_DIR=\"%ROOT%/Desk top\"\n")
            << QStringLiteral("Desk top") << QString() << QStringLiteral("Desk top");
        // ~/Desktop exists in this row and still must not be used: a folder named in
        // user-dirs.dirs is not replaced by the default when it is missing.
        QTest::newRow("user-dirs names a missing folder")
            << QStringLiteral("XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n")
            << QStringLiteral("home/Desktop") << QString() << QString();
        // An entry that names the home folder itself means that there is no desktop, even though
        // ~/Desktop exists.
        QTest::newRow("user-dirs switches the desktop off")
            << QStringLiteral("XDG_DESKTOP_DIR=\"$HOME/\"\n") << QStringLiteral("home/Desktop")
            << QString() << QString();
        // The test runs inside home, where a folder called Desktop exists, so resolving the entry
        // against the current folder would find it and fail the row.
        QTest::newRow("user-dirs names a relative folder")
            << QStringLiteral("XDG_DESKTOP_DIR=\"Desktop\"\n") << QStringLiteral("home/Desktop")
            << QString() << QString();
        QTest::newRow("no user-dirs, ~/Desktop exists")
            << QString() << QStringLiteral("home/Desktop") << QString()
            << QStringLiteral("home/Desktop");
        QTest::newRow("no user-dirs, no ~/Desktop")
            << QString() << QStringLiteral("home") << QString() << QString();
        // The name exists but is a plain file, so a check for mere existence would not be enough.
        QTest::newRow("~/Desktop is a file")
            << QString() << QStringLiteral("home") << QStringLiteral("home/Desktop") << QString();
    }

    void findsTheDesktopFolder()
    {
        QFETCH(QString, userDirs);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QTemporaryDir root;
        Environment env;
        // The temporary path is not known when the table is built, so %ROOT% is filled in at this
        // point. A null userDirs stays null through the replacement, and useHome then writes no
        // file.
        useHome(root, env, QString(userDirs).replace(QStringLiteral("%ROOT%"), root.path()));
        makeFolder(root.filePath(folder));
        if (!file.isEmpty())
            writeBytes(root.filePath(file), "not a folder");
        // A relative entry must not be taken in the current folder.
        test::CurrentFolder inside(root.filePath(QStringLiteral("home")));

        // filePath would turn even a null name into a path in the root, so "none" is handled
        // apart.
        QCOMPARE(desktopFolder(), expected.isNull() ? QString() : root.filePath(expected));
    }

    void writesTheLauncherIntoTheDesktopFolder()
    {
        QTemporaryDir root;
        Environment env;
        // The expected mode 0755 is 0777 without the bits of 022; under the mask of whoever runs
        // the tests it could come out differently.
        const Umask umask(022);
        const QString desktop = useDesktop(root, env);
        const QString program = root.filePath(QStringLiteral("Мои программы/lindrel"));

        QString error;
        QVERIFY2(writeLauncher(launcherFor(program, QStringLiteral("example.korvex.Lindrel")),
                               desktopFolder(), &error),
                 qPrintable(error));

        const QString launcher = desktop + QStringLiteral("/Lindrel.desktop");
        // The map is compared whole, so a missing key, an extra one or an entry under "!" fails as
        // well. The blank in the program's folder is why Exec is in quotes, while Path holds the
        // same blank without them.
        const QMap<QString, QString> expected{
            {QStringLiteral("Version"), QStringLiteral("1.0")},
            {QStringLiteral("Type"), QStringLiteral("Application")},
            {QStringLiteral("Name"), QStringLiteral("Lindrel")},
            {QStringLiteral("Comment"), kComment},
            {QStringLiteral("Exec"), u'"' + program + u'"'},
            {QStringLiteral("Path"), root.filePath(QStringLiteral("Мои программы/"))},
            {QStringLiteral("Icon"), QStringLiteral("example.korvex.Lindrel")},
            {QStringLiteral("Terminal"), QStringLiteral("false")},
        };
        QCOMPARE(entryKeys(readBytes(launcher)), expected);
        QCOMPARE(fileMode(launcher), mode_t(0755));
        // Besides the launcher nothing may remain, such as a temporary file from the writing; the
        // next check asks the same of the home folder.
        QCOMPARE(test::strayFiles(desktop, {QStringLiteral("Lindrel.desktop")}), QStringList());
        QCOMPARE(test::strayFiles(root.filePath(QStringLiteral("home")),
                                  {QStringLiteral("Рабочий стол")}),
                 QStringList());
    }

    void replacesAnExistingLauncher_data()
    {
        QTest::addColumn<int>("oldMode");
        QTest::addColumn<int>("newMode");
        // The new mode is the old one plus an execute bit for whoever may read: 0644 gains 0111
        // and gives 0755, 0600 gains 0100 and gives 0700. A file that was private therefore stays
        // private.
        QTest::newRow("rw-r--r-- from elsewhere") << 0644 << 0755;
        QTest::newRow("rw------- from elsewhere") << 0600 << 0700;
        QTest::newRow("our own, written before") << 0755 << 0755;
    }

    void replacesAnExistingLauncher()
    {
        QFETCH(int, oldMode);
        QFETCH(int, newMode);
        QTemporaryDir root;
        const QString desktop = root.path();
        const QString launcher = root.filePath(QStringLiteral("Lindrel.desktop"));
        writeBytes(launcher, "[Desktop Entry]\nType=Application\nName=Old\nExec=/old/lindrel\n");
        setMode(launcher, mode_t(oldMode));
        const LauncherInfo info = launcherFor(QStringLiteral("/opt/new place/lindrel"), QString());

        QString error;
        QVERIFY2(writeLauncher(info, desktop, &error), qPrintable(error));
        // The whole content is compared, so nothing of the old entry may survive.
        QCOMPARE(readBytes(launcher), desktopEntryText(info).toUtf8());
        QCOMPARE(fileMode(launcher), mode_t(newMode));
        QCOMPARE(test::strayFiles(desktop, {QStringLiteral("Lindrel.desktop")}), QStringList());
    }

    void passesDesktopFileValidate_data();

    void passesDesktopFileValidate()
    {
        QFETCH(QString, folder);
        QFETCH(QString, icon);
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing validator fails the test instead of skipping it, unlike a missing gio in
        // desktopStartsTheProgram.
        if (validator.isEmpty())
            QFAIL("desktop-file-validate is missing: run scripts/install-deps.sh");
        QTemporaryDir root;
        const QString program = root.filePath(folder + QStringLiteral("/lindrel"));

        QString error;
        QVERIFY2(writeLauncher(launcherFor(program, icon), root.path(), &error), qPrintable(error));
        QProcess check;
        // Both output streams are joined, so the final comparison also sees what the validator
        // prints to its error stream.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validator, {root.filePath(QStringLiteral("Lindrel.desktop"))});
        QVERIFY(check.waitForFinished());
        const QString output = QString::fromLocal8Bit(check.readAll());
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
                 qPrintable(output));
        QCOMPARE(output, QString()); // no warnings or hints either
    }

    // GLib's launcher reads the file as GNOME and most other desktops do: it must start the
    // very program, in the program's folder.
    void desktopStartsTheProgram_data();

    void desktopStartsTheProgram()
    {
        QFETCH(QString, folder);
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("gio (Debian package libglib2.0-bin) is not installed");
        QTemporaryDir root;
        const QString programFolder = root.filePath(folder);
        const QString program = programFolder + QStringLiteral("/lindrel");
        // The report lies beside the oddly named folder, not inside it, because its path is put
        // into the script between single quotes, and a quote in the folder's name would end them
        // early.
        const QString report = root.filePath(QStringLiteral("report"));
        makeFolder(programFolder);
        // The stand-in program tells how it was started: its own path and its current folder.
        writeBytes(program, QStringLiteral("#!/bin/sh\n"
                                           "printf '%s\\n%s\\n' \"$0\" \"$(pwd)\" > '%1.part'\n"
                                           "mv '%1.part' '%1'\n")
                                .arg(report)
                                .toUtf8());
        setMode(program, 0755);

        QString error;
        QVERIFY2(writeLauncher(launcherFor(program, QString()), root.path(), &error),
                 qPrintable(error));
        QProcess launch;
        launch.setProcessChannelMode(QProcess::MergedChannels);
        launch.start(gio,
                     {QStringLiteral("launch"), root.filePath(QStringLiteral("Lindrel.desktop"))});
        QVERIFY(launch.waitForFinished());
        QVERIFY2(launch.exitStatus() == QProcess::NormalExit && launch.exitCode() == 0,
                 launch.readAll().constData());
        // gio may finish before the program has run, so the report is waited for. The script
        // writes to a .part file and renames it, so a report that exists is also complete.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(report), 30000);
        // The texts are compared whole, not line by line, because a folder name in the table holds
        // a line break itself.
        QCOMPARE(QString::fromUtf8(readBytes(report)), program + u'\n' + programFolder + u'\n');
    }

    void noDesktopFolderWritesNothing()
    {
        QTemporaryDir root;
        Environment env;
        useHome(root, env); // no user-dirs.dirs, no ~/Desktop
        makeFolder(root.filePath(QStringLiteral("work")));
        // An empty folder name could be taken for the current folder, or for the root folder once
        // "/Lindrel.desktop" is appended. The checks at the end look in both places.
        test::CurrentFolder inside(root.filePath(QStringLiteral("work")));
        // The machine may already have such a file, so the state before and after is compared
        // instead of demanding that it be absent.
        const bool rootLauncherWasThere = QFileInfo::exists(QStringLiteral("/Lindrel.desktop"));

        const QString folder = desktopFolder();
        QCOMPARE(folder, QString());
        QString error;
        QVERIFY(!writeLauncher(launcherFor(QStringLiteral("/opt/lindrel/lindrel"), QString()),
                               folder, &error));
        QCOMPARE(error, QStringLiteral("Не найдена папка рабочего стола"));
        for (const char* name : {"home", "config", "work"})
            QCOMPARE(test::strayFiles(root.filePath(QLatin1String(name)), {}), QStringList());
        QCOMPARE(QFileInfo::exists(QStringLiteral("/Lindrel.desktop")), rootLauncherWasThere);
    }

    void reportsWhyTheLauncherCannotBeWritten_data()
    {
        QTest::addColumn<DesktopSetUp>("setUp");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<rlim_t>("sizeLimit");
        QTest::addColumn<QString>("message"); // %1: the launcher's full path
        QTest::newRow("read-only desktop folder")
            << DesktopSetUp([](const QString& root, const QString& desktop, const QString&) {
                   makeFolder(desktop);
                   setMode(root, 0755); // nobody may pass, but not write
                   setMode(desktop, 0555);
               })
            << true << RLIM_INFINITY
            << QStringLiteral("Cannot create file \"%1\". Permission denied");
        // A folder cannot be replaced by a file, so the write has to fail and leave the folder in
        // place.
        QTest::newRow("the name is taken by a folder")
            << DesktopSetUp([](const QString&, const QString& desktop, const QString& launcher) {
                   makeFolder(desktop);
                   makeFolder(launcher);
               })
            << false << RLIM_INFINITY
            << QStringLiteral("Cannot create file \"%1\". Is a directory");
        // The set-up does nothing, so the desktop folder does not exist. The writer must report
        // that and not create the folder.
        QTest::newRow("the desktop folder is gone")
            << DesktopSetUp([](const QString&, const QString&, const QString&) {}) << false
            << RLIM_INFINITY
            << QStringLiteral("Cannot create file \"%1\". No such file or directory");
        // A limit of 0 bytes lets files be created but not filled, which imitates a full disk. The
        // old launcher must come through with its content unchanged.
        QTest::newRow("disk full, the old launcher stays")
            << DesktopSetUp([](const QString&, const QString& desktop, const QString& launcher) {
                   makeFolder(desktop);
                   writeBytes(launcher,
                              "[Desktop Entry]\nType=Application\nName=Old\nExec=/old/lindrel\n");
               })
            << false << rlim_t(0) << QStringLiteral("Cannot write file \"%1\". File too large");
    }

    void reportsWhyTheLauncherCannotBeWritten()
    {
        QFETCH(DesktopSetUp, setUp);
        QFETCH(bool, asNobody);
        QFETCH(rlim_t, sizeLimit);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QString desktop = root.filePath(QStringLiteral("Рабочий стол"));
        const QString launcher = desktop + QStringLiteral("/Lindrel.desktop");
        setUp(root.path(), desktop, launcher);
        const bool desktopWasThere = QFileInfo::exists(desktop);
        // Stays null when the launcher is missing or is a folder, and the last comparison is then
        // left out.
        const QByteArray oldLauncher =
            QFileInfo(launcher).isFile() ? readBytes(launcher) : QByteArray();
        // Taken after the set-up and before the write. Hidden entries are listed too, so a
        // temporary file with a leading dot would be noticed.
        const QStringList before =
            QDir(desktop).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const QString error =
            writeInChild(launcherFor(QStringLiteral("/opt/lindrel/lindrel"), QString()), desktop,
                         asNobody, sizeLimit);
        // This has to come before the comparisons, because a failing QCOMPARE leaves the function
        // at once and the folder would stay read-only.
        if (desktopWasThere)
            setMode(desktop, 0755); // a read-only one could not be emptied at the end

        QCOMPARE(error, message.arg(QDir::toNativeSeparators(launcher)));
        QCOMPARE(QDir(desktop).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        QCOMPARE(QFileInfo::exists(desktop), desktopWasThere);
        if (!oldLauncher.isNull())
            QCOMPARE(readBytes(launcher), oldLauncher);
    }
};

// moc of Qt 6.4 loses the class when a raw string holds an odd number of double quotes, so
// the tables that need such strings stay out of its sight.
#ifndef Q_MOC_RUN

void TestDesktopLauncher::programPathIsEscaped_data()
{
    // The program column is the real path; exec and path are the values as they stand in the file,
    // after escaping.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("path");

    QTest::newRow("plain") << QStringLiteral("/opt/lindrel/bin/lindrel")
                           << QStringLiteral("/opt/lindrel/bin/lindrel")
                           << QStringLiteral("/opt/lindrel/bin/");
    QTest::newRow("in the root folder")
        << QStringLiteral("/lindrel") << QStringLiteral("/lindrel") << QStringLiteral("/");
    QTest::newRow("Cyrillic needs no quotes") << QStringLiteral("/home/ольга/Программы/lindrel")
                                              << QStringLiteral("/home/ольга/Программы/lindrel")
                                              << QStringLiteral("/home/ольга/Программы/");
    QTest::newRow("blanks") << QStringLiteral("/home/u/My Programs/lindrel")
                            << QStringLiteral(R"("/home/u/My Programs/lindrel")")
                            << QStringLiteral("/home/u/My Programs/");
    // Quoting for Exec turns " into \", and the string escape then doubles the backslash to give
    // \\". Path is not quoted, so its " stays as it is.
    QTest::newRow("double quote") << QStringLiteral(R"(/home/u/a"b/lindrel)")
                                  << QStringLiteral(R"("/home/u/a\\"b/lindrel")")
                                  << QStringLiteral(R"(/home/u/a"b/)");
    // One backslash becomes two by the quoting and four by the string escape; in Path only the
    // string escape applies and gives two.
    QTest::newRow("backslash") << QStringLiteral(R"(/home/u/a\b/lindrel)")
                               << QStringLiteral(R"("/home/u/a\\\\b/lindrel")")
                               << QStringLiteral(R"(/home/u/a\\b/)");
    QTest::newRow("dollar") << QStringLiteral("/home/u/$HOME/lindrel")
                            << QStringLiteral(R"("/home/u/\\$HOME/lindrel")")
                            << QStringLiteral("/home/u/$HOME/");
    QTest::newRow("backtick") << QStringLiteral("/home/u/`id`/lindrel")
                              << QStringLiteral(R"("/home/u/\\`id\\`/lindrel")")
                              << QStringLiteral("/home/u/`id`/");
    // A single quote makes the quotes around the path necessary but takes no backslash inside
    // them.
    QTest::newRow("single quote") << QStringLiteral("/home/u/O'Brien/lindrel")
                                  << QStringLiteral(R"("/home/u/O'Brien/lindrel")")
                                  << QStringLiteral("/home/u/O'Brien/");
    QTest::newRow("shell characters") << QStringLiteral("/srv/a;b&c|d<e>f*g?h#i(j)~k/lindrel")
                                      << QStringLiteral(R"("/srv/a;b&c|d<e>f*g?h#i(j)~k/lindrel")")
                                      << QStringLiteral("/srv/a;b&c|d<e>f*g?h#i(j)~k/");
    // Tab and line break come from the string escape alone, so they carry a single backslash, in
    // Exec as in Path.
    QTest::newRow("tab and line break")
        << QStringLiteral("/home/u/a\tb\nc/lindrel")
        << QStringLiteral(R"("/home/u/a\tb\nc/lindrel")") << QStringLiteral(R"(/home/u/a\tb\nc/)");
    // GLib and KIO look the program up before "%%" is undone; /bin/sh gets it as an argument.
    QTest::newRow("percent") << QStringLiteral("/home/u/100%/lindrel")
                             << QStringLiteral(
                                    R"(/bin/sh -c "exec \\"\\$0\\"" /home/u/100%%/lindrel)")
                             << QStringLiteral("/home/u/100%/");
    // The command handed to the shell is exec "$0", and the path after it becomes $0. The percent
    // signs are doubled so that %f is not taken for a field code, and the blank brings quotes
    // around the path, which the row before does not need. Path keeps its single percent signs.
    QTest::newRow("percent, blank, field code")
        << QStringLiteral("/home/u/50% off/%f/lindrel")
        << QStringLiteral(R"(/bin/sh -c "exec \\"\\$0\\"" "/home/u/50%% off/%%f/lindrel")")
        << QStringLiteral("/home/u/50% off/%f/");
}

void TestDesktopLauncher::passesDesktopFileValidate_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("icon");
    QTest::newRow("plain") << QStringLiteral("bin") << QStringLiteral("example.korvex.Lindrel");
    QTest::newRow("quotes, backslash, dollar, backtick")
        << QStringLiteral(R"(My "Lindrel" it's\ $HOME `id`)")
        << QStringLiteral("/opt/My Apps/x.svg");
    // The null icon also checks that an entry without an Icon key passes.
    QTest::newRow("percent and field codes") << QStringLiteral("100% %f %U") << QString();
    QTest::newRow("shell characters, tab, line break")
        << QStringLiteral(";&|<>*?#()~ a\tb\nc") << QString();
}

void TestDesktopLauncher::desktopStartsTheProgram_data()
{
    // The test creates these names as real folders, so none of them may hold a slash.
    QTest::addColumn<QString>("folder");
    QTest::newRow("blanks and quotes") << QStringLiteral(R"(My "Lindrel" it's)");
    // $HOME and `id` have to arrive letter by letter; if a shell expanded them on the way, the
    // program would not be found.
    QTest::newRow("backslash, dollar, backtick") << QStringLiteral(R"(a\b $HOME `id`)");
    // The percent signs send this row through /bin/sh, so it also proves that the exec there
    // starts the program under its own path.
    QTest::newRow("percent and field codes") << QStringLiteral("100% %f %U");
    QTest::newRow("shell characters") << QStringLiteral(";&|<>*?#()~");
    QTest::newRow("tab and line break") << QStringLiteral("a\tb\nc");
    QTest::newRow("Cyrillic") << QStringLiteral("Программы для газеты");
}

#endif

// Sets up a QCoreApplication without a GUI, so the tests need no display, while
// applicationFilePath has the application object it relies on.
QTEST_GUILESS_MAIN(TestDesktopLauncher)
#include "tst_desktoplauncher.moc"
