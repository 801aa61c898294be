// The code-page detector's verdict on a short listing (1.5 KB of code page 866), its first in a
// process beside the next: the tables it reads are built into the program, so the first costs
// what touching them costs, not their computation. Each first verdict is taken in a child
// process forked for it, whose pages of the tables are as new as a started program's: these
// benchmarks come first, before the parent reads the tables itself (a filter that leaves them
// after the others measures nothing new). Then the verdict in a running process on a 1.5 KB and
// a 4 KiB text of each kind of script, all readings being scored every time.
//
//   build/default/bench/bench_detect --benchmark_counters_tabular=true

#include "convert/TextDetector.h"

#include <QByteArray>
#include <QStringEncoder>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace lindrel;

namespace {

// "07:30 Фильм "Соколы"" and other lines of a listing, in code page 866, to `size` bytes.
QByteArray listing(qsizetype size)
{
    const QByteArray lines[] = {
        QByteArray::fromHex("30363a3030209dae20a2e0a5ac9f2021"),
        QByteArray::fromHex("30373a333020cfa8abecac2022918fae8ba0e1a5ad2022"),
        QByteArray::fromHex("32303a303020808fa5e0a5a4a0e7a020a2e1a5e52080aeada0e1e2a5a9"),
    };
    QByteArray text;
    for (int i = 0; text.size() < size; ++i)
        text += lines[i % 3] + "\r\n";
    text.truncate(size);
    return text;
}

// The seconds the child's first or second verdict took, read back through a pipe.
double verdictInNewProcess(const QByteArray& text, bool second)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (second)
            benchmark::DoNotOptimize(detectTextKind(text.constData(), std::size_t(text.size())));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(detectTextKind(text.constData(), std::size_t(text.size())));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        _exit(write(fds[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
    }
    close(fds[1]);
    double seconds = 0;
    const bool read = ::read(fds[0], &seconds, sizeof seconds) == sizeof seconds;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return seconds;
}

void BM_VerdictInNewProcess(benchmark::State& state, bool second)
{
    const QByteArray text = listing(1500);
    for (auto _ : state)
        state.SetIterationTime(verdictInNewProcess(text, second));
}
BENCHMARK_CAPTURE(BM_VerdictInNewProcess, first, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_VerdictInNewProcess, second, true)->UseManualTime();

QByteArray textIn(const char* codec, const QString& line, qsizetype size)
{
    QByteArray text;
    const QByteArray encoded = QStringEncoder(codec).encode(line);
    while (text.size() < size)
        text += encoded;
    text.truncate(size);
    return text;
}

void BM_Verdict(benchmark::State& state, const char* codec, const char16_t* line)
{
    const QByteArray text = textIn(codec, QString::fromUtf16(line), state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(detectText(text.constData(), std::size_t(text.size())));
    state.SetBytesProcessed(state.iterations() * text.size());
}
// A line of a listing in each kind of script, repeated to the size.
const struct {
    const char* name;
    const char* codec;
    const char16_t* line;
} kScripts[] = {
    {"cp866", "IBM866", u"20:00 Вечерние новости, погода\r\n"},
    {"koi8r", "KOI8-R", u"20:00 Вечерние новости, погода\r\n"},
    {"cp1255", "windows-1255", u"20:00 מבזק חדשות ומזג אוויר\r\n"},
    {"cp1250", "windows-1250", u"20:00 Večerní zprávy a počasí\r\n"},
    {"euc_kr", "EUC-KR", u"20:00 저녁 뉴스와 날씨\r\n"},
};

} // namespace

int main(int argc, char** argv)
{
    // After the benchmarks of new processes, which the parent's own verdicts would spoil.
    for (const auto& script : kScripts)
        benchmark::RegisterBenchmark((std::string("BM_Verdict/") + script.name).c_str(), BM_Verdict,
                                     script.codec, script.line)
            ->Arg(1500)
            ->Arg(4096);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
