#include "app/CommandLine.h"

#include "app/WindowLoader.h"
#include "convert/RecodeJob.h"
#include "convert/Utf8.h"
#include "extract/OneClickJob.h"
#include "fileio/FileErrors.h"
#include "settings/SettingsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lindrel {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The per-file verdicts, which scripts read.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Everything else: usage errors.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageError(const QString& what)
{
    err() << "lindrel: " << what << " Try 'lindrel --help'." << Qt::endl;
    return kUsage;
}

// The name to put in a message: absolute, and with bytes that are not UTF-8 already escaped,
// since QFileInfo (behind nativePath) would turn them into U+FFFD.
QString shownName(const QString& name)
{
    if (nativeArgument(name) == QFile::encodeName(name))
        return name;
    return printable(name.startsWith(u'/') ? name : QDir::currentPath() + u'/' + name);
}

// A name that QFile can open for the file whose name is the bytes `native`. QFile takes names
// as UTF-8, so a file whose name is not UTF-8 is reached through a hard link with a UTF-8 name
// in the same folder; the folder is reached through /proc/self/fd, as its own name may not be
// UTF-8 either. The link goes when this goes; a recoded file is renamed back over its own name.
class FileName {
public:
    explicit FileName(QByteArray native)
    {
        QString decoded = QFile::decodeName(native);
        if (QFile::encodeName(decoded) == native) {
            m_path = decoded;
            return;
        }
        // A link is recoded where it points: work on its target, as QFile would.
        struct stat st {};
        if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (char* target = ::realpath(native.constData(), nullptr)) {
                native = target;
                std::free(target);
                decoded = QFile::decodeName(native);
                if (QFile::encodeName(decoded) == native) {
                    m_path = decoded;
                    return;
                }
            }
        }
        const qsizetype slash = native.lastIndexOf('/');
        const QByteArray folder =
            slash < 0 ? QByteArray(".") : native.left(qMax<qsizetype>(slash, 1));
        m_name = native.mid(slash + 1);
        m_folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0) {
            m_error = errno;
            return;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray link = ".lindrel-" + QByteArray::number(::getpid()) + '-' +
                                    QByteArray::number(attempt) + ".tmp";
            if (::linkat(m_folder, m_name.constData(), m_folder, link.constData(), 0) == 0) {
                m_link = link;
                m_path =
                    QStringLiteral("/proc/self/fd/%1/").arg(m_folder) + QFile::decodeName(link);
                return;
            }
            if (errno != EEXIST) {
                m_error = errno; // no such file, or a file system without hard links
                return;
            }
        }
        m_error = EEXIST;
    }

    ~FileName()
    {
        if (!m_link.isEmpty())
            ::unlinkat(m_folder, m_link.constData(), 0);
        if (m_folder >= 0)
            ::close(m_folder);
    }

    FileName(const FileName&) = delete;
    FileName& operator=(const FileName&) = delete;

    // The name for QFile; empty when the file cannot be reached, see error().
    const QString& path() const { return m_path; }
    int error() const { return m_error; }

    // After the stand-in link was replaced by the new version: puts that in the file's place.
    bool putInPlace()
    {
        if (m_link.isEmpty())
            return true;
        if (::renameat(m_folder, m_link.constData(), m_folder, m_name.constData()) != 0) {
            m_error = errno;
            return false;
        }
        m_link.clear();
        return true;
    }

    // `text` with the stand-in's path replaced by the file's own name.
    QString withOwnName(const QString& text, const QString& name) const
    {
        if (m_link.isEmpty())
            return text;
        return QString(text).replace(nativePath(m_path), nativePath(shownName(name)));
    }

private:
    QString m_path;
    int m_folder = -1;
    QByteArray m_name;
    QByteArray m_link;
    int m_error = 0;
};

// The line of one file's outcome; scripts read these, so they stay in English.
QString outcomeLine(const QString& name, const FileOutcome& outcome)
{
    const QString shown = printable(name);
    switch (outcome.verdict) {
    case RecodeOutcome::Recoded:
        if (outcome.source == TextKind::Utf8)
            return QStringLiteral("converted from UTF-8: ") + shown;
        if (outcome.source == TextKind::Koi8r)
            return QStringLiteral("converted from KOI8-R: ") + shown;
        return QStringLiteral("recoded: ") + shown;
    case RecodeOutcome::AlreadyCp1251:
        return QStringLiteral("left as it was, already in code page 1251: ") + shown;
    case RecodeOutcome::Failed:
        break;
    }
    switch (outcome.error.step) {
    case FileError::Step::NotRegular:
        return QStringLiteral("refused, not a regular file: ") + shown;
    case FileError::Step::NotText:
        return QStringLiteral("refused, not a text file: ") + shown;
    case FileError::Step::Undecided:
        return QStringLiteral("refused, its code page is not certain (see --from): ") + shown;
    case FileError::Step::Unconvertible:
        return QStringLiteral("refused, it holds a character code page 1251 cannot: ") + shown;
    case FileError::Step::Changed:
        return QStringLiteral("refused, it changed while it was read: ") + shown;
    default:
        break;
    }
    return QStringLiteral("error: ") + printable(outcome.error.message());
}

