/*
 * Runs a collection view in a window, with its data source, touches and animations, on a clock
 * that the tests move by hand. One object is both data source and delegate: it owns the numbers
 * shown and records what the grid reports, while the cells write their number on a label, so a
 * test can read off which item stands where. After a new offset, frame or reload the tests run a
 * layout pass before they look; for animations and long presses they run the loop. One test leaves
 * the grid aside and asks the flow layout alone for frames.
 */
#include "platform/ui/CollectionView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::IndexPath;
using ui::TouchPhase;

// Its image has a second picture for the highlighted state, so a test can see whether a highlight
// travels from the cell down to the views in its content view.
class NumberCell : public ui::CollectionViewCell {
public:
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::ImageView> image;
    int reuses{0};
    void init() override {
        CollectionViewCell::init();
        image = ui::ImageView::create(gfx::Image::solid(gfx::Color::black(), {4, 4}));
        image->setHighlightedImage(gfx::Image::solid(gfx::Color::white(), {4, 4}));
        contentView()->addSubview(image);
        label = ui::Label::create();
        contentView()->addSubview(label);
    }
    void prepareForReuse() override { ++reuses; }

protected:
    using CollectionViewCell::CollectionViewCell;
};

// Sixty numbered items in one section, three per row of a 320-point grid.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    // The index is the item's place, the value the number it shows. They start out equal, so after
    // a change the text tells where an item came from.
    std::vector<int> items;
    std::vector<std::pair<IndexPath, IndexPath>> moves;
    std::vector<IndexPath> selections;
    int made{0};

    int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, IndexPath path) override {
        auto cell = std::static_pointer_cast<NumberCell>(view.dequeueReusableCell("number", path));
        // Written at each call, since a dequeued cell may still carry the number of the item it
        // showed before.
        cell->label->setText(std::to_string(items[static_cast<std::size_t>(path.item)]));
        return cell;
    }
    bool canMoveItem(ui::CollectionView&, IndexPath) override { return true; }
    void moveItem(ui::CollectionView&, IndexPath from, IndexPath to) override {
        moves.push_back({from, to});
        const int moved = items[static_cast<std::size_t>(from.item)];
        // The target counts places with the moved item already taken out. Moving place 1 to 7 in 0
        // 1 2 3 4 5 6 7 8 first leaves 0 2 3 4 5 6 7 8, then gives 0 2 3 4 5 6 7 1 8.
        items.erase(items.begin() + from.item);
        items.insert(items.begin() + to.item, moved);
    }
    void didSelectItem(ui::CollectionView& view, IndexPath path) override {
        EXPECT_EQ(view.indexPathsForSelectedItems(), std::vector<IndexPath>{path}) << "selected before told";
        selections.push_back(path);
    }
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, IndexPath) override {
        return gfx::Size{90, 120};
    }
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView&, int) override {
        return gfx::EdgeInsets{10, 10, 10, 10};
    }
};

class Collections : public ::testing::Test {
protected:
    // The loop and the animator are shared between tests, so both are reset before anything is
    // built. The cell factory is registered before the source that dequeues by its name is set,
    // and the closing layout pass makes the first screen's cells, which the tests use straight
    // away.
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::Animator::main().resetForTesting();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        grid = ui::CollectionView::create(Rect(0, 0, 320, 568));
        grid->registerCell("number", [this] {
            ++source->made;
            return ui::make<NumberCell>();
        });
        for (int i = 0; i < 60; ++i)
            source->items.push_back(i);
        grid->setCollectionDelegate(source);
        grid->setDataSource(source);
        window->addSubview(grid);
        window->runLayoutPass();
    }
    // The shared loop gets its steady clock back; on the manual one, time would stand still for a
    // later test that expects it to pass.
    void TearDown() override {
        ui::Animator::main().resetForTesting();
        loop.resetForTesting();
        loop.useSteadyClock();
    }
    // An item off screen has no cell and reads as "(none)". The cast holds because the one factory
    // registered makes nothing but NumberCell.
    std::string textAt(IndexPath path) {
        auto cell = std::static_pointer_cast<NumberCell>(grid->cellForItem(path));
        return cell ? cell->label->text() : "(none)";
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::CollectionView> grid;
    std::shared_ptr<Grid> source = std::make_shared<Grid>();
};

