/*
 * Checks the page tables as plain data, with no template installed and no view drawn.
 * expectPageSound walks one table and hands its slots to expectSlotInside, which turns
 * edge-relative lengths into positions on that page. The UK licence test reuses that slot check by
 * placing its column cells on one row after another. The remaining tests compare the phone table
 * with the pad table, or pages of one template with each other, and pin a few known values. The
 * scoped traces name the page and value in a failure, since the checks run inside shared helpers.
 */
#include "templates/pages/PageTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace templates::pages;

namespace {

// A text's cap height as a share of its size: the top of a slot's letters must stay on the page.
constexpr double kCapHeight = 0.72;

std::string describe(const PageTable& page, std::string_view idiom) {
    return std::string(page.name) + " " + std::string(idiom);
}

// The lengths are resolved first because a slot may count from the far edge: with a width of 268,
// "W - 15" becomes 253. The comparisons then work on absolute positions, whichever edge the table
// used.
void expectSlotInside(const Slot& slot, double width, double height) {
    SCOPED_TRACE(std::string(slot.value));
    const double x = slot.x.resolve(width);
    const double endX = slot.endX.resolve(width);
    const double baseline = slot.baseline.resolve(height);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, endX);
    EXPECT_LE(endX, width);
    EXPECT_LE(baseline, height - 4);
    // The largest size is the worst case for a text that is fitted down. At a largest size of 20
    // the capitals rise 14.4, so the baseline must be at 14.4 or lower on the page.
    EXPECT_GE(baseline - kCapHeight * slot.font.largest(), 0);
    EXPECT_GT(slot.font.location, 0);
}

// The ASSERTs on the size leave this helper alone, so the caller still goes on to its next page.
// The later checks are EXPECTs and report all the misplaced parts of a page in one run.
void expectPageSound(const PageTable& page, std::string_view idiom) {
    SCOPED_TRACE(describe(page, idiom));
    const double w = page.width;
    const double h = page.height;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    double lastBaseline = 0;
    for (const auto& slot : page.slots) {
        expectSlotInside(slot, w, h);
        // A baseline counted from the end holds a distance from the bottom, not a position, so its
        // value can't be compared with the others here. A page with no baselines counted from the
        // top leaves this at 0.
        if (!slot.baseline.fromEnd)
            lastBaseline = std::max(lastBaseline, slot.baseline.value);
    }
    // This is stricter than the 4 points asked of a single slot: on a page 300 high, baselines
    // counted from the top may reach 292, while one counted from the bottom may reach 296.
    EXPECT_GE(h - lastBaseline, 8) << "no room under the last baseline";
    for (const auto& frame : page.frames) {
        SCOPED_TRACE(std::string(frame.value));
        EXPECT_GE(frame.x, 0);
        EXPECT_GE(frame.y, 0);
        EXPECT_GT(frame.width, 0);
        EXPECT_GT(frame.height, 0);
        EXPECT_LE(frame.x + frame.width, w);
        EXPECT_LE(frame.y + frame.height, h);
    }
    for (const auto& rule : page.rules) {
        EXPECT_GE(rule.x.resolve(w), 0);
        EXPECT_LT(rule.x.resolve(w), rule.endX.resolve(w));
        EXPECT_LE(rule.endX.resolve(w), w);
        EXPECT_LE(rule.y + rule.thickness, h);
    }
    for (const auto& title : page.titles) {
        SCOPED_TRACE(std::string(title.text));
        EXPECT_GE(title.x.resolve(w), 0);
        EXPECT_LT(title.x.resolve(w), title.endX.resolve(w));
        EXPECT_LE(title.endX.resolve(w), w);
        EXPECT_LE(title.baseline, h - 4);
        EXPECT_GE(title.baseline - kCapHeight * title.font.largest(), 0);
    }
    // The slots a text flows over stand together, so slotsOf finds all of them.
    std::map<std::string_view, std::size_t> counts;
    // The map counts a value wherever it stands in the table. For rows a, b, a it holds 2 for a,
    // while a consecutive run of a has one row, so the sizes differ and the check fails.
    for (const auto& slot : page.slots)
        ++counts[slot.value];
    for (const auto& [value, count] : counts)
        EXPECT_EQ(page.slotsOf(value).size(), count) << value << " rows are not consecutive";
}

} // namespace

