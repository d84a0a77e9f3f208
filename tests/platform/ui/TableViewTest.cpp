/*
 * Puts a table view with two sections in a window and checks it through one run: heights and
 * content size, the rectangle of a row or header, which rows have cells, cell reuse after a
 * scroll, and selection by touch and from code. One object serves as both data source and delegate
 * and logs the calls that matter for order, so the test reads the sequence back from its log.
 * Cells and offsets change only after a layout pass, so each scroll is followed by one before
 * cells are looked up. The steps build on each other: the touch part relies on the offset set
 * earlier.
 */
#include "platform/ui/TableView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
namespace table_view {

using gfx::Rect;
using ui::IndexPath;
using ui::TouchPhase;

// Two sections: a header of 30 and ten rows of 50, then a header of 20 and forty rows of 44.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::string> log;
    // Lets heightForRow tell whether a cell had already been requested when the table asked for a
    // height.
    int cellsAsked{0};
    ui::TableView* table{nullptr};

    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView&, int section) override { return section == 0 ? 10 : 40; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& view, IndexPath path) override {
        ++cellsAsked;
        auto cell = view.dequeueReusableCell("row");
        cell->textLabel()->setText(std::to_string(path.section) + "." + std::to_string(path.row()));
        return cell;
    }
    std::optional<double> heightForRow(ui::TableView&, IndexPath path) override {
        log.push_back(cellsAsked == 0 ? "height before cells" : "height");
        return path.section == 0 ? 50 : 44;
    }
    std::optional<double> heightForHeader(ui::TableView&, int section) override {
        return section == 0 ? 30 : 20;
    }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int) override { return ui::View::create(); }
    void didSelectRow(ui::TableView& view, IndexPath path) override {
        // The selection is read inside the callback, so a table that told the delegate first and
        // selected afterwards would fail here.
        EXPECT_EQ(view.indexPathsForSelectedRows(), std::vector<IndexPath>{path});
        log.push_back("select " + std::to_string(path.row()));
    }
};

TEST(TableViewTest, RowsHeadersReuseAndSelection) {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    auto window = ui::Window::create(Rect(0, 0, 320, 568));
    auto table = ui::TableView::create(Rect(0, 0, 320, 568));
    int made = 0;
    table->registerCell("row", [&made] {
        ++made;
        return ui::TableViewCell::create();
    });
    auto rows = std::make_shared<Rows>();
    table->setTableDelegate(rows);
    table->setDataSource(rows);
    window->addSubview(table);
    window->runLayoutPass();

    EXPECT_EQ(rows->log.front(), "height before cells");
    // 30 + 500 + 20 + 1760 gives 2310 points, which needs the heights of all fifty rows although
    // few of them have cells.
    EXPECT_EQ(table->contentSize().height, 30 + 500 + 20 + 40 * 44);
    const struct {
        IndexPath path;
        Rect rect;
    } cases[] = {
        {{0, 0}, Rect(0, 30, 320, 50)}, {{0, 9}, Rect(0, 480, 320, 50)}, {{1, 0}, Rect(0, 550, 320, 44)}};
    for (const auto& c : cases) {
        EXPECT_EQ(table->rectForRow(c.path), c.rect);
        EXPECT_EQ(table->indexPathForRowAtPoint(c.rect.center()), c.path);
    }
    EXPECT_EQ(table->indexPathForRowAtPoint({100, 10}), std::nullopt) << "a header is no row";
    EXPECT_EQ(table->rectForHeader(1), Rect(0, 530, 320, 20));

    // Rows on screen only; the ones off screen have no cell.
    EXPECT_TRUE(table->cellForRow({0, 0}));
    // Row 30 of the second section starts at 550 + 30 * 44 = 1870, far below the 568 points on
    // screen.
    EXPECT_FALSE(table->cellForRow({1, 30}));
    EXPECT_EQ(table->cellForRow({0, 3})->textLabel()->text(), "0.3");
    table->setContentOffset({0, 1500});
    window->runLayoutPass();
    EXPECT_EQ(table->cellForRow({1, 30})->textLabel()->text(), "1.30");
    // The window now shows 1500 to 2068. Section 1 starts its rows at 550, so row 21 (1474 to
    // 1518) is cut at the top and row 34 (2046 to 2090) at the bottom, which makes 14.
    EXPECT_EQ(table->visibleCells().size(), 14u) << "568 points of 44-point rows, cut at both ends";
    // The first screen needed 11 cells, ten rows and the first of section 1. Without reuse the
    // second screen would bring the count to 25.
    EXPECT_LE(made, 14) << "the cells scrolled off were reused";

    // A tap selects the row before the delegate hears of it; code selects silently.
    const auto rect = *table->rectForRow({1, 25});
    // Row 25 spans 1650 to 1694 in the content, so at offset 1500 its centre falls at 172 in the
    // window, the space in which sendTouch takes its point.
    const gfx::Point tap = table->convertPointToView(rect.center(), nullptr);
    window->sendTouch(TouchPhase::Began, tap, 1);
    EXPECT_TRUE(table->cellForRow({1, 25})->isHighlighted());
    window->sendTouch(TouchPhase::Ended, tap, 1.1);
    EXPECT_EQ(rows->log.back(), "select 25");
    EXPECT_TRUE(table->cellForRow({1, 25})->isSelected());
    // An unchanged log size after the calls below proves that neither selectRow nor deselectRow
    // reached didSelectRow.
    const std::size_t logged = rows->log.size();
    table->selectRow({1, 26}, false);
    // One row at a time: the tapped row gives its selection up to the one chosen from code.
    EXPECT_FALSE(table->cellForRow({1, 25})->isSelected());
    EXPECT_TRUE(table->cellForRow({1, 26})->isSelected());
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{1, 26}}));
    // Row 25 has already lost its selection, so this must leave row 26 selected.
    table->deselectRow({1, 25}, false);
    EXPECT_EQ(rows->log.size(), logged);
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{1, 26}}));
    loop.resetForTesting();
}

} // namespace table_view
} // namespace
