/*
 * Tests the timing and ordering of the dispatch helpers on a single thread, and the shape of the
 * user-cancelled error. The fixture binds the main run loop to the test thread and gives it a
 * manual clock, so time moves just when a test runs the loop and delays are checked exactly.
 * Blocks append to a list, which must stay empty until the loop is driven.
 */
#include "foundation/core/Dispatch.h"

#include "foundation/core/ErrorExtensions.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        // Read after the switch to the manual clock, because times from two different clocks could
        // not be subtracted.
        start = loop.now();
    }
    void TearDown() override {
        loop.resetForTesting();
        // The main loop is shared by the whole process, so the clock is put back for later tests.
        loop.useSteadyClock();
    }

    core::RunLoop& loop = core::RunLoop::main();
    double start{0};
    std::vector<std::string> ran;
};

TEST_F(DispatchTest, DoOnUiNeverRunsInsideTheCallAndKeepsOrder) {
    dispatch::doOnUi([&] { ran.push_back("first"); });
    dispatch::doOnUi([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "a block given on the main thread has not run when doOnUi returns";
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DispatchTest, AfterDelayRunsNoEarlierThanTheDelay) {
    std::vector<double> at;
    // Deliberately out of order, so that running blocks in the order they were given would fail.
    const double delays[] = {0.35, 0.05, 0.7, 0.1};
    for (double delay : delays)
        dispatch::afterDelay(delay, [&, delay] {
            ran.push_back(std::to_string(delay));
            at.push_back(loop.now() - start);
        });
    // Stops one millisecond short of the shortest delay, 0.05.
    loop.runFor(0.049);
    EXPECT_TRUE(ran.empty());
    // Brings the total to 1.049 s, past the longest delay, so all four are due.
    loop.runFor(1);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(ran.front(), std::to_string(0.05));
    EXPECT_EQ(ran.back(), std::to_string(0.7));
    // Inside a block the clock reads its own due time, 0.05, not the end of the runFor span.
    EXPECT_NEAR(at[0], 0.05, 1e-9);
    EXPECT_NEAR(at[3], 0.7, 1e-9);
}

TEST_F(DispatchTest, NoDelayRunsWhenTheMainQueueReachesIt) {
    dispatch::doOnUi([&] { ran.push_back("ui"); });
    dispatch::afterDelay(0, [&] { ran.push_back("zero"); });
    // A negative delay counts as zero: it neither fails nor jumps ahead of blocks already queued.
    dispatch::afterDelay(-1, [&] { ran.push_back("negative"); });
    EXPECT_TRUE(ran.empty());
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"ui", "zero", "negative"}));
}

TEST_F(DispatchTest, AMissingBlockIsAProgrammerError) {
    EXPECT_THROW(dispatch::doOnUi(nullptr), std::invalid_argument);
    EXPECT_THROW(dispatch::doInBackground(nullptr), std::invalid_argument);
    EXPECT_THROW(dispatch::afterDelay(1, nullptr), std::invalid_argument);
    // The refused calls must throw before queueing anything, including the one with a delay.
    EXPECT_TRUE(loop.isIdle());
}

TEST(UserCancelledError, IsCocoaCode3072WithTheGivenInfo) {
    const core::Error plain = errors::userCancelledError();
    EXPECT_EQ(plain.domain, "NSCocoaErrorDomain");
    EXPECT_EQ(plain.code, 3072);
    EXPECT_TRUE(plain.userInfo.empty());
    EXPECT_TRUE(plain.isUserCancelled());

    // The info map travels with the error and leaves domain and code unchanged.
    const core::Error withInfo = errors::userCancelledErrorWithInfo({{"reason", "backup"}});
    EXPECT_TRUE(withInfo.is("NSCocoaErrorDomain", 3072));
    EXPECT_EQ(withInfo.userInfo, (std::map<std::string, std::string>{{"reason", "backup"}}));
    EXPECT_TRUE(errors::userCancelledErrorWithInfo({}).userInfo.empty());
}

} // namespace
