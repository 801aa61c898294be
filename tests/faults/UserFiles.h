#pragma once

#include "faults/ChildProgram.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

namespace lindrel::test {

// What a file holds, without keeping its bytes in memory: its size and a digest, and for a
// launcher its execute bits.
struct Content {
    qint64 size = -1; // -1: no file
    QByteArray digest;
    bool executable = false;
    bool checkExecutable = false; // whether the execute bits are part of this version

    static Content of(const QByteArray& bytes);
    // What the file at `path` holds now; size -1 when there is none.
    static Content ofFile(const QString& path);
    bool matches(const Content& now) const;
};

// Listing text in code page 866 with LF line breaks, `size` bytes; `variant` changes the text.
QByteArray listingText(qint64 size, int variant);
// Writes such a listing to `path`, streaming, and gives its content and that of its recoded
// form.
std::pair<Content, Content> writeListing(const QString& path, qint64 size, int variant);

// A file of the user's and every state it may be found in after a run: the first is what it
// held before ("old", or "none" when it did not exist), the others its complete new versions.
struct UserFile {
    QString path;
    QList<std::pair<QString, Content>> states;

    // The name of the state the file is in now, or what it holds instead.
    QString stateNow() const;
};

// States of files as the tables write them: "recoded old", "extracted*2 old*6", "old|extracted".
QStringList states(const char* text);

// One run of the program on the user's files.
struct Job {
    ProgramStart start;
    QList<UserFile> files;
    // Folders that may hold nothing after the run but these names (the user's files and
    // folders) and the program's journal: anything else is a temporary file left behind.
    QMap<QString, QStringList> tidyFolders;

    QStringList statesNow() const;
    QStringList leftovers() const;
    // Whether the state of each file is one of those `allowed` gives for it ("old|extracted").
    bool statesMatch(const QStringList& allowed, QString* report) const;
};

// What the real window needs to start quietly on the offscreen platform, its home and runtime
// folders made below `root`.
QMap<QString, QString> quietWindowEnvironment(const QString& root);

// The files of the eight listings in an archive, as extracted and as recoded.
struct ListingArchive {
    QString path;
    QList<Content> extracted, recoded;
};
// A stored RAR 5 archive of the eight listings with the given sizes.
ListingArchive writeListingArchive(const QString& path, const QList<qint64>& sizes);

// `lindrel --recode listing1.txt ...` in `root`/work on listings of the given sizes.
Job recodeJob(const QString& root, const QList<qint64>& sizes);
// `lindrel --extract-and-convert --archive ARCHIVE` in `root`/work; last week's listings of
// `oldSize` bytes lie there, or none when it is -1.
Job extractJob(const QString& root, const ListingArchive& archive, qint64 oldSize);
// The settings panel: new values typed in and applied, with the settings in `root`/work/config.
// An old rad_ir.ini of about `oldSize` bytes is there, or none when it is -1.
Job settingsJob(const QString& root, qint64 oldSize);
// "Создать ярлык программы на рабочем столе", with the desktop `root`/work/desktop. An older
// launcher lies there when `oldLauncher` is set. `newLauncher` is what a run without faults
// writes (referenceLauncher()).
Job launcherJob(const QString& root, bool oldLauncher, const Content& newLauncher);
// The launcher as the window writes it when nothing goes wrong.
Content referenceLauncher();

} // namespace lindrel::test
