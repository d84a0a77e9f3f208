#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace core {

// A serial queue: its blocks run one at a time, in submission order, on the queue's own thread,
// started with the first block. The destructor runs what was already submitted, then joins the
// thread; when the last owner lets the queue go from one of its own blocks, the thread cannot wait
// for itself, so it finishes what was submitted on its own and ends.
class SerialQueue final {
public:
    using Block = std::function<void()>;

    explicit SerialQueue(std::string label = {});
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Block block);
    // Runs the block on the queue and waits for it. Calling it from the queue's own thread runs
    // the block at once (it would otherwise wait for itself).
    void sync(const Block& block);
    bool isCurrent() const { return std::this_thread::get_id() == m_workerId.load(); }
    // Waits until every block submitted before this call has run.
    void drain();
    // Runs what was given, then ends the thread (the program's end, before the libraries the
    // blocks use shut down: a thread still saving past main would meet OpenSSL cleaned up). A block
    // given afterwards runs at once on the caller's thread. From a block of the queue it does
    // nothing (it would wait for itself).
    void shutdown();
    const std::string& label() const { return m_label; }

private:
    // What the thread works from. The thread holds it too, so a queue destroyed by one of its own
    // blocks leaves the thread something to finish with.
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<Block> blocks;
        bool stopping{false};
        bool shutDown{false};
    };
    static void loop(const std::shared_ptr<State>& state);

    std::string m_label;
    const std::shared_ptr<State> m_state{std::make_shared<State>()};
    // Guarded by m_state->mutex.
    std::thread m_worker;
    // The worker's id, read without the lock; no thread's id until it starts.
    std::atomic<std::thread::id> m_workerId;
};

// A concurrent pool: no order between blocks, several may run at once. The shared pool's workers
// run below the main thread's priority, so that work such as decoding many pictures at once takes
// the processors the window's frames leave, never a frame's share of them.
class BackgroundPool final {
public:
    using Block = std::function<void()>;
    // How far below the thread that makes it the shared pool's workers run (a nice value).
    static constexpr int kSharedPriorityDrop = 10;

    static BackgroundPool& shared();
    // The processors the calling thread may run on (its affinity: a program started under taskset
    // or in a container limited to some processors runs every thread there); at least 1.
    static unsigned usableProcessors();
    // A pool like the shared one, for the calling thread's processors: a worker for each (at least
    // two, so that a block waiting for another still sees it run), kSharedPriorityDrop below it.
    static std::unique_ptr<BackgroundPool> forUsableProcessors();
    // `priorityDrop`: how much lower than the calling thread's the workers' priority is.
    explicit BackgroundPool(unsigned threads, int priorityDrop = 0);
    ~BackgroundPool();
    BackgroundPool(const BackgroundPool&) = delete;
    BackgroundPool& operator=(const BackgroundPool&) = delete;

    // A block that must run: shutdown() waits for it, and one given after shutdown runs at once.
    void async(Block block);
    // A block whose only use is something nobody may see any more once the program ends (a
    // picture decoded for the screen): shutdown() drops it if it has not started, and one given
    // during or after shutdown is dropped. A dropped block is destroyed unrun, so whatever it would
    // have answered is never called; nothing may wait for it at the program's end.
    void asyncDiscardable(Block block);
    // Waits until no block is queued or running and every finished block has let go of what it
    // held (tests).
    void waitUntilIdle();
    // The workers started (none after shutdown).
    unsigned threadCount();
    // The program's end has begun: the discardable blocks not yet started are dropped, and those
    // given from now on as they come; ordinary blocks run on. A discardable block running now may
    // ask isDiscarding() between its steps and end early.
    void dropDiscardable();
    // Whether discardable work is being dropped; any thread, without a lock.
    bool isDiscarding() const { return m_discarding.load(std::memory_order_relaxed); }
    // Drops the discardable blocks not yet started, runs the others given (those running finish),
    // then ends the threads (the program's end, before the libraries the blocks use shut down).
    void shutdown();

private:
    struct Queued {
        Block block;
        bool discardable{false};
    };
    void enqueue(Block block, bool discardable);
    void loop(int niceness);
    // Under m_mutex: takes the discardable blocks out of the queue, to be destroyed outside it.
    std::deque<Queued> takeDiscardable();

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_idle;
    std::deque<Queued> m_blocks;
    unsigned m_running{0};
    bool m_stopping{false};
    std::atomic<bool> m_discarding{false};
    std::vector<std::thread> m_workers;
};

} // namespace core
