// The one-click job on eight listings of 60 KiB in a stored RAR 5 archive: extraction and the
// recoding of the eight files, as the window runs it between the click and its closing message.
// Files go to $LINDREL_BENCH_DIR, or the system's temporary folder.

#include "archives/Rar5Writer.h"
#include "jobs/DefaultFileList.h"
#include "jobs/OneClickJob.h"
#include "jobs/RunEnding.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace lindrel;

namespace {

QByteArray listing(qsizetype size)
{
    // "07:30 Фильм "Соколы"" in code page 866.
    const QByteArray line =
        QByteArray::fromHex("30373a33302094a8abecac2022918eaaaeabeb22") + "\r\n";
    QByteArray text;
    while (text.size() < size)
        text += line;
    text.truncate(size);
    return text;
}

void BM_OneClickRun(benchmark::State& state)
{
    const QString base = qEnvironmentVariableIsEmpty("LINDREL_BENCH_DIR")
                             ? QDir::tempPath()
                             : qEnvironmentVariable("LINDREL_BENCH_DIR");
    QTemporaryDir dir(base + QStringLiteral("/lindrel-oneclick-XXXXXX"));
    test::Rar5Writer rar;
    for (const QString& name : DefaultFileList())
        rar.addFile(name, listing(60 << 10));
    QFile archive(dir.filePath(QStringLiteral("!region.rar")));
    if (!archive.open(QIODevice::WriteOnly) || archive.write(rar.archive()) < 0)
        std::abort();
    archive.close();

    for (auto _ : state) {
        // One run, as the window makes it: journal, extraction, recoding, commit.
        Run run(RunCommand::OneClick);
        const bool failed =
            extractAndConvert(OneClickRequest(QFile::encodeName(archive.fileName()).toStdString(),
                                              QFile::encodeName(dir.path()).toStdString(), run))
                .failed();
        finishRun(run, failed);
        if (failed)
            state.SkipWithError("the one-click run failed");
    }
}

} // namespace

BENCHMARK(BM_OneClickRun)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
