/*
 * Checks the scans page on a test stack: its empty card, its grid on phone and tablet, its taps,
 * the release of its thumbnails and its look against stored pictures. Each test makes a harness
 * first, which fixes the idiom and language, then a ScansPage, whose constructor pushes the page
 * onto that harness and returns once it is filled and settled. Tests then read the page directly
 * or act on it through the harness's window.
 */
#include "viewing/ScansPageViewController.h"

#include "../app/AppScreenTestSupport.h"
#include "ViewingTestSupport.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/documents/DRuPassport.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"
#include "viewing/DisplayScanGalleryViewController.h"
#include "viewing/DocumentScanCollectionViewCell.h"

#include <gtest/gtest.h>

namespace {
namespace scans_page_view_controller {

using apptest::StackHarness;

struct Look {
    gfx::Idiom idiom;
    const char* language;
    // Ends a picture's name: a tablet in Ukrainian gives "-ipad-uk". Any idiom other than Pad
    // counts as a phone.
    std::string suffix() const {
        return std::string(idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
    }
};

constexpr Look kLooks[] = {
    {gfx::Idiom::Phone, "ru"}, {gfx::Idiom::Phone, "uk"}, {gfx::Idiom::Pad, "ru"}, {gfx::Idiom::Pad, "uk"}};

// A scans page over a document, pushed on the harness's stack as the container would show it.
struct ScansPage {
    explicit ScansPage(StackHarness& stack, std::size_t scanCount) {
        document = std::make_shared<model::DRuPassport>();
        std::vector<std::shared_ptr<model::DScan>> scans;
        // Widths grow by 100 from 900, so three scans are 900, 1000 and 1100 wide and a mix-up in
        // their order would be visible in the pictures.
        for (std::size_t i = 0; i < scanCount; ++i)
            scans.push_back(model::DScan::initWithImage(
                viewingtest::stripedPicture(900 + 100 * static_cast<int>(i), 1200)));
        document->setScans(scans);
        source = DocumentScanGalleryDataSource::create(document, Theme::viewScanThumbnailSize());
        page = ScansPageViewController::create();
        // The document and its data source are set before the push, and the page is filled only
        // once it is on the stack.
        page->setDocument(document);
        page->setScanGalleryDataSource(source);
        stack.push(page);
        // The page lies over the documents list's tinted blur.
        page->view()->setBackgroundColor(BlurLayer::blurOverlayColor());
        page->fillWithDocument(document);
        // Without an account queue to pass, since this passport is never saved.
        viewingtest::settleAll();
        StackHarness::settle(1.5);
    }

