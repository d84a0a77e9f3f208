/*
 * Runs a scan gallery data source against documents, an account's store and the main loop, and
 * checks what its two listeners are told. prepareData answers in a later turn, so the queue is
 * settled before the prepared lists are read; adding a scan changes the lists at once and tells
 * nobody. Scans, cell models and index paths have to stay parallel through these edits, which
 * leave the document's own scans alone. rememberChanges makes the current lists the ones to return
 * to, and dropChanges goes back to them.
 */
#include "viewing/DocumentScanGalleryDataSource.h"

#include "ViewingTestSupport.h"
#include "model/documents/DFolder.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "platform/core/Files.h"
#include "support/ui/HostHarness.h"
#include "viewing/ScanThumbnailCache.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using model::DScan;
using viewingtest::RecordingListener;

// In points; the thumbnails of stored scans are expected at twice this in pixels, 274 by 356.
const gfx::Size kThumbnail{137, 178};

class DocumentScanGalleryDataSourceTest : public ::testing::Test {
protected:
    // Drains the queue while the account, the listeners and the log still exist, since the members
    // are destroyed only after TearDown.
    void TearDown() override { viewingtest::settleAll(account.queue.get()); }

    // A passport with unsaved scans of the given widths (height 8).
    std::shared_ptr<model::DRuPassport> passportWithScans(std::size_t count) {
        auto passport = std::make_shared<model::DRuPassport>();
        std::vector<std::shared_ptr<DScan>> scans;
        // Every scan gets its own width: a count of 3 gives 10, 11 and 12.
        for (std::size_t i = 0; i < count; ++i)
            scans.push_back(storetest::newScan(static_cast<int>(10 + i), 8));
        passport->setScans(scans);
        return passport;
    }

    std::shared_ptr<DocumentScanGalleryDataSource>
    sourceFor(std::shared_ptr<model::DDocument> document, std::shared_ptr<ScanThumbnailCache> cache = nullptr) {
        // Both listeners are attached before the caller can prepare anything, so no notification
        // is missed. A test that makes several sources has them all report to the same two
        // listeners and the one log.
        auto source = DocumentScanGalleryDataSource::create(std::move(document), kThumbnail, std::move(cache));
        source->setDelegate1(first);
        source->setDelegate2(second);
        return source;
    }

    void settle() { viewingtest::settleAll(account.queue.get()); }

    // The main loop and a phone screen; first, so that it ends after what runs on them.
    dvtest::HostHarness platform;
    storetest::Account account;
    // Declared before the listeners because their initialisers take it. Both write to this one
    // vector, so a comparison also checks the order between them.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<RecordingListener> first = std::make_shared<RecordingListener>("1", log);
    std::shared_ptr<RecordingListener> second = std::make_shared<RecordingListener>("2", log);
};

using Log = std::vector<std::string>;

TEST_F(DocumentScanGalleryDataSourceTest, PreparingTellsBothListenersInOrder) {
    struct Case {
        const char* name;
        std::size_t scans; // none: no document
        bool document;
        Log expected;
    };
    // With no document there is no start or stop, yet the empty lists are still announced. A
    // document without scans goes through the full start, stop, lists sequence.
    const Case cases[] = {
        {"no document", 0, false, {"1 lists 0/0", "2 lists 0/0"}},
        {"no scans", 0, true, {"1 start", "2 start", "1 stop", "2 stop", "1 lists 0/0", "2 lists 0/0"}},
        {"three scans", 3, true, {"1 start", "2 start", "1 stop", "2 stop", "1 lists 3/3", "2 lists 3/3"}},
    };
    for (const auto& c : cases) {
        log->clear();
        auto source = sourceFor(c.document ? passportWithScans(c.scans) : nullptr);
        source->prepareData();
        // The flag is up as soon as the request is made, even with no document, and stays up until
        // the deferred answer has been given.
        EXPECT_TRUE(source->preparingData()) << c.name;
        EXPECT_TRUE(log->empty()) << c.name << ": the answer comes in a later turn";
        settle();
        EXPECT_EQ(*log, c.expected) << c.name;
        EXPECT_FALSE(source->preparingData()) << c.name;
        // Filling the lists from the document does not count as an edit.
        EXPECT_FALSE(source->changed()) << c.name;
        EXPECT_EQ(source->scans().size(), c.scans) << c.name;
        // Fatal, because the loop below indexes the paths up to this count.
        ASSERT_EQ(first->lastIndexPaths.size(), c.scans) << c.name;
        for (std::size_t i = 0; i < c.scans; ++i)
            EXPECT_EQ(first->lastIndexPaths[i], ui::IndexPath::forRow(static_cast<int>(i), 0)) << c.name;
    }
}

