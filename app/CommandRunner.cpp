#include "app/CommandRunner.h"

#include <utility>

namespace lindrel {

CommandRunner::CommandRunner(QObject* parent)
    : QObject(parent)
{
}

bool CommandRunner::isBusy() const
{
    return m_state != State::Idle && m_state != State::AskingAfterEnd;
}

void CommandRunner::setState(State state)
{
    const bool wasBusy = isBusy();
    m_state = state;
    if (wasBusy != isBusy())
        emit busyChanged(isBusy());
}

std::shared_ptr<CancelToken> CommandRunner::start(Stop stop)
{
    Q_ASSERT(m_state == State::Idle);
    m_cancel = std::make_shared<CancelToken>();
    setState(stop == Stop::Yes ? State::Stoppable : State::Working);
    return m_cancel;
}

void CommandRunner::stop()
{
    if ((m_state == State::Stoppable || m_state == State::Asking) && m_cancel)
        m_cancel->cancel();
}

void CommandRunner::finish(const CommandResult& result)
{
    m_cancel.reset();
    switch (m_state) {
    case State::Asking:
        // Nothing opens over the question: the end is said once it is answered.
        m_held = result;
        setState(State::AskingAfterEnd);
        return;
    case State::Closing:
        setState(State::Idle);
        emit ended(result, true);
        return;
    case State::Working:
    case State::Stoppable:
        setState(State::Idle);
        emit ended(result, false);
        return;
    case State::Idle:
    case State::AskingAfterEnd:
        break;
    }
    Q_ASSERT_X(false, "CommandRunner::finish", "no command works");
}

void CommandRunner::endQuietly()
{
    Q_ASSERT(mayGoOn());
    m_cancel.reset();
    setState(State::Idle);
}

CommandRunner::Close CommandRunner::close()
{
    switch (m_state) {
    case State::Idle:
        return Close::Now;
    case State::Stoppable:
        setState(State::Asking);
        return Close::Ask;
    case State::Working:
        // A folder's check, an undo: its files are put back to the end, then the window goes.
        setState(State::Closing);
        return Close::Later;
    case State::Asking:
    case State::AskingAfterEnd:
    case State::Closing:
        break;
    }
    return Close::Later;
}

std::optional<CommandResult> CommandRunner::answer(bool stop)
{
    if (m_state == State::AskingAfterEnd) {
        // It ended as it ended: its message says how, and the window goes.
        setState(State::Idle);
        return std::exchange(m_held, std::nullopt);
    }
    if (m_state != State::Asking)
        return std::nullopt;
    if (stop && m_cancel)
        m_cancel->cancel();
    setState(State::Closing);
    return std::nullopt;
}

void CommandRunner::whenIdle(std::function<void()> take)
{
    if (m_state != State::Idle) {
        m_waiting.push_back(std::move(take));
        return;
    }
    take();
}

void CommandRunner::takeUpWaiting()
{
    // Each that starts a command makes the next wait for its end.
    const std::vector<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const std::function<void()>& take : waiting)
        whenIdle(take);
}

} // namespace lindrel
