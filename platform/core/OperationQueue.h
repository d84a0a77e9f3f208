#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace core {

class OperationQueue;
namespace detail {
struct OperationQueueShared;
}

// One piece of work for an OperationQueue. It can be cancelled at any time from any thread:
// before it starts it never runs; while it runs, its work sees isCancelled() and may stop early.
// Either way it finishes once, and its finished callback runs once on the main run loop, told
// whether the operation was cancelled.
class Operation final {
public:
    // The work is handed its operation, to ask whether it should stop.
    using Work = std::function<void(const Operation&)>;
    using Finished = std::function<void(bool cancelled)>;

    static std::shared_ptr<Operation> create(Work work, Finished finished = {});
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    bool isExecuting() const { return m_state.load() == State::Executing; }
    bool isFinished() const { return m_state.load() == State::Finished; }

private:
    friend class OperationQueue;
    friend struct detail::OperationQueueShared;
    enum class State { Ready, Queued, Executing, Finished };
    struct Private {};

public:
    Operation(Private, Work work, Finished finished);

private:
    // Runs the work unless cancelled, then finishes (worker threads).
    void run();
    // Marks it finished and posts the callback to the main run loop.
    void finish();

    Work m_work;
    Finished m_finished;
    std::atomic<bool> m_cancelled{false};
    std::atomic<State> m_state{State::Ready};
    // The queue that holds it while it waits, to take it out at once on a cancel.
    std::mutex m_queueMutex;
    std::weak_ptr<detail::OperationQueueShared> m_queue;
};

// A queue of operations on worker threads of its own: serial (one at a time, in the order added)
// or concurrent (up to a number at once, started in the order added). Threads start with the first
// operation. Cancelling one or all takes the waiting ones out at once (their finished callbacks
// say cancelled) and tells the running ones. The destructor cancels what waits and waits for what
// runs; finished callbacks still due run on the main run loop later.
class OperationQueue final {
public:
    // One operation at a time.
    static std::unique_ptr<OperationQueue> serial(std::string label);
    // Up to `maxConcurrent` (at least one) at once.
    static std::unique_ptr<OperationQueue> concurrent(std::string label, int maxConcurrent);

    OperationQueue(std::string label, int maxConcurrent);
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Queues an operation; one that was added before, finished or cancelled is refused (false).
    bool add(const std::shared_ptr<Operation>& operation);
    std::shared_ptr<Operation> add(Operation::Work work, Operation::Finished finished = {});
    void cancelAll();
    // Operations waiting or running.
    std::size_t operationCount() const;
    // Waits until nothing waits or runs (not for the finished callbacks, which the main loop runs).
    void waitUntilAllFinished();
    int maxConcurrent() const { return m_maxConcurrent; }
    const std::string& label() const { return m_label; }

private:
    std::string m_label;
    const int m_maxConcurrent;
    // What the workers and the waiting operations share; operations hold it weakly, so a cancel
    // after the queue is gone finds no queue.
    std::shared_ptr<detail::OperationQueueShared> m_shared;
    std::vector<std::thread> m_workers;
};

} // namespace core
