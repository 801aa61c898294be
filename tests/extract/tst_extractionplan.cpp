// The extraction's second phase alone: from a staging (entries as the archive names them) and
// a target folder as it stands, the plan of where each goes, in the letter case found on disk,
// or the one error that stops the extraction, the folder untouched either way.

#include "extract/ExtractionPhases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lindrel;
namespace fs = std::filesystem;

namespace {

using Kind = ExtractionError::Kind;

// Makes the target as `layout` says, one item a word: "d:NAME" a folder, "f:NAME" a file,
// "r:NAME" a file without write permission, "l:NAME" a link to a file beside the target.
void makeLayout(const QString& target, const QStringList& layout)
{
    for (const QString& item : layout) {
        const QString path = QDir(target).filePath(item.mid(2));
        const QByteArray native = QFile::encodeName(path);
        switch (item.at(0).toLatin1()) {
        case 'd':
            QVERIFY(QDir().mkpath(path));
            break;
        case 'f':
        case 'r': {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\r\n") == 5);
            file.close();
            if (item.startsWith(u'r'))
                QVERIFY(::chmod(native.constData(), 0444) == 0);
            break;
        }
        case 'l':
            QVERIFY(::symlink("../elsewhere.txt", native.constData()) == 0);
            break;
        default:
            QFAIL(qPrintable(item));
        }
    }
}

// Every name below `folder`, with what it is, sorted.
QStringList snapshot(const QString& folder)
{
    QStringList names;
    QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        names << (info.isSymLink() ? u"l:"_qs
                  : info.isDir()   ? u"d:"_qs
                                   : u"f:"_qs) +
                     info.fileName();
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : snapshot(info.filePath()))
                names << info.fileName() + u'/' + inner;
    }
    names.sort();
    return names;
}

// A placement as the rows write it: "FOLDER/NAME", then " replaces" for a file there now and
// " superseded" for one a later entry takes.
QString describe(const Placement& place)
{
    QString text = QString::fromUtf8(place.folder + '/' + place.name);
    if (place.replaces)
        text += u" replaces"_qs;
    if (place.superseded)
        text += u" superseded"_qs;
    return text;
}

} // namespace

class TestExtractionPlan : public QObject {
    Q_OBJECT

private slots:
    void placesAsFoundOnDisk_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QStringList>("entries");    // as the archive names them
        QTest::addColumn<QStringList>("notFolders"); // the archive's files, by path
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("placements");

        const QStringList none;
        QTest::newRow("a new listing") << none << QStringList{u"UT1.TXT"_qs} << none
                                       << int(Kind::None) << QStringList{u"/UT1.TXT"_qs};
        QTest::newRow("last week's listing, spelled in lower case")
            << QStringList{u"f:ut1.txt"_qs} << QStringList{u"UT1.TXT"_qs} << none << int(Kind::None)
            << QStringList{u"/ut1.txt replaces"_qs};
        QTest::newRow("a folder spelled otherwise on disk")
            << QStringList{u"d:Listings"_qs, u"f:Listings/Inter.txt"_qs}
            << QStringList{u"LISTINGS/INTER.TXT"_qs, u"listings/new.txt"_qs} << none
            << int(Kind::None)
            << QStringList{u"/Listings/Inter.txt replaces"_qs, u"/Listings/new.txt"_qs};
        QTest::newRow("two entries that differ in case: the later wins")
            << none << QStringList{u"UT1.TXT"_qs, u"ut1.txt"_qs} << none << int(Kind::None)
            << QStringList{u"/UT1.TXT superseded"_qs, u"/UT1.TXT"_qs};
        QTest::newRow("two spellings on disk")
            << QStringList{u"f:ut1.txt"_qs, u"f:UT1.txt"_qs} << QStringList{u"UT1.TXT"_qs} << none
            << int(Kind::SeveralSpellings) << none;
        QTest::newRow("a link at the name")
            << QStringList{u"l:UT1.TXT"_qs} << QStringList{u"UT1.TXT"_qs} << none
            << int(Kind::ThroughLink) << none;
        QTest::newRow("a folder at the name")
            << QStringList{u"d:UT1.TXT"_qs} << QStringList{u"UT1.TXT"_qs} << none
            << int(Kind::CannotCreateFile) << none;
        QTest::newRow("a file in the way of a folder")
            << QStringList{u"f:week"_qs} << QStringList{u"week/UT1.TXT"_qs} << none
            << int(Kind::CannotCreateFolder) << none;
        QTest::newRow("a link in the way of a folder")
            << QStringList{u"l:week"_qs} << QStringList{u"week/UT1.TXT"_qs} << none
            << int(Kind::ThroughLink) << none;
        QTest::newRow("an entry inside a file of the archive")
            << none << QStringList{u"week/UT1.TXT"_qs} << QStringList{u"week"_qs}
            << int(Kind::LiesInFile) << none;
        // Kept from everyone, root too, as every rewrite keeps such a file.
        QTest::newRow("a listing without write permission")
            << QStringList{u"f:UT2.TXT"_qs, u"r:UT1.TXT"_qs}
            << QStringList{u"UT2.TXT"_qs, u"UT1.TXT"_qs} << none << int(Kind::CannotCreateFile)
            << none;
    }

    void placesAsFoundOnDisk()
    {
        QFETCH(QStringList, layout);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, notFolders);
        QFETCH(int, error);
        QFETCH(QStringList, placements);

        QTemporaryDir root;
        const QString target = root.filePath(u"target"_qs);
        QVERIFY(QDir().mkpath(target));
        makeLayout(target, layout);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = snapshot(target);

        const fs::path targetPath = QFile::encodeName(target).toStdString();
        const FileDescriptor targetFd(
            ::open(targetPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        QVERIFY(targetFd.isOpen());
        Staging staging;
        QVERIFY(::fstat(targetFd.get(), &staging.scratchState) == 0); // the same disk
        for (const QString& name : entries) {
            StagedFile file;
            file.entry.kind = Entry::Kind::File;
            file.entry.name = name;
            file.entry.path = parseEntryPath(name);
            file.entry.selected = true;
            for (const QString& part : file.entry.path.parts)
                file.parts << QFile::encodeName(part);
            staging.files << file;
        }
        for (const QString& path : notFolders)
            staging.notFolders.insert(path, Entry::Kind::File);

        ExtractionError failure;
        ExtractionPlan plan;
        const bool planned = Planner(targetPath, targetFd.get(), staging, plan, failure).plan();

        QCOMPARE(int(failure.kind), error);
        QCOMPARE(planned, error == int(Kind::None));
        if (planned) {
            QStringList got;
            for (const Placement& place : plan.placements)
                got << describe(place);
            QCOMPARE(got, placements);
        }
        // Planning looks and never touches.
        QCOMPARE(snapshot(target), before);
    }
};

QTEST_GUILESS_MAIN(TestExtractionPlan)
#include "tst_extractionplan.moc"
