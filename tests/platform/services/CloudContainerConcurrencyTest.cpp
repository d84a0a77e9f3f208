#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/services/CloudContainer.h"
#include "support/FileTestSupport.h"
#include "support/FolderSwapper.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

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

// Files only in the cloud asked for from one thread, downloaded (renamed back from their
// placeholders) by the transfer thread while the main loop's query reads: the query sees each file
// once, never both a file and its placeholder, and every file arrives whole.
TEST(CloudContainerConcurrency, PlaceholdersDownloadWhileQueriesRead) {
    core::RunLoop::main().bindToCurrentThread();
    core::RunLoop::main().resetForTesting();
    const auto root = files::makeTemporaryDirectory("dv-cloud-conc").valueOr({});
    ASSERT_FALSE(root.empty());
    const auto folder = root / "container" / "Scans";
    ASSERT_TRUE(files::createDirectories(folder).ok());
    constexpr int kFiles = 30;
    std::vector<files::Path> urls;
    for (int i = 0; i < kFiles; ++i) {
        urls.push_back(folder / ("S" + std::to_string(i) + ".sca"));
        ASSERT_TRUE(files::writeFileAtomically(services::CloudContainer::placeholderURL(urls.back()),
                                               std::string(2000 + static_cast<std::size_t>(i), 's'))
                        .ok());
    }
    services::CloudContainer container;
    container.setFolder(root / "container");
    const auto query = services::MetadataQuery::create(container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    query->setPathPrefix(folder.string() + "/");
    query->start();
    container.startTransfers(100000.0, 200.0);

    std::thread asker([&] {
        for (const auto& url : urls)
            EXPECT_TRUE(container.startDownloadingUbiquitousItem(url).ok());
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool arrived = false;
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        core::RunLoop::main().runUntilIdle();
        const auto results = query->results();
        // Not an ASSERT: the asking thread must be joined before the test ends.
        if (!results.empty() && results.size() != static_cast<std::size_t>(kFiles)) {
            ADD_FAILURE() << "the query saw " << results.size() << " of " << kFiles << " files";
            break;
        }
        arrived = results.size() == static_cast<std::size_t>(kFiles) &&
                  std::all_of(results.begin(), results.end(),
                              [](const auto& item) { return item.isDownloaded == true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    asker.join();
    container.stopTransfers();
    query->stop();
    core::RunLoop::main().resetForTesting();
    EXPECT_TRUE(arrived);
    for (int i = 0; i < kFiles; ++i) {
        const auto& url = urls[static_cast<std::size_t>(i)];
        EXPECT_EQ(testing_support::readBytes(url).valueOr({}).size(), 2000u + static_cast<std::size_t>(i))
            << url;
        EXPECT_FALSE(files::exists(services::CloudContainer::placeholderURL(url))) << url;
    }
    (void)files::removeAll(root);
}

// Someone swaps the backup's picture folder in the container for a link to a folder elsewhere, and
// back, all the time, while the container removes an item in it, replaces one with another, evicts
// one to its placeholder and moves one out to the data directory and another in: each lands in the
// real folder or is refused, and the outside folder is never touched or read.
TEST(CloudContainerConcurrency, AFolderSwappedForALinkNeverCarriesAMoveOrRemovalOutside) {
    const testing_support::TemporaryDirectory dir("dv-cloud-swap");
    testing_support::FolderElsewhere outside(dir / "outside", {"A", "B", "E", "O", "X", "Y"});
    const auto pictures = dir / "container" / "Dorvella" / "im";
    ASSERT_TRUE(files::createDirectories(pictures).ok());
    ASSERT_TRUE(files::createDirectories(dir / "data").ok());
    services::CloudContainer container;
    container.setFolder(dir / "container");
    const auto real = files::OpenFolder::open(pictures);
    const auto data = files::OpenFolder::open(dir / "data");
    ASSERT_TRUE(real.ok() && data.ok());
    constexpr int kRounds = 1000;
    int reachedOutside = 0;
    int tookOutsideIn = 0;
    long swaps = 0;
    {
        const testing_support::FolderSwapper swapper(pictures, outside.path());
        for (int round = 0; round < kRounds; ++round) {
            for (const auto* name : {"A", "B", "E", "O", "X"})
                testing_support::plantThrough(*real, name, "inside");
            (void)files::removeAll(*real, "Y");
            ASSERT_TRUE(real->makeFolder("Y").ok());
            testing_support::plantThrough(*real->child("Y"), "Z", "inside");
            testing_support::plantThrough(*data, "I", "inside");
            (void)container.removeItem(pictures / "X");
            (void)container.removeItem(pictures / "Y");
            (void)container.replaceItem(pictures / "A", pictures / "B");
            (void)container.evictUbiquitousItem(pictures / "E");
            (void)container.setUbiquitous(false, pictures / "O", dir / "data" / "O");
            (void)container.setUbiquitous(true, dir / "data" / "I", pictures / "I");
            if (testing_support::contentOf(dir / "data" / "O") == "outside")
                ++tookOutsideIn;
            for (const auto* name : {"A", "B", "E", ".E.icloud", "O", "X", "I"})
                (void)files::removeAll(*real, name);
            for (const auto* name : {"O", "I"})
                (void)files::removeAll(*data, name);
            if (!outside.untouched()) {
                ++reachedOutside;
                outside.plantAgain();
            }
        }
        swaps = swapper.swaps();
    }
    EXPECT_EQ(reachedOutside, 0) << "of " << kRounds << " rounds";
    EXPECT_EQ(tookOutsideIn, 0) << "of " << kRounds << " rounds";
    EXPECT_GT(swaps, kRounds) << "the folder was swapped all along";
    std::cout << kRounds << " rounds, " << swaps << " swaps\n";
}

} // namespace
