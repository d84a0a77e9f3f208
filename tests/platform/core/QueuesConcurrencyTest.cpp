#include "platform/core/Queues.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(SerialQueueConcurrency, RunsBlocksOneAtATimeInSubmissionOrderOnItsOwnThread) {
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    {
        core::SerialQueue queue("test.serial");
        for (int i = 0; i < 300; ++i) {
            queue.async([&, i] {
                if (++running > 1)
                    ++overlaps;
                if (std::this_thread::get_id() == caller)
                    onCaller = true;
                order.push_back(i); // unguarded on purpose: a serial queue needs no lock
                --running;
            });
        }
        queue.drain();
        EXPECT_EQ(order.size(), 300u) << "drain waits for everything submitted before it";
    }
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_FALSE(onCaller.load());
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(order[i], i);
}

// The threads of this process, as the system lists them.
// The threads of this process whose name is `name`: other threads (the sanitizer's, a library's)
// may start or end meanwhile, so the queues' own are told by the name their label gives them.
std::size_t threadsNamed(const std::string& name) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            ++count;
    }
    return count;
}

TEST(SerialQueueConcurrency, AQueueStartsItsThreadWithItsFirstBlock) {
    ASSERT_EQ(threadsNamed("test.idle"), 0u);
    {
        std::vector<std::unique_ptr<core::SerialQueue>> queues;
        for (int i = 0; i < 6; ++i)
            queues.push_back(std::make_unique<core::SerialQueue>("test.idle"));
        EXPECT_EQ(threadsNamed("test.idle"), 0u) << "a queue given no work costs no thread";
        std::atomic<int> onOwnThread{0};
        for (const auto& queue : queues)
            queue->sync([&] { onOwnThread += queue->isCurrent() ? 1 : 0; });
        EXPECT_EQ(onOwnThread.load(), 6);
        EXPECT_EQ(threadsNamed("test.idle"), 6u);
        EXPECT_FALSE(queues.front()->isCurrent());
    }
    EXPECT_EQ(threadsNamed("test.idle"), 0u) << "each started thread is joined";
}

// The name is cut to what the system keeps, never refused.
TEST(SerialQueueConcurrency, ALongLabelNamesTheThreadByItsFirstFifteenCharacters) {
    core::SerialQueue queue("app.dorvella.account.queue");
    queue.sync([] {});
    EXPECT_EQ(threadsNamed("app.dorvella.ac"), 1u);
}

TEST(SerialQueueConcurrency, SubmissionsFromSeveralThreadsKeepEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 100;
    std::vector<std::vector<int>> seen(kThreads);
    core::SerialQueue queue("test.many");
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t)
        submitters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                queue.async([&, t, i] { seen[t].push_back(i); });
        });
    for (auto& s : submitters)
        s.join();
    queue.drain();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(SerialQueueConcurrency, SyncWaitsForTheBlockAndRunsAfterEarlierOnes) {
    core::SerialQueue queue("test.sync");
    std::vector<std::string> log;
    queue.async([&] {
        std::this_thread::sleep_for(20ms);
        log.push_back("async");
    });
    bool onQueue = false;
    queue.sync([&] {
        log.push_back("sync");
        onQueue = queue.isCurrent();
    });
    EXPECT_EQ(log, (std::vector<std::string>{"async", "sync"}));
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueueConcurrency, SyncFromTheQueueItselfRunsAtOnce) {
    core::SerialQueue queue("test.reentrant");
    std::vector<std::string> log;
    queue.sync([&] {
        log.push_back("outer");
        queue.sync([&] { log.push_back("inner"); });
        log.push_back("outer end");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "outer end"}));
}

