// Writes the starting inputs of the fuzz targets into CORPUS/<target>/, overwriting its own
// files and leaving the others (the regression inputs of past findings) alone:
//
//   lindrel_fuzz_corpus CORPUS
//
// The archives come from the test writers of stored ZIP and RAR 5 archives, plus tar archives
// written by libarchive; some are cut short on purpose. The journal's logs are written with the
// tokens fuzz_journal replaces (its header comment tells them).

#include "archives/Rar5Writer.h"
#include "archives/ZipWriter.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <cstdlib>

using lindrel::test::cp1251;
using lindrel::test::cp866;
using lindrel::test::Rar5Writer;
using lindrel::test::ZipWriter;

namespace {

QString g_root;

void put(const char* target, const char* name, const QByteArray& bytes)
{
    const QString folder = g_root + QLatin1Char('/') + QLatin1String(target);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        std::exit(1);
    }
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray listing866()
{
    return cp866(QStringLiteral("╔══════════════╗\r\n║ ПЕРВЫЙ КАНАЛ ║\r\n╚══════════════╝\r\n"
                                "06:00 Доброе утро\r\n09:00 Новости\r\n"));
}

// fuzz_recoder: the number of block sizes less one, the sizes, the text.
void recoderInputs()
{
    const auto input = [](const QByteArray& sizes, const QByteArray& text) {
        return char(sizes.size() - 1) + sizes + text;
    };
    put("fuzz_recoder", "crlf-listing", input(QByteArray("\x10\x07", 2), listing866()));
    put("fuzz_recoder", "bare-lf",
        input(QByteArray("\x21", 1), cp866(QStringLiteral("06:00 Новости\n07:00 Утро\n"
                                                          "08:00 Погода\n09:00 Фильм\n"))));
    // The CR ends a 16-byte block and its LF starts the next.
    put("fuzz_recoder", "cr-at-block-end",
        input(QByteArray("\x10", 1),
              QByteArray(15, 'a') + "\r\n" + QByteArray(30, '\x80') + "\r\n"));
    put("fuzz_recoder", "lone-breaks",
        input(QByteArray("\x03\x00\x11", 3),
              QByteArray("\r\r\n\n\r\x8F\xE0\xA8\r\n\r\x00\xFF\n\n\r", 17)));
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    put("fuzz_recoder", "every-byte", input(QByteArray("\x90\x05", 2), everyByte + everyByte));
}

// fuzz_profile: the text's length (two bytes, little-endian), the text, then per value a length
// byte and its bytes.
void profileInputs()
{
    const auto input = [](const QByteArray& text, const QList<QByteArray>& values) {
        QByteArray bytes;
        bytes += char(text.size() & 0xFF);
        bytes += char(text.size() >> 8);
        bytes += text;
        for (const QByteArray& value : values)
            bytes += char(value.size()) + value;
        return bytes;
    };
    const QList<QByteArray> values = {
        "!region.rar", "UT1.TXT",   "UT2.TXT",
        "INTER.TXT",   "N_KAN.TXT", "SIMON.TXT",
        "TRK.TXT",     "ATVK.TXT",  cp1251(QStringLiteral("Программа 1.txt")),
    };
    put("fuzz_profile", "full-profile",
        input("[advanset]\r\nfilerar=!region.rar\r\nfiletxt1=UT1.TXT\r\nfiletxt2=UT2.TXT\r\n"
              "filetxt3=INTER.TXT\r\nfiletxt4=N_KAN.TXT\r\nfiletxt5=SIMON.TXT\r\n"
              "filetxt6=TRK.TXT\r\nfiletxt7=ATVK.TXT\r\nfiletxt8=ICTV.TXT\r\n\r\n[window]\r\n"
              "left=10\r\n",
              values));
    put("fuzz_profile", "empty", input({}, values));
    put("fuzz_profile", "other-sections",
        input("; comment\r\n[Main]\r\nfilerar=other.rar\r\n\r\n[ AdvanSet ]\r\n  FileTxt3 = "
              "'quoted'  \r\nmode=2\r\nfiletxt3=second\r\n\r\n\r\n[advanset]\r\nfiletxt1=late\r\n"
              "[last]\r\nx=1",
              values));
    put("fuzz_profile", "lf-bom-no-final-break",
        input("\xEF\xBB\xBF"
              "filetxt8=before\n[advanset]\nfiletxt2 = \"x\"\nbroken line\r\rfilerar",
              {"a", "b=c", "\t", "'q", "\xC0\xFF", "", "x y", "[s]", "z"}));
    put("fuzz_profile", "header-only",
        input("[advanset]", {"1", "2", "3", "4", "5", "6", "7", "8"}));
}

// fuzz_guard: byte 0 chooses the code page (bit 0: 1251, else bit 2: KOI8-R, else 866) and the
// line breaks (bit 1: CR LF); then words (< 0xC0), marks (< 0xE0), line breaks with times
// (< 0xF0), frame lines (a length byte follows).
void guardInputs()
{
    put("fuzz_guard", "866-framed",
        QByteArray("\x02\xF0\x28\x01\x02\x03\xE5\x04\x05\x06\x07\xC0\x08\x09\xF1\x30", 16));
    put("fuzz_guard", "1251-framed",
        QByteArray("\x03\xF0\x28\x01\x02\x03\xE5\x04\x05\x06\x07\xC0\x08\x09\xF1\x30", 16));
    put("fuzz_guard", "866-frame-first", QByteArray("\x00\xF0\x10\x10\x11\x12\x13", 7));
    put("fuzz_guard", "1251-dashes-first", QByteArray("\x01\xF0\x10\x10\x11\x12\x13", 7));
    put("fuzz_guard", "koi8r-framed",
        QByteArray("\x06\xF0\x28\x01\x02\x03\xE5\x04\x05\x06\x07\xC0\x08\x09\xF1\x30", 16));
    put("fuzz_guard", "koi8r-frame-first", QByteArray("\x04\xF0\x10\x10\x11\x12\x13", 7));
    put("fuzz_guard", "866-listing", listing866());
    put("fuzz_guard", "1251-listing", cp1251(QStringLiteral("06:00 Доброе утро\r\n")));
}

struct TarEntry {
    const char* name;
    QByteArray data;       // the bytes stored
    qint64 size = -1;      // the file's size, when larger than its data (a sparse file)
    qint64 dataOffset = 0; // where a sparse file's data lie
    qint64 zeros = 0;      // zero bytes added after the data
};

// A tar archive of the given entries, written by libarchive; `bzip2` compresses it.
QByteArray tarArchive(const QList<TarEntry>& entries, bool pax = false, bool bzip2 = false)
{
    QByteArray bytes(64 * 1024, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    if (pax)
        archive_write_set_format_pax_restricted(a);
    else
        archive_write_set_format_ustar(a);
    if (bzip2)
        archive_write_add_filter_bzip2(a);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open_memory(a, bytes.data(), size_t(bytes.size()), &used);
    for (const TarEntry& t : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, t.name);
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, t.size >= 0 ? t.size : t.data.size() + t.zeros);
        if (t.size >= 0)
            archive_entry_sparse_add_entry(e, t.dataOffset, t.data.size());
        archive_write_header(a, e);
        archive_write_data(a, t.data.constData(), size_t(t.data.size()));
        const QByteArray block(64 * 1024, '\0');
        for (qint64 left = t.zeros; left > 0; left -= block.size())
            archive_write_data(a, block.constData(), size_t(qMin<qint64>(left, block.size())));
        archive_entry_free(e);
    }
    if (archive_write_close(a) != ARCHIVE_OK) {
        std::fprintf(stderr, "cannot write a tar archive: %s\n", archive_error_string(a));
        std::exit(1);
    }
    archive_write_free(a);
    bytes.truncate(qsizetype(used));
    return bytes;
}

