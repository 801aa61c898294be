// A run's log: what the program writes reads back as the same steps and state; a line cut by a
// crash is not read; any line out of its place, out of the grammar, or naming a path outside the
// folder makes the whole log invalid, so that nothing in it is acted on.

#include "fileio/JournalFormat.h"

#include <QTest>

using namespace lindrel;

namespace {

// The birth time has more digits than a double can hold exactly (it lies above 2^53), so a reader
// or writer that passed it through floating point would fail the comparison of bornNs.
RunHead head()
{
    return {{2049, 77, 1767000000123456789}, 3, RunCommand::OneClick, 1767225600};
}

// The tests pick steps out of this list by index, so its order matters: 1 is the made file, 2 and
// 4 both name UT1.TXT, 3 names UT2.TXT. A new kind of step belongs at the end, and the lists
// expected after a dropped line then change too.
std::vector<RunStep> everyKindOfStep()
{
    RunStep folder;
    folder.kind = RunStep::Kind::FolderMade;
    folder.path = "news";
    RunStep made;
    made.path = "news/Новости.txt";
    made.temporary = "Новости.txt.x1Y2z3";
    made.written = {2049, 501, 10, 1767225601000000001};
    RunStep replaced;
    replaced.path = "UT1.TXT";
    replaced.temporary = "UT1.TXT.Qq1Ww2";
    replaced.written = {2049, 502, 20, 1767225602000000002};
    replaced.old = {2049, 400, 19, 1767000000000000000};
    // 0 is a real number for a kept version and must not be read as "nothing kept", which is -1 as
    // in overOwn below.
    replaced.kept = 0;
    replaced.keptState = replaced.old;
    RunStep ofAnother = replaced; // over a file Lindrel did not write
    ofAnother.path = "UT2.TXT";
    ofAnother.keptIsTheirs = true;
    RunStep overOwn = replaced; // recoded over the version the run extracted
    // The two steps for UT1.TXT form a chain: what the first wrote (inode 502, size 20) is what
    // the second finds as the old version.
    overOwn.old = replaced.written;
    overOwn.written = {2049, 503, 21, 1767225603000000003};
    overOwn.kept = -1;
    // With nothing kept the state has to be empty as well; a log that gives one without the other
    // is invalid.
    overOwn.keptState = {};
    return {folder, made, replaced, ofAnother, overOwn};
}

bool sameSteps(const std::vector<RunStep>& a, const std::vector<RunStep>& b)
{
    // The sizes are compared first, so that b[i] below stays inside its vector.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].path != b[i].path || a[i].temporary != b[i].temporary ||
            a[i].written != b[i].written || a[i].old != b[i].old || a[i].kept != b[i].kept ||
            a[i].keptState != b[i].keptState || a[i].keptIsTheirs != b[i].keptIsTheirs)
            return false;
    return true;
}

// Ends after the last step with no state line, so by itself it reads as an open run, and a test
// can append whatever line it wants to try.
QByteArray wellFormed()
{
    return headLines(head()) + stepLines(everyKindOfStep());
}

} // namespace

