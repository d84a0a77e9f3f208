/*
 * Checks how operations on a serial queue react to cancelling, in what order they run and when
 * they let go of their work. The tests steer the queue's thread with promises instead of sleeps,
 * and drain the queue before they read final results.
 */
#include "model/account/BlockOperation.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

using model::BlockOperation;

TEST(BlockOperationConcurrency, CancelledBeforeItStartsItNeverRuns) {
    core::SerialQueue queue("operations");
    std::promise<void> release;
    auto gate = release.get_future().share();
    // Holds the queue, so both operations are still waiting when the first one is cancelled.
    queue.async([gate] { gate.wait(); });

    std::atomic<int> ran{0};
    auto skipped = BlockOperation::addTo(queue, [&](const BlockOperation&) { ++ran; });
    // The weights tell the outcomes apart: 10 means only this block ran, 11 means both did, 1 only
    // the cancelled one.
    auto kept = BlockOperation::addTo(queue, [&](const BlockOperation&) { ran += 10; });
    skipped->cancel();
    EXPECT_FALSE(skipped->isFinished());
    release.set_value();
    queue.drain();

    EXPECT_EQ(ran.load(), 10);
    EXPECT_TRUE(skipped->isFinished());
    EXPECT_TRUE(skipped->isCancelled());
    EXPECT_TRUE(kept->isFinished());
    EXPECT_FALSE(kept->isCancelled());
}

TEST(BlockOperationConcurrency, ARunningOperationSeesACancellationFromAnotherThread) {
    core::SerialQueue queue("operations");
    std::promise<void> started;
    std::promise<void> cancelled;
    auto cancelledFuture = cancelled.get_future();
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> wasExecuting{false};
    std::shared_ptr<BlockOperation> operation;
    // The block works through `self`, since it may start before the result of addTo has been
    // stored in `operation`.
    operation = BlockOperation::addTo(queue, [&](const BlockOperation& self) {
        wasExecuting = self.isExecuting();
        EXPECT_FALSE(self.isCancelled());
        started.set_value();
        cancelledFuture.wait();
        sawCancel = self.isCancelled();
    });
    started.get_future().wait();
    operation->cancel();
    operation->cancel();
    // Set after cancel(), so the block's second look at the flag cannot come too early.
    cancelled.set_value();
    queue.drain();
    EXPECT_TRUE(wasExecuting.load());
    EXPECT_TRUE(sawCancel.load());
    EXPECT_TRUE(operation->isFinished());
}

TEST(BlockOperationConcurrency, OperationsRunInTheOrderAddedAndReleaseTheirWorkOnTheQueue) {
    core::SerialQueue queue("operations");
    std::vector<int> order;
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    std::vector<std::shared_ptr<BlockOperation>> operations;
    for (int i = 0; i < 50; ++i)
        operations.push_back(
            BlockOperation::addTo(queue, [&order, i, token](const BlockOperation&) { order.push_back(i); }));
    // From here only the blocks hold the token. The handles stay in `operations`, so its expiry
    // shows that a finished operation drops its block.
    token.reset();
    queue.drain();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_TRUE(watch.expired()) << "held handles do not keep the captured work alive";
}

} // namespace
