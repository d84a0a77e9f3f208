/*
 * Drives the app to a screen with an action sheet or copy bubble open, presses F2 to bring up the
 * resume cover, and checks what became of it. Each sheet case runs in the same order: enable the
 * cover, open the sheet, attach a listener, press F2, then compare what the listener heard with
 * the sheet's cancel index. The cases cover a document shown as a child of the list, two screens
 * of the scans flow, and the bubble over a document's text, which is also checked after the cover
 * has gone.
 */
#include "ListTestSupport.h"
#include "ScansFlowSupport.h"
#include "app/AppResumeViewController.h"
#include "foundation/ui/ZTSegmentedImageControl.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/TableView.h"
#include "support/ui/HeardAlert.h"
#include "support/ui/ViewFinder.h"
#include "viewing/DisplayScanGalleryViewController.h"
#include "viewing/DocumentAttributeGroupDataSource.h"
#include "viewing/DocumentLandscapeView.h"
#include "viewing/SendPanel.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// F2 with a sheet up: the screen that holds it closes it through its cancel before the resume
// cover goes over, whether that screen is the top of the stack or shown inside it (the open
// document inside the documents list).
namespace {

using viewingtest::ListHarness;
using viewingtest::ScansFlow;

using dvtest::listen;

// The resume cover stands over the stack.
bool covered(const apptest::StackHarness& stack) {
    // The cover is a navigation controller presented over the stack, so both the presented
    // controller and its top screen are checked. With nothing presented the cast gives null and
    // the answer is false.
    const auto cover =
        std::dynamic_pointer_cast<ui::NavigationController>(stack.navigation()->presentedViewController());
    return cover && std::dynamic_pointer_cast<AppResumeViewController>(cover->topViewController());
}

// The dismissal list must hold exactly one entry, the cancel index, so a sheet dismissed twice or
// with another index fails. The caller has to start listening before F2, or the dismissal goes
// unheard.
void expectClosedThroughCancel(const std::shared_ptr<ui::ActionSheet>& sheet,
                               const dvtest::HeardAlert& heard) {
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(heard.clicked.empty()) << "nothing chosen";
    EXPECT_EQ(heard.dismissed, std::vector<int>{sheet->cancelButtonIndex()});
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "nothing stays over the cover";
}

// The list of one document, with the cover for the background, and that document opened.
std::shared_ptr<DocumentPageContainerViewController> openDocumentWithCover(ListHarness& harness) {
    // The cover is enabled before the document is opened, so it is ready when a test presses F2.
    // The result is null if no container of this type was presented, so callers assert it before
    // use.
    harness.folder->addDocuments({viewingtest::sample("0-full.json")});
    harness.skipBackupReminder();
    harness.showList();
    harness.coverInTheBackground();
    harness.host().tap(harness.itemCenter(0));
    harness.settle(1);
    return std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
}

TEST(BackgroundSheets, TheOpenDocumentsSendSheetGoesThroughItsCancel) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        ListHarness harness(idiom);
        const auto outbox = harness.dataDirectory() / "outbox";
        std::filesystem::create_directories(outbox);
        // The outbox is a shared object that outlives this harness, so it is pointed at the
        // harness's own folder here and reset at the end of each pass.
        services::MailOutbox::shared().setFolder(outbox);
        const auto container = openDocumentWithCover(harness);
        ASSERT_TRUE(container);
        ASSERT_EQ(container->parentViewController(), harness.list) << "the document is a child of the list";

        // "^", then "E-mail".
        const auto panel = container->containerView()->sendPanel();
        // Passing nullptr converts the point, 10 by 10 inside the panel, to window coordinates,
        // which is what the host's tap takes.
        harness.host().tap(panel->convertPointToView({10, 10}, nullptr));
        harness.settle();
        harness.host().tap(dvtest::Driver::centreInWindow(*panel->emailButton()));
        harness.settle();
        // This pointer keeps the sheet alive, so its state can still be read after the container
        // has dropped its own.
        const auto sheet = container->sendByEmailActionSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        const auto heard = listen(*sheet);

