#include "platform/gfx/Font.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextMeasurer.h"
#include "templates/pages/PageTables.h"
#include "tools/packages/Form.h"
#include "tools/packages/FormPainter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The ornamental border is our own art: it runs round the page inside a margin and must leave
// the values clear, or a value is written over it (the vehicle policy's number runs to the page's
// edge, its last row sits at the foot of the page). A line printed above a border that starts
// lower down is clear of it too.
TEST(Forms, TheBorderLeavesEveryValueClear) {
    for (const auto& pair : kAllPages) {
        const Form* form = formFor(pair.phone->name);
        if (!form || !form->border || form->blank)
            continue;
        for (const auto idiom : {Idiom::Phone, Idiom::Pad}) {
            const PageTable& table = idiom == Idiom::Phone ? *pair.phone : *pair.pad;
            SCOPED_TRACE(std::string(table.name) + (idiom == Idiom::Phone ? " iphone" : " ipad"));
            const auto frame = FormPainter(*form, table, idiom).border();
            const auto& border = frame.outer;
            const double band = frame.band;
            for (const auto& slot : table.slots) {
                const bool boxed =
                    std::find(form->boxed.begin(), form->boxed.end(), slot.value) != form->boxed.end();
                const Band value = valueBand(slot, table, boxed);
                if (value.bottom <= border.origin.y)
                    continue; // printed above the border
                // A centred value's letters stand well inside its slot, and a slot the page runs to
                // its very edge holds a short value at its left: only their lines count.
                const bool centred = slot.align == templates::pages::Align::Centre ||
                                     slot.endX.resolve(table.width) >= table.width - 0.5;
                EXPECT_TRUE((centred ||
                             (value.left >= border.origin.x + band && value.right <= border.maxX() - band)) &&
                            value.top >= border.origin.y + band && value.bottom <= border.maxY() - band)
                    << slot.value << " crosses the border: " << value.left << ".." << value.right << " x "
                    << value.top << ".." << value.bottom << " on " << table.width << " x " << table.height;
            }
        }
    }
}

namespace {

// Runs `check` on the painter of every drawn form's page on both idioms, traced by page and idiom.
template <typename Check> void forEveryDrawnPage(Check&& check) {
    ASSERT_TRUE(gfx::FontSystem::shared().useConfigFile(DV_SOURCE_DIR "/resources/fonts/fonts.conf").ok());
    for (const auto& pair : kAllPages) {
        const Form* form = formFor(pair.phone->name);
        if (!form || form->blank)
            continue;
        for (const auto idiom : {Idiom::Phone, Idiom::Pad}) {
            const PageTable& table = idiom == Idiom::Phone ? *pair.phone : *pair.pad;
            SCOPED_TRACE(std::string(table.name) + (idiom == Idiom::Phone ? " iphone" : " ipad"));
            check(*form, table, FormPainter(*form, table, idiom));
        }
    }
}

} // namespace

// A mark after a value ("года", "»", "г.") stands before the next value on its line with about a
// space between them, at a legible size: the birth certificate's "года" ran into the month that
// follows it, the pension certificate's "»" touched the month name.
TEST(Forms, MarksLeaveASpaceBeforeTheNextValueOnBothIdioms) {
    std::size_t checked = 0;
    forEveryDrawnPage([&](const Form& form, const PageTable& table, const FormPainter& painter) {
        for (const auto& mark : form.marks) {
            if (mark.side != Side::After)
                continue;
            const auto& own = table.slotsOf(mark.value)[static_cast<std::size_t>(mark.row)];
            const double baseline = own.baseline.resolve(table.height);
            const double end = own.endX.resolve(table.width);
            std::optional<double> next;
            for (const auto& other : table.slots) {
                const double x = other.x.resolve(table.width);
                if (&other != &own && std::abs(other.baseline.resolve(table.height) - baseline) < 0.5 &&
                    x >= end - 0.5)
                    next = std::min(next.value_or(x), x);
            }
            if (!next)
                continue;
            const auto placed = painter.placeMark(mark);
            ASSERT_TRUE(placed.font);
            const double width = gfx::TextMeasurer::shared().singleLineWidth(mark.text, *placed.font);
            EXPECT_LE(placed.x + width, *next - 0.25 * own.font.largest() + 1e-6)
                << "\"" << mark.text << "\" after " << mark.value;
            EXPECT_GE(placed.font->pointSize(), 5.0) << "\"" << mark.text << "\" after " << mark.value;
            ++checked;
        }
    });
    EXPECT_GT(checked, 10u) << "the marks between values on one line";
}

namespace {

// Where a placed caption's letters stand.
Band captionBand(const Caption& caption, const FormPainter::MarkPlace& placed) {
    const double size = placed.font->pointSize();
    const double width = gfx::TextMeasurer::shared().singleLineWidth(caption.text, *placed.font);
    return {placed.x, placed.x + width, placed.baseline - 0.72 * size, placed.baseline + 0.2 * size};
}

} // namespace

// A caption is our own print beside a value: it starts inside the border's inner line and keeps
// off every value and box (the tax certificate's "ИНН" stood on its box's top line; the military
// ID's "Категория запаса" started on the border).
TEST(Forms, CaptionsKeepInsideTheBorderAndOffTheValuesOnBothIdioms) {
    std::size_t checked = 0;
    forEveryDrawnPage([&](const Form& form, const PageTable& table, const FormPainter& painter) {
        const auto frame = painter.border();
        for (const auto& caption : form.captions) {
            const auto placed = painter.placeCaption(caption);
            ASSERT_TRUE(placed.font) << caption.text;
            const Band text = captionBand(caption, placed);
            if (form.border) {
                EXPECT_GE(text.left, frame.outer.origin.x + frame.band) << caption.text;
                EXPECT_LE(text.right, frame.outer.maxX() - frame.band) << caption.text;
            }
            for (const auto& slot : table.slots) {
                const bool boxed =
                    std::find(form.boxed.begin(), form.boxed.end(), slot.value) != form.boxed.end();
                EXPECT_FALSE(text.overlaps(valueBand(slot, table, boxed)))
                    << "\"" << caption.text << "\" runs into " << slot.value;
            }
            ++checked;
        }
    });
    EXPECT_GT(checked, 100u);
}

// Two captions of a page never print over each other: the birth certificate's "Место
// государственной регистрации", moved above its line for want of room beside it, stood on the
// "(гражданство)" printed under the mother's line.
TEST(Forms, CaptionsKeepOffEachOtherOnBothIdioms) {
    std::size_t checked = 0;
    forEveryDrawnPage([&](const Form& form, const PageTable&, const FormPainter& painter) {
        std::vector<std::pair<std::string_view, Band>> placedBands;
        for (const auto& caption : form.captions) {
            const auto placed = painter.placeCaption(caption);
            ASSERT_TRUE(placed.font) << caption.text;
            const Band text = captionBand(caption, placed);
            for (const auto& [other, band] : placedBands)
                EXPECT_FALSE(text.overlaps(band))
                    << "\"" << caption.text << "\" runs into \"" << other << "\"";
            placedBands.emplace_back(caption.text, text);
            ++checked;
        }
    });
    EXPECT_GT(checked, 100u);
}
