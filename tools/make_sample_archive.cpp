// Writes a stored RAR 5 archive of the given files, each entry named by the file's name
// without its folder, for the program's sample folder:
//
//   lindrel_make_sample_archive OUT.rar FILE...

#include "archives/Rar5Writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

namespace {

// Returns the exit code, so that main can report and stop in one statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "lindrel_make_sample_archive: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // argv[0] counts too: three means the archive and at least one file.
    if (argc < 3)
        return fail(QStringLiteral("usage: lindrel_make_sample_archive OUT.rar FILE..."));

    // Entries gather here, and the output is opened only once every input has been read, so a bad
    // input leaves an existing archive as it was.
    lindrel::test::Rar5Writer writer;
    QSet<QString> names;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        const QFileInfo info(path);
        // Entries carry no folder, so a/x.txt and b/x.txt would clash as x.txt.
        if (names.contains(info.fileName()))
            return fail(QStringLiteral("\"%1\" is named twice").arg(info.fileName()));
        names.insert(info.fileName());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(
                QStringLiteral("Cannot open file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(info.absoluteFilePath()), file.errorString()));
        const QByteArray content = file.readAll();
        // readAll() returns whatever it got even when reading fails, so only error() tells a
        // cut-off file from a short or empty one.
        if (file.error() != QFileDevice::NoError)
            return fail(
                QStringLiteral("Cannot read file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(info.absoluteFilePath()), file.errorString()));
        writer.addFile(info.fileName(), content, quint32(info.lastModified().toSecsSinceEpoch()));
    }

    const QString out = QFile::decodeName(argv[1]);
    // QSaveFile replaces the target only on commit(); a failure before that keeps the old file.
    QSaveFile archive(out);
    if (!archive.open(QIODevice::WriteOnly) || archive.write(writer.archive()) < 0 ||
        !archive.commit())
        return fail(QStringLiteral("Cannot write file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()),
                             archive.errorString()));
    return 0;
}
