/*
 * Checks how a licence page's categories box turns a list of categories into small bordered text
 * marks: their size, place, wrapping, text and font. Categories are built from type codes and
 * handed over with setCategories, and the marks are read back as the box's subviews after a layout
 * pass. Expected frames are in the box's own coordinates, so the first mark sits at 0, 0 wherever
 * the box stands on its page.
 */
#include "templates/pages/RuDrivingLicenseNewPageCategoriesView.h"

#include "foundation/ui/Theme.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
namespace ru_driving_license_new_page_categories_view {

using templates::RuDrivingLicenseNewPageCategoriesView;
namespace licence = templates::pages::ru_driving_license_new;

model::DRuDLNCategory categoryWithCode(long code) {
    model::DRuDLNCategory category;
    category.setType(model::DRuDLNCategoryType::objectForCode(code));
    return category;
}

std::vector<model::DRuDLNCategory> categories(std::initializer_list<long> codes) {
    std::vector<model::DRuDLNCategory> result;
    for (const long code : codes)
        result.push_back(categoryWithCode(code));
    return result;
}

// The marks' frames after a layout pass.
std::vector<gfx::Rect> markFrames(RuDrivingLicenseNewPageCategoriesView& box) {
    // Layout is forced before reading, so the frames do not depend on when the box would otherwise
    // have placed its marks.
    box.layoutIfNeeded();
    std::vector<gfx::Rect> frames;
    // Subviews are taken in order, hidden ones included, so frame i belongs to category i of the
    // list that was set.
    for (const auto& mark : box.subviews())
        frames.push_back(mark->frame());
    return frames;
}

// The box of the front as it is placed on each idiom's page.
std::shared_ptr<RuDrivingLicenseNewPageCategoriesView> phoneBox() {
    // The width, 107, is where a row wraps. The height, 23.5, does not limit the rows: three marks
    // of 56.5 are expected at y 0, 12 and 24.
    return RuDrivingLicenseNewPageCategoriesView::create({113.5, 181.5, 107, 23.5}, licence::kMarksPhone);
}
std::shared_ptr<RuDrivingLicenseNewPageCategoriesView> padBox() {
    // On this width the third mark of the pad case wraps, because 54 + 1.5 + 71.5 + 1.5 + 16 =
    // 144.5 is more than 141.
    return RuDrivingLicenseNewPageCategoriesView::create({144, 240.5, 141, 35}, licence::kMarksPad);
}

TEST(RuDrivingLicenseNewPageCategoriesView, LaysMarksOutInRowsAndWrapsAtTheRightEdge) {
    // Marks in a row stand 1.5 apart and rows stand 1 apart. Three phone marks 11 wide start at 0,
    // 12.5 and 25, and phone rows step by 11 + 1 = 12, pad rows by 16 + 1 = 17.
    const struct {
        const char* what;
        bool pad;
        std::vector<model::DRuDLNCategory> categories;
        std::vector<gfx::Rect> frames;
    } cases[] = {
        {"B, C, D on a phone",
         false,
         categories({1, 2, 3}),
         {{0, 0, 11, 11}, {12.5, 0, 11, 11}, {25, 0, 11, 11}}},
        {"pairs after letters", false, categories({0, 4}), {{0, 0, 11, 11}, {12.5, 0, 17.5, 11}}},
        // 50.5 + 56.5 ends exactly on the box's edge and stays; the next mark wraps to y 12.
        {"tram and trolleybus fill the row, A wraps",
         false,
         categories({7, 8, 0}),
         {{0, 0, 49, 11}, {50.5, 0, 56.5, 11}, {0, 12, 11, 11}}},
        {"a pad wraps to y 17",
         true,
         categories({7, 8, 1}),
         {{0, 0, 54, 16}, {55.5, 0, 71.5, 16}, {0, 17, 16, 16}}},
        {"a third row",
         false,
         categories({8, 8, 8}),
         {{0, 0, 56.5, 11}, {0, 12, 56.5, 11}, {0, 24, 56.5, 11}}},
        {"no categories", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto box = c.pad ? padBox() : phoneBox();
        box->setCategories(c.categories);
        EXPECT_EQ(markFrames(*box), c.frames);
    }
}

// Types the licence's editor does not offer, or a code no type has, get a mark of no size that
// takes no room; the marks around it are laid out as without it.
TEST(RuDrivingLicenseNewPageCategoriesView, TypesWithoutAMarkTakeNoRoom) {
    const auto box = phoneBox();
    auto list = categories({1, 9, 15, 2});
    list.push_back(model::DRuDLNCategory{}); // an unknown code reads as no type
    box->setCategories(list);
    const auto frames = markFrames(*box);
    // The indexing below needs all five marks, so a wrong count ends the test here.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0], gfx::Rect(0, 0, 11, 11));
    EXPECT_EQ(frames[1].size, gfx::Size{});
    EXPECT_EQ(frames[2].size, gfx::Size{});
    // The first mark ends at 11 and adds 1.5, then the two empty marks add 1.5 each: 11 + 3 * 1.5
    // = 15.5.
    EXPECT_EQ(frames[3], gfx::Rect(15.5, 0, 11, 11)) << "each empty mark still adds the spacing";
    EXPECT_EQ(frames[4].size, gfx::Size{});
    EXPECT_EQ(RuDrivingLicenseNewPageCategoriesView::textForCategory(list[4]), "");
    const auto& marks = box->subviews();
    EXPECT_FALSE(marks[0]->isHidden());
    EXPECT_TRUE(marks[1]->isHidden()) << "no name spilling out of an empty box";
    EXPECT_TRUE(marks[2]->isHidden());
    EXPECT_FALSE(marks[3]->isHidden());
    EXPECT_TRUE(marks[4]->isHidden());
}

TEST(RuDrivingLicenseNewPageCategoriesView, MarksReadAsTheLicencePrintsThem) {
    const auto box = phoneBox();
    // Code 13 has a text but a width of 0, so having a text does not mean that a type takes room
    // in the box.
    const struct {
        long code;
        const char* text;
        const char* face;
        double width;
    } cases[] = {
        {1, "B", "HelveticaNeue-Bold", 11},         {5, "CE", "HelveticaNeue-Bold", 17.5},
        {7, "трамвай", "HelveticaNeue-Italic", 49}, {8, "троллейбус", "HelveticaNeue-Italic", 56.5},
        {13, "c1e", "HelveticaNeue-Italic", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The label is asked for directly, without setCategories or a layout pass, so its width
        // must already be set when it is returned.
        const auto label = box->labelForCategory(categoryWithCode(c.code));
        EXPECT_EQ(label->text(), c.text);
        ASSERT_TRUE(label->font());
        EXPECT_EQ(label->font()->name(), c.face);
        EXPECT_EQ(label->font()->pointSize(), 9);
        EXPECT_EQ(label->frame().size.width, c.width);
        EXPECT_EQ(label->borderWidth(), 0.5);
        EXPECT_EQ(label->borderColor(), gfx::Color::black());
        EXPECT_EQ(label->textAlignment(), gfx::TextAlignment::Center);
    }
}

TEST(RuDrivingLicenseNewPageCategoriesView, NewCategoriesReplaceTheMarks) {
    const auto box = phoneBox();
    box->setCategories(categories({0, 1, 2, 3}));
    box->setCategories(categories({7}));
    // One mark must remain of the four set before and the one set now. The count is asserted first
    // because front() needs a non-empty list.
    ASSERT_EQ(box->subviews().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(box->subviews().front())->text(), "трамвай");
}

} // namespace ru_driving_license_new_page_categories_view
} // namespace
