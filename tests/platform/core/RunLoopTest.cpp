/*
 * Drives the process-wide main loop from a single thread, on a clock that stands still until a
 * test moves it, so delays of seconds are checked exactly and without waiting. The fixture resets
 * the loop, binds it to the test's thread and supplies blocks that log their name, and if asked
 * their time, when they run. A test schedules work, turns the loop with runUntilIdle (clock
 * untouched) or runFor (clock moved), then compares the log. The last test instead lets run() turn
 * the loop in real time.
 */
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::RunLoop;

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop outlives each test, so it is reset before as well as after: work or a quit left
        // by other code must not leak in.
        loop.resetForTesting();
        loop.bindToCurrentThread();
        clock = loop.useManualClock();
        // Read only once the manual clock is in place, since recorded times are differences from
        // this value on that same clock.
        start = loop.now();
    }
    void TearDown() override {
        loop.resetForTesting();
        loop.useSteadyClock();
    }

    // A block that appends `name` to the log when it runs.
    RunLoop::Block record(std::string name) {
        // The block holds a pointer to the fixture, so it must not run once the test is over.
        return [this, name = std::move(name)] { ran.push_back(name); };
    }
    // Same, with the time of the run relative to the start of the test.
    RunLoop::Block recordTime(std::string name) {
        return [this, name = std::move(name)] {
            ran.push_back(name);
            times.push_back(loop.now() - start);
        };
    }

    RunLoop& loop = RunLoop::main();
    std::shared_ptr<core::ManualClock> clock;
    double start{0};
    std::vector<std::string> ran;
    std::vector<double> times;
};

TEST_F(RunLoopTest, PostedBlocksRunLaterInPostingOrder) {
    loop.post(record("a"));
    loop.post([this] {
        ran.push_back("b");
        // "c" is already queued when "b" runs, so "d" lands behind it.
        loop.post(record("d")); // posted while running: a later turn, still before idle
    });
    loop.post(record("c"));
    EXPECT_TRUE(ran.empty()) << "a post never runs inside the call that made it";
    EXPECT_FALSE(loop.isIdle());

    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(loop.isIdle());
    EXPECT_DOUBLE_EQ(loop.now(), start) << "running until idle does not move the clock";
}

TEST_F(RunLoopTest, ZeroAndNegativeDelaysRunWhenTheQueueReachesThem) {
    loop.post(record("post 1"));
    loop.postAfter(0, record("zero"));
    loop.postAfter(-2.5, record("negative"));
    // runUntilIdle leaves the clock alone, so a block left waiting for even this tiny deadline
    // would never run here. It has to count as due at once and keep its place in the queue.
    loop.postAfter(1e-10, record("below a nanosecond"));
    loop.post(record("post 2"));
    EXPECT_TRUE(ran.empty());

    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"post 1", "zero", "negative", "below a nanosecond", "post 2"}));
    EXPECT_DOUBLE_EQ(loop.now(), start);
}

TEST_F(RunLoopTest, DelayedBlocksFireAtTheirDeadlinesInDeadlineOrder) {
    // The delays the screens use, posted out of order; equal deadlines keep their posting order.
    loop.postAfter(0.35, recordTime("0.35"));
    loop.postAfter(0.05, recordTime("0.05"));
    loop.postAfter(0.1, recordTime("0.1 first"));
    loop.postAfter(2.5, recordTime("2.5"));
    loop.postAfter(0.1, recordTime("0.1 second"));
    loop.postAfter(0.7, recordTime("0.7"));

    loop.runFor(0.049);
    EXPECT_TRUE(ran.empty()) << "nothing runs before its delay";
    // 0.049 + 0.001 brings the clock right to 0.05: a block is due at its deadline, not just after
    // it.
    loop.runFor(0.001);
    EXPECT_EQ(ran, (std::vector<std::string>{"0.05"}));
    loop.runFor(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"0.05", "0.1 first", "0.1 second", "0.35", "0.7", "2.5"}));
    // runFor has to stop the clock at each deadline on its way; one jump to the end would record
    // 3.05 for every block after the first.
    const double expected[] = {0.05, 0.1, 0.1, 0.35, 0.7, 2.5};
    ASSERT_EQ(times.size(), std::size(expected));
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-9) << ran[i];
    EXPECT_NEAR(loop.now() - start, 3.05, 1e-9) << "runFor moves the clock by exactly its argument";
}

