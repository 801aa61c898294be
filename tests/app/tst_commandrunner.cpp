// The command under way in the window, without a window: each state, and each way out of it,
// as the runner's comment draws them.

#include "app/CommandRunner.h"

#include <QSignalSpy>
#include <QTest>

using namespace lindrel;
using State = CommandRunner::State;
using Stop = CommandRunner::Stop;
using Close = CommandRunner::Close;

Q_DECLARE_METATYPE(lindrel::CommandResult)

namespace {

CommandResult saying(const QString& text)
{
    return CommandResult::of({false, text});
}

QString textOf(const QList<QVariant>& ended)
{
    return ended.value(0).value<CommandResult>().messages.front().text;
}

} // namespace

class TestCommandRunner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<CommandResult>(); }

    // A command's end is said at once; busy goes up and down with it.
    void aCommandStartsAndEnds_data()
    {
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("one that may be stopped") << true;
        QTest::newRow("one that may not") << false;
    }

    void aCommandStartsAndEnds()
    {
        QFETCH(bool, stoppable);
        CommandRunner runner;
        QSignalSpy busy(&runner, &CommandRunner::busyChanged);
        QSignalSpy ended(&runner, &CommandRunner::ended);
        QCOMPARE(runner.state(), State::Idle);
        QVERIFY(!runner.isBusy());
        const auto cancel = runner.start(stoppable ? Stop::Yes : Stop::No);
        QCOMPARE(runner.state(), stoppable ? State::Stoppable : State::Working);
        QVERIFY(runner.isBusy() && runner.mayGoOn());
        runner.stop();
        QCOMPARE(cancel->cancelled(), stoppable); // only a stoppable one stops
        runner.finish(saying(u"done"_qs));
        QCOMPARE(runner.state(), State::Idle);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(textOf(ended[0]), u"done"_qs);
        QCOMPARE(ended[0].value(1).toBool(), false);
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[0].value(0).toBool(), true);
        QCOMPARE(busy[1].value(0).toBool(), false);
    }

    // Closing the window: at once when nothing works; after the end of a command that cannot
    // be stopped; after the question for one that can.
    void closing_data()
    {
        QTest::addColumn<int>("start"); // -1 none, 0 Stop::No, 1 Stop::Yes
        QTest::addColumn<int>("answer");
        QTest::addColumn<State>("after");
        QTest::newRow("nothing works") << -1 << int(Close::Now) << State::Idle;
        QTest::newRow("a folder's check") << 0 << int(Close::Later) << State::Closing;
        QTest::newRow("a run that may be stopped") << 1 << int(Close::Ask) << State::Asking;
    }

    void closing()
    {
        QFETCH(int, start);
        QFETCH(int, answer);
        QFETCH(State, after);
        CommandRunner runner;
        QSignalSpy ended(&runner, &CommandRunner::ended);
        if (start >= 0)
            runner.start(start == 1 ? Stop::Yes : Stop::No);
        QCOMPARE(int(runner.close()), answer);
        QCOMPARE(runner.state(), after);
        QCOMPARE(int(runner.close()), start < 0 ? int(Close::Now) : int(Close::Later));
        if (after == State::Closing) {
            QVERIFY(!runner.mayGoOn());
            runner.finish(saying(u"put back"_qs));
            QCOMPARE(runner.state(), State::Idle);
            QCOMPARE(ended.size(), 1);
            QCOMPARE(ended[0].value(1).toBool(), true); // the window goes once it is said
        }
    }

    // The stop-or-wait question: "Да" stops, "Нет" waits; either way the window goes at the
    // end, which is said then.
    void theQuestionAnswered_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop") << true;
        QTest::newRow("wait") << false;
    }

    void theQuestionAnswered()
    {
        QFETCH(bool, stop);
        CommandRunner runner;
        QSignalSpy ended(&runner, &CommandRunner::ended);
        const auto cancel = runner.start(Stop::Yes);
        QCOMPARE(runner.close(), Close::Ask);
        QVERIFY(runner.isBusy() && !runner.mayGoOn());
        QVERIFY(!runner.answer(stop));
        QCOMPARE(runner.state(), State::Closing);
        QCOMPARE(cancel->cancelled(), stop);
        QVERIFY(ended.isEmpty());
        runner.finish(saying(u"ended"_qs));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended[0].value(1).toBool(), true);
        QCOMPARE(runner.state(), State::Idle);
    }

    // A run that ends while the question is open stays as it ended: nothing is said over the
    // question; its end is given back with the answer, whatever it is, for the window to say
    // before it goes.
    void aRunEndsWhileTheQuestionIsOpen_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("then stop") << true;
        QTest::newRow("then wait") << false;
    }

    void aRunEndsWhileTheQuestionIsOpen()
    {
        QFETCH(bool, stop);
        CommandRunner runner;
        QSignalSpy ended(&runner, &CommandRunner::ended);
        QSignalSpy busy(&runner, &CommandRunner::busyChanged);
        const auto cancel = runner.start(Stop::Yes);
        QCOMPARE(runner.close(), Close::Ask);
        runner.finish(saying(u"finished"_qs));
        QCOMPARE(runner.state(), State::AskingAfterEnd);
        QVERIFY(ended.isEmpty());
        QVERIFY(!runner.isBusy());
        QCOMPARE(runner.close(), Close::Later); // the question is still open
        const std::optional<CommandResult> given = runner.answer(stop);
        QVERIFY(given);
        QCOMPARE(given->messages.front().text, u"finished"_qs);
        QVERIFY(!cancel->cancelled()); // it had ended: nothing to stop
        QCOMPARE(runner.state(), State::Idle);
        QVERIFY(ended.isEmpty());
        QCOMPARE(busy.size(), 2);
    }

    // Files handed over while a command works wait their turn; each that starts a command makes
    // the next wait for its end.
    void handedFilesWait()
    {
        CommandRunner runner;
        QStringList taken;
        runner.whenIdle([&] { taken << u"at once"_qs; });
        QCOMPARE(taken, QStringList{u"at once"_qs});
        runner.start(Stop::Yes);
        runner.whenIdle([&] {
            taken << u"first"_qs;
            runner.start(Stop::Yes);
        });
        runner.whenIdle([&] { taken << u"second"_qs; });
        QCOMPARE(taken.size(), 1);
        runner.finish(saying(u"one"_qs));
        runner.takeUpWaiting();
        QCOMPARE(taken, (QStringList{u"at once"_qs, u"first"_qs}));
        runner.finish(saying(u"two"_qs));
        runner.takeUpWaiting();
        QCOMPARE(taken, (QStringList{u"at once"_qs, u"first"_qs, u"second"_qs}));
    }

    // A command that goes on as another (a password asked) ends without a word.
    void endingQuietly()
    {
        CommandRunner runner;
        QSignalSpy ended(&runner, &CommandRunner::ended);
        runner.start(Stop::Yes);
        runner.endQuietly();
        QCOMPARE(runner.state(), State::Idle);
        QVERIFY(ended.isEmpty());
        runner.start(Stop::Yes);
        QCOMPARE(runner.close(), Close::Ask);
        QVERIFY(!runner.mayGoOn()); // not while the window is closing
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
