#pragma once

#include "app/CommandResult.h"
#include "fileio/CancelToken.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lindrel {

// The command under way in the window: one at a time, its cancel token, the stop-or-wait
// question asked when the window is closed meanwhile, the window's going, and the files handed
// over while it works. The window starts its jobs off the GUI thread (runJob) and hands their
// ends here; it shows what `ended` gives it. No widget is touched here.
//
//   Idle            --start--------> Working, or Stoppable when the job may be stopped
//   Working         --finish-------> Idle: ended(result, false)
//   Stoppable       --finish-------> Idle: ended(result, false)
//   Working         --close--------> Closing
//   Stoppable       --close--------> Asking: the window asks
//   Asking          --finish-------> AskingAfterEnd: the end waits for the answer
//   Asking          --answer-------> Closing (stopped when the answer was to stop)
//   AskingAfterEnd  --answer-------> Idle: the end is given back, and the window goes
//   Closing         --finish-------> Idle: ended(result, true)
//   Working, Stoppable --endQuietly--> Idle: nothing is said (the command goes on as another)
class CommandRunner : public QObject {
    Q_OBJECT

public:
    enum class State {
        Idle,           // no command works; one may start
        Working,        // a command works that cannot be stopped (the folder's check, an undo)
        Stoppable,      // a command works that Esc, "Стоп" and closing the window may stop
        Asking,         // the window was closed while it worked: the stop-or-wait question is open
        AskingAfterEnd, // the question is open, and the command has ended meanwhile
        Closing,        // the window goes once the command has ended and its end is said
    };
    enum class Stop { No, Yes }; // whether the command may be stopped
    enum class Close { Now, Ask, Later };

    explicit CommandRunner(QObject* parent = nullptr);

    State state() const { return m_state; }
    // Whether a command works: nothing that changes files may start meanwhile.
    bool isBusy() const;
    // Whether the command under way may go on as another (a password asked, a question about
    // the person's edits): not while the window is closing or asking.
    bool mayGoOn() const { return m_state == State::Working || m_state == State::Stoppable; }

    // Starts a command (Idle only); its cancel token, which the job looks at.
    std::shared_ptr<CancelToken> start(Stop stop);
    // Stops the command under way where it may be stopped.
    void stop();
    // The command's end, from the GUI thread.
    void finish(const CommandResult& result);
    // Ends the command without a word, to go on as another (mayGoOn()).
    void endQuietly();

    // The window is being closed: Now when nothing works; Ask when the stop-or-wait question is
    // to be asked (then answer()); Later when the window goes once the command has ended.
    Close close();
    // The question's answer. A command that ended while it was open is given back, for the
    // window to say before it goes; otherwise the window goes at its end.
    std::optional<CommandResult> answer(bool stop);

    // Runs `take` now when nothing works, or once the command under way has ended: files
    // handed over meanwhile wait their turn, in order.
    void whenIdle(std::function<void()> take);
    // Takes up what waited, after an end has been said.
    void takeUpWaiting();

signals:
    void busyChanged(bool busy);
    // A command's end, to be said; `closeAfter`: the window goes once it is.
    void ended(const lindrel::CommandResult& result, bool closeAfter);

private:
    void setState(State state);

    State m_state = State::Idle;
    std::shared_ptr<CancelToken> m_cancel;
    std::optional<CommandResult> m_held;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace lindrel