TEST(PageTables, EverySlotFrameRuleAndTitleLiesInsideItsPage) {
    for (const auto& pair : kAllPages) {
        expectPageSound(*pair.phone, "iphone");
        expectPageSound(*pair.pad, "ipad");
    }
}

TEST(PageTables, BothIdiomsDescribeTheSamePageWithTheSameValues) {
    for (const auto& pair : kAllPages) {
        SCOPED_TRACE(std::string(pair.phone->name));
        EXPECT_EQ(pair.phone->name, pair.pad->name);
        EXPECT_TRUE(pair.phone->name.starts_with(std::to_string(pair.templateId)));
        EXPECT_GT(pair.pad->width, pair.phone->width);
        EXPECT_GT(pair.pad->height, pair.phone->height);
        // The same values in the same order; only the number of flow slots may differ by idiom.
        std::vector<std::string_view> phoneValues, padValues;
        // Runs of the same value collapse to one entry, so a, a, b and a, b, b both become a, b. A
        // phone flow of three slots can thus match a pad flow of two.
        for (const auto& s : pair.phone->slots)
            if (phoneValues.empty() || phoneValues.back() != s.value)
                phoneValues.push_back(s.value);
        for (const auto& s : pair.pad->slots)
            if (padValues.empty() || padValues.back() != s.value)
                padValues.push_back(s.value);
        EXPECT_EQ(phoneValues, padValues);
        EXPECT_EQ(pair.phone->frames.size(), pair.pad->frames.size());
        EXPECT_EQ(pair.phone->rules.size(), pair.pad->rules.size());
        EXPECT_EQ(pair.phone->titles.size(), pair.pad->titles.size());
    }
}

TEST(PageTables, PagesOfOneDocumentShareOneHeight) {
    std::map<int, std::pair<double, double>> heights;
    for (const auto& pair : kAllPages) {
        // The first page of a template stores its heights and is then compared with itself. For
        // later pages try_emplace leaves the stored pair alone, so they are measured against that
        // first page.
        auto [it, inserted] = heights.try_emplace(pair.templateId, pair.phone->height, pair.pad->height);
        EXPECT_EQ(it->second.first, pair.phone->height) << pair.phone->name;
        EXPECT_EQ(it->second.second, pair.pad->height) << pair.pad->name;
    }
}

TEST(PageTables, CategoryTablesLieInsideTheirPages) {
    using namespace ru_driving_license_new;
    // The members are references so that the address comparison in the trace below can tell the
    // phone table from the pad one.
    const struct {
        const CategoryTable& table;
        const PageTable& page;
    } cards[] = {{kTablePhone, kPage2Phone}, {kTablePad, kPage2Pad}};
    for (const auto& [table, page] : cards) {
        SCOPED_TRACE(describe(page, &table == &kTablePhone ? "iphone" : "ipad"));
        double previous = 0;
        for (const auto& row : table.rows) {
            // Starting from 0 also demands that the first row lies below the page's top edge. The
            // strict comparison rejects two rows at the same height.
            EXPECT_GT(row.y, previous) << row.name;
            previous = row.y;
            EXPECT_LE(row.y, page.height - 4);
            // A row's y is its bottom line and the text stands baselineAboveBottom higher, so both
            // that gap and the cap height are taken off before comparing with the page's top.
            EXPECT_GE(row.y - table.baselineAboveBottom - kCapHeight * table.fontSize, 0);
        }
        EXPECT_LT(table.deliveryCentreX, table.expirationCentreX);
        EXPECT_LT(table.expirationCentreX, table.notesX);
        EXPECT_LE(table.notesX + table.notesWidth, page.width);
        // The notes slot of page 2 lies below the table.
        EXPECT_GT(page.slotsOf("notes").front().baseline.value, table.rows[8].y);
    }

    using namespace uk_driving_license;
    // Both licence namespaces are open from here on and both have a kPage2Phone and a kPage2Pad,
    // so the page names below must be qualified to avoid ambiguity.
    const struct {
        std::span<const TableRow> rows;
        std::span<const Slot> cells;
        const PageTable& page;
    } licences[] = {{kRowsPhone, kCellsPhone, uk_driving_license::kPage2Phone},
                    {kRowsPad, kCellsPad, uk_driving_license::kPage2Pad}};
    for (const auto& [rows, cells, page] : licences) {
        SCOPED_TRACE(describe(page, rows.data() == kRowsPhone ? "iphone" : "ipad"));
        EXPECT_EQ(rows.size(), 14u);
        double previous = 0;
        for (const auto& row : rows) {
            EXPECT_GT(row.y, previous) << row.name;
            previous = row.y;
            for (const auto& cell : cells) {
                // A cell describes a column, and its baseline comes from the row. The copy lets
                // the row's y be filled in without touching the table, so each pairing of row and
                // column gets the full slot check.
                Slot placed = cell;
                placed.baseline = row.y;
                expectSlotInside(placed, page.width, page.height);
            }
        }
        // Neighbouring columns may touch but not overlap. The raw values are compared without
        // resolving, which is meaningful as long as both edges are counted from the same side.
        for (std::size_t i = 1; i < cells.size(); ++i)
            EXPECT_LE(cells[i - 1].endX.value, cells[i].x.value);
        EXPECT_LT(rows.back().y, page.slots.front().baseline.value) << "restrictions stand below the rows";
    }
}