        harness.pressF2();
        expectClosedThroughCancel(sheet, *heard);
        EXPECT_FALSE(container->sendByEmailActionSheet()) << "dropped";
        EXPECT_TRUE(covered(harness));
        // The cover is itself a presented controller, so finding something presented is expected
        // here; the check fails only if that is a mail composer.
        EXPECT_FALSE(harness.navigation()->presentedViewController() &&
                     std::dynamic_pointer_cast<services::MailComposeViewController>(
                         harness.navigation()->presentedViewController()))
            << "nothing was sent";
        services::MailOutbox::shared().setFolder(std::nullopt);
    }
}

TEST(BackgroundSheets, TheViewersSaveSheetAndTheScansEditorsPhotoSheetGoThroughTheirCancel) {
    {
        SCOPED_TRACE("the viewer's save sheet");
        // Two scans give the page a thumbnail to tap, and the tap at item 0 must leave the viewer
        // on top of the stack.
        ScansFlow flow(2);
        flow.stack.coverInTheBackground();
        flow.tap(viewingtest::itemCentreInWindow(*flow.page->collectionView(), 0));
        const auto viewer = std::dynamic_pointer_cast<DisplayScanGalleryViewController>(
            flow.stack.navigation()->topViewController());
        ASSERT_TRUE(viewer);
        viewer->saveScanButtonTap();
        flow.settle();
        const auto sheet = viewer->saveSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        const auto heard = listen(*sheet);
        flow.stack.pressF2();
        expectClosedThroughCancel(sheet, *heard);
        EXPECT_TRUE(covered(flow.stack));
    }
    {
        SCOPED_TRACE("the scans editor's photo sheet");
        // Starting with no scans puts the placeholder on the page, and its other button leads to
        // the editor.
        ScansFlow flow(0);
        flow.stack.coverInTheBackground();
        flow.tap(dvtest::Driver::centreInWindow(*flow.page->newPlaceholderView()->otherButton()));
        ASSERT_TRUE(flow.editor());
        // The index equal to cellCount() is one past the last counted cell; tapping there is what
        // brings up the photo sheet.
        flow.tapItem(flow.editor()->galleryView()->cellCount());
        const auto photo = flow.editor()->photoActionSheet();
        // The photo sheet object wraps the action sheet, so both are asserted before the inner one
        // is listened to.
        ASSERT_TRUE(photo && photo->actionSheet());
        const auto sheet = photo->actionSheet();
        ASSERT_TRUE(sheet->isVisible());
        const auto heard = listen(*sheet);
        flow.stack.pressF2();
        expectClosedThroughCancel(sheet, *heard);
        EXPECT_TRUE(covered(flow.stack));
    }
}

// The copy bubble over a row of the open document's text, and the row it lights, go as the cover
// comes: they stood over the text again once the cover went. The phone shows the text turned
// (F3), the tablet by the switch in its bar.
TEST(BackgroundSheets, TheOpenDocumentsCopyBubbleGoesWithTheCover) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        ListHarness harness(idiom);
        const auto container = openDocumentWithCover(harness);
        ASSERT_TRUE(container);
        const auto text = harness.tapTheTextsFirstRow(*container);
        ASSERT_TRUE(text);
        const auto& table = text->tableView();
        // The bubble is held by its own pointer so that its view can be checked even after the
        // data source has let go of it.
        const auto bubble = text->dataSource()->popover();
        ASSERT_TRUE(bubble && bubble->view() && bubble->view()->window());
        // Without a bubble on screen and a lit row to begin with, the checks after F2 would pass
        // while proving nothing.
        ASSERT_FALSE(table->indexPathsForSelectedRows().empty());

        harness.pressF2();
        EXPECT_TRUE(covered(harness));
        // A bubble with no view and one whose view is in no window both count as gone.
        EXPECT_FALSE(bubble->view() && bubble->view()->window()) << "the bubble is gone";
        EXPECT_FALSE(text->dataSource()->popover());
        EXPECT_TRUE(table->indexPathsForSelectedRows().empty()) << "no row stays lit";

        // The second F2 takes the cover away again, and the settling time lets anything that would
        // come back appear before the checks are repeated.
        harness.pressF2();
        harness.settle(1);
        ASSERT_FALSE(covered(harness));
        // Nothing stands over the text after the cover.
        EXPECT_FALSE(text->dataSource()->popover());
        EXPECT_FALSE(bubble->view() && bubble->view()->window());
        EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    }
}

} // namespace
