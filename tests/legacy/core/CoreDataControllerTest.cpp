// The store controller over fixture trees: loading, order, errors, removal and the in-memory union
// of two stores.

#include "legacy/core/CoreDataController.h"

#include "LegacyTestSupport.h"
#include "legacy/core/DocumentList.h"
#include "legacy/core/LegacyEntities.h"
#include "legacy/core/LocalStore.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using legacy::CoreDataController;
using legacy::Document;
using legacy::LegacyValue;

class CoreDataControllerTest : public ::testing::Test {
protected:
    // The main loop is one object shared by the whole process, so it is reset before and after
    // each test to keep callbacks left by one test out of the next. Binding it to the test's
    // thread is what lets runUntilIdle() below deliver the controller's notices here.
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // Counts the notices. The plain int is enough because the tests expect them only while this
    // thread runs the main loop.
    class Delegate final : public legacy::CoreDataControllerDelegate {
    public:
        void coreDataControllerStoreDidChange(CoreDataController&) override { ++notices; }
        int notices{0};
    };
};

// Two steps separate a load from its notice. waitForQueues() lets the background work end, after
// which storageLoaded() is already true, but the delegate hears of it only once the main loop
// runs. Code that checks the flag and code that waits for the notice therefore see the load end at
// different moments.
TEST_F(CoreDataControllerTest, LoadsInTheBackgroundAndHandsOutTheDocumentsInTheirOldOrder) {
    legacy_testing::FixtureTree tree;
    EXPECT_TRUE(CoreDataController::storeExists(tree.documents()));
    const auto controller = CoreDataController::create(tree.documents(), tree.passwords, nullptr);
    const auto delegate = std::make_shared<Delegate>();
    controller->setDelegate(delegate);
    EXPECT_FALSE(controller->storageLoaded());
    EXPECT_FALSE(controller->fetch().ok()); // not loaded yet: an error, never an exception

    controller->loadPersistentStoresTryUseiCloud(false, false);
    controller->waitForQueues();
    EXPECT_TRUE(controller->storageLoaded());
    EXPECT_EQ(delegate->notices, 0); // told on the main loop
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->notices, 1);

    auto documents = controller->fetch();
    ASSERT_TRUE(documents.ok());
    // Must be an ASSERT: the loop below uses the same index for the manifest, so a longer result
    // would read past its end. Keys are compared position by position, which checks the order as
    // well as the content.
    ASSERT_EQ(documents->size(), tree.manifest["documents"].size());
    for (std::size_t i = 0; i < documents->size(); ++i)
        EXPECT_EQ((*documents)[i].primaryKey(),
                  tree.manifest["documents"][i]["primaryKey"].get<std::int64_t>());
}

// A failed read still ends the load, so whoever waits for storageLoaded() is not left waiting. The
// flag alone says nothing about success; only fetch() tells a store that was read from one that
// was not.
TEST_F(CoreDataControllerTest, AStoreThatCannotBeReadStillEndsTheLoadAndFetchSaysWhy) {
    legacy_testing::FixtureTree tree;
    // The damage has to be done before the load, since the read that is meant to fail happens
    // there.
    ASSERT_TRUE(
        core::files::writeFileAtomically(tree.storeFile(), std::string_view("not a database at all")).ok());
    const auto controller = CoreDataController::create(tree.documents(), tree.passwords, nullptr);
    controller->loadPersistentStoresTryUseiCloud(false, false);
    controller->waitForQueues();
    EXPECT_TRUE(controller->storageLoaded());
    auto documents = controller->fetch();
    ASSERT_FALSE(documents.ok());
    // A plain "not loaded" would hide the cause, so the error kept from the read has to reach the
    // caller.
    EXPECT_NE(documents.error().code, legacy::Store::notLoaded)
        << "the read's own error: " << documents.error().describe();
}

TEST_F(CoreDataControllerTest, RemovalTakesTheStoreItsCompanionsAndTheDirectoryAndNothingElse) {
    legacy_testing::FixtureTree tree;
    const auto controller = CoreDataController::create(tree.documents(), tree.passwords, nullptr);
    const auto delegate = std::make_shared<Delegate>();
    controller->setDelegate(delegate);
    controller->loadPersistentStoresTryUseiCloud(false, false);
    controller->waitForQueues();
    // Stays empty until the completion runs, so ASSERT_TRUE(removed) tells "never called back"
    // from "called back with an error". The lambda captures it by reference, so the main loop must
    // deliver the completion before this test returns.
    std::optional<core::Status> removed;
    controller->removeFromDisk([&](core::Status status) { removed = status; });
    controller->waitForQueues();
    core::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->ok());
    EXPECT_FALSE(core::files::exists(tree.documents() / "SandboxStores"));
    EXPECT_TRUE(core::files::exists(tree.documents() / "Scans")); // the scans are the repository's
    EXPECT_FALSE(CoreDataController::storeExists(tree.documents()));
    // After a removal the controller answers with an error, not with an empty list. DocumentList
    // turns the same state into an empty result, as the last test here shows.
    EXPECT_FALSE(controller->fetch().ok());
    // A removal of nothing is no error.
    std::optional<core::Status> again;
    controller->removeFromDisk([&](core::Status status) { again = status; });
    controller->waitForQueues();
    core::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->ok());
}

