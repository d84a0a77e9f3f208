/*
 * Drives the landscape text view through a test window with taps, long presses and scrolls, and
 * checks which rows it shows, where the copy bubble stands and what reaches the pasteboard. The
 * fixture puts one view over three sample groups in the window, and its helpers turn a section and
 * row into a touch and read back the bubble's row. Two tests outside the fixture build their own
 * content: a note taller than the screen, and a bare table for the bubble's placement. Input is
 * followed by a settle before anything is checked.
 */
#include "viewing/DocumentAttributeGroupDataSource.h"

#include "ListTestSupport.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/EditMenuView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentAttributeFunctions.h"
#include "templates/core/DocumentAttributeItem1.h"
#include "viewing/DocumentAttributeCellHorizontal.h"
#include "viewing/DocumentLandscapeView.h"

#include <functional>
#include <gtest/gtest.h>

using namespace templates;
using viewingtest::ListHarness;

namespace {

// The landscape text view of a few rows in the window: row 1 of the first group can become the
// copy responder, the others copy through the bubble.
class TextViewFixture : public ::testing::Test {
protected:
    // The sample holds content that must be dropped as well as shown: the empty "Пусто" row and
    // the last group, whose only value is null. Indexes in the tests count what is left, so {0, 1}
    // is the selectable card number and {1, 0} the series and number pair. The pasteboard is
    // cleared so that text from an earlier test can't satisfy a copy check.
    void SetUp() override {
        auto selectable = DocumentAttributeItem1Make("Номер", "4276 3800 1234 5678");
        selectable->setCanBecomeCopyResponder(true);
        groups = {
            DocumentAttributeGroupMake("Карта", {DocumentAttributeItem1Make("Банк", "Сбербанк"), selectable,
                                                 DocumentAttributeItem1Make("Пусто", "")}),
            DocumentAttributeGroupMake("", {DocumentAttributeItem05Make("Серия", "Номер", "45 06", "123456"),
                                            DocumentAttributeItem1Make("Заметки", "Строка 1\nСтрока 2")}),
            DocumentAttributeGroupMake("Пустая группа", {DocumentAttributeItem1Make("a", std::nullopt)})};
        view = DocumentLandscapeView::initWithAttributeGroups(groups);
        view->setFrame(harness.host().window()->bounds());
        harness.host().window()->addSubview(view);
        harness.settle();
        services::Pasteboard::general().resetForTesting();
    }
    void TearDown() override { view->removeFromSuperview(); }

    // The row's rectangle is in the table's coordinates, so the point is converted before the tap.
    // The assertion returns from this helper only, so a missing row is reported as a failure while
    // the calling test goes on.
    void tapRow(int section, int row) {
        const auto rect = view->tableView()->rectForRow({section, row});
        ASSERT_TRUE(rect);
        // The title column: away from a selectable value.
        const auto point = view->tableView()->convertPointToView({20, rect->midY()}, nullptr);
        harness.host().tap(point);
        harness.settle();
    }
    // A popover that no longer has a view counts as hidden, the same as no popover at all.
    std::optional<ui::IndexPath> popoverRow() const {
        const auto& popover = view->dataSource()->popover();
        return popover && popover->view() ? std::optional(popover->indexPath()) : std::nullopt;
    }

    // Declared first, so it is destroyed last, after the groups and the view that stood in its
    // window.
    ListHarness harness;
    std::vector<GroupPointer> groups;
    std::shared_ptr<DocumentLandscapeView> view;
};

// Three groups go in and two sections come out; the first keeps two of its three rows because the
// empty value is skipped.
TEST_F(TextViewFixture, SectionsAndRowsAreTheNonEmptyOnes) {
    auto& table = *view->tableView();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 2);
    EXPECT_EQ(table.numberOfRows(1), 2);
    auto& source = *view->dataSource();
    EXPECT_EQ(source.heightForHeader(table, 0), 25);
    EXPECT_EQ(source.heightForHeader(table, 1), 0) << "an untitled group has no band";
    EXPECT_FALSE(source.viewForHeader(table, 1));
    EXPECT_EQ(source.heightForRow(table, {1, 0}), DocumentAttributeCellHorizontal05::height());
    EXPECT_GE(*source.heightForRow(table, {0, 0}), DocumentAttributeCellHorizontal1::kMinimumHeight);
    EXPECT_GT(*source.heightForRow(table, {1, 1}), *source.heightForRow(table, {0, 0}))
        << "two lines are taller";
}

