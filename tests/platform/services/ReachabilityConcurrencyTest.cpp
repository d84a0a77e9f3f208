#include "platform/services/Reachability.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// The backup engine asks from the account queue while the main thread may install another
// answerer: every question must get a whole answer from one of them.
TEST(ReachabilityConcurrency, AnyThreadMayAskWhileTheAnswererChanges) {
    auto yes = std::make_shared<services::FakeReachability>(true);
    auto no = std::make_shared<services::FakeReachability>(false);
    services::Reachability::setShared(yes);

    std::atomic<bool> stop{false};
    std::atomic<int> answers{0};
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] {
            while (!stop.load()) {
                const auto answerer = services::Reachability::shared();
                const bool reachable = answerer->isReachable();
                (void)reachable;
                answers.fetch_add(1);
            }
        });
    for (int round = 0; round < 2000; ++round) {
        services::Reachability::setShared(round % 2 ? yes : no);
        yes->setReachable(round % 3 != 0);
    }
    while (answers.load() < 1000)
        std::this_thread::yield();
    stop = true;
    for (auto& t : askers)
        t.join();

    services::Reachability::setShared(no);
    EXPECT_FALSE(services::Reachability::shared()->isReachable());
    services::Reachability::setShared(nullptr);
}

} // namespace
