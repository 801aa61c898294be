#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

namespace lindrel::test {

// A moment in a program's rewrite of a file inside a watched folder, as its system calls show
// it. The files are numbered in the order the program first writes into them there.
enum class WritePoint {
    Writing,   // about to write more into the file's new version, which holds `bytes` or more
    Syncing,   // about to flush the new version to the disk
    Linked,    // the finished new version has just got a name in the folder
    Installed, // the new version has just been renamed over the file
};

// When the program is killed with SIGKILL.
struct Kill {
    enum class How {
        Never,
        AtPoint,     // exactly at `point`, found by tracing the program's system calls
        FromOutside, // as soon as a look from outside finds a new version of `bytes` or more
        // As the program enters the `change`th system call (from 1) that changes the disk inside
        // the folder, its journal included, so that the call never happens: a write, a flush, a
        // file or folder made, linked, renamed or removed, its size, mode, owner, extended
        // attributes or times set.
        AtChange,
        // Never, but every such change is listed in ProgramRun::changes.
        CountChanges,
    };
    How how = How::Never;
    WritePoint point = WritePoint::Writing;
    int file = 1;
    qint64 bytes = 0;
    QString folder; // the watched folder
    int change = 0; // AtChange
};

struct ProgramStart {
    QString program;
    QStringList arguments;
    QString folder;                     // the working folder
    QMap<QString, QString> environment; // set on top of the test's own; DISPLAY is dropped
    // Writes past this size fail with EFBIG; SIGXFSZ is ignored, so the program lives on.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    Kill kill;
};

struct ProgramRun {
    QString refusal; // why the program could not be run as asked (tracing not allowed, ...)
    bool killed = false;
    int exitCode = -1; // when it exited by itself
    QStringList lines; // standard output and standard error
    // What the kill interrupted: the new version as the system names it, or with AtChange the
    // change it stopped, as `changes` words it.
    QString killedAt;
    // AtChange and CountChanges: the changes made inside the watched folder, in order, one line
    // each: the system call and the paths, shown from the folder's parent
    // ("renameat2 work/UT1.TXT.Ab12Cd <-> work/UT1.TXT (exchange)").
    QStringList changes;
};

// Runs a program to its end (or its kill) in a process of its own.
ProgramRun runProgram(const ProgramStart& start);

} // namespace lindrel::test
