/*
 * Checks the operation queue's concurrency limit, order, cancellation and shutdown with real
 * worker threads. Work runs on the workers, while the finished callbacks go to the main run loop
 * and run when the test drains it with runUntilIdle(). Each test therefore first waits for the
 * queue or lets it be destroyed, then drains the loop, and only then looks at what was heard. A
 * gate and polling hold operations in a known state where the outcome would otherwise depend on
 * timing.
 */
#include "platform/core/OperationQueue.h"
#include "platform/core/RunLoop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A gate the operations wait at until the test opens it.
class Gate {
public:
    void wait() {
        std::unique_lock lock(m_mutex);
        // The predicate covers spurious wakeups and a gate that is already open, in which case the
        // wait returns at once.
        m_changed.wait(lock, [&] { return m_open; });
    }
    void open() {
        {
            // The flag changes under the mutex, so a waiter can't check it, miss the notification
            // and then sleep for good. The lock is released before notifying, so woken threads
            // don't block on it straight away.
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open{false};
};

// Polls until the condition holds or a generous guard runs out (which only keeps a broken queue
// from hanging the test).
template <typename Condition> bool eventually(Condition condition) {
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class OperationQueueConcurrency : public ::testing::Test {
protected:
    // The main loop is shared by the whole process. It is reset to drop what earlier tests left,
    // then bound to this thread so that onMain can be compared with mainThread.
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
    }
    void TearDown() override { loop.resetForTesting(); }

    // Finished callbacks by operation number: whether cancelled, and on which thread.
    struct Heard {
        int times{0};
        bool cancelled{false};
        bool onMain{false};
    };
    // The callback writes to the map without a lock, which holds only as long as finished
    // callbacks run on the main thread. It also captures the fixture, so it must not run after the
    // test has ended.
    core::Operation::Finished hear(int number) {
        return [this, number](bool cancelled) {
            Heard& h = heard[number];
            ++h.times;
            h.cancelled = cancelled;
            h.onMain = std::this_thread::get_id() == mainThread;
        };
    }

    core::RunLoop& loop = core::RunLoop::main();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::map<int, Heard> heard; // main thread only
};

TEST_F(OperationQueueConcurrency, TheLimitHoldsAndASerialQueueKeepsTheOrder) {
    const struct {
        int limit;
        int operations;
    } cases[] = {{1, 200}, {3, 200}, {8, 64}};
    for (const auto& c : cases) {
        std::atomic<int> running{0}, most{0};
        std::mutex orderMutex;
        std::vector<int> order;
        {
            core::OperationQueue queue("test.operations", c.limit);
            for (int i = 0; i < c.operations; ++i)
                queue.add(
                    [&, i](const core::Operation&) {
                        const int now = ++running;
                        // Raises the maximum without a lock. A failed exchange reloads seen, so
                        // the loop ends once this thread has stored its count or another has
                        // stored one at least as high: with most at 2 and now at 3, it stores 3
                        // unless someone else got there first.
                        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                        }
                        // The pause makes operations overlap; without it each might end before the
                        // next starts, and the check for side-by-side running would fail.
                        std::this_thread::sleep_for(100us);
                        {
                            std::lock_guard lock(orderMutex);
                            order.push_back(i);
                        }
                        --running;
                    },
                    hear(i));
            queue.waitUntilAllFinished();
            EXPECT_EQ(queue.operationCount(), 0u);
        }
        EXPECT_LE(most.load(), c.limit) << c.limit;
        if (c.limit > 1) {
            EXPECT_GT(most.load(), 1) << c.limit << ": nothing ran side by side";
        }
        ASSERT_EQ(order.size(), static_cast<std::size_t>(c.operations));
        // Only a limit of 1 fixes the order. With more workers a later operation may record its
        // number first.
        if (c.limit == 1) {
            for (int i = 0; i < c.operations; ++i)
                ASSERT_EQ(order[i], i);
        }
        // The work is done by now, but the callbacks need the main loop to run before they can be
        // counted.
        loop.runUntilIdle();
        ASSERT_EQ(heard.size(), static_cast<std::size_t>(c.operations)) << c.limit;
        for (const auto& [number, h] : heard) {
            EXPECT_EQ(h.times, 1) << number;
            EXPECT_FALSE(h.cancelled) << number;
            EXPECT_TRUE(h.onMain) << number;
        }
        // The next case numbers its operations from 0 again, so old entries would push the counts
        // to 2.
        heard.clear();
    }
}

TEST_F(OperationQueueConcurrency, CancellingOneTakesItOutAndCancellingAllTellsTheRunningOnes) {
    core::OperationQueue queue("test.cancel", 2);
    Gate gate;
    std::atomic<int> started{0};
    std::atomic<int> sawCancel{0};
    std::atomic<int> ranWaiting{0};
    // Two hold the queue's two places until the gate opens, then report whether they were told.
    for (int i = 0; i < 2; ++i)
        queue.add(
            [&](const core::Operation& self) {
                ++started;
                gate.wait();
                if (self.isCancelled())
                    ++sawCancel;
            },
            hear(i));
    std::vector<std::shared_ptr<core::Operation>> waiting;
    // These get numbers 2 to 5, so waiting[1] below is number 3.
    for (int i = 2; i < 6; ++i)
        waiting.push_back(queue.add([&](const core::Operation&) { ++ranWaiting; }, hear(i)));
    // Both places must be taken before anything is cancelled; otherwise the counts of 5 and 2
    // below would depend on how fast the workers started.
    ASSERT_TRUE(eventually([&] { return started == 2; }));

    // One waiting operation cancelled: it leaves at once, before the gate opens.
    waiting[1]->cancel();
    EXPECT_TRUE(waiting[1]->isFinished());
    // Six were added and one waiting operation left, which makes 5 while the gate is still closed.
    EXPECT_EQ(queue.operationCount(), 5u);
    loop.runUntilIdle();
    EXPECT_EQ(heard[3].times, 1);
    EXPECT_TRUE(heard[3].cancelled);

    queue.cancelAll();
    EXPECT_EQ(queue.operationCount(), 2u) << "only the running two stay";
    gate.open();
    queue.waitUntilAllFinished();
    // Cancelling doesn't interrupt running work: both operations go on past the gate and see the
    // flag for themselves.
    EXPECT_EQ(sawCancel.load(), 2);
    EXPECT_EQ(ranWaiting.load(), 0);
    loop.runUntilIdle();
    ASSERT_EQ(heard.size(), 6u);
    for (const auto& [number, h] : heard) {
        EXPECT_EQ(h.times, 1) << number;
        // The two that ran to their end report cancelled as well, because the flag was set before
        // they finished.
        EXPECT_TRUE(h.cancelled) << number;
        EXPECT_TRUE(h.onMain) << number;
    }
    // A finished operation is not taken again.
    EXPECT_FALSE(queue.add(waiting[0]));
}

TEST_F(OperationQueueConcurrency, CancelsFromOtherThreadsRaceTheWorkersSafely) {
    std::atomic<int> ran{0};
    std::atomic<bool> cancelling{false};
    std::vector<std::shared_ptr<core::Operation>> operations;
    {
        core::OperationQueue queue("test.race", 4);
        // The work starts as the cancels do, and takes long enough for both to meet.
        for (int i = 0; i < 400; ++i)
            operations.push_back(queue.add(
                [&](const core::Operation&) {
                    // Workers that start early hold here until the first canceller is under way,
                    // so they can't empty the queue beforehand.
                    while (!cancelling)
                        std::this_thread::yield();
                    std::this_thread::sleep_for(100us);
                    ++ran;
                },
                hear(i)));
        // The vector is complete before these threads start and isn't changed while they run, so
        // they can read it without a lock.
        std::vector<std::thread> cancellers;
        for (int t = 0; t < 4; ++t)
            cancellers.emplace_back([&, t] {
                cancelling = true;
                // Each thread steps by 4 from its own number, so no two cancel the same operation.
                // Thread 1 visits 1, 5, 9 and so on, and cancels 9, 21 and every twelfth after
                // that.
                for (std::size_t i = t; i < operations.size(); i += 4)
                    if (i % 3 == 0)
                        operations[i]->cancel();
            });
        for (auto& thread : cancellers)
            thread.join();
        // The queue goes with work possibly still waiting: what waits is cancelled.
    }
    for (const auto& operation : operations)
        EXPECT_TRUE(operation->isFinished());
    loop.runUntilIdle();
    // Every operation finished once: it ran, or was taken out before it started.
    ASSERT_EQ(heard.size(), operations.size());
    int cancelled = 0;
    for (const auto& [number, h] : heard) {
        EXPECT_EQ(h.times, 1) << number;
        cancelled += h.cancelled;
    }
    EXPECT_GT(cancelled, 0);
    // An operation cancelled while running counts both as cancelled and as run, so this can't be
    // an equality: with 390 cancelled and 12 run, 10 is still within 12.
    EXPECT_LE(400 - cancelled, ran.load()) << "each one not cancelled ran";
}

TEST_F(OperationQueueConcurrency, TheQueueWaitsForItsRunningWorkWhenItGoes) {
    std::atomic<bool> startedWork{false};
    std::atomic<bool> finishedWork{false};
    Gate gate;
    // Declared outside the block because the gate has to open while the queue's destructor is
    // waiting; the join comes after that.
    std::thread opener;
    {
        auto queue = core::OperationQueue::serial("test.lifetime");
        queue->add([&](const core::Operation&) {
            startedWork = true;
            gate.wait();
            std::this_thread::sleep_for(5ms);
            finishedWork = true;
        });
        opener = std::thread([&] {
            std::this_thread::sleep_for(20ms);
            gate.open();
        });
        EXPECT_TRUE(eventually([&] { return startedWork.load(); }));
    }
    // Checked before the join: the work sets this flag 5 ms after the gate opens, so it is the
    // queue's end that must have waited for it.
    EXPECT_TRUE(finishedWork.load());
    opener.join();
}

} // namespace
