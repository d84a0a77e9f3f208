/*
 * Follows cells through a reuse pool: a factory registered under an identifier makes them, the
 * test files them under index paths, and recycling returns them for a later dequeue. The second
 * test covers lookup by path and by cell, and an identifier with no factory.
 */
#include "platform/ui/ReusableCells.h"

#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ui::IndexPath;

class CountingCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CountingCell> create() { return ui::make<CountingCell>(); }
    int reused{0};
    void prepareForReuse() override { ++reused; }

protected:
    using TableViewCell::TableViewCell;
};

TEST(ReusableCellsTest, ARecycledCellComesBackPlainAndPreparedForReuse) {
    int made = 0;
    ui::ReusableCells<CountingCell> cells([](CountingCell& cell) { cell.setAlpha(1); });
    cells.registerCell("row", [&made] {
        ++made;
        return CountingCell::create();
    });
    auto parent = ui::View::create();
    auto first = cells.dequeue("row");
    EXPECT_EQ(first->reuseIdentifier(), "row");
    parent->addSubview(first);
    first->setSelected(true);
    first->setHighlighted(true);
    first->setAlpha(0);
    // Dequeuing alone is not relied on to mark a cell as shown; this entry is what the recycling
    // below compares with the wanted paths.
    cells.shown()[{0, 3}] = first;

    cells.recycleAllBut({{0, 3}});
    EXPECT_EQ(cells.at({0, 3}), first) << "a wanted cell stays";
    cells.recycleAllBut({{0, 4}});
    EXPECT_EQ(cells.at({0, 3}), nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(first->isHighlighted());
    EXPECT_EQ(first->alpha(), 1) << "the list's own reset ran";

    EXPECT_EQ(cells.dequeue("row"), first);
    // One trip through the pool prepares the cell exactly once; the count doesn't pin whether that
    // happens on recycling or on dequeuing.
    EXPECT_EQ(first->reused, 1);
    EXPECT_NE(cells.dequeue("row"), first) << "the pool is empty again: a new cell";
    EXPECT_EQ(made, 2);
}

TEST(ReusableCellsTest, FindsShownCellsBothWaysAndRefusesUnknownIdentifiers) {
    ui::ReusableCells<CountingCell> cells;
    cells.registerCell("row", [] { return CountingCell::create(); });
    auto a = cells.dequeue("row");
    auto b = cells.dequeue("row");
    // Given out of order on purpose: {0, 2} sorts before {1, 0}, so the paths and the cells must
    // both list b first.
    cells.rename({{{1, 0}, a}, {{0, 2}, b}});
    EXPECT_EQ(cells.paths(), (std::vector<IndexPath>{{0, 2}, {1, 0}}));
    EXPECT_EQ(cells.cells(), (std::vector<std::shared_ptr<CountingCell>>{b, a}));
    EXPECT_EQ(cells.pathOf(*a), (IndexPath{1, 0}));
    EXPECT_EQ(cells.pathOf(*CountingCell::create()), std::nullopt);
    cells.recycleAll();
    EXPECT_TRUE(cells.paths().empty());
    EXPECT_THROW(cells.dequeue("header"), std::logic_error);
}

} // namespace