// The steps share one view, so their order matters: each expected bubble depends on where the step
// before left it. The second tap on {0, 0} hides the bubble, so the third step starts from none,
// while the fourth starts with it on {1, 0}.
TEST_F(TextViewFixture, TapsShowMoveAndHideTheBubble) {
    struct Step {
        int section;
        int row;
        std::optional<ui::IndexPath> bubble;
    };
    const Step steps[] = {
        {0, 0, ui::IndexPath{0, 0}}, // shown
        {0, 0, std::nullopt},        // the same row again hides it
        {1, 0, ui::IndexPath{1, 0}}, // shown again
        {1, 1, ui::IndexPath{1, 1}}, // another row moves it
    };
    for (const auto& step : steps) {
        tapRow(step.section, step.row);
        EXPECT_EQ(popoverRow(), step.bubble) << "after a tap on " << step.section << "," << step.row;
    }
}

TEST_F(TextViewFixture, ATapOnTheBubbleCopiesTheRowsText) {
    tapRow(1, 0);
    ASSERT_TRUE(popoverRow());
    // Taken before the tap, because afterwards the data source is expected to have no bubble to
    // ask for.
    const auto bubble = view->dataSource()->popover()->view();
    harness.host().tap(dvtest::Driver::centreInWindow(*bubble));
    harness.settle(1);
    // A two-field row is copied as its values joined by a space, "45 06" and "123456", without
    // their titles.
    EXPECT_EQ(services::Pasteboard::general().string(), "45 06 123456");
    EXPECT_FALSE(popoverRow());
    EXPECT_FALSE(bubble->superview()) << "the bubble goes after the copy";
}