void extractInputs()
{
    const QByteArray text = listing866();
    const QByteArray zip = ZipWriter().addFile(QStringLiteral("UT1.TXT"), text).archive();
    put("fuzz_extract", "zip-one.zip", zip);
    put("fuzz_extract", "zip-cut.zip", zip.first(zip.size() / 2));
    put("fuzz_extract", "zip-folders.zip",
        ZipWriter()
            .addFolder(QStringLiteral("tv"))
            .addFile(QStringLiteral("tv/INTER.TXT"), text)
            .addFile(QStringLiteral("notes.doc"), "not a listing")
            .addFile(QByteArray("\x8F\x90\x8E\x83.TXT"), text) // ПРОГ.TXT in code page 866
            .archive());
    put("fuzz_extract", "zip-refused.zip",
        ZipWriter()
            .addFile(QStringLiteral("ok.txt"), "ok")
            .addFile(QStringLiteral("../up.txt"), "up")
            .archive());
    put("fuzz_extract", "zip-links.zip",
        ZipWriter()
            .addSymlink(QStringLiteral("link.txt"), QStringLiteral("/etc/passwd"))
            .addUnixEntry(QStringLiteral("fifo.txt"), 0010644)
            .archive());
    put("fuzz_extract", "zip-through-planted-link.zip",
        ZipWriter().addFile(QStringLiteral("outside/UT1.TXT"), "overwritten").archive());
    // One file per name whatever its letter case, in folders too: the later entry wins, under
    // the spelling first met.
    put("fuzz_extract", "zip-case-variants.zip",
        ZipWriter()
            .addFile(QStringLiteral("a.txt"), "first")
            .addFile(QStringLiteral("A.txt"), "second")
            .addFile(QStringLiteral("TV/x.txt"), "in TV")
            .addFile(QStringLiteral("tv/X.TXT"), "in tv")
            .archive());
    put("fuzz_extract", "zip-encrypted.zip",
        ZipWriter().addEncryptedFile(QStringLiteral("UT1.TXT"), "0123456789abcdef").archive());

    const QByteArray rar = Rar5Writer()
                               .addFile(QStringLiteral("UT1.TXT"), text)
                               .addFile(QStringLiteral("Ut2.txt"), "06:00\r\n")
                               .archive();
    put("fuzz_extract", "rar5-two.rar", rar);
    put("fuzz_extract", "rar5-cut-in-data.rar", rar.first(rar.size() - 30));
    put("fuzz_extract", "rar5-cut-in-header.rar", rar.first(20));
    put("fuzz_extract", "rar5-folder.rar",
        Rar5Writer()
            .addFolder(QStringLiteral("tv"))
            .addFile(QStringLiteral("tv/TRK.TXT"), text)
            .addFile(QStringLiteral("tv/TRK.TXT"), "the later copy")
            .archive());
    put("fuzz_extract", "rar5-links.rar",
        Rar5Writer()
            .addSymlink(QStringLiteral("tv"), QStringLiteral("/tmp"))
            .addFile(QStringLiteral("tv/ATVK.TXT"), text)
            .addHardLink(QStringLiteral("copy.txt"), QStringLiteral("tv/ATVK.TXT"))
            .archive());
    put("fuzz_extract", "rar5-encrypted.rar",
        Rar5Writer().addEncryptedFile(QStringLiteral("ICTV.TXT"), "0123456789abcdef").archive());
    put("fuzz_extract", "rar5-encrypted-headers.rar",
        Rar5Writer().addFile(QStringLiteral("ICTV.TXT"), text).encryptHeaders().archive());
    put("fuzz_extract", "tar-one.tar", tarArchive({{"tv/UT2.TXT", text}}));
    put("fuzz_extract", "tar-sparse-ends-in-a-hole.tar",
        tarArchive({{"SPARSE.TXT", "06:00\r\n", 20000, 12288}}, true));
    // Larger than the 2 MiB the extraction target allows a file: the write fails halfway through.
    put("fuzz_extract", "tar-too-large.tar.bz2",
        tarArchive({{"BIG.TXT", "06:00\r\n", -1, 0, 3 * 1024 * 1024}, {"LATER.TXT", text}}, false,
                   true));
}

