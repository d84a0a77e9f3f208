#include "ListTestSupport.h"
#include "ScansFlowSupport.h"
#include "app/AppResumeViewController.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertBase.h"
#include "support/ui/HeardAlert.h"
#include "viewing/DisplayScanGalleryViewController.h"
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
    const auto cover =
        std::dynamic_pointer_cast<ui::NavigationController>(stack.navigation()->presentedViewController());
    return cover && std::dynamic_pointer_cast<AppResumeViewController>(cover->topViewController());
}

void expectClosedThroughCancel(const std::shared_ptr<ui::ActionSheet>& sheet,
                               const dvtest::HeardAlert& heard) {
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(heard.clicked.empty()) << "nothing chosen";
    EXPECT_EQ(heard.dismissed, std::vector<int>{sheet->cancelButtonIndex()});
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "nothing stays over the cover";
}

TEST(BackgroundSheets, TheOpenDocumentsSendSheetGoesThroughItsCancel) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        ListHarness harness(idiom);
        const auto outbox = harness.dataDirectory() / "outbox";
        std::filesystem::create_directories(outbox);
        services::MailOutbox::shared().setFolder(outbox);
        harness.folder->addDocuments({viewingtest::sample("0-full.json")});
        harness.skipBackupReminder();
        harness.showList();
        harness.coverInTheBackground();
        harness.host().tap(harness.itemCenter(0));
        harness.settle(1);
        const auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
            harness.list->presentedContainer());
        ASSERT_TRUE(container);
        ASSERT_EQ(container->parentViewController(), harness.list) << "the document is a child of the list";

        // "^", then "E-mail".
        const auto panel = container->containerView()->sendPanel();
        harness.host().tap(panel->convertPointToView({10, 10}, nullptr));
        harness.settle();
        harness.host().tap(dvtest::Driver::centreInWindow(*panel->emailButton()));
        harness.settle();
        const auto sheet = container->sendByEmailActionSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        const auto heard = listen(*sheet);

        harness.pressF2();
        expectClosedThroughCancel(sheet, *heard);
        EXPECT_FALSE(container->sendByEmailActionSheet()) << "dropped";
        EXPECT_TRUE(covered(harness));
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
        ScansFlow flow(0);
        flow.stack.coverInTheBackground();
        flow.tap(dvtest::Driver::centreInWindow(*flow.page->newPlaceholderView()->otherButton()));
        ASSERT_TRUE(flow.editor());
        flow.tapItem(flow.editor()->galleryView()->cellCount());
        const auto photo = flow.editor()->photoActionSheet();
        ASSERT_TRUE(photo && photo->actionSheet());
        const auto sheet = photo->actionSheet();
        ASSERT_TRUE(sheet->isVisible());
        const auto heard = listen(*sheet);
        flow.stack.pressF2();
        expectClosedThroughCancel(sheet, *heard);
        EXPECT_TRUE(covered(flow.stack));
    }
}

} // namespace
