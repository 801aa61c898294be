// How a step of a run is taken back, for every way its file and its kept old version can be
// found: only the very file kept comes back, only the run's own version goes, and a version a
// person made is set aside or left, never removed.

#include "fileio/PutBackDecision.h"

#include <QTest>

using namespace lindrel;

Q_DECLARE_METATYPE(lindrel::PutBackAction)
Q_DECLARE_METATYPE(lindrel::RunStep)
Q_DECLARE_METATYPE(lindrel::Found)

namespace {

// The files of a step: the old version (inode 10), the run's new one (20), the kept copy of the
// old one (10 again where it is a hard link) and a file a person saved there (30).
constexpr FileState kOld{1, 10, 100, 1000};
constexpr FileState kWritten{1, 20, 110, 2000};
constexpr FileState kWrittenEdited{1, 20, 150, 3000}; // the run's file, changed in place
constexpr FileState kOldEdited{1, 10, 120, 2500};     // the old file, changed in place
constexpr FileState kPersons{1, 30, 130, 4000};
constexpr FileState kPlanted{1, 40, 100, 1000}; // another file where the kept one was

RunStep replaced(bool keepsOld)
{
    RunStep step;
    step.path = "UT1.TXT";
    step.temporary = "UT1.TXT.aB3dE9";
    step.written = kWritten;
    step.old = kOld;
    if (keepsOld) {
        step.kept = 0;
        step.keptState = kOld;
    }
    return step;
}

RunStep made()
{
    RunStep step;
    step.path = "UT1.TXT";
    step.written = kWritten;
    return step;
}

Found at(const FileState& state)
{
    return Found::file(state);
}

// Something that is no regular file (a folder, a link) with that state.
Found notAFile(const FileState& state)
{
    return {true, false, state};
}

const Found kNothing = Found::nothing();

} // namespace

class TestPutBackDecision : public QObject {
    Q_OBJECT

private slots:
    void decision_data()
    {
        QTest::addColumn<RunStep>("step");
        QTest::addColumn<Found>("atName");
        QTest::addColumn<Found>("kept");
        QTest::addColumn<PutBackAction>("action");
        using A = PutBackAction;
        const RunStep keeping = replaced(true);
        const RunStep overOwn = replaced(false); // over a version the run wrote itself
        const RunStep fresh = made();

        // A file replaced, its old version kept.
        QTest::newRow("the run's version there")
            << keeping << at(kWritten) << at(kOld) << A::Restore;
        QTest::newRow("the old version never left")
            << keeping << at(kOld) << at(kOld) << A::Nothing;
        QTest::newRow("the old version, changed in place before the swap")
            << keeping << at(kOldEdited) << at(kOldEdited) << A::Nothing;
        QTest::newRow("the run's version changed in place")
            << keeping << at(kWrittenEdited) << at(kOld) << A::SetAsideAndRestore;
        QTest::newRow("a person saved another file there")
            << keeping << at(kPersons) << at(kOld) << A::SetAsideAndRestore;
        QTest::newRow("nothing at the name")
            << keeping << kNothing << at(kOld) << A::RestoreIntoEmpty;
        QTest::newRow("kept version gone, the run's version there")
            << keeping << at(kWritten) << kNothing << A::KeptLost;
        QTest::newRow("kept version gone, the run's version edited")
            << keeping << at(kWrittenEdited) << kNothing << A::KeptLost;
        QTest::newRow("kept version replaced by another file, the run's version there")
            << keeping << at(kWritten) << at(kPlanted) << A::KeptLost;
        QTest::newRow("kept version replaced, a person's file there")
            << keeping << at(kPersons) << at(kPlanted) << A::KeptLost;
        QTest::newRow("kept version replaced, nothing at the name")
            << keeping << kNothing << at(kPlanted) << A::KeptLost;
        // Restored earlier, then the person saved over it: nothing of the run's is left.
        QTest::newRow("kept version gone, a person's file there")
            << keeping << at(kPersons) << kNothing << A::Nothing;
        QTest::newRow("kept version gone, nothing at the name")
            << keeping << kNothing << kNothing << A::Nothing;
        QTest::newRow("the kept version a link now")
            << keeping << at(kWritten) << notAFile(kOld) << A::KeptLost;
        QTest::newRow("a folder at the name")
            << keeping << notAFile(kPersons) << at(kOld) << A::Blocked;
        QTest::newRow("a link at the name, the kept version gone")
            << keeping << notAFile(kWritten) << kNothing << A::Nothing;

        // A file the run wrote twice: the later step keeps nothing, the earlier one restores.
        QTest::newRow("over its own version: the run's version there")
            << overOwn << at(kWritten) << kNothing << A::Remove;
        QTest::newRow("over its own version: edited since")
            << overOwn << at(kWrittenEdited) << kNothing << A::SetAside;
        QTest::newRow("over its own version: a person's file there")
            << overOwn << at(kPersons) << kNothing << A::Nothing;
        QTest::newRow("over its own version: its own earlier version there")
            << overOwn << at(kOld) << kNothing << A::Nothing;

        // A file the run made where there was none.
        QTest::newRow("made: the run's version there")
            << fresh << at(kWritten) << kNothing << A::Remove;
        QTest::newRow("made: edited since")
            << fresh << at(kWrittenEdited) << kNothing << A::SetAside;
        QTest::newRow("made: someone else's file there")
            << fresh << at(kPersons) << kNothing << A::Nothing;
        QTest::newRow("made: nothing at the name") << fresh << kNothing << kNothing << A::Nothing;
        QTest::newRow("made: a folder there")
            << fresh << notAFile(kWritten) << kNothing << A::Nothing;
    }

    void decision()
    {
        QFETCH(RunStep, step);
        QFETCH(Found, atName);
        QFETCH(Found, kept);
        QFETCH(PutBackAction, action);
        QCOMPARE(decidePutBack(step, atName, kept), action);
    }

    // What stands at the temporary name goes only when it is the run's new version or the old
    // version swapped out; anybody else's file of that name stays.
    void temporary_data()
    {
        QTest::addColumn<RunStep>("step");
        QTest::addColumn<Found>("found");
        QTest::addColumn<bool>("runs");
        QTest::newRow("the new version, never swapped in")
            << replaced(true) << at(kWritten) << true;
        QTest::newRow("the old version, swapped out") << replaced(true) << at(kOld) << true;
        QTest::newRow("another file of that name") << replaced(true) << at(kPersons) << false;
        QTest::newRow("nothing") << replaced(true) << kNothing << false;
        QTest::newRow("a folder of the new version's inode")
            << replaced(true) << notAFile(kWritten) << false;
        QTest::newRow("a made file's new version") << made() << at(kWritten) << false;
        RunStep named = made();
        named.temporary = "UT1.TXT.Zz9Yy8";
        QTest::newRow("a made file's new version, named") << named << at(kWritten) << true;
        QTest::newRow("a made file: no old version to remove") << named << at(kOld) << false;
    }

    void temporary()
    {
        QFETCH(RunStep, step);
        QFETCH(Found, found);
        QFETCH(bool, runs);
        QCOMPARE(isRunsTemporary(step, found), runs);
    }
};

QTEST_GUILESS_MAIN(TestPutBackDecision)
#include "tst_putbackdecision.moc"