TEST(PageTables, CardPartsLieOnTheFace) {
    using namespace bank_card;
    // The parts' sizes are those of the package's pictures: chip, valid-thru mark, badge.
    const struct {
        Parts parts;
        const PageTable& face;
        double chipW, chipH, markH, badgeW, badgeH;
    } cards[] = {{kPartsPhone, kFrontPhone, 36, 28, 12, 72, 44}, {kPartsPad, kFrontPad, 52, 40, 16, 104, 64}};
    for (const auto& card : cards) {
        EXPECT_LE(card.parts.chipX + card.chipW, card.face.width);
        // The chip's bottom must end at least 15 points above the number's baseline, which leaves
        // room for the digits that rise from it.
        EXPECT_LE(card.parts.chipY + card.chipH,
                  card.face.slotsOf("numberWithMask").front().baseline.value - 15);
        EXPECT_LE(card.parts.badgeX + card.badgeW, card.face.width);
        EXPECT_LE(card.parts.badgeY + card.badgeH, card.face.height);
        EXPECT_LE(card.parts.validThruY + card.markH,
                  card.face.slotsOf("validThru").front().baseline.value + 4);
    }
    // The passport's stripe starts on the page, over the photo's corner.
    for (const auto& [page, stripe] : {std::pair{ru_passport::kPage1Phone, ru_passport::kStripePhone},
                                       std::pair{ru_passport::kPage1Pad, ru_passport::kStripePad}}) {
        // The stripe's offsets are relative to the photo's corner, so they may be negative as long
        // as the sum stays on the page. The frame is looked up by value name and is null when the
        // page has none.
        const auto* photo = page.frame("person.photo");
        ASSERT_NE(photo, nullptr);
        EXPECT_GE(photo->x + stripe.dx, 0);
        EXPECT_GE(photo->y + stripe.dy, 0);
        EXPECT_LT(stripe.size, photo->width);
    }
}

TEST(PageTables, SlotsOfFindsAFlowInOrder) {
    const auto department = ru_passport::kPage2Phone.slotsOf("registration.department");
    // The exact count is asserted first because front and back below need a slot to read.
    ASSERT_EQ(department.size(), 5u);
    EXPECT_EQ(department.front().x.value, 67);
    EXPECT_EQ(department.back().baseline.value, 333.5);
    EXPECT_TRUE(ru_passport::kPage2Phone.slotsOf("no such value").empty());
    EXPECT_EQ(uk_passport::kPage1Pad.slotsOf("person.birthPlace").size(), 3u);
    // "W - 15" resolves against the page's width.
    EXPECT_EQ(uk_passport::kPage1Phone.slotsOf("person.lastName").front().endX.resolve(268), 253);
}
