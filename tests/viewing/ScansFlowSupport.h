/*
 * Puts a passport with a chosen number of scans into a test account and drives its scans page, and
 * the gallery editor opened from it, through taps. The constructor sets the shared hooks, saves
 * the document inside a folder, then pushes and fills the page. The tapping helpers settle before
 * they return, so a test can check the outcome straight after the call. The editor is looked up
 * afresh each time, and the helpers that work on its grid or bar need it to be open already.
 */
#pragma once

#include "../app/AppScreenTestSupport.h"
#include "ViewingTestSupport.h"
#include "app/ScreenTransition.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/documents/DFolder.h"
#include "model/documents/DRuPassport.h"
#include "platform/services/PicturesFolder.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "platform/ui/system/ImagePickerController.h"
#include "support/FileTestSupport.h"
#include "support/ui/ViewFinder.h"
#include "viewing/EditScanGalleryViewController.h"
#include "viewing/ScanWiring.h"
#include "viewing/ScansPageViewController.h"

namespace viewingtest {

using apptest::StackHarness;

// A stored passport shown on its scans page, with the scan gallery editor wired in and a pictures
// folder holding one photo.
struct ScansFlow {
    explicit ScansFlow(std::size_t scanCount, gfx::Idiom idiom = gfx::Idiom::Phone,
                       const char* language = "ru")
        : stack(idiom, language) {
        viewing::wireScanScreens();
        // The editors live above this library: here the gallery is only ever opened from a scans page.
        DorvellaScreens::shared().isDocumentEditor = [](const ui::ViewController&) { return false; };
        // The function keeps its own share of the transition instead of a pointer to the fixture,
        // so it does not depend on the fixture's lifetime. Each call returns the same transition
        // object with its source replaced.
        DorvellaServices::shared().transitions = [transition = transition](const auto& source) {
            transition->setSourceViewController(source);
            return transition;
        };
        const auto photo = viewingtest::stripedPicture(900, 1200)->encodeJpeg(90);
        // EXPECT rather than ASSERT: a failed ASSERT returns from the function, which gtest does
        // not allow in a constructor.
        EXPECT_TRUE(core::files::writeFileAtomically(pictures.path() / "photo.jpg",
                                                     core::ByteView(photo->data(), photo->size()))
                        .ok());
        services::PicturesFolder::setOverride(pictures.path());

        document = std::make_shared<model::DRuPassport>();
        std::vector<std::shared_ptr<model::DScan>> scans;
        // Each scan is 50 pixels wider than the one before: three scans are 600, 650 and 700 wide,
        // so they can be told apart by size.
        for (std::size_t i = 0; i < scanCount; ++i)
            scans.push_back(model::DScan::initWithImage(
                viewingtest::stripedPicture(600 + 50 * static_cast<int>(i), 800)));
        document->setScans(scans);
        folder = std::make_shared<model::DFolder>();
        folder->addDocuments({document});
        EXPECT_TRUE(folder->saveWithContext(account.context).ok());
        EXPECT_TRUE(folder->saveWithError().ok());

        source = DocumentScanGalleryDataSource::create(document, Theme::viewScanThumbnailSize());
        page = ScansPageViewController::create();
        page->setDocument(document);
        page->setScanGalleryDataSource(source);
        stack.push(page);
        page->view()->setBackgroundColor(BlurLayer::blurOverlayColor());
        page->fillWithDocument(document);
        settle();
    }
    // Work still under way ends while the members exist. The override goes before the pictures
    // folder it points to, since members are destroyed after this body.
    ~ScansFlow() {
        settle();
        services::PicturesFolder::setOverride(std::nullopt);
    }

    // Work hops between the main loop's clock, the account queue and the shared pool: each round
    // lets every one of them go on.
    void settle() {
        // Work finished in one place may start more in another, hence several rounds. The call
        // after the loop picks up what the last clock step set going.
        for (int round = 0; round < 4; ++round) {
            viewingtest::settleAll(account.queue.get());
            StackHarness::settle(0.4);
        }
        viewingtest::settleAll(account.queue.get());
    }
    // The editor may be pushed on the stack or be on top of a navigation controller presented over
    // it; the stack is tried first. Null when it is in neither place.
    std::shared_ptr<EditScanGalleryViewController> editor() const {
        if (auto top = std::dynamic_pointer_cast<EditScanGalleryViewController>(
                stack.navigation()->topViewController()))
            return top;
        if (auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(
                stack.navigation()->presentedViewController()))
            return std::dynamic_pointer_cast<EditScanGalleryViewController>(sheet->topViewController());
        return nullptr;
    }
    // The editor's pointer is followed unchecked, so call this only while the editor is open.
    ui::CollectionView& grid() const { return *editor()->galleryView()->collectionView(); }
    void tap(gfx::Point point) {
        stack.host().tap(point);
        settle();
    }
    void tapItem(int row) { tap(viewingtest::itemCentreInWindow(grid(), row)); }
    // The bar item with that title among the editor's items.
    std::shared_ptr<ui::BarButtonItem> barItem(const std::string& title) const {
        // Left items are searched before right ones, so a title found on both sides gives the left
        // item; null when no item has it.
        const auto& item = editor()->navigationItem();
        for (const auto* items : {&item->leftBarButtonItems(), &item->rightBarButtonItems()})
            for (const auto& candidate : *items)
                if (candidate->title() == title)
                    return candidate;
        return nullptr;
    }
    void tapBarItem(const std::string& title) {
        const auto item = barItem(title);
        // A failed ASSERT leaves only this helper: the test records the failure and goes on.
        ASSERT_TRUE(item) << title;
        dvtest::Driver(stack.host()).tap(*item);
        settle();
    }
    // Add tile, library, the photo.
    void addPhotoThroughTheSheet() {
        // Rows count from 0, so the row equal to the cell count is the one after the last cell:
        // with three cells in rows 0 to 2, the add tile is row 3.
        tapItem(editor()->galleryView()->cellCount());
        const auto sheet = editor()->photoActionSheet();
        ASSERT_TRUE(sheet && sheet->actionSheet());
        // The button is found by its Russian title, so this helper needs the fixture's default
        // language.
        sheet->actionSheet()->pressButton(sheet->actionSheet()->indexOfButtonWithTitle("Выбрать из альбома"));
        settle();
        auto picker = std::dynamic_pointer_cast<services::ImagePickerController>(
            stack.navigation()->presentedViewController());
        ASSERT_TRUE(picker);
        auto grids = dvtest::ViewFinder(picker->topViewController()->view()).allOfClass<ui::CollectionView>();
        // A single grid is expected, and its row 0 is the only photo in the overridden folder.
        ASSERT_EQ(grids.size(), 1u);
        tap(viewingtest::itemCentreInWindow(*grids[0], 0));
    }
    // Counts the scans in the account opened anew, so it tells what was saved and not what the
    // document in memory holds.
    std::size_t storedScanCount() {
        auto reopened = account.reopen();
        return reopened->store().data()->at("scans").size();
    }

    // Members are destroyed in reverse order: the page and the stack go before the account they
    // work with, and the pictures folder goes last.
    testing_support::TemporaryDirectory pictures;
    storetest::Account account;
    StackHarness stack;
    std::shared_ptr<ScreenTransition> transition = std::make_shared<ScreenTransition>();
    std::shared_ptr<model::DRuPassport> document;
    std::shared_ptr<model::DFolder> folder;
    std::shared_ptr<DocumentScanGalleryDataSource> source;
    std::shared_ptr<ScansPageViewController> page;
};

} // namespace viewingtest