// Builds a document in memory for the merge test. The entity name must be in the table, since the
// result of find() is dereferenced unchecked. "synchronized" starts at 0, so a true flag after the
// merge can come only from the merge itself.
Document document(std::string_view entity, std::int64_t key, std::optional<std::int64_t> timestamp,
                  std::int64_t position, std::string name) {
    Document d(*legacy::LegacyEntities::find(entity), key);
    if (timestamp)
        d.setValue("timestamp", LegacyValue(*timestamp));
    d.setValue("position", LegacyValue(position));
    d.setValue("name", LegacyValue(std::move(name)));
    d.setValue("synchronized", LegacyValue(std::int64_t{0}));
    return d;
}

// Timestamps decide what is the same document. Both stores hold timestamp 100, so one document
// remains with the local name and the local position 0, not the cloud's 9. Timestamps 200 and 300
// differ, so "local B" and "cloud C" both stay although their key is 2 in each store. The two
// without a timestamp are never matched. Sorting by position 0, 1, 2, 3, 4 gives the expected
// list.
TEST_F(CoreDataControllerTest, TheUnionKeepsLocalValuesAddsTheOthersAndMarksLocalDocumentsSynchronized) {
    const std::vector<Document> local{document("Passport", 1, 100, 0, "local A"),
                                      document("Notes", 2, 200, 2, "local B"),
                                      document("Inn", 3, std::nullopt, 4, "local, no timestamp")};
    const std::vector<Document> iCloud{document("Passport", 1, 100, 9, "cloud A"),
                                       document("Notes", 2, 300, 1, "cloud C"),
                                       document("Inn", 3, std::nullopt, 3, "cloud, no timestamp")};
    const auto merged = CoreDataController::mergedDocuments(local, iCloud);
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& d : merged)
        seen.emplace_back(*d.name(), d.synchronized().value_or(false));
    const std::vector<std::pair<std::string, bool>> expected{{"local A", true},
                                                             {"cloud C", false},
                                                             {"local B", true},
                                                             {"cloud, no timestamp", false},
                                                             {"local, no timestamp", true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(CoreDataControllerTest, ASecondStoreIsMergedInMemoryAndNeitherFileIsWritten) {
    legacy_testing::FixtureTree localTree(legacy_fixture::LegacyFixtureMaker::Numbering::forward, 3);
    legacy_testing::FixtureTree cloudTree(legacy_fixture::LegacyFixtureMaker::Numbering::reverse, 4);
    // Both snapshots are taken before any store object exists, so a write made on opening, loading
    // or merging would show in the comparison at the end.
    const auto before = legacy_testing::snapshot(localTree.documents());
    const auto cloudBefore = legacy_testing::snapshot(cloudTree.documents());
    CoreDataController::Stores stores;
    // The iCloud slot takes an ordinary LocalStore over a second tree, and availability is a
    // callback that answers true. The merge thus runs without a real container.
    stores.local = std::make_unique<legacy::LocalStore>(localTree.documents(), localTree.passwords, nullptr);
    stores.iCloud = std::make_unique<legacy::LocalStore>(cloudTree.documents(), cloudTree.passwords, nullptr);
    stores.iCloudAvailable = [] { return true; };
    const auto controller = CoreDataController::create(localTree.documents(), std::move(stores));
    const auto delegate = std::make_shared<Delegate>();
    controller->setDelegate(delegate);
    controller->loadPersistentStoresTryUseiCloud(true, false);
    controller->waitForQueues();
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->notices, 1); // once, after the local load and the merge

    auto documents = controller->fetch();
    ASSERT_TRUE(documents.ok());
    // Seeds 3 and 4 draw different timestamps: every document of both is there once.
    EXPECT_EQ(documents->size(),
              localTree.manifest["documents"].size() + cloudTree.manifest["documents"].size());
    // Starts at 1 because each document is compared with the one before it. A missing position
    // counts as the lowest value, which matches the rule that such documents come first, and equal
    // positions are allowed.
    for (std::size_t i = 1; i < documents->size(); ++i)
        EXPECT_LE((*documents)[i - 1].position().value_or(INT64_MIN),
                  (*documents)[i].position().value_or(INT64_MIN));
    EXPECT_EQ(legacy_testing::snapshot(localTree.documents()), before);
    EXPECT_EQ(legacy_testing::snapshot(cloudTree.documents()), cloudBefore);
}

// The list owns the way to its controller, so the test waits through coreDataController(). Each
// change needs the queues to finish and then the main loop to run before all() is asked again;
// here the removed store gives a successful, empty result.
TEST_F(CoreDataControllerTest, TheListTakesOneSnapshotAndIsEmptyAfterTheRemoval) {
    legacy_testing::FixtureTree tree;
    const auto list =
        legacy::DocumentList::create(CoreDataController::create(tree.documents(), tree.passwords, nullptr));
    list->loadTryUseiCloud(false, false);
    list->coreDataController()->waitForQueues();
    core::RunLoop::main().runUntilIdle();
    auto all = list->all();
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->size(), tree.manifest["documents"].size());
    list->removeFromDisk();
    list->coreDataController()->waitForQueues();
    core::RunLoop::main().runUntilIdle();
    auto after = list->all();
    ASSERT_TRUE(after.ok());
    EXPECT_TRUE(after->empty());
}

} // namespace
