/*
 * Checks the bookkeeping of selected and touched items on its own, with no collection view around
 * it. The fixture plays the grid: it holds three cells and hands the selection a lookup that finds
 * a cell by its path, or nothing for an item off screen. The tests drive the selection through
 * that lookup and look at both the paths it remembers and the flags it leaves on the cells.
 */
#include "platform/ui/CellSelection.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using ui::IndexPath;

// Cells for the first three items of section 0; the others are off screen.
class Shown : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            auto cell = ui::make<ui::CollectionViewCell>();
            cells[{0, i}] = cell;
        }
    }
    ui::CollectionViewCell* cell(int item) { return cells.at(IndexPath{0, item}).get(); }
    // Null stands for an item without a cell, here whatever is not 0.0 to 0.2. The function reads
    // the fixture's map when it is called, so it must not outlive the fixture.
    ui::CellSelection::CellLookup lookup() {
        return [this](IndexPath path) {
            const auto found = cells.find(path);
            return found == cells.end() ? nullptr : found->second;
        };
    }
    std::map<IndexPath, std::shared_ptr<ui::CollectionViewCell>> cells;
    ui::CellSelection selection;
};

TEST_F(Shown, ATapDeselectsTheOthersFirstThenSelectsAndReportsInThatOrder) {
    selection.select({0, 0}, lookup());
    selection.select({5, 9}, lookup()); // off screen: remembered all the same
    EXPECT_TRUE(cell(0)->isSelected());
    std::vector<std::string> log;
    selection.tap(
        {0, 2}, lookup(),
        [&](IndexPath p) {
            log.push_back("deselect " + std::to_string(p.section) + "." + std::to_string(p.item));
        },
        [&](IndexPath p) {
            log.push_back("select " + std::to_string(p.section) + "." + std::to_string(p.item));
        });
    EXPECT_EQ(log, (std::vector<std::string>{"deselect 0.0", "deselect 5.9", "select 0.2"}));
    EXPECT_EQ(selection.selected(), (std::vector<IndexPath>{IndexPath{0, 2}}));
    EXPECT_FALSE(cell(0)->isSelected());
    EXPECT_TRUE(cell(2)->isSelected());
}

TEST_F(Shown, AReportThatClearsTheSelectionDoesNotUpsetTheTap) {
    selection.select({0, 0}, lookup());
    selection.select({0, 1}, lookup());
    int deselected = 0;
    // The report empties the very list the tap is working through. Both old items must still be
    // reported and 0.2 must end up selected, so a tap cannot lean on the live list between its
    // reports.
    selection.tap(
        {0, 2}, lookup(),
        [&](IndexPath) {
            ++deselected;
            selection.clear();
        },
        [](IndexPath) {});
    EXPECT_EQ(deselected, 2);
    EXPECT_EQ(selection.selected(), (std::vector<IndexPath>{IndexPath{0, 2}}));
}

TEST_F(Shown, TheHighlightFollowsTheFingerAndLeavesWithIt) {
    selection.highlight(IndexPath{0, 1}, lookup());
    EXPECT_TRUE(cell(1)->isHighlighted());
    selection.highlight(IndexPath{0, 2}, lookup());
    EXPECT_FALSE(cell(1)->isHighlighted());
    EXPECT_TRUE(cell(2)->isHighlighted());
    EXPECT_EQ(selection.touched(), (IndexPath{0, 2}));
    selection.highlight(std::nullopt, lookup());
    EXPECT_FALSE(cell(2)->isHighlighted());
    EXPECT_EQ(selection.touched(), std::nullopt);
}

TEST_F(Shown, MovedItemsKeepTheirSelectionAndItemsNotMappedLoseIt) {
    selection.select({0, 0}, lookup());
    selection.select({0, 1}, lookup());
    // Each pair is an old place and its new one. 0.0 is selected and goes to 0.4; 0.1 has no pair
    // and drops out; 0.2 goes to 0.0 but was not selected, so 0.0 must not keep the mark of the
    // item that left it.
    selection.remap({{{0, 0}, {0, 4}}, {{0, 2}, {0, 0}}});
    EXPECT_EQ(selection.selected(), (std::vector<IndexPath>{IndexPath{0, 4}}));
    EXPECT_TRUE(selection.isSelected({0, 4}));
    EXPECT_FALSE(selection.isSelected({0, 0}));
}

} // namespace
