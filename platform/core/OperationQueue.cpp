/*
 * Runs operations on worker threads that share one state block holding the waiting and executing
 * lists. An operation goes from Ready to Queued in add, to Executing in run and to Finished in
 * finish, and atomic changes of state let only one caller make each step. A cancel sets a flag and
 * then tries to take the operation out of the waiting list; whoever takes it out, worker or
 * canceller, is the one to finish it. Work runs without the queue's lock, and finished callbacks
 * are posted to the main run loop.
 */
#include "platform/core/OperationQueue.h"

#include "platform/core/RunLoop.h"

#include <algorithm>

namespace core {

namespace detail {

// The mutex guards all the fields here. Workers hold this block by shared pointer.
struct OperationQueueShared {
    std::mutex mutex;
    std::condition_variable ready;
    std::condition_variable idle;
    std::deque<std::shared_ptr<Operation>> waiting;
    std::vector<std::shared_ptr<Operation>> executing;
    bool stopping{false};

    // The caller holds the mutex.
    bool isIdle() const { return waiting.empty() && executing.empty(); }

    // Takes a waiting operation out; false when it is not waiting here (any more).
    bool remove(const Operation& operation) {
        std::lock_guard lock(mutex);
        const auto at = std::find_if(waiting.begin(), waiting.end(),
                                     [&](const auto& waitingOne) { return waitingOne.get() == &operation; });
        if (at == waiting.end())
            return false;
        // The operation is compared by address and erased under the lock, so a worker and a cancel
        // cannot both get it.
        waiting.erase(at);
        if (isIdle())
            idle.notify_all();
        return true;
    }

    // A worker thread: runs the first waiting operation until the queue stops.
    static void work(const std::shared_ptr<OperationQueueShared>& shared) {
        for (;;) {
            std::shared_ptr<Operation> next;
            {
                std::unique_lock lock(shared->mutex);
                shared->ready.wait(lock, [&] { return shared->stopping || !shared->waiting.empty(); });
                // Stopping alone does not end a worker: it leaves only once the waiting list is
                // empty too.
                if (shared->waiting.empty())
                    return; // stopping
                next = std::move(shared->waiting.front());
                shared->waiting.pop_front();
                // Moved from one list to the other under a single lock; otherwise a waiter could
                // see both empty and take the queue for idle.
                shared->executing.push_back(next);
            }
            next->run();
            std::lock_guard lock(shared->mutex);
            // Only after run has returned, so an operation counts as executing until its callback
            // has been posted.
            std::erase(shared->executing, next);
            if (shared->isIdle())
                shared->idle.notify_all();
        }
    }
};

} // namespace detail

std::shared_ptr<Operation> Operation::create(Work work, Finished finished) {
    return std::make_shared<Operation>(Private{}, std::move(work), std::move(finished));
}

Operation::Operation(Private, Work work, Finished finished)
    : m_work(std::move(work)), m_finished(std::move(finished)) {}

void Operation::cancel() {
    // Only the first cancel goes on; later ones change nothing.
    if (m_cancelled.exchange(true))
        return;
    std::shared_ptr<detail::OperationQueueShared> queue;
    {
        std::lock_guard lock(m_queueMutex);
        // The pointer is copied out so that m_queueMutex is free again before finish, which locks
        // it too.
        queue = m_queue.lock();
    }
    // Waiting: it leaves the queue now and finishes as cancelled. Running: its work sees the flag.
    if (queue && queue->remove(*this))
        finish();
}

void Operation::run() {
    State expected = State::Queued;
    if (!m_state.compare_exchange_strong(expected, State::Executing))
        return;
    // A cancel may arrive after a worker took the operation; the work is then skipped but it still
    // finishes, as cancelled.
    if (!m_cancelled.load() && m_work)
        m_work(*this);
    finish();
}

void Operation::finish() {
    // The exchange lets one caller through, so the callback is posted at most once.
    if (m_state.exchange(State::Finished) == State::Finished)
        return;
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.reset();
    }
    // The work and the callback's captures are let go of on the thread that ran them last.
    m_work = nullptr;
    if (auto finished = std::move(m_finished)) {
        // Read at the end, so work that ran to completion still reports cancelled if the cancel
        // came before this point.
        const bool cancelled = m_cancelled.load();
        RunLoop::main().post([finished = std::move(finished), cancelled] { finished(cancelled); });
    }
}

std::unique_ptr<OperationQueue> OperationQueue::serial(std::string label) {
    return std::make_unique<OperationQueue>(std::move(label), 1);
}

std::unique_ptr<OperationQueue> OperationQueue::concurrent(std::string label, int maxConcurrent) {
    return std::make_unique<OperationQueue>(std::move(label), maxConcurrent);
}

OperationQueue::OperationQueue(std::string label, int maxConcurrent)
    : m_label(std::move(label)), m_maxConcurrent(std::max(1, maxConcurrent)),
      m_shared(std::make_shared<detail::OperationQueueShared>()) {}

OperationQueue::~OperationQueue() {
    // Waiting operations are cancelled before stopping is set, since workers would otherwise run
    // them before leaving. The joins come last and wait for running work.
    cancelAll();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->ready.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

bool OperationQueue::add(const std::shared_ptr<Operation>& operation) {
    if (!operation)
        return false;
    auto expected = Operation::State::Ready;
    // Only a Ready operation passes, so one operation cannot enter two queues or the same one
    // twice.
    if (!operation->m_state.compare_exchange_strong(expected, Operation::State::Queued))
        return false;
    {
        std::lock_guard lock(operation->m_queueMutex);
        // Set before the cancelled check. A cancel that comes after the check but before the push
        // finds nothing to remove, and run later skips the work.
        operation->m_queue = m_shared;
    }
    if (operation->isCancelled()) {
        // Cancelled before it was added: it finishes without waiting its turn.
        operation->finish();
        return true;
    }
    {
        std::lock_guard lock(m_shared->mutex);
        // A thread is added only when there are more operations than threads. With a limit of 4
        // and one worker, an operation added while it is idle gives 1 < 1 and no thread; added
        // while it is busy, 1 < 2 starts a second.
        m_shared->waiting.push_back(operation);
        // A thread more while fewer than the limit run; the threads stay until the queue goes.
        if (m_workers.size() < static_cast<std::size_t>(m_maxConcurrent) &&
            m_workers.size() < m_shared->waiting.size() + m_shared->executing.size())
            m_workers.emplace_back([shared = m_shared] { detail::OperationQueueShared::work(shared); });
    }
    m_shared->ready.notify_one();
    return true;
}

std::shared_ptr<Operation> OperationQueue::add(Operation::Work work, Operation::Finished finished) {
    auto operation = Operation::create(std::move(work), std::move(finished));
    add(operation);
    return operation;
}

void OperationQueue::cancelAll() {
    // Copies of the pointers keep the operations alive once the lock is released.
    std::vector<std::shared_ptr<Operation>> all;
    {
        std::lock_guard lock(m_shared->mutex);
        all.assign(m_shared->waiting.begin(), m_shared->waiting.end());
        all.insert(all.end(), m_shared->executing.begin(), m_shared->executing.end());
    }
    // Outside the lock: a cancel takes it to remove a waiting one.
    for (const auto& operation : all)
        operation->cancel();
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->waiting.size() + m_shared->executing.size();
}

void OperationQueue::waitUntilAllFinished() {
    std::unique_lock lock(m_shared->mutex);
    // Not to be called from work on this queue: that operation is itself executing, so the queue
    // would never become idle.
    m_shared->idle.wait(lock, [&] { return m_shared->isIdle(); });
}

} // namespace core