TEST_F(DocumentScanGalleryDataSourceTest, ASecondRequestWhileBuildingOnlyRepeatsTheStartAndBuildsOnce) {
    auto source = sourceFor(passportWithScans(2));
    source->prepareData();
    source->prepareData();
    // This pair comes from the second call, which finds a build under way and reports the start at
    // once. The first call's own start is still waiting for a later turn, which is why the log
    // after settling holds two start pairs but one stop pair and one lists pair.
    EXPECT_EQ(*log, (Log{"1 start", "2 start"}));
    settle();
    EXPECT_EQ(*log, (Log{"1 start", "2 start", "1 start", "2 start", "1 stop", "2 stop", "1 lists 2/2",
                         "2 lists 2/2"}));
}

TEST_F(DocumentScanGalleryDataSourceTest, APreparedListIsHandedOutAgainWithItsUnsavedEdits) {
    auto passport = passportWithScans(2);
    auto source = sourceFor(passport);
    source->prepareData();
    settle();
    log->clear();
    ASSERT_TRUE(source->scanGalleryDidAddScanImage(storetest::twoColourPicture(40, 30)));
    EXPECT_TRUE(log->empty()) << "an edit tells nobody";
    // The lists are already prepared, so this request skips start and stop and hands out what is
    // held: 2 stored scans and 1 added make 3. Building again from the document would give 2 and
    // lose the edit.
    source->prepareData();
    settle();
    EXPECT_EQ(*log, (Log{"1 lists 3/3", "2 lists 3/3"}));
    EXPECT_EQ(passport->scans().size(), 2u) << "the document is not touched";
}

