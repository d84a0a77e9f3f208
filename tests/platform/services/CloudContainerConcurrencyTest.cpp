#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/services/CloudContainer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

namespace files = core::files;

// The transfer thread, a mover on the account queue's side and the main loop's queries all touch
// the container at once: every query must keep seeing whole items and every move must land.
TEST(CloudContainerConcurrency, TransfersMovesAndQueriesRunTogether) {
    core::RunLoop::main().bindToCurrentThread();
    core::RunLoop::main().resetForTesting();
    const auto root = files::makeTemporaryDirectory("dv-cloud-conc").valueOr({});
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(files::createDirectories(root / "container").ok());
    services::CloudContainer container;
    container.setFolder(root / "container");
    const auto query = services::MetadataQuery::create(container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    query->setPathPrefix((root / "container").string() + "/");
    query->start();
    container.startTransfers(200000.0, 200.0);

    constexpr int kRounds = 40;
    std::atomic<int> moved{0};
    std::thread mover([&] {
        for (int i = 0; i < kRounds; ++i) {
            const auto archive = root / ("archive" + std::to_string(i));
            if (!files::createDirectories(archive / "im").ok() ||
                !files::writeFileAtomically(archive / "ob", std::string(500, 'o')).ok())
                continue;
            const auto inside = root / "container" / ("Dorvella" + std::to_string(i));
            if (container.setUbiquitous(true, archive, inside).ok())
                ++moved;
            (void)container.items(inside.string());
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool settled = false;
    while (!settled && std::chrono::steady_clock::now() < deadline) {
        core::RunLoop::main().runUntilIdle();
        for (const auto& item : query->results()) {
            ASSERT_TRUE(item.size.has_value());
            ASSERT_TRUE(item.percentUploaded.has_value());
            ASSERT_LE(*item.percentUploaded, 100.0);
        }
        const auto results = query->results();
        settled = moved.load() == kRounds && results.size() == static_cast<std::size_t>(kRounds) &&
                  std::all_of(results.begin(), results.end(),
                              [](const auto& item) { return item.isUploaded == true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    mover.join();
    container.stopTransfers();
    query->stop();
    core::RunLoop::main().resetForTesting();
    EXPECT_EQ(moved.load(), kRounds);
    EXPECT_TRUE(settled);
    (void)files::removeAll(root);
}

} // namespace
