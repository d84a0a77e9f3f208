/*
 * Drives the scans editor through a ScansFlow, which joins a scans page, its editor, the document
 * being edited and an account kept on disk. The tests open the editor, by the placeholder's button
 * or by editScans(), work it with taps and keys, and then compare what the editor shows with what
 * the document and the disk hold. A flow has to settle after the editor is opened, since taps and
 * cell counts are taken from the settled screen. The failure cases take the disk away once the
 * flow exists, so that it is the save that fails.
 */
#include "ScansFlowSupport.h"
#include "ViewingTestSupport.h"
#include "app/ScreenTransition.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/documents/DFolder.h"
#include "model/documents/DRuPassport.h"
#include "platform/services/PicturesFolder.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"
#include "platform/ui/system/ImagePickerController.h"
#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"
#include "support/ui/PictureTest.h"
#include "support/ui/ViewFinder.h"
#include "viewing/DocumentScanCollectionViewCell.h"
#include "viewing/EditScanGalleryViewController.h"
#include "viewing/ScanWiring.h"
#include "viewing/ScansPageViewController.h"

#include <gtest/gtest.h>

namespace {
namespace edit_scan_gallery {

using apptest::StackHarness;

struct Look {
    gfx::Idiom idiom;
    const char* language;
    // Builds the tail of a reference picture's name: the tablet with "uk" gives "-ipad-uk", so the
    // browsing picture is looked up as "scan-editor-browse-ipad-uk". Changing the format here
    // changes the names of the pictures compared against.
    std::string suffix() const {
        return std::string(idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
    }
};

using viewingtest::ScansFlow;

TEST(EditScanGallery, TheCardOpensTheEditorAndAPickedPhotoIsAddedAndSavedAtOnce) {
    // With no scans the page shows its placeholder, whose button is the way into the editor here.
    // The assertion that follows stops the test before the placeholder is dereferenced for the
    // tap.
    ScansFlow flow(0);
    ASSERT_TRUE(flow.page->newPlaceholderView());
    flow.tap(dvtest::Driver::centreInWindow(*flow.page->newPlaceholderView()->otherButton()));
    ASSERT_TRUE(flow.editor()) << "pushed on the phone";
    EXPECT_EQ(flow.grid().numberOfItems(0), 1) << "only the add tile";
    EXPECT_TRUE(flow.editor()->navigationItem()->rightBarButtonItems().empty()) << "nothing to select";

    flow.addPhotoThroughTheSheet();
    EXPECT_FALSE(flow.stack.navigation()->presentedViewController()) << "the library closed";
    EXPECT_EQ(flow.editor()->galleryView()->cellCount(), 1);
    // The grid counts the scan and the add tile, while cellCount() above counts the scan alone: 2
    // against 1.
    EXPECT_EQ(flow.grid().numberOfItems(0), 2);
    EXPECT_TRUE(flow.barItem("Выбрать")) << "the select button once a scan is shown";
    EXPECT_TRUE(flow.editor()->view()->isUserInteractionEnabled()) << "given back after the save";
    ASSERT_EQ(flow.document->scans().size(), 1u);
    EXPECT_TRUE(flow.document->scans()[0]->isPersisted());
    // The checks on the document see only memory; this count is what shows that the photo was
    // written without any further step by the person.
    EXPECT_EQ(flow.storedScanCount(), 1u) << "still there when the account is opened again";
    EXPECT_FALSE(flow.source->changed());
    EXPECT_FALSE(flow.page->newPlaceholderView()) << "the page shows the new scan";
    EXPECT_EQ(flow.page->collectionView()->numberOfItems(0), 1);
}

TEST(EditScanGallery, SelectingTwoAndRemovingDeletesBothAndSavesTheRest) {
    ScansFlow flow(4);
    flow.page->editScans();
    flow.settle();
    ASSERT_TRUE(flow.editor());
    ASSERT_EQ(flow.editor()->galleryView()->cellCount(), 4);
    // Scans 0 and 2 are held before anything is removed, because items 1 and 3 are the ones tapped
    // below. The later comparison is by pointer, so the same scan objects must remain, in the same
    // order.
    const auto kept =
        std::vector<std::shared_ptr<model::DScan>>{flow.document->scans()[0], flow.document->scans()[2]};

    flow.tapBarItem("Выбрать");
    EXPECT_TRUE(flow.editor()->galleryView()->isSelectMode());
    // Four items, not five, so item numbers match scan indexes and tapping 1 and 3 picks those
    // very scans.
    EXPECT_EQ(flow.grid().numberOfItems(0), 4) << "no add tile while selecting";
    EXPECT_TRUE(flow.editor()->navigationItem()->hidesBackButton());
    auto remove = flow.barItem("Удалить");
    ASSERT_TRUE(remove);
    EXPECT_FALSE(remove->isEnabled()) << "nothing selected yet";
    // Item 1 is tapped three times in all: selected, deselected, selected again. With item 3 added
    // the selection ends as 1 and 3, and the remove button follows it at each step.
    flow.tapItem(1);
    EXPECT_TRUE(flow.barItem("Удалить")->isEnabled());
    flow.tapItem(1);
    EXPECT_FALSE(flow.barItem("Удалить")->isEnabled()) << "deselected again";
    flow.tapItem(1);
    flow.tapItem(3);
    // The cast gives null both for a cell of another class and for no cell at all, so the one
    // assertion covers both.
    auto cell = std::dynamic_pointer_cast<DocumentScanCollectionViewCell>(
        flow.grid().cellForItem(ui::IndexPath::forRow(3, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelectedInEditMode());
    flow.tapBarItem("Удалить");

    EXPECT_FALSE(flow.editor()->galleryView()->isSelectMode()) << "back to browsing";
    EXPECT_EQ(flow.editor()->galleryView()->cellCount(), 2);
    EXPECT_EQ(flow.document->scans(), kept);
    EXPECT_EQ(flow.storedScanCount(), 2u);
    EXPECT_EQ(flow.page->collectionView()->numberOfItems(0), 2);
}

// The account's files go away under it (as a full disk or a read-only data directory refuses
// them): the next save cannot be written, the stored scans come back, and the editor, the screen
// in front of the page, says so.
TEST(EditScanGallery, AFailedSaveIsShownAndTheStoredScansComeBack) {
    // Each pass needs its own flow, because the account's directory is destroyed on the way.
    for (const bool adding : {false, true}) {
        const char* what = adding ? "an added photo" : "a removal";
        ScansFlow flow(2);
        // This is a copy of the list, not a reference, so it still holds the two stored scans
        // whatever the document goes through afterwards.
        const auto stored = flow.document->scans();
        flow.page->editScans();
        flow.settle();
        // The files go only after the editor is open and settled, so the failure falls on the save
        // that the next step starts.
        std::filesystem::remove_all(flow.account.directory.path());
        if (adding) {
            flow.addPhotoThroughTheSheet();
        } else {
            flow.tapBarItem("Выбрать");
            flow.tapItem(0);
            flow.tapBarItem("Удалить");
        }
        EXPECT_EQ(flow.document->scans(), stored) << what << ": the document keeps what is stored";
        EXPECT_EQ(flow.source->scans(), stored) << what << ": and so does the scan list";
        EXPECT_EQ(flow.editor()->galleryView()->cellCount(), 2) << what << ": the editor shows them again";
        EXPECT_FALSE(flow.source->changed()) << what;
        // Said until the person closes it: an alert, not an overlay that passes.
        flow.stack.settle(5);
        const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
        ASSERT_TRUE(alert) << what;
        EXPECT_EQ(alert->message(), "Не удалось сохранить сканы. Изменения отменены.") << what;
        EXPECT_TRUE(dvtest::ViewFinder(*flow.editor()).allOfClass<ui::ProgressOverlay>().empty()) << what;
        // The visible alert is looked up through a static call, so one left open here could be
        // found by the next pass. It also has to be closed before the editor is asked whether it
        // takes touches again.
        alert->pressButton(0);
        flow.settle();
        EXPECT_TRUE(flow.editor()->view()->isUserInteractionEnabled()) << what;
    }
}

// A photo added while the disk is full is not kept, and the person reads why in an alert that
// stays until closed.
TEST(EditScanGallery, APhotoAddedOnAFullDiskSaysTheDiskIsFull) {
    ScansFlow flow(1);
    const auto stored = flow.document->scans();
    // The limit is 2 shifted left by 20 bits, 2,097,152 bytes, small enough to fill quickly.
    // Declared after the flow, the mount is undone before the flow is destroyed.
    testing_support::ScopedTmpfsInPlaceOf disk(flow.account.directory.path(), 2u << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk drill skipped: " << disk.whyNot();
    disk.fillUp();
    flow.page->editScans();
    flow.settle();
    flow.addPhotoThroughTheSheet();
    flow.stack.settle(5);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert) << "still on screen after five seconds";
    // The message is the plain failure text, a space and the full-disk text. The removed-directory
    // test expects the same beginning with no tail, so the tail is what tells the two failures
    // apart.
    EXPECT_EQ(alert->message(),
              "Не удалось сохранить сканы. Изменения отменены. " + LocalizedStringForKey("errors.disk.full"));
    alert->pressButton(0);
    flow.settle();
    EXPECT_EQ(flow.document->scans(), stored);
    EXPECT_EQ(flow.editor()->galleryView()->cellCount(), 1);
}

TEST(EditScanGallery, OnTheTabletItIsAFormSheetWithACloseButton) {
    ScansFlow flow(1, gfx::Idiom::Pad);
    flow.page->editScans();
    flow.settle();
    ASSERT_TRUE(flow.editor());
    ASSERT_TRUE(flow.stack.navigation()->presentedViewController()) << "a form sheet";
    EXPECT_TRUE(flow.barItem("Закрыть"));
    flow.tapBarItem("Выбрать");
    const auto& left = flow.editor()->navigationItem()->leftBarButtonItems();
    std::vector<std::string> titles;
    // Only titled items are compared, so an item without a title on the left neither breaks the
    // order check nor counts in it.
    for (const auto& item : left)
        if (!item->title().empty())
            titles.push_back(item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Закрыть", "Отмена"}));
    flow.tapBarItem("Отмена");
    flow.tapBarItem("Закрыть");
    EXPECT_FALSE(flow.stack.navigation()->presentedViewController());
}

// Escape does what the bar's way out does: first Cancel of select mode (nothing removed), then
// back to the scans page on the phone, Close of the tablet's sheet.
TEST(EditScanGallery, EscapeLeavesSelectModeThenTheScreen) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        ScansFlow flow(2, idiom);
        flow.page->editScans();
        flow.settle();
        // The editor is held here so that its mode can still be read after Escape, and so that the
        // pointer comparison shows it is the same editor and not a new one.
        const auto editor = flow.editor();
        ASSERT_TRUE(editor);
        flow.tapBarItem("Выбрать");
        // With a scan selected, an Escape that removed instead of cancelling would show in the
        // document's count.
        flow.tapItem(0);
        ASSERT_TRUE(editor->galleryView()->isSelectMode());
        flow.stack.host().pressKey(ui::Key::Escape);
        flow.settle();
        EXPECT_FALSE(editor->galleryView()->isSelectMode());
        EXPECT_EQ(flow.editor(), editor) << "still on the scans' editor";
        EXPECT_EQ(flow.document->scans().size(), 2u) << "nothing removed";
        flow.stack.host().pressKey(ui::Key::Escape);
        flow.settle();
        EXPECT_FALSE(flow.editor());
        EXPECT_FALSE(flow.stack.navigation()->presentedViewController());
        EXPECT_EQ(flow.stack.navigation()->topViewController(), flow.page);
        EXPECT_EQ(flow.document->scans().size(), 2u);
    }
}

TEST(EditScanGalleryPictures, BothModes) {
    const Look looks[] = {{gfx::Idiom::Phone, "ru"},
                          {gfx::Idiom::Phone, "uk"},
                          {gfx::Idiom::Pad, "ru"},
                          {gfx::Idiom::Pad, "uk"}};
    for (const auto& look : looks) {
        ScansFlow flow(3, look.idiom, look.language);
        flow.page->editScans();
        flow.settle();
        const auto window = flow.stack.host().window();
        std::string name = "scan-editor-browse" + look.suffix();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), name)) << name;
        // Select mode is entered by a direct call: the bar titles used in the other tests are
        // Russian, and this loop also runs in Ukrainian.
        flow.editor()->didTapEdit();
        flow.settle();
        // One of the three scans is selected, so the picture holds both a selected cell and plain
        // ones.
        flow.tapItem(1);
        name = "scan-editor-select" + look.suffix();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), name)) << name;
    }
}

} // namespace edit_scan_gallery
} // namespace
