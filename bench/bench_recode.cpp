// Recoding speed: the in-memory transformation, and RecodeFile beside the floor of any safe
// in-place rewrite (copy through a 1 MiB buffer into a new file, flush it to disk, rename it
// over the old one). Files go to $LINDREL_BENCH_DIR, or the system's temporary folder.
//
//   build/default/bench/bench_recode --benchmark_counters_tabular=true

#include "convert/CodePages.h"
#include "convert/RecodeFile.h"
#include "convert/TextDetector.h"
#include "convert/TextRecoder.h"
#include "convert/UnicodeRecoder.h"
#include "words/Messages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace lindrel;

namespace {

// TV listings in code page 866: Cyrillic with CR LF, digits and a frame now and then.
QByteArray listing(qsizetype size, const char* lineBreak = "\r\n")
{
    // Four code page 866 lines without their breaks, so that one table serves both the CR LF and
    // the LF listings. The third is a frame line made of box drawing bytes only.
    const QByteArray lines[] = {
        QByteArray::fromHex("30363a3030209dae20a2e0a5ac9f2021"),
        QByteArray::fromHex("30373a333020cfa8abecac2022918fae8ba0e1a5ad2022"),
        QByteArray::fromHex("c9cdcdcdcdcdcdcdcdcdcdcdcdcdcdcdbb"),
        QByteArray::fromHex("32303a303020808fa5e0a5a4a0e7a020a2e1a5e52080aeada0e1e2a5a9"),
    };
    QByteArray text;
    text.reserve(size + 64);
    // The loop may overshoot by less than one line, and the longest is 29 bytes plus the break, so
    // the 64 spare bytes reserved above keep the text from being reallocated.
    for (int i = 0; text.size() < size; ++i)
        text += lines[i % 4] + lineBreak;
    // The exact size matters more than a whole last line: the cut may fall inside a line, or
    // between CR and LF.
    text.truncate(size);
    return text;
}

void BM_Transform(benchmark::State& state, const char* lineBreak)
{
    const QByteArray in = listing(8 << 20, lineBreak);
    // The output can be longer than the input, so the recoder's own bound sizes the buffer. It is
    // allocated once, outside the timed loop.
    std::unique_ptr<char[]> out(new char[TextRecoder::maxOutput(in.size())]);
    for (auto _ : state) {
        // A new recoder for each pass, so that no state is carried over from the end of the
        // previous one.
        TextRecoder recoder;
        char* end = recoder.recode(in.constData(), in.size(), out.get());
        // finish() takes the end that recode() returned and completes the output. Handing its
        // result to DoNotOptimize, with the clobber after it, keeps the compiler from dropping the
        // writes to the buffer.
        benchmark::DoNotOptimize(recoder.finish(end));
        benchmark::ClobberMemory();
    }
    // Speed is counted in input bytes, so the CR LF and LF figures compare by text read, not by
    // text written.
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK_CAPTURE(BM_Transform, crlf, "\r\n");
BENCHMARK_CAPTURE(BM_Transform, lf_only, "\n");

// The same listing in UTF-8: two bytes a letter, three a frame character.
QByteArray utf8Listing(qsizetype size)
{
    // The size is that of the code page 866 text; the UTF-8 result is longer. Each 866 byte
    // becomes one whole character, so the cut made by listing() never splits a UTF-8 sequence.
    const QByteArray dos = listing(size);
    QString text;
    text.reserve(dos.size());
    for (const char c : dos)
        text += uchar(c) < 0x80 ? QChar(char16_t(c)) : QChar(kCp866High[uchar(c) - 0x80]);
    return text.toUtf8();
}

void BM_Detect(benchmark::State& state, bool utf8)
{
    // The two variants differ in length, which is why the speed below is worked out from in.size()
    // and not from 8 MiB.
    const QByteArray in = utf8 ? utf8Listing(8 << 20) : listing(8 << 20);
    for (auto _ : state) {
        TextDetector detector;
        detector.add(in.constData(), in.size());
        benchmark::DoNotOptimize(detector.verdict());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK_CAPTURE(BM_Detect, cp866, false);
BENCHMARK_CAPTURE(BM_Detect, utf8, true);

void BM_UnicodeRecode(benchmark::State& state)
{
    const QByteArray in = utf8Listing(8 << 20);
    std::unique_ptr<char[]> out(new char[UnicodeRecoder::maxOutput(in.size())]);
    for (auto _ : state) {
        UnicodeRecoder recoder(UnicodeRecoder::Source::Utf8);
        char* end = nullptr;
        // recode() reports success and leaves the end of its output in `end`, which finish() then
        // takes and moves on. The || keeps finish() from running after a failed recode().
        if (!recoder.recode(in.constData(), in.size(), out.get(), &end) ||
            !recoder.finish(end, &end))
            state.SkipWithError("the listing does not fit code page 1251");
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_UnicodeRecode);

QString benchFolder()
{
    // An unset variable and an empty one look the same here, and both lead to the temporary
    // folder.
    const QByteArray configured = qgetenv("LINDREL_BENCH_DIR");
    return configured.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(configured);
}

struct FileFixture {
    explicit FileFixture(qsizetype size)
        : dir(benchFolder() + QStringLiteral("/lindrel-bench-XXXXXX"))
        , path(dir.filePath(QStringLiteral("UT1.TXT")))
        , text(listing(size))
    {
        reset();
    }
    // Puts the code page 866 text back: a recoded file would be left alone the next time.
    void reset() const
    {
        // WriteOnly truncates, so nothing of the previous round's file remains. The path is opened
        // afresh each time because a round may have put another file under that name.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
    // The order of the members matters: path is built from dir, and the constructor's reset()
    // needs both path and text. The folder and its files go when dir is destroyed.
    QTemporaryDir dir;
    QString path;
    QByteArray text;
};

void BM_RecodeFile(benchmark::State& state)
{
    FileFixture fixture(state.range(0));
    for (auto _ : state) {
        // Writing the original text back is kept out of the measured time.
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
        FileError error;
        if (RecodeFile(QFile::encodeName(fixture.path).toStdString(), &error) ==
            RecodeOutcome::Failed)
            state.SkipWithError(qPrintable(fileErrorText(error)));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The floor: what any complete, durable replacement of the file costs.
void BM_Floor(benchmark::State& state)
{
    FileFixture fixture(state.range(0));
    const QByteArray from = QFile::encodeName(fixture.path);
    // The new file lies in the same folder as the old one, hence on the same file system, as
    // rename() requires.
    const QByteArray to = from + ".new";
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.reset(); // the same start as RecodeFile's
        state.ResumeTiming();
        const int in = ::open(from.constData(), O_RDONLY);
        const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Ends at the end of the file, where read() returns 0. The last block may be short, so n
        // bytes are written and not the whole buffer.
        for (ssize_t n; (n = ::read(in, buffer.get(), 1 << 20)) > 0;)
            if (::write(out, buffer.get(), size_t(n)) != n)
                state.SkipWithError("write failed");
        ::fdatasync(out);
        ::close(out);
        ::close(in);
        // Comes after the flush, so that the old name is not moved to data still waiting to be
        // written.
        std::rename(to.constData(), from.constData());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr int64_t kSizes[] = {64 << 10, 8 << 20, 256 << 20};

} // namespace

// Real time, because a flush mostly waits for the disk and CPU time would hide that. BM_Floor
// takes the same sizes, so that their rows pair up.
BENCHMARK(BM_RecodeFile)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Floor)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
