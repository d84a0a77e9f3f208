// The old data read on background threads while the main thread refills the list, removed while
// others fetch, the keychain used from several threads, and a whole conversion across the pool,
// the account queue and the main loop.

#include "ConversionTestSupport.h"
#include "LegacyTestSupport.h"
#include "legacy/core/CoreDataController.h"
#include "legacy/core/DocumentList.h"

#include <atomic>
#include <thread>

namespace {

using namespace conversion_testing;

// The run loop is shared by the whole process, so each test binds it to its own thread and resets
// it on both sides; work one test left queued must not run in the next.
class LegacyConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }
};

TEST_F(LegacyConcurrencyTest, SnapshotsTakenOnOtherThreadsAreWholeWhileTheMainThreadRefills) {
    legacy_testing::FixtureTree tree;
    const auto oldData = legacy::AppDocumentList::create(tree.documents(), tree.passwords, nullptr);
    oldData->loadTryUseiCloud(false);
    // The readers compare against the full count, so they may start only once loading has
    // finished; a list still being filled would be counted as bad.
    ASSERT_TRUE(pumpUntil([&] { return oldData->isFullLoadedWithScans(); }));
    const std::size_t expected = tree.manifest["documents"].size();

    std::atomic<bool> stop{false};
    // The threads only count mismatches here, and the test's thread judges the total after the
    // joins.
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            while (!stop) {
                // A null snapshot counts as bad, and the short circuit keeps size() from being
                // called on it. The count below is a separate read, so it has to be right by
                // itself at any moment of a refill.
                auto all = oldData->allDocuments();
                if (!all || all->size() != expected)
                    ++bad;
                if (oldData->count() != static_cast<int>(expected))
                    ++bad;
            }
        });
    // Change notices refill the list on the main thread, as an iCloud merge would.
    auto& controller = *oldData->documentList()->coreDataController();
    // The notices are delivered by direct calls on this thread, and stop is set only after the
    // last of them, so the readers keep reading through all 200.
    for (int i = 0; i < 200; ++i)
        oldData->documentList()->coreDataControllerStoreDidChange(controller);
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(bad, 0);
}

TEST_F(LegacyConcurrencyTest, FetchesDuringTheRemovalSeeTheDocumentsOrAnError) {
    legacy_testing::FixtureTree tree;
    const auto controller = legacy::CoreDataController::create(tree.documents(), tree.passwords, nullptr);
    controller->loadPersistentStoresTryUseiCloud(false, false);
    controller->waitForQueues();
    const std::size_t expected = tree.manifest["documents"].size();
    std::atomic<int> bad{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            while (!stop) {
                auto documents = controller->fetch();
                // An error is a fair answer once the removal has begun. What counts as bad is a
                // successful fetch with any other number of documents, such as an empty or
                // half-removed list.
                if (documents && documents->size() != expected)
                    ++bad;
                (void)controller->problems();
            }
        });
    std::optional<core::Status> removed;
    controller->removeFromDisk([&](core::Status status) { removed = status; });
    // The callback fills the local optional, and this thread keeps pumping the main loop until it
    // has.
    ASSERT_TRUE(pumpUntil([&] { return removed.has_value(); }));
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_TRUE(removed->ok());
    EXPECT_EQ(bad, 0);
    // After the removal a fetch has to fail, not succeed with an empty list.
    EXPECT_FALSE(controller->fetch().ok());
}

TEST_F(LegacyConcurrencyTest, TheKeychainKeepsEveryItemWrittenFromSeveralThreads) {
    testing_support::TemporaryDirectory directory{"dv-keychain-threads"};
    services::Keychain keychain(directory.path() / "Keychain.json");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // Thread 2 in round 13 writes "2-13", so the 80 keys are all distinct and no
                // writer replaces another's item. An item missing at the end is therefore a lost
                // write.
                const auto key = std::to_string(t) + "-" + std::to_string(i);
                EXPECT_TRUE(keychain.setString(key, "service", key).ok());
                EXPECT_TRUE(keychain.stringForKey("service", key).ok());
            }
        });
    for (auto& writer : writers)
        writer.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 20; ++i) {
            const auto key = std::to_string(t) + "-" + std::to_string(i);
            // The value equals its key, so an item stored under the wrong key shows up too, and an
            // absent one differs from the filled optional.
            EXPECT_EQ(*keychain.stringForKey("service", key), std::optional<std::string>(key));
        }
}

using WholeConversionConcurrencyTest = ConversionTest;

TEST_F(WholeConversionConcurrencyTest, AConversionAcrossThePoolTheAccountQueueAndTheMainLoop) {
    const auto outcome = convertOnce();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, legacy::ConversionJob::Outcome::Kind::converted);
    signInAgain();
    EXPECT_EQ(accountDocuments().size(), manifest["documents"].size());
}

} // namespace
