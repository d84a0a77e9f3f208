#include "platform/core/RunLoop.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

namespace {

using core::RunLoop;
using namespace std::chrono_literals;

class RunLoopConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useSteadyClock();
    }
    void TearDown() override { loop.resetForTesting(); }

    // Runs the loop; if it has not quit after `patience`, a watchdog quits it and the test fails.
    void runWithWatchdog(std::chrono::milliseconds patience) {
        std::atomic<bool> done{false};
        std::atomic<bool> rescued{false};
        std::thread watchdog([&] {
            const auto deadline = std::chrono::steady_clock::now() + patience;
            while (!done && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(5ms);
            if (!done) {
                rescued = true;
                loop.post([this] { loop.quit(); });
            }
        });
        loop.run();
        done = true;
        watchdog.join();
        EXPECT_FALSE(rescued) << "run() slept through the work it was given";
    }

    // A block for the loop's first turn that opens the latch: a thread that waits on it knows run()
    // has begun, an ordering rather than a head start.
    void signalWhenRunning(std::latch& running) {
        loop.post([&running] { running.count_down(); });
    }

    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopConcurrencyTest, PostsFromOtherThreadsWakeTheLoopAndKeepPerThreadOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::vector<int>> seen(kThreads); // touched on the loop thread only
    std::atomic<int> finishedThreads{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                loop.post([&, t, i] { seen[t].push_back(i); });
                if (i % 50 == 0)
                    std::this_thread::sleep_for(1ms); // let the loop fall asleep in between
            }
            if (++finishedThreads == kThreads)
                loop.post([this] { loop.quit(); });
        });
    }
    runWithWatchdog(10s);
    for (auto& poster : posters)
        poster.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(RunLoopConcurrencyTest, DelayedPostFromAnotherThreadWakesASleepingLoop) {
    // Nothing is scheduled after the first turn, so the loop sleeps without a deadline until told
    // otherwise.
    std::atomic<std::thread::id> ranOn{};
    std::latch running(1);
    signalWhenRunning(running);
    std::thread other([&] {
        running.wait();
        loop.postAfter(0.01, [&] {
            ranOn = std::this_thread::get_id();
            loop.quit();
        });
    });
    runWithWatchdog(10s);
    other.join();
    EXPECT_EQ(ranOn.load(), std::this_thread::get_id()) << "delayed blocks run on the loop thread";
}

TEST_F(RunLoopConcurrencyTest, EarlierDeadlineFromAnotherThreadShortensTheSleep) {
    loop.postAfter(30, [] {}); // the loop would sleep this long
    const auto started = std::chrono::steady_clock::now();
    std::latch running(1);
    signalWhenRunning(running);
    std::thread other([&] {
        running.wait();
        loop.postAfter(0.02, [this] { loop.quit(); });
    });
    runWithWatchdog(10s);
    other.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(RunLoopConcurrencyTest, WakeHandlerIsToldOfCrossThreadPosts) {
    std::atomic<int> wakes{0};
    loop.setWakeHandler([&] { ++wakes; });
    std::thread other([&] { loop.post([] {}); });
    other.join();
    EXPECT_GE(wakes.load(), 1);
    loop.runUntilIdle();
}

// The window host takes down SDL's event queue right after removing its handler: a post from a
// background thread must not be inside the old handler then.
TEST_F(RunLoopConcurrencyTest, RemovedWakeHandlerIsNotRunAfterward) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> removed{false};
        std::atomic<int> late{0};
        std::atomic<int> wakes{0};
        loop.setWakeHandler([&] {
            ++wakes;
            std::this_thread::sleep_for(200us); // a handler's call takes a while (a syscall)
            if (removed)
                ++late;
        });
        std::atomic<bool> stop{false};
        std::vector<std::thread> posters;
        for (int i = 0; i < 3; ++i)
            posters.emplace_back([&] {
                while (!stop)
                    loop.post([] {});
            });
        while (wakes < 3)
            std::this_thread::yield();
        loop.setWakeHandler(nullptr);
        removed = true;
        std::this_thread::sleep_for(2ms);
        stop = true;
        for (auto& poster : posters)
            poster.join();
        EXPECT_EQ(late.load(), 0) << "round " << round;
        loop.runUntilIdle();
    }
}

TEST_F(RunLoopConcurrencyTest, QuitFromAnotherThreadStopsRun) {
    std::latch running(1);
    signalWhenRunning(running);
    std::thread other([&] {
        running.wait(); // run() has begun: the quit lands while it runs or sleeps
        loop.quit();
    });
    runWithWatchdog(10s);
    other.join();
    EXPECT_TRUE(loop.isQuitting());
}

TEST_F(RunLoopConcurrencyTest, QuitAskedBeforeRunEndsItBeforeItsFirstTurn) {
    // A signal watcher may quit before the window's loop starts: the quit must not be lost.
    std::thread other([&] { loop.quit(); });
    other.join();
    bool ran = false;
    loop.post([&] { ran = true; });
    runWithWatchdog(10s);
    EXPECT_FALSE(ran) << "the posted block waits for a turn that run() no longer gives";
    EXPECT_TRUE(loop.isQuitting());
    loop.run(); // quitting is for good
    EXPECT_FALSE(ran);
    loop.resetForTesting();
    EXPECT_FALSE(loop.isQuitting());
}

// A worker thread (a download, a save) can still post while the process exits; the main loop
// must outlive every such post rather than be torn down under it.
TEST(RunLoopAtExitTest, PostsDuringTheProcessExitFindTheMainLoopWhole) {
    // Earlier tests leave pool threads behind; a plain fork could inherit their locks held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RunLoop::main().post([] {});
            std::atomic<int> posted{0};
            std::thread([&posted] {
                // Bounded, so a slow exit cannot grow the queue without end.
                for (int i = 0; i < 200000; ++i, ++posted)
                    RunLoop::main().post([] {});
            }).detach();
            while (posted < 100)
                std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
