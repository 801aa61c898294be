#pragma once

#include <atomic>

namespace lindrel {

// Asks work under way to stop. The work looks at it between its steps (a block of a file, an
// entry of an archive) and stops there as if that step had failed, so whatever rules it has
// for a failure apply.
class CancelToken {
public:
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
};

// Work that was given no token is never cancelled.
inline bool isCancelled(const CancelToken* token)
{
    return token && token->cancelled();
}

} // namespace lindrel
