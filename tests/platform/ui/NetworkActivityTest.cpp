/*
 * Holds two transfer handles at once, ends one on another thread and one on this thread, and
 * checks that the application's indicator goes off only with the last. The loop is run until idle
 * after each change, before the indicator is read.
 */
#include "platform/services/NetworkActivity.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Two transfers that overlap: the spinner stays until the last one ends, whichever thread ends it.
TEST(NetworkActivity, TheSpinnerStaysWhileAnyTransferRuns) {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    auto& application = ui::Application::shared();
    application.setNetworkActivityIndicatorVisible(false);

    auto first = services::NetworkActivity::begin();
    auto second = services::NetworkActivity::begin();
    loop.runUntilIdle();
    EXPECT_EQ(services::NetworkActivity::count(), 2);
    EXPECT_TRUE(application.isNetworkActivityIndicatorVisible());

    // The join makes sure the first handle is gone before the loop runs again.
    std::thread([&] { first.reset(); }).join();
    loop.runUntilIdle();
    EXPECT_TRUE(application.isNetworkActivityIndicatorVisible()) << "one transfer still runs";

    second.reset();
    loop.runUntilIdle();
    EXPECT_EQ(services::NetworkActivity::count(), 0);
    EXPECT_FALSE(application.isNetworkActivityIndicatorVisible());
    loop.resetForTesting();
}

} // namespace