// The code page --from names, or nothing for a name that is none of them.
std::optional<SourceEncoding> sourceEncodingNamed(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("866") || n == QLatin1String("cp866") || n == QLatin1String("ibm866"))
        return SourceEncoding::Cp866;
    if (n == QLatin1String("1251") || n == QLatin1String("cp1251") || n == QLatin1String("windows-1251"))
        return SourceEncoding::Cp1251;
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        return SourceEncoding::Utf8;
    if (n == QLatin1String("koi8-r") || n == QLatin1String("koi8r"))
        return SourceEncoding::Koi8r;
    return std::nullopt;
}

FileOutcome recodeOne(const QString& name, SourceEncoding from)
{
    FileOutcome outcome;
    outcome.name = name;
    FileName file(nativeArgument(name));
    if (file.path().isEmpty()) {
        outcome.error =
            FileError{FileError::Step::Open, shownName(name), systemReason(file.error())};
        return outcome;
    }
    outcome = recodeEach({file.path()}, OnFailure::GoOn, {}, from).outcomes.value(0, outcome);
    outcome.name = name;
    if (outcome.verdict == RecodeOutcome::Recoded && !file.putInPlace()) {
        outcome.verdict = RecodeOutcome::Failed;
        outcome.error =
            FileError{FileError::Step::Create, shownName(name), systemReason(file.error())};
    }
    if (outcome.verdict == RecodeOutcome::Failed)
        outcome.error.path = shownName(name); // not the stand-in's
    return outcome;
}

int recode(const QStringList& names, SourceEncoding from)
{
    bool failed = false;
    for (const QString& name : names) {
        const FileOutcome outcome = recodeOne(name, from);
        failed = failed || outcome.verdict == RecodeOutcome::Failed;
        out() << outcomeLine(name, outcome) << Qt::endl;
        // What a refused file holds that cannot be recoded, for the person reading along.
        if (outcome.error.step == FileError::Step::Unconvertible)
            err() << "lindrel: " << printable(outcome.error.message()) << Qt::endl;
    }
    return failed ? kFailed : 0;
}

int extractAndConvert(const QString& archive)
{
    const QString folder = QDir::currentPath();
    out() << "archive: " << printable(nativePath(shownName(archive))) << Qt::endl;
    const FileName archiveFile(nativeArgument(archive));
    if (archiveFile.path().isEmpty()) {
        out() << "error: "
              << printable(
                     QStringLiteral("Не удаётся открыть архив \"%1\". %2")
                         .arg(nativePath(shownName(archive)), systemReason(archiveFile.error())))
              << Qt::endl;
        return kFailed;
    }
    const auto onStep = [&](const OneClickStep& step) {
        if (step.kind == OneClickStep::Kind::Extracted)
            out() << "extracted into: " << printable(nativePath(folder)) << Qt::endl;
        else if (step.kind == OneClickStep::Kind::FileDone &&
                 step.outcome.verdict != RecodeOutcome::Failed)
            out() << outcomeLine(QFileInfo(step.outcome.name).fileName(), step.outcome) << Qt::endl;
    };
    const OneClickReport report = lindrel::extractAndConvert(archiveFile.path(), folder, onStep);
    if (!report.extractionError.isEmpty()) {
        out() << "error: " << printable(archiveFile.withOwnName(report.extractionError, archive))
              << Qt::endl;
        return kFailed;
    }
    if (report.recoding.failed()) {
        out() << "error: " << printable(report.recoding.errors().first().message()) << Qt::endl;
        return kFailed;
    }
    return 0;
}

QString savedFolderOptionName()
{
    return QLatin1String(kSavedFolderOption).mid(2);
}

} // namespace

QStringList decodeArguments(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int a = 0; a < argc; ++a)
        arguments << decodeKeepingBytes(argv[a]);
    return arguments;
}

QByteArray nativeArgument(const QString& argument)
{
    return encodeKeepingBytes(argument);
}

bool wantsCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].startsWith(u'-') && arguments[i] != QLatin1String(kSavedFolderOption))
            return true;
    return false;
}

int runCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Recodes TV listings from code page 866 to code page 1251 with CR LF line breaks.\n"
        "Without options it opens its window; files given alone are recoded there.\n"
        "\n"
        "Each file is judged by its bytes first: text in code page 866 or ASCII is recoded,\n"
        "UTF-8 and KOI8-R are converted, text already in 1251 is left as it is, and anything\n"
        "else (not a text, a code page not certain, a character 1251 cannot hold) is refused\n"
        "and left untouched.\n"
        "\n"
        "Standard output gets one line per file: \"recoded: NAME\", \"converted from UTF-8: NAME\",\n"
        "\"converted from KOI8-R: NAME\", \"left as it was, already in code page 1251: NAME\",\n"
        "\"refused, WHY: NAME\" or \"error: REASON\". These lines are in English on purpose,\n"
        "because scripts parse them. Usage errors go to standard error.\n"
        "Exit codes: 0 done, 1 a file or the archive failed, 2 wrong usage."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption recodeOption(QStringLiteral("recode"),
                                          QStringLiteral("Recode the given files in place."));
    const QCommandLineOption runOption(
        QStringLiteral("extract-and-convert"),
        QStringLiteral("Extract the *.txt files of the archive into the current folder and "
                       "recode the eight listings there."));
    const QCommandLineOption archiveOption(
        QStringLiteral("archive"),
        QStringLiteral("With --extract-and-convert: the archive to extract instead of the "
                       "stored one."),
        QStringLiteral("NAME"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("With --recode: the files are in this code page (866, 1251, utf-8 or "
                       "koi8-r), whatever their bytes suggest; 1251 leaves them as they are."),
        QStringLiteral("CODEPAGE"));
    QCommandLineOption savedFolderOption(savedFolderOptionName());
    savedFolderOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions(
        {helpOption, versionOption, recodeOption, fromOption, runOption, archiveOption,
         savedFolderOption});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to recode."),
                                 QStringLiteral("[FILE...]"));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString dashes =
                unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return usageError(
                QStringLiteral("unknown option '%1'.").arg(printable(dashes + unknown.first())));
        }
        QString reason = printable(parser.errorText()); // "Missing value after '--archive'."
        reason[0] = reason[0].toLower();
        return usageError(reason);
    }
    if (parser.isSet(helpOption)) {
        out() << parser.helpText() << Qt::flush;
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out() << QCoreApplication::applicationName() << ' '
              << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }

    const QStringList files = parser.positionalArguments();
    const bool recodeSet = parser.isSet(recodeOption);
    const bool runSet = parser.isSet(runOption);
    if (parser.isSet(savedFolderOption))
        return usageError(QStringLiteral("%1 opens the window; it goes with no other option.")
                              .arg(QLatin1String(kSavedFolderOption)));
    if (recodeSet && runSet)
        return usageError(
            QStringLiteral("--recode and --extract-and-convert cannot be used together."));
    if (parser.isSet(archiveOption) && !runSet)
        return usageError(QStringLiteral("--archive goes only with --extract-and-convert."));
    if (parser.isSet(fromOption) && !recodeSet)
        return usageError(QStringLiteral("--from goes only with --recode."));
    const std::optional<SourceEncoding> from =
        parser.isSet(fromOption) ? sourceEncodingNamed(parser.value(fromOption))
                                 : std::optional<SourceEncoding>(SourceEncoding::Detect);
    if (!from)
        return usageError(QStringLiteral("unknown code page '%1' for --from: give 866, 1251, "
                                         "utf-8 or koi8-r.")
                              .arg(printable(parser.value(fromOption))));
    if (runSet) {
        if (!files.isEmpty())
            return usageError(QStringLiteral("--extract-and-convert takes no file names (it "
                                             "works in the current folder), but got '%1'.")
                                  .arg(printable(files.first())));
        if (parser.isSet(archiveOption) && parser.value(archiveOption).isEmpty())
            return usageError(QStringLiteral("the archive name given with --archive is empty."));
        return extractAndConvert(parser.isSet(archiveOption)
                                     ? parser.value(archiveOption)
                                     : readSettingsFile(settingsFilePath()).archiveName);
    }
    if (recodeSet) {
        if (files.isEmpty())
            return usageError(QStringLiteral("--recode needs at least one file."));
        if (files.contains(QString()))
            return usageError(QStringLiteral("an empty file name was given to --recode."));
        return recode(files, *from);
    }
    return usageError(QStringLiteral("nothing to do: give --recode FILE... or "
                                     "--extract-and-convert."));
}

} // namespace lindrel
