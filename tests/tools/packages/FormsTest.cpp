#include "platform/gfx/Font.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextMeasurer.h"
#include "templates/pages/PageTables.h"
#include "tools/packages/Form.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace packages;
using templates::pages::kAllPages;
using templates::pages::PageTable;

namespace {

bool names(const PageTable& table, std::string_view value, int row) {
    if (table.frame(value))
        return row == 0;
    return row >= 0 && static_cast<std::size_t>(row) < table.slotsOf(value).size();
}

} // namespace

// A caption, mark or box naming a value the page has no slot for would silently vanish.
TEST(Forms, EveryItemNamesASlotOfItsPageInBothIdioms) {
    for (const auto& pair : kAllPages) {
        const auto name = pair.phone->name;
        if (name.starts_with("0/"))
            continue; // the card is composed of parts, not drawn as a form
        if (name == "200/2" || name == "200/3")
            continue; // the passport's three pages are drawn over page 1's picture
        const Form* form = formFor(name);
        ASSERT_NE(form, nullptr) << name;
        for (const PageTable* table : {pair.phone, pair.pad}) {
            SCOPED_TRACE(std::string(name) + (table == pair.phone ? " iphone" : " ipad"));
            for (const auto& caption : form->captions)
                EXPECT_TRUE(names(*table, caption.value, caption.row))
                    << caption.value << " " << caption.text;
            for (const auto& mark : form->marks)
                EXPECT_TRUE(names(*table, mark.value, mark.row)) << mark.value << " " << mark.text;
            for (const auto value : form->boxed)
                EXPECT_TRUE(names(*table, value, 0)) << value;
            for (const auto value : form->bare)
                EXPECT_TRUE(names(*table, value, 0)) << value;
        }
        for (const auto& heading : form->headings) {
            EXPECT_GE(heading.x, 0);
            EXPECT_LE(heading.x, 1);
            EXPECT_GT(heading.y, 0);
            EXPECT_LE(heading.y, 1);
        }
    }
}

// Pages that draw their own form get a bare page: nothing of ours may stand where they draw.
TEST(Forms, PagesThatDrawTheirOwnFormAreBlank) {
    for (const auto page : {"110/2", "200/1"}) {
        const Form* form = formFor(page);
        ASSERT_NE(form, nullptr) << page;
        EXPECT_TRUE(form->blank) << page;
    }
    // The diploma's award lines and the "по ..." line are the page's.
    const Form* diploma = formFor("113");
    ASSERT_NE(diploma, nullptr);
    for (const auto& caption : diploma->captions) {
        EXPECT_NE(caption.value, "award");
        EXPECT_NE(caption.value, "award.degree");
        EXPECT_NE(caption.value, "degree.disciplineTitle");
    }
}

namespace {

struct Band {
    double left{0};
    double right{0};
    double top{0};
    double bottom{0};

    bool overlaps(const Band& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where a value's letters (or its box) may stand: the slot's width, cap height above the baseline
// and descent below it at the slot's largest size.
Band valueBand(const templates::pages::Slot& slot, const PageTable& table, bool boxed) {
    const double size = slot.font.largest();
    const double baseline = slot.baseline.resolve(table.height);
    const double above = boxed ? 0.95 : 0.72;
    const double below = boxed ? 0.35 : 0.2;
    return {slot.x.resolve(table.width), slot.endX.resolve(table.width), baseline - above * size,
            baseline + below * size};
}

Band headingBand(const Heading& heading, const PageTable& table) {
    const gfx::Font font(std::string(faceName(heading.face)), heading.size * table.width);
    const double width = gfx::TextMeasurer::shared().singleLineWidth(heading.text, font);
    double left = heading.x * table.width;
    if (heading.centred)
        left -= width / 2;
    const double baseline = heading.y * table.height;
    return {left, left + width, baseline - 0.72 * font.pointSize(), baseline + 0.2 * font.pointSize()};
}

} // namespace

// The form's free text is placed by fractions of the page, the values by each idiom's own table:
// on one idiom or the other a heading could run into a value or its box.
TEST(Forms, HeadingsKeepClearOfTheValuesOnBothIdioms) {
    ASSERT_TRUE(gfx::FontSystem::shared().useConfigFile(DV_SOURCE_DIR "/resources/fonts/fonts.conf").ok());
    for (const auto& pair : kAllPages) {
        const Form* form = formFor(pair.phone->name);
        if (!form)
            continue;
        for (const PageTable* table : {pair.phone, pair.pad}) {
            SCOPED_TRACE(std::string(table->name) + (table == pair.phone ? " iphone" : " ipad"));
            for (const auto& heading : form->headings) {
                const Band text = headingBand(heading, *table);
                for (const auto& slot : table->slots) {
                    const bool boxed =
                        std::find(form->boxed.begin(), form->boxed.end(), slot.value) != form->boxed.end();
                    EXPECT_FALSE(text.overlaps(valueBand(slot, *table, boxed)))
                        << "\"" << heading.text << "\" runs into " << slot.value;
                }
            }
        }
    }
}