TEST_F(Collections, TheFlowLayoutFillsRowsAndOnlyVisibleItemsHaveCells) {
    // Three 90-point items in 300 points of room: 15 points between them.
    const struct {
        int item;
        Rect frame;
    } cases[] = {{0, Rect(10, 10, 90, 120)},
                 {1, Rect(115, 10, 90, 120)},
                 {2, Rect(220, 10, 90, 120)},
                 {3, Rect(10, 140, 90, 120)},
                 {59, Rect(220, 10 + 19 * 130, 90, 120)}};
    for (const auto& c : cases)
        EXPECT_EQ(grid->frameForItem({0, c.item}), c.frame) << c.item;
    EXPECT_EQ(grid->contentSize(), (gfx::Size{320, 10 + 20 * 130 - 10 + 10}));
    // x 120 lies in the second column (115 to 205) and y 150 in the second row (140 to 260), hence
    // item 4; x 107 falls in the gap between 100 and 115.
    EXPECT_EQ(grid->indexPathForItemAtPoint({120, 150}), (IndexPath{0, 4}));
    EXPECT_EQ(grid->indexPathForItemAtPoint({107, 150}), std::nullopt) << "between items";

    // Five rows meet the first screen.
    EXPECT_EQ(grid->visibleCells().size(), 15u);
    const int made = source->made;
    // Row 9 ends at exactly 1300 and row 10 starts at 1310, so the screen down to 1868 meets rows
    // 10 to 14, items 30 to 44: fifteen cells again, as many as were scrolled off.
    grid->setContentOffset({0, 1300});
    window->runLayoutPass();
    EXPECT_EQ(textAt({0, 30}), "30");
    EXPECT_EQ(textAt({0, 0}), "(none)");
    EXPECT_EQ(source->made, made) << "cells scrolled off are reused";
}

TEST_F(Collections, AnOffsetPastTheNewEndComesBackToIt) {
    // At the end of 20 rows; then the grid widens (the device turns) to 5 per row: 12 rows.
    const double portraitEnd = grid->maximumContentOffset().y;
    grid->setContentOffset({0, portraitEnd});
    window->runLayoutPass();
    grid->setFrame(Rect(0, 0, 568, 320));
    window->runLayoutPass();
    // The content shrinks from 2610 points to 10 + 12 * 130 = 1570, while the old offset was 2610
    // - 568 = 2042. Left there, the screen would lie wholly past the last row.
    EXPECT_LT(grid->maximumContentOffset().y, portraitEnd);
    EXPECT_EQ(grid->contentOffset().y, grid->maximumContentOffset().y) << "the last row shows";
    EXPECT_EQ(textAt({0, 59}), "59");
    EXPECT_FALSE(grid->visibleCells().empty());

    // Fewer items: the end comes nearer, and the offset with it.
    source->items.resize(10);
    grid->reloadData();
    window->runLayoutPass();
    EXPECT_EQ(grid->contentOffset().y, grid->maximumContentOffset().y);
    EXPECT_EQ(textAt({0, 9}), "9");

    // An offset within the content stays where it was.
    source->items.resize(60);
    grid->reloadData();
    window->runLayoutPass();
    grid->setContentOffset({0, 300});
    grid->setFrame(Rect(0, 0, 320, 568));
    window->runLayoutPass();
    EXPECT_EQ(grid->contentOffset().y, 300);
}

// A section's last row that has room for more keeps to the columns of the full rows: its items
// start at the left, as far apart as in a full row, never spread over the whole width.
TEST(FlowLayout, AShortLastRowKeepsToTheColumnsOfAFullRow) {
    ui::CollectionViewFlowLayout layout;
    layout.sectionInset = {10, 10, 10, 10};
    // The minimum decides how many items fit: 3 * 90 + 2 * 10 = 290 goes into 300. The room left
    // over then widens the gaps to (300 - 270) / 2 = 15.
    layout.minimumInteritemSpacing = 10;
    // 300 points of room: three 90-point items with 15 points between them.
    const struct {
        const char* what;
        double itemWidth;
        std::vector<int> counts;
        IndexPath item;
        double x;
    } cases[] = {
        {"the first of two in the last row", 90, {5}, {0, 3}, 10},
        {"the second of two in the last row", 90, {5}, {0, 4}, 115},
        {"one alone in the last row", 90, {4}, {0, 3}, 10},
        {"a full last row", 90, {6}, {0, 5}, 220},
        {"the second of two in a section's only row", 90, {2}, {0, 1}, 115},
        {"one alone in a section's only row", 90, {1}, {0, 0}, 10},
        {"the second section's short row", 90, {3, 2}, {1, 1}, 115},
        // 140-point items, two to a row with 20 between them.
        {"wider items, the last row alone", 140, {3}, {0, 2}, 10},
        {"wider items, a full row", 140, {3}, {0, 1}, 170},
        // Items that fill a row alone are centred on it, the last one too.
        {"an item a row holds alone", 200, {2}, {0, 1}, 60},
    };
    for (const auto& c : cases) {
        layout.itemSize = {c.itemWidth, 120};
        // One layout serves the cases in turn, so prepare has to replace the frames of the case
        // before. A lone 200-point item lands at 10 + (300 - 200) / 2 = 60.
        layout.prepare(320, c.counts, {});
        const auto frame = layout.frameOf(c.item);
        ASSERT_TRUE(frame) << c.what;
        EXPECT_DOUBLE_EQ(frame->x(), c.x) << c.what;
    }
}

