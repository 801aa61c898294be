#include "app/CommandLine.h"

#include "convert/RecodeFile.h"
#include "extract/ExtractAndConvert.h"
#include "settings/SettingsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace lindrel {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QString leftLine(const QString& name)
{
    return QStringLiteral("left as it was, already in code page 1251: ") + name;
}

int recode(const QStringList& files)
{
    bool failed = false;
    for (const QString& file : files) {
        QString error;
        switch (RecodeFile(file, &error)) {
        case RecodeOutcome::Recoded:
            out() << "recoded: " << file << Qt::endl;
            break;
        case RecodeOutcome::AlreadyCp1251:
            out() << leftLine(file) << Qt::endl;
            break;
        case RecodeOutcome::Failed:
            out() << "error: " << error << Qt::endl;
            failed = true;
            break;
        }
    }
    return failed ? kFailed : 0;
}

int extractAndConvert(const QString& archive)
{
    const QString folder = QDir::currentPath();
    out() << "archive: " << QDir::toNativeSeparators(QDir(folder).absoluteFilePath(archive)) << Qt::endl;
    QStringList left;
    QString error;
    int done = 0;
    const bool ok = ExtractAndConvert(
        archive, folder,
        [&](int progress) {
            if (progress == 10) {
                out() << "extracted into: " << QDir::toNativeSeparators(folder) << Qt::endl;
                return;
            }
            const QString& name = DefaultFileList()[done++];
            out() << (left.contains(name) ? leftLine(name) : QStringLiteral("recoded: ") + name) << Qt::endl;
        },
        &left, &error);
    if (!ok) {
        out() << "error: " << error << Qt::endl;
        return kFailed;
    }
    return 0;
}

} // namespace

bool wantsCommandLine(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i)
        if (arguments[i].startsWith(u'-'))
            return true;
    return false;
}

int runCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Recodes TV listings from code page 866 to code page 1251 with CR LF line breaks.\n"
                       "Without options it opens its window; files given alone are recoded there."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption recodeOption(QStringLiteral("recode"),
                                          QStringLiteral("Recode the given files in place."));
    const QCommandLineOption runOption(
        QStringLiteral("extract-and-convert"),
        QStringLiteral("Extract the *.txt files of the archive into the current folder and recode the "
                       "eight listings there."));
    const QCommandLineOption archiveOption(
        QStringLiteral("archive"), QStringLiteral("The archive to extract instead of the stored one."),
        QStringLiteral("NAME"));
    parser.addOptions({recodeOption, runOption, archiveOption});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to recode."),
                                 QStringLiteral("[FILE...]"));
    parser.process(arguments); // --help and --version print and exit here

    const QStringList files = parser.positionalArguments();
    if (parser.isSet(recodeOption) && !parser.isSet(runOption)) {
        if (files.isEmpty()) {
            out() << "error: --recode needs at least one file" << Qt::endl;
            return kUsage;
        }
        return recode(files);
    }
    if (parser.isSet(runOption) && !parser.isSet(recodeOption) && files.isEmpty()) {
        const QString archive = parser.isSet(archiveOption)
                                    ? parser.value(archiveOption)
                                    : readSettingsFile(settingsFilePath()).archiveName;
        return extractAndConvert(archive);
    }
    out() << parser.helpText();
    return kUsage;
}

} // namespace lindrel
