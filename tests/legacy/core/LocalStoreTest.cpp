/*
 * Exercises the stores of old records through their life: asking about the file, loading, fetching
 * in position order, unloading and removing. A fetch needs a load before it, and a failed load
 * leaves the store not loaded. The fixture tree supplies a store together with a manifest of its
 * expected values, and snapshots of the tree taken before and after show that reading changes no
 * file.
 */
#include "legacy/core/LocalStore.h"

#include "LegacyTestSupport.h"
#include "legacy/core/ICloudStore.h"
#include "platform/core/Locale.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using legacy::LocalStore;
using legacy::Store;

// The defaults live in a file inside the test's own directory, so a test can check afterwards
// whether anything was written there.
std::shared_ptr<core::Defaults> defaultsIn(const std::filesystem::path& directory) {
    return std::make_shared<core::Defaults>(directory / "defaults.json");
}

TEST(LocalStoreTest, AskingWhetherAStoreExistsCreatesNothing) {
    testing_support::TemporaryDirectory documents;
    // The local store names its path even when nothing is there, and asking must not create the
    // folder on the way.
    const LocalStore store(documents.path(), {}, nullptr);
    EXPECT_FALSE(store.existsOnDisk());
    EXPECT_FALSE(core::files::exists(documents / "SandboxStores"));
    EXPECT_EQ(store.url(), documents / "SandboxStores" / "fallbackStore.sqlite");

    // With the container switched off the iCloud store has no path at all, unlike the local one,
    // and loading it is an error.
    services::CloudContainer container;
    container.setEnabled(false);
    legacy::ICloudStore iCloud(documents.path(), {}, nullptr, container);
    EXPECT_FALSE(iCloud.url().has_value());
    EXPECT_FALSE(iCloud.existsOnDisk());
    EXPECT_FALSE(iCloud.loadWithError().ok());
    EXPECT_EQ(iCloud.state(), Store::State::notLoaded);
}

TEST(LocalStoreTest, LoadsOnceRepairsDatesUnlessFlaggedAndNeverWritesTheFlag) {
    // Pins the device time zone for the whole test, so that the dates do not depend on the machine
    // it runs on.
    const core::locale::ScopedDeviceTimeZone zone("Europe/Moscow");
    legacy_testing::FixtureTree tree;
    testing_support::TemporaryDirectory settings;
    const auto before = legacy_testing::snapshot(tree.documents());

    // Each pass makes new defaults and a new store over the same files, so the second pass also
    // shows that the first one left the stored dates unrepaired.
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged ? "flag YES" : "flag missing");
        auto defaults = defaultsIn(settings.path());
        if (flagged)
            defaults->setBool(true, "--dates resaved in LocalStore");
        LocalStore store(tree.documents(), tree.passwords, defaults);
        EXPECT_EQ(store.datesResavedKey(), "--dates resaved in LocalStore");
        EXPECT_FALSE(store.fetchWithPositionOrder().ok()); // not loaded
        ASSERT_TRUE(store.existsOnDisk());
        ASSERT_TRUE(store.loadWithError().ok());
        EXPECT_EQ(store.state(), Store::State::loaded);
        EXPECT_TRUE(store.loadWithError().ok()); // nothing happens the second time
        const auto documents = store.fetchWithPositionOrder();
        ASSERT_TRUE(documents.ok());
        const auto& manifest = tree.manifest["documents"];
        ASSERT_EQ(documents->size(), manifest.size());
        int moved = 0;
        for (std::size_t i = 0; i < documents->size(); ++i) {
            const auto& document = (*documents)[i];
            for (const auto attribute : document.entity().repairedDates) {
                const auto date = document.date(attribute);
                if (!date)
                    continue;
                // Fetched documents and manifest entries are matched by index, so the manifest
                // must be in position order. It holds the seconds since 1970 as stored, before any
                // repair.
                const double stored = manifest[i]["values"][std::string(attribute)]["date"].get<double>();
                const auto repaired = legacy::Document::repairedDate(core::Date(stored));
                if (flagged) {
                    EXPECT_NEAR(date->secondsSince1970(), stored, 1e-6);
                } else {
                    EXPECT_NEAR(date->secondsSince1970(), repaired->secondsSince1970(), 1e-6);
                    // A repaired date falls on midnight UTC, a whole number of days: 172800 leaves
                    // 0 when divided by 86400, 172800 + 10800 would leave 10800.
                    EXPECT_EQ(std::fmod(date->secondsSince1970(), 86400.0), 0.0);
                }
                // Counted from the manifest and not from the store, so it works in both passes.
                // With no date to move, the comparisons above would pass whether or not a repair
                // took place.
                moved += std::abs(stored - repaired->secondsSince1970()) > 1e-6 ? 1 : 0;
            }
        }
        EXPECT_GT(moved, 0); // the fixture has dates the repair moves
        EXPECT_EQ(defaults->objectExistsForKey("--dates resaved in LocalStore"), flagged);
        store.unload();
        EXPECT_EQ(store.state(), Store::State::notLoaded);
    }
    EXPECT_FALSE(core::files::exists(settings / "defaults.json"));
    EXPECT_EQ(legacy_testing::snapshot(tree.documents()), before);
}

TEST(LocalStoreTest, AFailedLoadIsAnErrorAndRemovalTakesTheCompanionsToo) {
    legacy_testing::FixtureTree tree;
    {
        // The inner scope ends this store before the next one opens the same file.
        LocalStore wrong(tree.documents(), {}, nullptr); // no passwords configured
        const auto status = wrong.loadWithError();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().code, legacy::CoreDataStoreReader::passwordMissing);
        EXPECT_EQ(wrong.state(), Store::State::notLoaded);
    }
    LocalStore store(tree.documents(), tree.passwords, nullptr);
    ASSERT_TRUE(store.loadWithError().ok());
    // Removal is asked of a loaded store, without unload() first, and leaves it not loaded.
    ASSERT_TRUE(store.removeFromDisk().ok());
    EXPECT_EQ(store.state(), Store::State::notLoaded);
    EXPECT_FALSE(store.existsOnDisk());
    // The empty suffix is the store file itself; the others are the files SQLite keeps beside it.
    // A write-ahead log or journal left behind could be taken for part of a new store at the same
    // path.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(core::files::exists(tree.storeFile().string() + suffix)) << suffix;
    // The scans are not part of the store, so removing it leaves them in place.
    EXPECT_TRUE(core::files::exists(tree.documents() / "Scans"));
}

} // namespace
