/*
 * Lays out horizontal and vertical attribute cells with Russian titles and measures the result.
 * Each test reads back the font the title label has after layout and compares the widest single
 * word in that font with the width the title may use. Both tests run once for the phone idiom and
 * once for the pad one.
 */
#include "ListTestSupport.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Label.h"
#include "support/ui/ViewFinder.h"
#include "viewing/DocumentAttributeCellHorizontal.h"
#include "viewing/DocumentAttributeCellVertical.h"

#include <gtest/gtest.h>

namespace {

using viewingtest::ListHarness;

// Cuts the title at spaces and keeps the largest single-line width. For the last word find returns
// npos, which min caps to the title's size, so start becomes size + 1 and the loop ends. An empty
// title measures one empty word.
double widestWordWidth(const std::string& title, const gfx::Font& font) {
    double widest = 0;
    std::size_t start = 0;
    while (start <= title.size()) {
        const std::size_t end = std::min(title.find(' ', start), title.size());
        widest = std::max(
            widest, gfx::TextMeasurer::shared().singleLineWidth(title.substr(start, end - start), font));
        start = end + 1;
    }
    return widest;
}

// A title breaks between its words; a word wider than the title column is set smaller so that it
// fits whole, and the row is measured in that size. Titles whose words fit keep the row's size.
class TitleColumn : public ::testing::TestWithParam<gfx::Idiom> {
protected:
    ListHarness harness{GetParam()};
};

TEST_P(TitleColumn, TitlesBreakBetweenWordsAndNeverInsideOne) {
    const auto rowFont = DocumentAttributeCell::metrics().titleFont();
    const double column = 70;
    const struct {
        const char* title;
        bool smaller;
    } cases[] = {
        {"Регистрационный знак", true},
        {"Идентификационный номер (VIN)", true},
        {"Серия и номер", false},
    };
    for (const auto& c : cases) {
        const auto cell = DocumentAttributeCellHorizontal1::create(column);
        cell->setTitle1(c.title);
        cell->setValue1("А001АА77");
        // Measured with the same 480 width and 70 column that the cell is laid out with, so the
        // height can be held against the real label below.
        const double height =
            DocumentAttributeCellHorizontal1::heightForTitle(c.title, "А001АА77", 480, column);
        cell->setFrame({0, 0, 480, height});
        cell->layoutIfNeeded();
        const auto title = std::dynamic_pointer_cast<ui::Label>(dvtest::ViewFinder(cell).text(c.title));
        ASSERT_NE(title, nullptr) << c.title;
        const gfx::Font font = *title->font();
        EXPECT_EQ(font.pointSize() < rowFont.pointSize(), c.smaller) << c.title;
        EXPECT_LE(widestWordWidth(c.title, font), column) << c.title;
        EXPECT_FALSE(title->textLayout().isTruncated()) << c.title;
        EXPECT_GE(height, title->frame().size.height + 20) << c.title << ": the row holds the title";
    }
}

// Here the limit is the label's own width after layout in a 100-wide cell, not a column passed in.
TEST_P(TitleColumn, AVerticalRowsTitleToo) {
    const auto cell = DocumentAttributeCellVertical1::create();
    cell->setTitle1("Регистрационный знак");
    cell->setValue1("А001АА77");
    cell->setFrame({0, 0, 100, 60});
    cell->layoutIfNeeded();
    const auto& title = *cell->titleLabel1();
    EXPECT_LE(widestWordWidth(title.text(), *title.font()), title.frame().size.width);
    EXPECT_LT(title.font()->pointSize(), DocumentAttributeCellVertical1::verticalMetrics().titleFontSize);
}

INSTANTIATE_TEST_SUITE_P(Idioms, TitleColumn, ::testing::Values(gfx::Idiom::Phone, gfx::Idiom::Pad));

} // namespace
