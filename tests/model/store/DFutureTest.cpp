/*
 * Checks how work that may be cancelled reports back. Clean-ups run at once on the calling thread,
 * while completions and progress values are posted to the main run loop and arrive when the test
 * pumps it with runUntilIdle. The fixture binds that loop to the test thread and resets it around
 * each test, so nothing posted by one test reaches the next. Callbacks append to a shared log,
 * which lets a test compare order as well as content.
 */
#include "model/store/DFuture.h"

#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using model::DFuture;

class DFutureTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    std::vector<std::string> log;
    // Flattens an answer into one string, with the error code appended if there is one: false with
    // code 3072 becomes "answer no 3072".
    model::DCompletion<bool> completion = [this](bool result, std::optional<core::Error> error) {
        log.push_back(std::string("answer ") + (result ? "yes" : "no") +
                      (error ? " " + std::to_string(error->code) : std::string()));
    };
    std::function<void()> cancelCleanup = [this] { log.push_back("cancel clean-up"); };
    std::function<void()> doneCleanup = [this] { log.push_back("done clean-up"); };
};

TEST_F(DFutureTest, FinishingAnswersOnTheMainThreadAfterReturning) {
    struct Case {
        const char* name;
        std::shared_ptr<DFuture> future;
        bool cancelled;
        std::vector<std::string> expected;
    };
    // Each row passes true as the result. The cancelled row still expects "no" with an error,
    // because cancellation overrides the result and picks the other clean-up. A null future counts
    // as not cancelled.
    const Case cases[] = {
        {"no future", nullptr, false, {"done clean-up", "answer yes"}},
        {"running", DFuture::create(), false, {"done clean-up", "answer yes"}},
        {"cancelled", DFuture::create(), true, {"cancel clean-up", "answer no 3072"}},
    };
    for (const auto& c : cases) {
        log.clear();
        if (c.cancelled)
            c.future->cancel();
        model::FinishFutureWithCleanups<bool>(c.future, completion, true, std::nullopt, cancelCleanup,
                                              doneCleanup);
        EXPECT_EQ(log.size(), 1u) << c.name; // only the clean-up has run so far
        core::RunLoop::main().runUntilIdle();
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(DFutureTest, ResultAndErrorPassThroughAndNoCompletionIsFine) {
    model::FinishFuture<bool>(DFuture::create(), completion, false, core::Error("D", 4));
    model::FinishFutureWithCleanups<bool>(DFuture::create(), nullptr, true, std::nullopt, cancelCleanup,
                                          doneCleanup);
    core::RunLoop::main().runUntilIdle();
    // The clean-up comes first although its call was made second: it ran during the call, while
    // the first call's answer waited for the loop.
    EXPECT_EQ(log, (std::vector<std::string>{"done clean-up", "answer no 4"}));

    auto cancelled = DFuture::create();
    cancelled->cancel();
    // A running future yields false and touches neither callback, so the caller carries on and
    // answers later. The log therefore stays at two entries.
    EXPECT_FALSE(model::FinishIfFutureCancelled<bool>(DFuture::create(), completion, false, cancelCleanup));
    EXPECT_TRUE(model::FinishIfFutureCancelled<bool>(cancelled, nullptr, false, nullptr));
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DFutureTest, CancelIsForGoodAndRunsItsBlockEachTime) {
    int runs = 0;
    std::shared_ptr<DFuture> future;
    // Captures the variable by reference because it is still null when the lambda is built;
    // cancel() runs the block only after the assignment.
    future = DFuture::initWithBock([&runs, &future] {
        ++runs;
        EXPECT_TRUE(future->isCancelled()); // the block may ask, on its own thread
    });
    EXPECT_FALSE(future->isCancelled());
    future->cancel();
    future->cancel();
    EXPECT_TRUE(future->isCancelled());
    EXPECT_EQ(runs, 2);
}

TEST_F(DFutureTest, ProgressValuesArePostedToTheMainThread) {
    std::vector<float> values;
    // A null callback is accepted and adds nothing to the values checked below.
    model::CallOnUiWithValue(nullptr, 0.5f);
    model::CallOnUiWithValue([&values](float value) { values.push_back(value); }, 0.25f);
    model::CallOnUiWithValue([&values](float value) { values.push_back(value); }, 1.0f);
    EXPECT_TRUE(values.empty());
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f}));
}

} // namespace
