/*
 * Exercises the dispatch helpers with real threads and a real clock. Background blocks run off the
 * main thread and post their answers to the main run loop, which the test thread drives itself.
 * The blocks capture locals by reference, so each test has to wait, through loop.run or
 * waitUntilIdle, before it returns.
 */
#include "foundation/core/Dispatch.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class DispatchConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        // The delayed quit needs time that passes by itself; a manual clock would have to be
        // advanced by the test.
        loop.useSteadyClock();
    }
    void TearDown() override { loop.resetForTesting(); }
    core::RunLoop& loop = core::RunLoop::main();
};

TEST_F(DispatchConcurrencyTest, BackgroundWorkAnswersOnTheMainThreadInOrder) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> answers; // main thread only
    std::atomic<bool> workedOffMain{true};
    dispatch::doInBackground([&] {
        if (std::this_thread::get_id() == mainThread)
            workedOffMain = false;
        for (int i = 0; i < 100; ++i)
            dispatch::doOnUi([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                answers.push_back(i);
            });
        // Posted after the hundred answers and with a small delay, so they are handled before the
        // loop stops. Without it loop.run would not return.
        dispatch::afterDelay(0.01, [&] { loop.quit(); });
    });
    loop.run();
    EXPECT_TRUE(workedOffMain.load());
    ASSERT_EQ(answers.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(answers[i], i);
}

TEST_F(DispatchConcurrencyTest, BackgroundBlocksMayRunAtTheSameTime) {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    std::atomic<int> sawTheOther{0};
    for (int i = 0; i < 2; ++i)
        dispatch::doInBackground([&] {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            // Waiting releases the mutex, which lets the other block enter and raise started to 2.
            // If blocks ran one after another, the first would time out after 5 s and the count
            // would end at 1.
            if (changed.wait_for(lock, 5s, [&] { return started == 2; }))
                ++sawTheOther;
        });
    // Keeps the mutex, condition variable and counters alive until both blocks are done with them.
    core::BackgroundPool::shared().waitUntilIdle();
    EXPECT_EQ(sawTheOther.load(), 2);
}

} // namespace