TEST_F(DocumentScanGalleryDataSourceTest, AScanAddedWhileBuildingStaysAfterTheStoredOnes) {
    auto passport = passportWithScans(3);
    auto source = sourceFor(passport);
    source->prepareData();
    // The build has been requested but has not delivered, so this scan exists before the three
    // stored ones arrive. They must go in front of it: stored scans at rows 0 to 2, the added one
    // at row 3.
    const auto added = source->scanGalleryDidAddScanImage(storetest::twoColourPicture(40, 30));
    ASSERT_TRUE(added);
    settle();
    ASSERT_EQ(source->scans().size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(source->scans()[i], passport->scans()[i]);
    EXPECT_EQ(source->cellModels().back(), added);
    EXPECT_EQ(source->indexPaths().back(), ui::IndexPath::forRow(3, 0));
    EXPECT_TRUE(source->changed());
    // The remembered copy is what the document stores.
    source->dropChanges();
    // Had the remembered copy been taken from the merged list, the fourth scan would survive the
    // drop.
    EXPECT_EQ(source->scans(), passport->scans());
}

TEST_F(DocumentScanGalleryDataSourceTest, DeletingRowsKeepsTheOthersInOrderAndRenumbersThem) {
    auto passport = passportWithScans(5);
    auto source = sourceFor(passport);
    source->prepareData();
    settle();
    // A copy, so it still holds the five models after the deletion changes the source's list.
    const auto before = source->cellModels();
    // Both rows refer to the list as it was before the call and are not given in ascending order.
    // Taking 2 and 0 out of 0 to 4 leaves the old rows 1, 3 and 4, which keep their existing
    // models and become rows 0, 1 and 2.
    const auto models = source->scanGalleryDidDeleteScansAtIndexPaths(
        {ui::IndexPath::forRow(2, 0), ui::IndexPath::forRow(0, 0)});
    const auto& all = passport->scans();
    EXPECT_EQ(source->scans(), (DocumentScanGalleryDataSource::Scans{all[1], all[3], all[4]}));
    EXPECT_EQ(models, (DocumentScanGalleryDataSource::CellModels{before[1], before[3], before[4]}));
    EXPECT_EQ(source->cellModels(), models);
    EXPECT_EQ(source->indexPaths(),
              (DocumentScanGalleryDataSource::IndexPaths{
                  ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(1, 0), ui::IndexPath::forRow(2, 0)}));
    EXPECT_TRUE(source->changed());
}

TEST_F(DocumentScanGalleryDataSourceTest, DropRestoresTheRememberedListsAndRememberCommitsThem) {
    auto passport = passportWithScans(3);
    auto source = sourceFor(passport);
    source->prepareData();
    settle();
    // Kept by value for the comparison after the drop. One add and one delete bring the count back
    // to 3, so the "3/3" in the log cannot tell restored lists from edited ones; comparing the
    // scans can.
    const auto original = source->scans();

    source->scanGalleryDidAddScanImage(storetest::twoColourPicture(40, 30));
    source->scanGalleryDidDeleteScansAtIndexPaths({ui::IndexPath::forRow(0, 0)});
    log->clear();
    source->dropChanges();
    // There is no settle before this check: unlike prepareData, dropChanges notifies inside the
    // call.
    EXPECT_EQ(*log, (Log{"1 lists 3/3", "2 lists 3/3"})) << "told at once";
    EXPECT_EQ(source->scans(), original);
    EXPECT_FALSE(source->changed());

    const auto added = source->scanGalleryDidAddScanImage(storetest::twoColourPicture(40, 30));
    // The four scans become the state to return to, so deleting row 3 and dropping brings the
    // added model back.
    source->rememberChanges();
    EXPECT_FALSE(source->changed());
    source->scanGalleryDidDeleteScansAtIndexPaths({ui::IndexPath::forRow(3, 0)});
    source->dropChanges();
    ASSERT_EQ(source->cellModels().size(), 4u);
    EXPECT_EQ(source->cellModels()[3], added);
}

TEST_F(DocumentScanGalleryDataSourceTest, AnAddBeforeAnyPreparationStartsFromAnEmptyList) {
    auto source = sourceFor(nullptr);
    // A null picture gives no model and leaves the source unchanged, so the next add still lands
    // at row 0.
    EXPECT_FALSE(source->scanGalleryDidAddScanImage(nullptr)) << "no picture, no scan";
    EXPECT_FALSE(source->changed());
    const auto model = source->scanGalleryDidAddScanImage(storetest::twoColourPicture(40, 30));
    ASSERT_TRUE(model);
    // The source lists the new scan, but its model does not point to it; models built from a
    // document's scans do.
    EXPECT_EQ(model->scan(), nullptr) << "a new picture's model keeps no scan";
    EXPECT_EQ(source->scans().size(), 1u);
    EXPECT_EQ(source->indexPaths(), (DocumentScanGalleryDataSource::IndexPaths{ui::IndexPath::forRow(0, 0)}));
    EXPECT_TRUE(source->changed());
}

// A document opened again shows the thumbnails kept the first time: its pictures are not read
// again (here their files are gone, so a reading would give placeholders).
TEST_F(DocumentScanGalleryDataSourceTest, ThumbnailsKeptInTheCacheAreNotReadAgain) {
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setScans({DScan::initWithImage(storetest::twoColourPicture(600, 400)),
                        DScan::initWithImage(storetest::twoColourPicture(60, 40))});
    auto folder = std::make_shared<model::DFolder>();
    folder->addDocuments({passport});
    // The cache test needs stored pictures: saving puts them into files that can be deleted later.
    ASSERT_TRUE(folder->saveWithContext(account.context).ok());
    ASSERT_TRUE(folder->saveWithError().ok());
    const auto cache = std::make_shared<ScanThumbnailCache>();

    // This local hides the fixture's listener of the same name; sourceFor still attaches the
    // listener.
    auto first = sourceFor(passport, cache);
    first->prepareData();
    settle();
    ASSERT_EQ(first->cellModels().size(), 2u);
    EXPECT_EQ(cache->size(), 2u);
    // With the files gone, a thumbnail that is not a placeholder can only come from the cache.
    for (const auto& entry : std::filesystem::directory_iterator(account.imagesURL()))
        std::filesystem::remove(entry.path());

    auto again = sourceFor(passport, cache);
    again->prepareData();
    settle();
    ASSERT_EQ(again->cellModels().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(again->cellModels()[i]->isPlaceholder()) << i;
        EXPECT_EQ(again->cellModels()[i]->thumbnail(), first->cellModels()[i]->thumbnail()) << i;
    }
    // The control case: the same document without the cache must read the missing files and so
    // ends in a placeholder.
    auto uncached = sourceFor(passport);
    uncached->prepareData();
    settle();
    ASSERT_EQ(uncached->cellModels().size(), 2u);
    EXPECT_TRUE(uncached->cellModels()[0]->isPlaceholder()) << "without the cache the pictures are read";
}

TEST_F(DocumentScanGalleryDataSourceTest, StoredScansGetThumbnailsAndUnreadableOnesAPlaceholder) {
    auto passport = std::make_shared<model::DRuPassport>();
    std::vector<std::shared_ptr<DScan>> scans{DScan::initWithImage(storetest::twoColourPicture(600, 400)),
                                              DScan::initWithImage(storetest::twoColourPicture(600, 400)),
                                              DScan::initWithImage(storetest::twoColourPicture(60, 40))};
    passport->setScans(scans);
    auto folder = std::make_shared<model::DFolder>();
    folder->addDocuments({passport});
    ASSERT_TRUE(folder->saveWithContext(account.context).ok());
    ASSERT_TRUE(folder->saveWithError().ok());
    // Had the scan kept its picture in memory, deleting the file below would prove nothing.
    ASSERT_FALSE(scans[1]->image()->image()) << "the picture is only in the store now";
    // The second scan's file goes missing.
    const auto name = scans[1]->image()->ref()->uid();
    bool removed = false;
    for (const auto& entry : std::filesystem::directory_iterator(account.imagesURL()))
        if (entry.path().filename().string().find(name) != std::string::npos)
            removed = std::filesystem::remove(entry.path());
    ASSERT_TRUE(removed);
    // A scan without any picture.
    auto empty = std::make_shared<DScan>(std::make_shared<model::DImage>());
    // The list is replaced after saving, so the scan without a picture never goes through the
    // store.
    passport->setScans({scans[0], scans[1], scans[2], empty});

    auto source = sourceFor(passport);
    source->prepareData();
    settle();
    const auto& models = source->cellModels();
    ASSERT_EQ(models.size(), 4u);
    // A thumbnail of 137 by 178 points at two pixels per point is 274 by 356, and placeholders
    // have that size too. The 60 by 40 picture is not enlarged: it keeps its height of 40 and gets
    // the width 40 * 137 / 178 = 30.8, rounded to 31.
    const std::pair<int, int> pixels[] = {{274, 356}, {274, 356}, {31, 40}, {274, 356}};
    const bool placeholders[] = {false, true, false, true};
    for (std::size_t i = 0; i < models.size(); ++i) {
        ASSERT_TRUE(models[i]->thumbnail()) << i;
        EXPECT_EQ(models[i]->thumbnail()->pixelWidth(), pixels[i].first) << i;
        EXPECT_EQ(models[i]->thumbnail()->pixelHeight(), pixels[i].second) << i;
        EXPECT_EQ(models[i]->isPlaceholder(), placeholders[i]) << i;
        EXPECT_EQ(models[i]->scan(), passport->scans()[i]) << i;
    }
}

} // namespace