TEST_F(Collections, ATapSelectsAndTheHighlightReachesTheImages) {
    auto cell = std::static_pointer_cast<NumberCell>(grid->cellForItem({0, 4}));
    // The point lies inside item 4. The clock stands still between touch down and up, so no long
    // press can come in between.
    window->sendTouch(TouchPhase::Began, {150, 200}, loop.now());
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_TRUE(cell->image->isHighlighted());
    window->sendTouch(TouchPhase::Ended, {150, 200}, loop.now());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(source->selections, (std::vector<IndexPath>{{0, 4}}));
    grid->deselectItem({0, 4}, false);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(source->selections.size(), 1u);
}

TEST_F(Collections, BatchUpdatesAnimateToTheNewOrderThenComplete) {
    bool completed = false;
    grid->performBatchUpdates(
        [&] {
            source->items.erase(source->items.begin()); // 0 goes
            source->items.insert(source->items.begin() + 2, 100);
            // The delete counts in the old order, the insert in the new one: 0 1 2 3 becomes 1 2
            // 3, then 1 2 100 3. The source changes in the same block, so the grid finds the new
            // numbers when it asks for cells.
            grid->deleteItems({{0, 0}});
            grid->insertItems({{0, 2}});
        },
        [&](bool finished) { completed = finished; });
    EXPECT_EQ(textAt({0, 0}), "1");
    EXPECT_EQ(textAt({0, 1}), "2");
    EXPECT_EQ(textAt({0, 2}), "100");
    EXPECT_EQ(textAt({0, 3}), "3");
    // This cell shows 1 and came from the second column, so it is drawn moving from x 115 to x 10.
    auto moving = grid->cellForItem({0, 0});
    EXPECT_EQ(moving->frame(), Rect(10, 10, 90, 120)) << "the model is at its new place at once";
    EXPECT_NE(moving->presentationFrame(), moving->frame()) << "drawn on its way there";
    EXPECT_FALSE(completed);
    loop.runFor(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(moving->presentationFrame(), moving->frame());
}

TEST_F(Collections, ALongPressDragReordersAndReportsOneMove) {
    const Point start = grid->frameForItem({0, 1})->center();
    const Point target = grid->frameForItem({0, 7})->center();
    window->sendTouch(TouchPhase::Began, start, loop.now());
    loop.runFor(0.6);
    ASSERT_TRUE(grid->isReordering() == false) << "reordering is off by default";
    // The press is ended before reordering is turned on, so that the next one starts afresh.
    window->sendTouch(TouchPhase::Cancelled, start, loop.now());

    grid->setReorderingEnabled(true);
    window->sendTouch(TouchPhase::Began, start, loop.now());
    loop.runFor(0.6);
    ASSERT_TRUE(grid->isReordering());
    auto lifted = grid->cellForItem({0, 1});
    loop.runFor(0.3);
    EXPECT_EQ(lifted->transform(), gfx::AffineTransform::scale(1.1, 1.1));
    for (int step = 1; step <= 10; ++step) {
        loop.runFor(0.02);
        window->sendTouch(
            TouchPhase::Moved,
            {start.x + (target.x - start.x) * step / 10, start.y + (target.y - start.y) * step / 10},
            loop.now());
    }
    // Until the finger lifts, paths still count in the old order: the cell asked for as item 7 is
    // the one that slid into place 6.
    loop.runFor(0.5);
    // The others made room: item 7 now stands where item 6 was.
    EXPECT_EQ(grid->cellForItem({0, 7})->frame(), *grid->frameForItem({0, 6}));
    EXPECT_EQ(grid->contentOffset().y, 0) << "no scrolling away from the edges";
    window->sendTouch(TouchPhase::Ended, target, loop.now());
    loop.runFor(1);
    EXPECT_EQ(source->moves, (std::vector<std::pair<IndexPath, IndexPath>>{{{0, 1}, {0, 7}}}));
    EXPECT_FALSE(grid->isReordering());
    // By now the source holds 0 2 3 4 5 6 7 1 8, and the cells carried through the drag must agree
    // with it place by place.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(textAt({0, i}), std::to_string(source->items[static_cast<std::size_t>(i)])) << i;
    EXPECT_EQ(textAt({0, 7}), "1");
    EXPECT_EQ(lifted->frame(), *grid->frameForItem({0, 7}));
    EXPECT_TRUE(lifted->transform().isIdentity());

    // Held near the bottom edge the grid scrolls by itself.
    window->sendTouch(TouchPhase::Began, start, loop.now());
    loop.runFor(0.6);
    // This is 8 points above the grid's lower edge. The finger does not move again, so the
    // scrolling that follows comes from time passing alone.
    window->sendTouch(TouchPhase::Moved, {start.x, 560}, loop.now());
    loop.runFor(0.5);
    EXPECT_GT(grid->contentOffset().y, 100);
    window->sendTouch(TouchPhase::Ended, {start.x, 560}, loop.now());
    loop.runFor(1);
    EXPECT_EQ(source->moves.size(), 2u);
}

} // namespace