// Starts with the bubble on a plain row, so the tap on the selectable row has to do two things:
// remove the bubble and make the cell the copy responder. A second tap on that row undoes the
// state in both the data source and the cell.
TEST_F(TextViewFixture, ASelectableRowBecomesTheCopyResponderInsteadOfTheBubble) {
    tapRow(0, 0);
    ASSERT_TRUE(popoverRow());
    tapRow(0, 1);
    EXPECT_FALSE(popoverRow()) << "the bubble gives way";
    EXPECT_EQ(view->dataSource()->copyResponderIndexPath(), (ui::IndexPath{0, 1}));
    const auto cell =
        std::dynamic_pointer_cast<DocumentAttributeCellHorizontal1>(view->tableView()->cellForRow({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isCopyResponder());
    // The whole value is selected, all 19 characters with the spaces between the digit groups.
    EXPECT_EQ(cell->valueTextView()->selectedRange().length, core::text::length("4276 3800 1234 5678"));
    tapRow(0, 1);
    EXPECT_FALSE(view->dataSource()->copyResponderIndexPath()) << "a second tap ends the copy state";
    EXPECT_FALSE(cell->isCopyResponder());
}

// Unlike a tap, which toggles, a repeated long press on the same row must leave the bubble
// standing.
TEST_F(TextViewFixture, ALongPressShowsTheBubbleAndKeepsItOnItsRow) {
    const auto rect = *view->tableView()->rectForRow({1, 1});
    const auto point = view->tableView()->convertPointToView({20, rect.midY()}, nullptr);
    harness.host().longPress(point, 0.8);
    harness.settle();
    EXPECT_EQ(popoverRow(), (ui::IndexPath{1, 1}));
    harness.host().longPress(point, 0.8);
    harness.settle();
    EXPECT_EQ(popoverRow(), (ui::IndexPath{1, 1})) << "a long press on the bubble's row leaves it";
}

// The bubble stands on one row, and only that row is lit: a long press on another row after a tap
// moves the light with the bubble, whichever row was lit before.
TEST_F(TextViewFixture, OnlyTheBubblesRowIsLit) {
    const auto longPressRow = [&](int section, int row) {
        const auto rect = *view->tableView()->rectForRow({section, row});
        harness.host().longPress(view->tableView()->convertPointToView({20, rect.midY()}, nullptr), 0.8);
        harness.settle();
    };
    const struct {
        const char* name;
        std::function<void()> first;
    } cases[] = {
        {"a tap", [&] { tapRow(0, 0); }},
        {"a long press", [&] { longPressRow(0, 0); }},
    };
    // Both cases run on the same view. The copy at the end of a pass clears the bubble and the
    // selection, so the next pass can start by showing the bubble on {0, 0} again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.first();
        ASSERT_EQ(popoverRow(), (ui::IndexPath{0, 0}));
        longPressRow(1, 1);
        EXPECT_EQ(popoverRow(), (ui::IndexPath{1, 1}));
        EXPECT_EQ(view->tableView()->indexPathsForSelectedRows(), (std::vector<ui::IndexPath>{{1, 1}}));
        EXPECT_FALSE(view->tableView()->cellForRow({0, 0})->isSelected());
        // Copying ends it: nothing stays lit.
        harness.host().tap(dvtest::Driver::centreInWindow(*view->dataSource()->popover()->view()));
        harness.settle(1);
        EXPECT_EQ(services::Pasteboard::general().string(), "Строка 1\nСтрока 2");
        EXPECT_TRUE(view->tableView()->indexPathsForSelectedRows().empty());
    }
}

TEST_F(TextViewFixture, AScrollEndsTheCopyState) {
    tapRow(0, 0);
    ASSERT_TRUE(popoverRow());
    // A move of 10 is enough to dismiss the bubble; the row need not leave the screen.
    view->tableView()->setContentOffset({0, 10});
    harness.settle();
    EXPECT_FALSE(popoverRow());
}

// A note taller than the screen, selected whole by a tap on its row, offers Copy where it can be
// seen and tapped: the menu stood under the selection, past the bottom of the screen.
TEST(LongNoteCopy, ANoteTallerThanTheScreenOffersItsCopyOnTheScreen) {
    ListHarness harness;
    std::string note;
    for (int line = 1; line <= 60; ++line)
        note += "Строка " + std::to_string(line) + "\n";
    auto notes = DocumentAttributeItem1Make("Заметки", note);
    notes->setCanBecomeCopyResponder(true);
    const auto view = DocumentLandscapeView::initWithAttributeGroups(
        {DocumentAttributeGroupMake("", {DocumentAttributeItem1Make("Название", "Дом"), notes})});
    const auto window = harness.host().window();
    view->setFrame(window->bounds());
    window->addSubview(view);
    harness.settle();
    services::Pasteboard::general().resetForTesting();
    const auto row = *view->tableView()->rectForRow({0, 1});
    ASSERT_GT(row.height(), window->bounds().height()) << "the note must be taller than the screen";
    // Taps 60 below the row's top, not at its middle as tapRow does, since the middle of so tall a
    // row may lie off the screen.
    harness.host().tap(view->tableView()->convertPointToView({20, row.y() + 60}, nullptr));
    harness.settle(1);
    const auto bubble = std::dynamic_pointer_cast<ui::EditMenuView>(window->editMenu().view());
    ASSERT_TRUE(bubble);
    // The bubble's bounds are in its own coordinates, so they are converted before being compared
    // with the window's.
    const gfx::Rect shown = bubble->convertRectToView(bubble->bounds(), nullptr);
    EXPECT_TRUE(window->bounds().contains(shown.origin)) << "its top on the screen";
    EXPECT_LE(shown.maxY(), window->bounds().height()) << "its bottom on the screen";
    ASSERT_EQ(bubble->items().size(), 1u);
    harness.host().tap(bubble->convertRectToView(bubble->itemRect(0), nullptr).center());
    harness.settle(1);
    // The note was built with a newline after each line, and the copy is expected without the last
    // one, ending in "Строка 60".
    EXPECT_EQ(services::Pasteboard::general().string(), note.substr(0, note.size() - 1)) << "the note, trimmed";
    view->removeFromSuperview();
}

// Asks the popover for its geometry directly, without any taps. Twelve rows give row 5 several
// rows above it, while row 0 has none. For example, a bubble 40 high goes to y 180 for a row that
// starts at 220; turned under a row that starts at 0 and is 44 high, it goes to y 44.
TEST(CopyPopoverPlacementTest, SitsAboveItsRowOrTurnedUnderItWithoutRoom) {
    ListHarness harness;
    const auto table = ui::TableView::create(harness.host().window()->bounds());
    harness.host().window()->addSubview(table);
    std::vector<ItemPointer> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(DocumentAttributeItem1Make("Поле", "Значение " + std::to_string(i)));
    auto source = HorizontalAttributeGroupDataSource({DocumentAttributeGroupMake("", items)});
    table->setDataSource(source);
    table->setTableDelegate(source);
    harness.settle();
    const auto popover = CopyPopover::initWithTableView(table, {0, 0}, {});
    const double height = popover->view()->sizeThatFits({}).height;
    ASSERT_GT(height, 0);
    EXPECT_TRUE(popover->isPopoverRotatedWithIndexPath({0, 0})) << "no room above the first row";
    const auto row0 = *table->rectForRow({0, 0});
    EXPECT_DOUBLE_EQ(popover->popoverPointWithIndexPath({0, 0}).y, row0.origin.y + row0.size.height);
    const auto row5 = *table->rectForRow({0, 5});
    EXPECT_FALSE(popover->isPopoverRotatedWithIndexPath({0, 5}));
    EXPECT_DOUBLE_EQ(popover->popoverPointWithIndexPath({0, 5}).y, row5.origin.y - height);
    // Centred across the table: in one 320 wide, a bubble 100 wide starts at 160 - 50 = 110.
    EXPECT_DOUBLE_EQ(popover->popoverPointWithIndexPath({0, 5}).x,
                     table->bounds().size.width / 2 - popover->view()->sizeThatFits({}).width / 2);
    table->removeFromSuperview();
}

} // namespace
