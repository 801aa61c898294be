// `lindrel --recode` as a whole process beside the usual shell tools doing the same job:
// `iconv -f CP866 -t CP1251 | unix2dos` and GNU recode. Each run starts from the same code
// page 866 file with LF line breaks (GNU recode refuses CR LF input when asked for CR LF
// output). Files go to $LINDREL_BENCH_DIR, or the system's temporary folder.
//
//   build/default/bench/bench_tools --benchmark_counters_tabular=true

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

QByteArray listing(qsizetype size)
{
    // "07:30 Фильм "Соколы"" and a line break.
    const QByteArray line = QByteArray::fromHex("30373a33302094a8abecac2022918eaaaeabeb22") + "\n";
    QByteArray text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    text.truncate(size);
    return text;
}

struct Files {
    explicit Files(qsizetype size)
        : dir((qEnvironmentVariableIsEmpty("LINDREL_BENCH_DIR")
                   ? QDir::tempPath()
                   : qEnvironmentVariable("LINDREL_BENCH_DIR")) +
              QStringLiteral("/lindrel-tools-XXXXXX"))
        , original(dir.filePath(QStringLiteral("original.txt")))
        , work(dir.filePath(QStringLiteral("UT1.TXT")))
    {
        QFile file(original);
        const QByteArray text = listing(size);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
    void reset() const
    {
        QFile::remove(work);
        QFile::copy(original, work);
    }
    std::string quoted(const QString& path) const { return "'" + path.toStdString() + "'"; }

    QTemporaryDir dir;
    QString original;
    QString work;
};

void runTool(benchmark::State& state, std::string (*command)(const Files&))
{
    Files files(state.range(0));
    const std::string line = command(files);
    for (auto _ : state) {
        state.PauseTiming();
        files.reset();
        state.ResumeTiming();
        if (std::system(line.c_str()) != 0)
            state.SkipWithError(line.c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

std::string lindrel(const Files& f)
{
    return std::string(LINDREL_PROGRAM) + " --recode " + f.quoted(f.work) + " >/dev/null";
}

std::string iconvUnix2dos(const Files& f)
{
    const std::string out = f.quoted(f.work + QStringLiteral(".new"));
    return "iconv -f CP866 -t CP1251 " + f.quoted(f.work) + " | unix2dos -q > " + out +
           " && sync -d " + out + " && mv " + out + " " + f.quoted(f.work);
}

std::string gnuRecode(const Files& f)
{
    return "recode -q CP866..CP1251/CR-LF " + f.quoted(f.work) + " && sync -d " + f.quoted(f.work);
}

void BM_Lindrel(benchmark::State& state)
{
    runTool(state, lindrel);
}
void BM_IconvUnix2dos(benchmark::State& state)
{
    runTool(state, iconvUnix2dos);
}
void BM_GnuRecode(benchmark::State& state)
{
    runTool(state, gnuRecode);
}

} // namespace

BENCHMARK(BM_Lindrel)
    ->Arg(64 << 10)
    ->Arg(64 << 20)
    ->Arg(256 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_IconvUnix2dos)
    ->Arg(64 << 10)
    ->Arg(64 << 20)
    ->Arg(256 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GnuRecode)
    ->Arg(64 << 10)
    ->Arg(64 << 20)
    ->Arg(256 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
