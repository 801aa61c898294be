// Extraction speed: extractTextFiles beside the bsdtar program extracting the same ZIP archive
// (made by "7zz a -tzip -mx=5"), each as a whole, timed by the wall clock. bsdtar does not flush
// its files to disk; extractTextFiles replaces each file only by a complete version flushed to
// disk, so "bsdtar_durable" adds "sync -f" (the whole file system, as the extraction's one flush
// of its staging folder does) for the like-for-like figure. The arguments are the size of each
// listing and their number.
// Files go to $LINDREL_BENCH_DIR, or the system's temporary folder.
//
//   build/default/bench/bench_extract --benchmark_counters_tabular=true

#include "extract/ExtractArchive.h"
#include "words/Messages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace lindrel;

namespace {

QString benchFolder()
{
    const QByteArray configured = qgetenv("LINDREL_BENCH_DIR");
    return configured.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(configured);
}

// TV listings in code page 866 whose times and numbers vary, so that they compress as real
// listings do rather than to nothing.
QByteArray listing(qsizetype size, quint32 state)
{
    const QByteArray titles[] = {
        QByteArray::fromHex("8daea2aee1e2a8"), // Новости
        QByteArray::fromHex("8faea3aea4a0"),   // Погода
        QByteArray::fromHex("8aa8adae"),       // Кино
        QByteArray::fromHex("91afaee0e2"),     // Спорт
    };
    QByteArray text;
    text.reserve(size + 128);
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        const int hour = int((state >> 8) % 24);
        const int minute = int((state >> 16) % 60);
        text += QByteArray::number(hour).rightJustified(2, '0') + ':' +
                QByteArray::number(minute).rightJustified(2, '0') + ' ' +
                titles[(state >> 24) % 4] + ' ' + QByteArray::number((state >> 4) % 1000) + "\r\n";
    }
    text.truncate(size);
    return text;
}

QByteArray quoted(const QString& path)
{
    return "'" + QFile::encodeName(path).replace("'", "'\\''") + "'";
}

struct ArchiveFixture {
    ArchiveFixture(qsizetype fileSize, int count)
        : dir(benchFolder() + QStringLiteral("/lindrel-bench-XXXXXX"))
        , archive(dir.filePath(QStringLiteral("listings.zip")))
        , out(dir.filePath(QStringLiteral("out")))
    {
        const QString in = dir.filePath(QStringLiteral("in"));
        if (!QDir().mkdir(in) || !QDir().mkdir(out))
            std::abort();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("FILE%1.TXT").arg(i);
            names << name;
            QFile file(in + QLatin1Char('/') + name);
            const QByteArray text = listing(fileSize, quint32(i + 1));
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                std::abort();
        }
        const QByteArray zip = "cd " + quoted(in) + " && " LINDREL_7ZZ " a -tzip -mx=5 " +
                               quoted(archive) +
                               " '*.TXT' >/dev/null"; // 7zz expands it: 100,000 names pass no shell
        if (std::system(zip.constData()) != 0)
            std::abort();
    }

    QTemporaryDir dir;
    QString archive;
    QString out;
    QStringList names;
};

void BM_ExtractTextFiles(benchmark::State& state)
{
    ArchiveFixture fixture(state.range(0), int(state.range(1)));
    for (auto _ : state) {
        ExtractionError error;
        if (!extractTextFiles(ExtractRequest(QFile::encodeName(fixture.archive).toStdString(),
                                             QFile::encodeName(fixture.out).toStdString()),
                              &error))
            state.SkipWithError(qPrintable(extractionErrorText(error)));
    }
    state.SetBytesProcessed(state.iterations() * state.range(1) * state.range(0));
}

void runBsdtar(benchmark::State& state, bool durable)
{
    ArchiveFixture fixture(state.range(0), int(state.range(1)));
    QByteArray command =
        "cd " + quoted(fixture.out) + " && " LINDREL_BSDTAR " -xf " + quoted(fixture.archive);
    if (durable)
        command += " && sync -f .";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("bsdtar failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(1) * state.range(0));
}

void BM_Bsdtar(benchmark::State& state)
{
    runBsdtar(state, false);
}

void BM_BsdtarDurable(benchmark::State& state)
{
    runBsdtar(state, true);
}

} // namespace

BENCHMARK(BM_ExtractTextFiles)
    ->Name("extract_text_files")
    ->Args({60 << 10, 8})
    ->Args({32 << 20, 8})
    ->Args({1 << 10, 5000})
    ->Args({100, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Bsdtar)
    ->Name("bsdtar")
    ->Args({60 << 10, 8})
    ->Args({32 << 20, 8})
    ->Args({1 << 10, 5000})
    ->Args({100, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BsdtarDurable)
    ->Name("bsdtar_durable")
    ->Args({60 << 10, 8})
    ->Args({32 << 20, 8})
    ->Args({1 << 10, 5000})
    ->Args({100, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