    std::shared_ptr<model::DRuPassport> document;
    // Holding the source also holds its cell models and through them the thumbnails, so these can
    // go only after this struct does.
    std::shared_ptr<DocumentScanGalleryDataSource> source;
    std::shared_ptr<ScansPageViewController> page;
};

// A null target view means window coordinates, which the harness's taps expect.
gfx::Point inWindow(const ui::View& view, gfx::Point point) {
    return view.convertPointToView(point, nullptr);
}

// The list is changed by calling the page's cellModels() directly, while the document itself stays
// without scans. One model must remove the card and an empty list must bring one back.
TEST(ScansPageViewControllerTest, TheCardShowsExactlyWhileTheListIsEmpty) {
    StackHarness stack;
    ScansPage scans(stack, 0);
    const auto& page = scans.page;
    ASSERT_TRUE(page->newPlaceholderView());
    EXPECT_EQ(page->newPlaceholderView()->title(), "НЕТ СКАНОВ");
    EXPECT_TRUE(page->newPlaceholderView()->superview());
    EXPECT_EQ(page->collectionView()->numberOfItems(0), 0);

    const auto model = DocumentScanCollectionViewCellModel::initWithImage(
        viewingtest::stripedPicture(300, 400), Theme::viewScanThumbnailSize());
    page->cellModels({model}, {ui::IndexPath::forRow(0, 0)});
    EXPECT_FALSE(page->newPlaceholderView());
    EXPECT_EQ(page->collectionView()->numberOfItems(0), 1);

    page->cellModels({}, {});
    ASSERT_TRUE(page->newPlaceholderView());
    const auto card = page->newPlaceholderView();
    // A second empty list in a row must leave the same card object in place, so the pointers are
    // compared.
    page->cellModels({}, {});
    EXPECT_EQ(page->newPlaceholderView(), card) << "one card, not a second";
}

TEST(ScansPageViewControllerTest, ThumbnailsAreFramedTilesOfTheScansInOrder) {
    StackHarness stack;
    ScansPage scans(stack, 3);
    const auto& grid = scans.page->collectionView();
    EXPECT_FALSE(scans.page->newPlaceholderView());
    ASSERT_EQ(grid->numberOfItems(0), 3);
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<DocumentScanCollectionViewCell>(
            grid->cellForItem(ui::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell) << row;
        EXPECT_TRUE(cell->showBorder());
        // Compares the model objects themselves, so a cell in the wrong place fails even if its
        // picture looks alike.
        EXPECT_EQ(cell->model(), scans.source->cellModels()[static_cast<std::size_t>(row)]);
        EXPECT_EQ(cell->bounds().size, (gfx::Size{137, 178}));
    }
    const auto first = grid->frameForItem(ui::IndexPath::forRow(0, 0));
    const auto second = grid->frameForItem(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->origin, (gfx::Point{16, 16}));
    EXPECT_EQ(second->y(), first->y()) << "two tiles a row on a 320-point screen";
    // The first tile ends at 16 + 137 = 153, so the second starts at 166 or later. Starting at 166
    // it would end at 303, within the 320 points of the row.
    EXPECT_GE(second->x() - (first->x() + first->width()), 13);
}

// The thumbnails live as long as the open document: once its page is closed and its scan list let
// go, nothing (cells, the grid's spare cells, drawn content) keeps one.
TEST(ScansPageViewControllerTest, ClosingThePageLetsEveryThumbnailGo) {
    StackHarness stack;
    // Weak pointers watch the thumbnails without keeping them alive, so an expired one proves that
    // its last owner has let go.
    std::vector<std::weak_ptr<const gfx::Image>> thumbnails;
    {
        // The inner block destroys the test's own shares of the page, source and document while
        // the harness lives on, so anything the harness still keeps would show. The window is
        // rendered before the page is popped so that drawn content exists and is covered too.
        ScansPage scans(stack, 3);
        ASSERT_EQ(scans.source->cellModels().size(), 3u);
        for (const auto& model : scans.source->cellModels())
            thumbnails.push_back(model->thumbnail());
        (void)dvtest::renderView(*stack.host().window(), 2);
        stack.navigation()->popViewController(false);
        StackHarness::settle(1.5);
    }
    // Pending work may still hold a thumbnail, so it is allowed to finish before the check.
    viewingtest::settleAll();
    for (std::size_t i = 0; i < thumbnails.size(); ++i)
        EXPECT_TRUE(thumbnails[i].expired()) << i;
}

TEST(ScansPageViewControllerTest, TheTabletGridCentresTwoTilesARow) {
    StackHarness stack(gfx::Idiom::Pad);
    ScansPage scans(stack, 3);
    auto& grid = *scans.page->collectionView();
    // The insets below follow from this width. Two tiles take 2 x 274 = 548 of the 768 points and
    // the insets 2 x 87.5 = 175, which leaves 45 between the tiles, the same as the top inset.
    ASSERT_EQ(grid.bounds().width(), 768);
    const auto insets = scans.page->insetForSection(grid, 0);
    ASSERT_TRUE(insets);
    EXPECT_DOUBLE_EQ(insets->left, 87.5);
    EXPECT_DOUBLE_EQ(insets->right, 87.5);
    EXPECT_EQ(insets->top, 45);
    EXPECT_EQ(scans.page->sizeForItem(grid, {}), (gfx::Size{274, 356}));
}

TEST(ScansPageViewControllerTest, TheDismissTapHearsOnlyTouchesBesideTheThumbnails) {
    StackHarness stack;
    ScansPage scans(stack, 1);
    int dismissed = 0;
    scans.page->addTapOnEmptySpaceRecognizer(
        ui::TapGestureRecognizer::create([&](ui::GestureRecognizer& tap) {
            // Only the end of a tap is counted, so other states reported for the same tap do not
            // add to the number.
            if (tap.state() == ui::GestureRecognizer::State::Ended)
                ++dismissed;
        }));
    const auto& grid = *scans.page->collectionView();
    const auto tile = *const_cast<ui::CollectionView&>(grid).frameForItem(ui::IndexPath::forRow(0, 0));
    // The middle of the tile: with a 137 x 178 tile at (16, 16) this is (84.5, 105) in the grid.
    stack.host().tap(inWindow(grid, {tile.x() + tile.width() / 2, tile.y() + tile.height() / 2}));
    StackHarness::settle();
    EXPECT_EQ(dismissed, 0) << "a thumbnail is not free space";
    const auto viewer =
        std::dynamic_pointer_cast<DisplayScanGalleryViewController>(stack.navigation()->topViewController());
    ASSERT_TRUE(viewer) << "it opens the viewer";
    EXPECT_EQ(viewer->initialImageIndex(), 0);
    // The viewer is closed so that the page is on top again to receive the second tap.
    stack.navigation()->popViewController(false);
    StackHarness::settle();
    // With a single scan, 100 points below its tile is free space: for the same tile, y is 16 +
    // 178 + 100 = 294.
    stack.host().tap(inWindow(grid, {tile.x() + tile.width() / 2, tile.y() + tile.height() + 100}));
    StackHarness::settle();
    EXPECT_EQ(dismissed, 1);
}

// Four looks, each empty and with three scans, make eight pictures. Every one gets a new harness,
// because idiom and language are given when it is made.
TEST(ScansPagePictures, EmptyAndFilled) {
    for (const Look look : kLooks) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{3}}) {
            StackHarness stack(look.idiom, look.language);
            ScansPage scans(stack, count);
            // For example, three scans on a Russian phone are compared with
            // "scans-page-filled-iphone-ru".
            const std::string name =
                std::string("scans-page-") + (count ? "filled" : "empty") + look.suffix();
            // A mismatch is recorded without stopping the loop, so one run reports each picture
            // that differs.
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*stack.host().window(), 2), name)) << name;
        }
    }
}

} // namespace scans_page_view_controller
} // namespace
