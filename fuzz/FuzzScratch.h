#pragma once

#include "fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <string>
#include <unistd.h>

// A new folder for one input of a target that works on files: below LINDREL_FUZZ_DIR when set
// (scripts/fuzz.sh gives each run one), else on the memory-backed disk when there is one, else
// in the temporary folder.
inline std::string makeFuzzScratch()
{
    QString base = qEnvironmentVariable("LINDREL_FUZZ_DIR");
    if (base.isEmpty())
        base = QDir(QStringLiteral("/dev/shm")).exists() && ::access("/dev/shm", W_OK | X_OK) == 0
                   ? QStringLiteral("/dev/shm")
                   : QDir::tempPath();
    std::string pattern = QFile::encodeName(base).toStdString() + "/lindrel-fuzz-XXXXXX";
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    return pattern;
}
