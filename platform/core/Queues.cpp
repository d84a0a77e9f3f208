#include "platform/core/Queues.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <iterator>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace core {

SerialQueue::SerialQueue(std::string label) : m_label(std::move(label)) {}

SerialQueue::~SerialQueue() {
    std::thread worker;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        worker = std::move(m_worker);
    }
    m_state->ready.notify_all();
    if (!worker.joinable())
        return;
    // Let go from one of its own blocks (its last owner captured there): the thread cannot join
    // itself. It runs what is left from the state it holds and ends by itself.
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach();
    else
        worker.join();
}

void SerialQueue::async(Block block) {
    {
        std::unique_lock lock(m_state->mutex);
        if (m_state->shutDown) {
            // No thread is left to run it; what it does (a save) must still happen.
            lock.unlock();
            block();
            return;
        }
        m_state->blocks.push_back(std::move(block));
        // The thread starts with the first block: a queue never given work costs no thread.
        if (!m_worker.joinable()) {
            m_worker = std::thread([state = m_state, label = m_label.substr(0, 15)] {
                // The label names the thread (cut to the system's 15 characters), so a debugger,
                // top or a crash report tells the queues apart.
                ::pthread_setname_np(::pthread_self(), label.c_str());
                loop(state);
            });
            m_workerId = m_worker.get_id();
        }
    }
    m_state->ready.notify_one();
}

void SerialQueue::sync(const Block& block) {
    if (isCurrent()) {
        block();
        return;
    }
    std::promise<void> done;
    async([&] {
        block();
        done.set_value();
    });
    done.get_future().wait();
}

void SerialQueue::drain() {
    sync([] {});
}

void SerialQueue::shutdown() {
    std::thread worker;
    {
        std::lock_guard lock(m_state->mutex);
        // From a block of the queue it would wait for itself.
        if (isCurrent())
            return;
        m_state->stopping = true;
        m_state->shutDown = true;
        worker = std::move(m_worker);
    }
    m_state->ready.notify_all();
    // The loop runs every block queued before it returns.
    if (worker.joinable())
        worker.join();
}

void SerialQueue::loop(const std::shared_ptr<State>& state) {
    for (;;) {
        Block block;
        {
            std::unique_lock lock(state->mutex);
            state->ready.wait(lock, [&] { return state->stopping || !state->blocks.empty(); });
            if (state->blocks.empty())
                return;
            block = std::move(state->blocks.front());
            state->blocks.pop_front();
        }
        block();
    }
}

BackgroundPool& BackgroundPool::shared() {
    static const std::unique_ptr<BackgroundPool> pool = forUsableProcessors();
    return *pool;
}

unsigned BackgroundPool::usableProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::unique_ptr<BackgroundPool> BackgroundPool::forUsableProcessors() {
    // More workers than processors would only take turns with the main thread.
    return std::make_unique<BackgroundPool>(std::max(2u, usableProcessors()), kSharedPriorityDrop);
}

BackgroundPool::BackgroundPool(unsigned threads, int priorityDrop) {
    // A thread starts at the priority of the one that makes it; the workers go lower from there.
    errno = 0;
    const int maker = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    const int niceness = errno == 0 ? std::min(19, maker + std::max(0, priorityDrop)) : priorityDrop;
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        m_workers.emplace_back([this, niceness] { loop(niceness); });
}

BackgroundPool::~BackgroundPool() {
    shutdown();
}

std::deque<BackgroundPool::Queued> BackgroundPool::takeDiscardable() {
    // At the lowest priority on busy processors, pictures nobody will see could hold the program's
    // end for long.
    m_discarding = true;
    std::deque<Queued> dropped;
    const auto kept = std::stable_partition(m_blocks.begin(), m_blocks.end(),
                                            [](const Queued& queued) { return !queued.discardable; });
    std::move(kept, m_blocks.end(), std::back_inserter(dropped));
    m_blocks.erase(kept, m_blocks.end());
    return dropped;
}

void BackgroundPool::dropDiscardable() {
    std::deque<Queued> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped = takeDiscardable();
    }
    m_idle.notify_all();
    // What they captured goes outside the lock: a block's captures may give work back to the pool.
    dropped.clear();
}

void BackgroundPool::shutdown() {
    std::vector<std::thread> workers;
    std::deque<Queued> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        workers.swap(m_workers);
        dropped = takeDiscardable();
    }
    m_ready.notify_all();
    m_idle.notify_all();
    // What they captured goes outside the lock: a block's captures may give work back to the pool.
    dropped.clear();
    for (auto& worker : workers)
        worker.join();
}

void BackgroundPool::async(Block block) {
    enqueue(std::move(block), false);
}

void BackgroundPool::asyncDiscardable(Block block) {
    enqueue(std::move(block), true);
}

void BackgroundPool::enqueue(Block block, bool discardable) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping && !(discardable && m_discarding)) {
            m_blocks.push_back({std::move(block), discardable});
            m_ready.notify_one();
            return;
        }
    }
    // No thread is left to run it, or none will be soon; what an ordinary block does (a save)
    // must still happen. A discardable one goes unrun, outside the lock.
    if (!discardable)
        block();
}

unsigned BackgroundPool::threadCount() {
    std::lock_guard lock(m_mutex);
    return static_cast<unsigned>(m_workers.size());
}

void BackgroundPool::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_blocks.empty() && m_running == 0; });
}

void BackgroundPool::loop(int niceness) {
    ::pthread_setname_np(::pthread_self(), "pool");
    // On Linux a nice value belongs to the thread: only this worker goes lower. Failing leaves it
    // at its maker's priority, as before.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), niceness);
    for (;;) {
        Block block;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stopping || !m_blocks.empty(); });
            if (m_blocks.empty())
                return;
            block = std::move(m_blocks.front().block);
            m_blocks.pop_front();
            ++m_running;
        }
        block();
        // What the block holds goes before the pool may say it is idle: a waiter must find
        // every capture released, not a worker that ran out of its turn between the two.
        block = nullptr;
        {
            std::lock_guard lock(m_mutex);
            --m_running;
        }
        m_idle.notify_all();
    }
}

} // namespace core