TEST(SerialQueueConcurrency, DestructorRunsWhatWasSubmitted) {
    std::atomic<int> ran{0};
    {
        core::SerialQueue queue("test.teardown");
        queue.async([] { std::this_thread::sleep_for(10ms); });
        for (int i = 0; i < 50; ++i)
            queue.async([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
}

// The program's end: every block given runs, in order, before shutdown returns and the thread is
// gone; a block given afterwards still runs, on the caller's thread; a shutdown from the queue's
// own block neither waits for itself nor stops the queue.
// The last owner of a queue may let it go from one of the queue's own blocks (an account's object
// released by the block that finishes its work): the thread cannot join itself, so it finishes what
// was submitted on its own, and nothing ends the process.
TEST(SerialQueueConcurrency, AQueueLetGoFromItsOwnBlockFinishesItsWorkAndEnds) {
    std::promise<void> gate;
    std::promise<std::vector<std::string>> done;
    {
        auto queue = std::make_shared<core::SerialQueue>("let go");
        auto order = std::make_shared<std::vector<std::string>>();
        queue->async([last = queue, order, opened = gate.get_future().share()]() mutable {
            opened.wait();
            order->push_back("first");
            last.reset(); // the queue goes here, on its own thread
            order->push_back("after the queue went");
        });
        queue->async([order, &done] {
            order->push_back("second");
            done.set_value(*order);
        });
        queue.reset();
    }
    gate.set_value();
    auto finished = done.get_future();
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(finished.get(), (std::vector<std::string>{"first", "after the queue went", "second"}));
}

TEST(SerialQueueConcurrency, ShutdownRunsWhatWasGivenThenRunsLaterBlocksOnTheCaller) {
    core::SerialQueue queue("test.shutdown");
    std::vector<int> order;
    std::thread::id worker;
    queue.async([&] {
        worker = std::this_thread::get_id();
        std::this_thread::sleep_for(20ms);
    });
    for (int i = 0; i < 30; ++i)
        queue.async([&order, i] { order.push_back(i); });
    queue.shutdown();
    ASSERT_EQ(order.size(), 30u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_NE(worker, std::this_thread::get_id());

    std::thread::id ranOn;
    queue.async([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    bool synced = false;
    queue.sync([&] { synced = true; });
    EXPECT_TRUE(synced);
    queue.shutdown(); // a second one finds nothing to end

    core::SerialQueue selfStopping("test.shutdown.self");
    std::atomic<bool> after{false};
    selfStopping.sync([&] { selfStopping.shutdown(); });
    selfStopping.async([&] { after = true; });
    selfStopping.shutdown();
    EXPECT_TRUE(after.load());
}

TEST(BackgroundPoolConcurrency, TwoBlocksCanRunAtTheSameTime) {
    core::BackgroundPool pool(2);
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    bool bothSeen[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        pool.async([&, i] {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            // Each block waits for the other to start: only possible when they run at once.
            bothSeen[i] = changed.wait_for(lock, 5s, [&] { return started == 2; });
        });
    }
    pool.waitUntilIdle();
    EXPECT_TRUE(bothSeen[0]);
    EXPECT_TRUE(bothSeen[1]);
}

// The shared pool takes a worker for each processor the program may run on (its affinity, as
// taskset sets it), never fewer than two, and its workers run below the thread that made it: on
// two processors eight workers at the main thread's priority left the window's frames waiting.
TEST(BackgroundPoolConcurrency, TheSharedPoolIsSizedByTheProcessorsItMayUseAndRunsBelowItsMaker) {
    EXPECT_EQ(core::BackgroundPool::shared().threadCount(), std::max(2u, core::BackgroundPool::usableProcessors()));
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            processors.push_back(cpu);
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        if (count > processors.size())
            continue;
        SCOPED_TRACE(count);
        // A thread of its own, pinned as a program started on those processors would be.
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < count; ++i)
                CPU_SET(processors[i], &some);
            ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
            EXPECT_EQ(core::BackgroundPool::usableProcessors(), count);
            const auto pool = core::BackgroundPool::forUsableProcessors();
            EXPECT_EQ(pool->threadCount(), std::max<std::size_t>(2, count));
            const int maker = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            std::atomic<int> worker{-100};
            pool->async([&] { worker = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
            pool->waitUntilIdle();
            EXPECT_EQ(worker.load(), std::min(19, maker + core::BackgroundPool::kSharedPriorityDrop));
            pool->shutdown();
            EXPECT_EQ(pool->threadCount(), 0u);
        }).join();
    }
}

TEST(BackgroundPoolConcurrency, RunsEveryBlockOffTheCallingThread) {
    auto& pool = core::BackgroundPool::shared();
    std::atomic<int> ran{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 500; ++i)
        pool.async([&] {
            if (std::this_thread::get_id() == caller)
                onCaller = true;
            ++ran;
        });
    pool.waitUntilIdle();
    EXPECT_EQ(ran.load(), 500);
    EXPECT_FALSE(onCaller.load());
}

TEST(BackgroundPoolConcurrency, WaitUntilIdleIncludesBlocksPostedByRunningBlocks) {
    core::BackgroundPool pool(3);
    std::atomic<int> ran{0};
    for (int i = 0; i < 10; ++i)
        pool.async([&] {
            ++ran;
            pool.async([&] { ++ran; });
        });
    pool.waitUntilIdle();
    EXPECT_EQ(ran.load(), 20);
}

// A worker the scheduler leaves waiting right after a block ran (the pool's workers run below
// everything else) must not hold that block's captures past the pool's idle: a test that waits
// for idle then finds what the block held still alive. A slow release stands in for that wait.
TEST(BackgroundPoolConcurrency, WaitUntilIdleReturnsOnceEveryBlockLetGoOfItsCaptures) {
    struct SlowToRelease {
        explicit SlowToRelease(std::atomic<bool>& flag) : released(&flag) {}
        SlowToRelease(const SlowToRelease&) = delete;
        SlowToRelease& operator=(const SlowToRelease&) = delete;
        std::atomic<bool>* released;
        ~SlowToRelease() {
            std::this_thread::sleep_for(50ms);
            released->store(true);
        }
    };
    core::BackgroundPool pool(2);
    std::atomic<bool> released{false};
    {
        auto held = std::make_shared<SlowToRelease>(released);
        pool.async([held] {});
    }
    pool.waitUntilIdle();
    EXPECT_TRUE(released.load()) << "idle while a finished block still held its captures";
}

// The program's end: what was given still runs, the threads are gone, and a save handed over later
// still happens, on the caller's thread.
TEST(BackgroundPoolConcurrency, ShutdownRunsWhatWasGivenThenRunsLaterBlocksOnTheCaller) {
    core::BackgroundPool pool(2);
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i)
        pool.async([&] {
            std::this_thread::sleep_for(1ms);
            ++ran;
        });
    pool.shutdown();
    EXPECT_EQ(ran.load(), 20);
    std::thread::id ranOn;
    pool.async([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    pool.waitUntilIdle();
    pool.shutdown();
}

// The program's end on busy processors: pictures decoded only for the screen, queued behind one
// under way, would hold the quit for as long as they take at the pool's low priority. Shutdown
// lets the running one finish, drops the queued ones unrun (what they hold let go, their answers
// never given) and still runs every ordinary block (saves) queued among them.
TEST(BackgroundPoolConcurrency, ShutdownDropsQueuedDiscardableBlocksAndRunsEveryOrdinaryOne) {
    core::BackgroundPool pool(1);
    std::promise<void> started;
    std::promise<void> release;
    std::atomic<bool> runningFinished{false};
    pool.asyncDiscardable([&, gate = release.get_future().share()] {
        started.set_value();
        gate.wait();
        runningFinished = true;
    });
    started.get_future().wait();
    std::atomic<int> discardableRan{0};
    std::vector<int> ordinaryRan;
    std::mutex ordinaryMutex;
    const auto held = std::make_shared<int>(0);
    for (int i = 0; i < 200; ++i) {
        pool.asyncDiscardable([&discardableRan, held] { ++discardableRan; });
        if (i % 10 == 0)
            pool.async([&, i] {
                std::lock_guard lock(ordinaryMutex);
                ordinaryRan.push_back(i);
            });
    }
    auto shutdown = std::async(std::launch::async, [&] { pool.shutdown(); });
    // The block under way is waited for.
    EXPECT_EQ(shutdown.wait_for(100ms), std::future_status::timeout);
    EXPECT_FALSE(runningFinished.load());
    release.set_value();
    shutdown.get();
    EXPECT_TRUE(runningFinished.load());
    EXPECT_EQ(discardableRan.load(), 0);
    std::vector<int> expected;
    for (int i = 0; i < 200; i += 10)
        expected.push_back(i);
    EXPECT_EQ(ordinaryRan, expected);
    // Dropped blocks are gone, with what they held; one given afterwards is dropped at once.
    pool.asyncDiscardable([&discardableRan, held] { ++discardableRan; });
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(discardableRan.load(), 0);
    pool.waitUntilIdle();
}

// The end begins before the pool's own: the discardable blocks queued go at once and those given
// later as they come, a running one learns of it (and may end early), and ordinary blocks, given
// before or after, still run on the pool's threads.
TEST(BackgroundPoolConcurrency, DroppingDiscardableWorkTellsTheRunningBlockAndKeepsOrdinaryWork) {
    core::BackgroundPool pool(1);
    std::promise<void> started;
    std::atomic<bool> sawTheEnd{false};
    pool.asyncDiscardable([&] {
        started.set_value();
        while (!pool.isDiscarding())
            std::this_thread::sleep_for(1ms);
        sawTheEnd = true;
    });
    started.get_future().wait();
    std::atomic<int> discardableRan{0};
    std::atomic<int> ordinaryRan{0};
    const auto held = std::make_shared<int>(0);
    pool.asyncDiscardable([&discardableRan, held] { ++discardableRan; });
    pool.async([&] { ++ordinaryRan; });
    EXPECT_FALSE(pool.isDiscarding());
    pool.dropDiscardable();
    EXPECT_TRUE(pool.isDiscarding());
    EXPECT_EQ(held.use_count(), 1) << "the queued one went with what it held";
    pool.asyncDiscardable([&discardableRan, held] { ++discardableRan; });
    std::thread::id ranOn;
    pool.async([&] {
        ranOn = std::this_thread::get_id();
        ++ordinaryRan;
    });
    pool.waitUntilIdle();
    EXPECT_TRUE(sawTheEnd.load());
    EXPECT_EQ(discardableRan.load(), 0);
    EXPECT_EQ(ordinaryRan.load(), 2);
    EXPECT_NE(ranOn, std::this_thread::get_id()) << "ordinary work still runs on the pool";
    EXPECT_EQ(held.use_count(), 1);
    pool.shutdown();
}

} // namespace