class TestJournalFormat : public QObject {
    Q_OBJECT

private slots:
    // Every state a run can reach, by the lines that take it there.
    void readsBackWhatItWrites_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("state");
        using S = RunLog::State;
        QTest::newRow("open") << QByteArray() << int(S::Open);
        QTest::newRow("committed") << stateLine(S::Committed) << int(S::Committed);
        QTest::newRow("put back") << stateLine(S::PutBack) << int(S::PutBack);
        // State lines add up rather than replace each other: undoing is reached only through
        // committed, so both lines have to be there.
        QTest::newRow("undoing") << stateLine(S::Committed) + stateLine(S::Undoing)
                                 << int(S::Undoing);
        QTest::newRow("undone") << stateLine(S::Committed) + stateLine(S::Undoing) +
                                       stateLine(S::Undone)
                                << int(S::Undone);
        // The kill came while the state line was written.
        QTest::newRow("a state line cut short") << QByteArray("commit") << int(S::Open);
    }

    void readsBackWhatItWrites()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, state);
        const RunLog log = parseRunLog(wellFormed() + tail);
        QVERIFY(log.valid);
        QCOMPARE(int(log.state), state);
        QCOMPARE(log.head.folder.device, head().folder.device);
        QCOMPARE(log.head.folder.inode, head().folder.inode);
        QCOMPARE(log.head.folder.bornNs, head().folder.bornNs);
        QCOMPARE(log.head.sequence, head().sequence);
        QCOMPARE(int(log.head.command), int(head().command));
        QCOMPARE(log.head.started, head().started);
        // The steps are the same after every tail: a state line takes none away, and the one cut
        // short costs only itself.
        QVERIFY(sameSteps(log.steps, everyKindOfStep()));
    }

    // "dropped" takes back the last step for its path, and only that one.
    void droppedTakesBackTheLastStep()
    {
        const std::vector<RunStep> steps = everyKindOfStep();
        const RunLog log = parseRunLog(wellFormed() + droppedLine("UT1.TXT"));
        QVERIFY(log.valid);
        // Steps 2 and 4 are both for UT1.TXT; one dropped line removes step 4 and leaves step 2.
        QVERIFY(sameSteps(log.steps, {steps[0], steps[1], steps[2], steps[3]}));
        const RunLog twice =
            parseRunLog(wellFormed() + droppedLine("UT1.TXT") + droppedLine("UT1.TXT"));
        // The second dropped line reaches back to step 2, past step 3, which is for another path
        // and keeps its place.
        QVERIFY(sameSteps(twice.steps, {steps[0], steps[1], steps[3]}));
        // Lindrel takes back only a step it wrote.
        QVERIFY(!parseRunLog(wellFormed() + droppedLine("ICTV.TXT")).valid);
    }

    void invalidLogs_data()
    {
        QTest::addColumn<QByteArray>("log");
        const QByteArray good = wellFormed();
        const QByteArray h = headLines(head());
        // Builds one replaced line: path, temporary name, two file states of four numbers, the
        // kept number, the kept version's state and whose it is. Path and name go in as given, so
        // a row passes hex itself, or something that is not hex.
        const auto replacing = [](const QByteArray& path, const QByteArray& name) {
            return "replaced " + path + ' ' + name + " 1 2 3 4 1 5 6 7 0 1 5 6 7 ours\n";
        };
        QTest::newRow("empty") << QByteArray();
        // The first line, as the rows below spell it, takes 18 bytes, so 20 bytes leave it whole
        // and cut the next one after two letters.
        QTest::newRow("cut in the head") << h.left(20);
        QTest::newRow("an older journal's head")
            << QByteArray("lindrel journal 1\ncommand recode\nstarted 1\n");
        QTest::newRow("a folder without its birth time")
            << QByteArray("lindrel journal 2\nfolder 1 2\nsequence 1\ncommand recode\nstarted 1\n");
        QTest::newRow("no folder line") << QByteArray("lindrel journal 2\nsequence 1\ncommand "
                                                      "recode\nstarted 1\n");
        QTest::newRow("sequence zero") << QByteArray(
            "lindrel journal 2\nfolder 1 2 0\nsequence 0\ncommand recode\nstarted 1\n");
        // This is the largest signed 64-bit number; adding one for the next run would overflow.
        QTest::newRow("a sequence no next run could follow")
            << QByteArray("lindrel journal 2\nfolder 1 2 0\nsequence 9223372036854775807\ncommand "
                          "recode\nstarted 1\n");
        QTest::newRow("an unknown command")
            << QByteArray("lindrel journal 2\nfolder 1 2 0\nsequence 1\ncommand rm\nstarted 1\n");
        QTest::newRow("an unknown line") << good + "chmod 777\n";
        QTest::newRow("an empty line") << good + "\n";
        // The step is well formed in itself; only its place after the state line makes the log
        // invalid.
        QTest::newRow("a step after the commit")
            << good + "committed\n" + stepLines({everyKindOfStep()[1]});
        QTest::newRow("undone without undoing") << good + "committed\nundone\n";
        QTest::newRow("undoing an open run") << good + "undoing\n";
        QTest::newRow("committed twice") << good + "committed\ncommitted\n";
        QTest::newRow("put back after the commit") << good + "committed\nput-back\n";
        // The name is turned to hex first, so the check has to look at the decoded path and not at
        // the characters in the line.
        QTest::newRow("a path out of the folder") << h + replacing(QByteArray("../x").toHex(), "-");
        QTest::newRow("an absolute path") << h + replacing(QByteArray("/etc/x").toHex(), "-");
        QTest::newRow("a path with a dot") << h + replacing(QByteArray("a/./x").toHex(), "-");
        QTest::newRow("a temporary name with a folder")
            << h + replacing(QByteArray("x").toHex(), QByteArray("a/b").toHex());
        QTest::newRow("a temporary name that is ..")
            << h + replacing(QByteArray("x").toHex(), QByteArray("..").toHex());
        QTest::newRow("hex that is no hex") << h + replacing("zz", "-");
        // The length 9 is given because the constructor would otherwise stop at the NUL and leave
        // the valid name UT1.TXT. A system call stops there too, so such a path would name another
        // file than the log seems to say.
        QTest::newRow("a path with a NUL")
            << h + replacing(QByteArray("UT1.TXT\0x", 9).toHex(), "-");
        QTest::newRow("a temporary name with a NUL")
            << h + replacing(QByteArray("x").toHex(), QByteArray("x\0", 2).toHex());
        QTest::newRow("hex of an odd length") << h + replacing("7", "-");
        // From here lines are spelled out where the fault is in the numbers; 78 is the hex of the
        // name x.
        QTest::newRow("a kept version without its state")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 0 0 0 0 0 ours\n";
        QTest::newRow("no kept version, yet a state")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 - 1 5 6 7 -\n";
        QTest::newRow("a negative kept number")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 -2 1 5 6 7 ours\n";
        // One number short in the kept state, so the word "ours" stands where the fourth number
        // belongs.
        QTest::newRow("a field missing") << h + "replaced 78 - 1 2 3 4 1 5 6 7 0 1 5 6 ours\n";
        QTest::newRow("a number too large")
            << h + "replaced 78 - 1 2 3 99999999999999999999999 1 5 6 7 0 1 5 6 7 ours\n";
        QTest::newRow("a kept version of no one")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 0 1 5 6 7 mine\n";
        QTest::newRow("whose, where nothing is kept")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 - 0 0 0 0 ours\n";
        QTest::newRow("a made file without a state") << h + "made 78 - 0 0 0 0\n";
        QTest::newRow("hex in capitals") << h + replacing("5554312E545854", "-");
        // A number has a single spelling: the usual Qt conversions would take +4 and 04 for 4, so
        // reading the value alone is not enough.
        QTest::newRow("a number with a plus")
            << h + "replaced 78 - 1 2 3 +4 1 5 6 7 0 1 5 6 7 ours\n";
        QTest::newRow("a number with a leading zero")
            << h + "replaced 78 - 1 2 3 04 1 5 6 7 0 1 5 6 7 ours\n";
        QTest::newRow("a kept number with a plus")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 +0 1 5 6 7 ours\n";
        // Lines end at the line feed alone, so the carriage return stays part of the last field
        // and spoils it.
        QTest::newRow("a line ending in a carriage return")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 0 1 5 6 7 ours\r\n";
        QTest::newRow("a size below zero") << h + "replaced 78 - 1 2 -3 4 1 5 6 7 0 1 5 6 7 ours\n";
        // Only the third number differs from zero; a check of the first one or two would miss it.
        QTest::newRow("nothing kept, yet a state in part")
            << h + "replaced 78 - 1 2 3 4 1 5 6 7 - 0 0 6 0 -\n";
        QTest::newRow("a dropped step never written") << h + "dropped 78\n";
        QTest::newRow("a path in the journal")
            << h + replacing(QByteArray(".lindrel/runs/x/kept-0").toHex(), "-");
        QTest::newRow("the journal itself") << h + replacing(QByteArray(".lindrel").toHex(), "-");
        QTest::newRow("a path among the kept edits")
            << h + replacing(QByteArray("Правки, сохранённые Lindrel/UT1.TXT").toHex(), "-");
        QTest::newRow("a dropped path out of the folder")
            << good + "dropped " + QByteArray("../UT1.TXT").toHex() + '\n';
        // The length 6 keeps the leading NUL and all that follows; without it the array would be
        // empty and the log just the good one.
        QTest::newRow("bytes that are no text") << QByteArray("\0\xff\n\x01 \n", 6) + good;
    }

    void invalidLogs()
    {
        QFETCH(QByteArray, log);
        const RunLog read = parseRunLog(log);
        QVERIFY(!read.valid);
        // Many rows begin with five good steps; those must be gone as well, so that a caller who
        // looks only at the steps finds nothing to act on.
        QVERIFY(read.steps.empty());
    }
};

QTEST_GUILESS_MAIN(TestJournalFormat)
#include "tst_journalformat.moc"