TEST_F(RunLoopTest, BlocksScheduledWhileRunningForKeepTheirOwnDeadlines) {
    // The inner delay counts from the moment the outer block runs: 1 + 0.5 = 1.5, past the 1.2
    // reached first. Counted from the end of that runFor it would be 1.7, and the next 0.3 would
    // not reach it.
    loop.postAfter(1, [this] {
        ran.push_back("outer");
        loop.postAfter(0.5, recordTime("inner"));
    });
    loop.runFor(1.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    loop.runFor(0.3);
    ASSERT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
    // Only the inner block records a time, so it is entry 0.
    EXPECT_NEAR(times[0], 1.5, 1e-9);
}

TEST_F(RunLoopTest, OneShotTimerFiresOnce) {
    int fired = 0;
    auto timer = loop.scheduleTimer(5, false, [&](core::Timer&) { ++fired; });
    loop.runFor(4.9);
    EXPECT_EQ(fired, 0);
    loop.runFor(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    loop.runFor(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryPeriodUntilInvalidated) {
    std::vector<double> firings;
    auto timer = loop.scheduleTimer(5, true, [&](core::Timer&) { firings.push_back(loop.now() - start); });
    loop.runFor(16);
    EXPECT_EQ(firings, (std::vector<double>{5, 10, 15}));
    EXPECT_TRUE(timer->isValid());

    timer->invalidate();
    timer->invalidate(); // idempotent
    EXPECT_FALSE(timer->isValid());
    loop.runFor(20);
    EXPECT_EQ(firings.size(), 3u);
    EXPECT_TRUE(loop.isIdle());
}

TEST_F(RunLoopTest, TimerCanInvalidateItselfWhileFiring) {
    int fired = 0;
    // The returned timer is not kept here, yet it must go on firing, so the loop itself has to
    // hold it while it is scheduled.
    loop.scheduleTimer(1, true, [&](core::Timer& timer) {
        if (++fired == 2)
            timer.invalidate();
    });
    loop.runFor(10);
    EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, RepeatingTimerDoesNotBurstAfterAStall) {
    std::vector<double> firings;
    loop.scheduleTimer(1, true, [&](core::Timer&) { firings.push_back(loop.now() - start); });
    // Moves time without turning the loop, so the deadlines at 1 to 10 all pass unserved.
    clock->advance(10.5); // the loop was busy elsewhere for ten periods
    loop.runUntilIdle();
    EXPECT_EQ(firings, (std::vector<double>{10.5})) << "one firing for the whole stall";
    // Reaches 11.4. A timer still tied to whole seconds would have fired at 11; this one is next
    // due at 10.5 + 1 = 11.5.
    loop.runFor(0.9);
    EXPECT_EQ(firings.size(), 1u);
    loop.runFor(0.1);
    EXPECT_EQ(firings, (std::vector<double>{10.5, 11.5})) << "the period counts again from the late firing";
}

TEST_F(RunLoopTest, TrackingHoldsTimersAndDefaultModeBlocksButNotOtherWork) {
    int timerFirings = 0;
    loop.scheduleTimer(1, true, [&](core::Timer&) { ++timerFirings; });
    loop.setTracking(true);
    loop.postForDefaultMode(record("default mode"));
    loop.post(record("post"));
    loop.postAfter(0.5, record("delayed"));

    // The timer's deadlines at 1, 2 and 3 pass while it is held.
    loop.runFor(3.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"post", "delayed"}));
    EXPECT_EQ(timerFirings, 0);

    loop.setTracking(false);
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"post", "delayed", "default mode"}));
    EXPECT_EQ(timerFirings, 1) << "an overdue timer fires once when tracking ends";
    // The overdue firing came at 3.5, so the next is due at 4.5, just where this ends.
    loop.runFor(1);
    EXPECT_EQ(timerFirings, 2);
}

TEST_F(RunLoopTest, DefaultModeBlocksRunInOrderWhenNotTracking) {
    loop.postForDefaultMode(record("a"));
    loop.postForDefaultMode(record("b"));
    EXPECT_TRUE(ran.empty());
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RunLoopTest, TurnObserversRunAfterTurnsThatDidWork) {
    int observed = 0;
    const int token = loop.addTurnObserver([&] { ++observed; });
    loop.runUntilIdle();
    EXPECT_EQ(observed, 0) << "an idle turn calls no observer";

    // Logs the observer's count as the block sees it: "0" proves the observer had not yet been
    // called in that turn.
    loop.post([&] { ran.push_back(std::to_string(observed)); });
    loop.runUntilIdle();
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"0"})) << "observers run after the turn's blocks";

    loop.removeTurnObserver(token);
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(observed, 1);
}

TEST_F(RunLoopTest, SecondsUntilNextWorkReportsTheNearestDeadline) {
    EXPECT_FALSE(loop.secondsUntilNextWork().has_value());
    loop.postAfter(2, [] {});
    loop.postAfter(0.7, [] {});
    ASSERT_TRUE(loop.secondsUntilNextWork().has_value());
    EXPECT_NEAR(*loop.secondsUntilNextWork(), 0.7, 1e-9);
    loop.post([] {});
    // An empty optional never equals 0.0, so this also checks that a value is present.
    EXPECT_EQ(loop.secondsUntilNextWork(), 0.0);
}

TEST_F(RunLoopTest, RunReturnsAfterQuitFromABlock) {
    // run() is to wait out the 0.01 second delay in real time, which the manual clock would not
    // measure.
    loop.useSteadyClock();
    loop.post(record("first"));
    loop.postAfter(0.01, [this] {
        ran.push_back("quit");
        loop.quit();
    });
    // No watchdog guards this call: if the quit were lost, the test would hang rather than fail.
    // The quit lasts until TearDown resets the loop.
    loop.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "quit"}));
}

} // namespace