// fuzz_journal: a run's log, tokens in it; "@RUN" begins a second run's.
void journalInputs()
{
    const auto head = [](const char* sequence = "1", const char* folder = "@F") {
        return "lindrel journal 2\nfolder " + QByteArray(folder) + "\nsequence " + sequence +
               "\ncommand one-click\nstarted 1798416000\n";
    };
    const auto put = [](const char* name, const QByteArray& log) {
        ::put("fuzz_journal", name, log);
    };
    // What a run writes, each kind of step, with what stands at its name now.
    const QByteArray made = "made @H{UT1.TXT} @H{.UT1.TXT.lindrel} @U1\n";
    const QByteArray replaced =
        "replaced @H{UT2.TXT} @H{.UT2.TXT.lindrel} @U2 1 999990 1 2 0 @S0 ours\n";
    const QByteArray steps = "made-folder @H{tv}\n" + made + replaced +
                             "made @H{tv/UT3.TXT} - 1 999999 3 4\n" +
                             "replaced @H{news/TV.TXT} - 1 999998 3 4 1 999997 3 4 1 @S1 theirs\n";
    put("open-made", head() + made);
    put("open-replaced", head() + replaced);
    put("open-steps", head() + steps);
    put("committed", head() + steps + "committed\n");
    put("undoing", head() + steps + "committed\nundoing\n");
    put("put-back", head() + steps + "put-back\n");
    put("undone", head() + steps + "committed\nundoing\nundone\n");
    // A person's file at the name: set aside before the old version returns.
    put("edited-replaced",
        head() + "replaced @H{UT1.TXT} - @I{UT1.TXT} 5 6 1 999997 3 4 0 @S0 ours\ncommitted\n");
    put("edited-made", head() + "made @H{UT1.TXT} - @I{UT1.TXT} 5 6\n");
    put("into-empty", head() + "replaced @H{UT9.TXT} - 1 999999 3 4 1 999998 3 4 1 @S1 ours\n");
    // The old version is still at its name: nothing to do.
    put("old-never-left",
        head() + "replaced @H{UT2.TXT} - 1 999999 3 4 @I{UT2.TXT} 1 2 0 @S0 ours\n");
    put("kept-lost", head() + "replaced @H{UT1.TXT} - @U1 1 999998 3 4 0 1 2 3 4 ours\n");
    put("kept-not-kept", head() + "replaced @H{UT1.TXT} - @U1 1 999998 3 4 - 0 0 0 0 -\n");
    put("kept-missing", head() + "replaced @H{UT9.TXT} - 1 999999 3 4 1 999998 3 4 7 @S1 ours\n");
    put("temporary", head() + "made @H{UT9.TXT} @H{UT2.TXT} @U2\n");
    put("temporary-old",
        head() + "replaced @H{news/UT9.TXT} @H{TV.TXT} 1 999999 3 4 @U3 0 @S0 ours\ncommitted\n");
    put("dropped", head() + made + replaced + "dropped @H{UT1.TXT}\ndropped @H{UT2.TXT}\n");
    put("dropped-twice", head() + made + made + "dropped @H{UT1.TXT}\ncommitted\n");
    put("dropped-unknown", head() + made + "dropped @H{UT7.TXT}\n");
    // Orders no run writes.
    put("committed-twice", head() + made + "committed\ncommitted\n");
    put("step-after-committed", head() + "committed\n" + made);
    put("undoing-open", head() + made + "undoing\n");
    put("undone-committed", head() + made + "committed\nundone\n");
    put("put-back-committed", head() + made + "committed\nput-back\n");
    put("head-out-of-order", "lindrel journal 2\nsequence 1\nfolder @F\ncommand one-click\n"
                             "started 1798416000\n" +
                                 made);
    put("cut-last-line", head() + made + "committed");
    put("older-format", "lindrel journal 1\n" + head().mid(18) + made);
    put("other-folder", head("1", "1 2 0") + made);
    put("sequence-zero", head("0") + made);
    // Paths out of the folder, or through its links, and names that are paths.
    put("path-up", head() + "made @H{../outside/VICTIM.TXT} - @T{out/VICTIM.TXT}\n");
    put("path-absolute",
        head() + "made @H{/tmp/UT1.TXT} - 1 2 3 4\nmade-folder @H{/tmp}\ncommitted\n");
    // Taken up to the NUL byte by the system.
    put("path-with-nul", head() + "made @H{UT1.TXT" + QByteArray(1, '\0') + "} - @U1\n");
    put("path-dot", head() + "made @H{./UT1.TXT} - @U1\nmade @H{news/../UT1.TXT} - @U1\n");
    put("path-through-link",
        head() + "replaced @H{out/VICTIM.TXT} - @T{out/VICTIM.TXT} 1 999998 3 4 0 @S0 ours\n"
                 "made-folder @H{out/sub}\ncommitted\n");
    put("path-is-link", head() + "replaced @H{INTER.TXT} - 1 999999 3 4 1 999998 3 4 0 @S0 ours\n"
                                 "made @H{out} - @T{out}\n");
    put("name-with-slash", head() + "made @H{UT1.TXT} @H{../UT2.TXT} @U1\n");
    put("path-in-kept-edits", head() + "replaced @H{Правки, сохранённые Lindrel/UT1.TXT} - 1 "
                                       "999999 3 4 1 999998 3 4 0 @S0 ours\n");
    put("huge-numbers", head("99999999999999999999") +
                            "made @H{UT1.TXT} - 18446744073709551615 1 2 3\n" +
                            "replaced @H{UT2.TXT} - @U2 1 2 3 4 99999999999 @S0 ours\n" +
                            "replaced @H{UT2.TXT} - @U2 -1 2 3 4 -1 @S0 ours\n");
    put("uppercase-hex", head() + "made 5554312E545854 - @U1\n");
    // Two runs, undone newest first.
    put("two-runs",
        head() + replaced + "committed\n@RUN" + head("2") + "made @H{UT1.TXT} - @U1\ncommitted\n");
    put("two-runs-crossed",
        head("2") + "replaced @H{UT9.TXT} - 1 999999 3 4 1 999998 3 4 0 @S0 ours\ncommitted\n@RUN" +
            head("1") + "made @H{.lindrel/runs/20270104-101500-000-0001/kept-0} - " +
            "@T{.lindrel/runs/20270104-101500-000-0001/kept-0}\ncommitted\n");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lindrel_fuzz_corpus CORPUS\n");
        return 2;
    }
    g_root = QFile::decodeName(argv[1]);
    recoderInputs();
    profileInputs();
    guardInputs();
    extractInputs();
    journalInputs();
    return 0;
}
