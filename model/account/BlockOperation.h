#pragma once

#include "platform/core/Queues.h"

#include <atomic>
#include <functional>
#include <memory>

namespace model {

// A cancellable unit of work on a serial queue, the handle that the password change and the
// sign-up hand back (and the password check, whose work is done at once). Cancelled before it
// starts, its work never runs (and so never answers); cancelled while it runs, the work sees
// isCancelled() and decides what to undo.
class BlockOperation final {
public:
    using Work = std::function<void(const BlockOperation&)>;

    // Adds the work to the queue and returns its handle; the queue keeps the operation alive until
    // it has run or been skipped.
    static std::shared_ptr<BlockOperation> addTo(core::SerialQueue& queue, Work work);
    // The handle of work already done where it was asked for, whose answer is still on its way (the
    // password check): finished from the start, and a cancellation tells whoever delivers the
    // answer to hold it back.
    static std::shared_ptr<BlockOperation> doneAtOnce();

    // Safe from any thread, any number of times.
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }
    bool isExecuting() const { return m_state.load() == State::executing; }
    // True once the work has run or was skipped because of a cancellation.
    bool isFinished() const { return m_state.load() == State::finished; }

    explicit BlockOperation(Work work) : m_work(std::move(work)) {}

private:
    enum class State { waiting, executing, finished };

    void run();

    Work m_work;
    std::atomic<bool> m_cancelled{false};
    std::atomic<State> m_state{State::waiting};
};

} // namespace model
