/*
 * Checks the small picture of a document shown in lists: how its title is split over two labels,
 * how the add overlay changes the images, and the fixed layout, alone and inside its cell. Each
 * test gets a new view from the fixture and reads the subviews after a setter or a layout call
 * made by hand. The measurer's fixed character width lets the line breaks be counted in letters.
 */
#include "templates/pages/DocumentThumbnailView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "templates/PageTextTestSupport.h"
#include "templates/pages/DocumentThumbnailCell.h"

#include <gtest/gtest.h>

namespace {

using templates::DocumentThumbnailView;

class DocumentThumbnailViewTest : public ::testing::Test {
protected:
    template_tests::ScopedHalfSizeMeasurer measurer; // 7 points a character at the titles' 14
    std::shared_ptr<DocumentThumbnailView> view = DocumentThumbnailView::create();
};

TEST_F(DocumentThumbnailViewTest, TitlesSpreadByWholeWords) {
    // Lines are 108 points wide, 15 characters of 7. In the second case "гражданина " takes 77 and
    // "Российской " brings it to 154, so that word is the last one placed, and the "…" stands for
    // "Федерации".
    const struct {
        const char* what;
        std::string title;
        std::string line1;
        std::string line2;
    } cases[] = {
        {"one word stays on the first line", "Паспорт", "Паспорт ", ""},
        // "Паспорт " is 56 points, "гражданина " 77 more: 133 passes 108.
        {"the second line takes the word that overflows it and marks the rest left out",
         "Паспорт гражданина Российской Федерации", "Паспорт ", "гражданина Российской…"},
        // 168 points: placed whole, its end would be cut in the middle of the title. The second
        // line, wider than its 108 points, is cut at its end by its label.
        {"a word too wide for the first line runs on to the second", "Свидетельствоопенсионном страховании",
         "Свидетельствооп", "енсионном страховании "},
    };
    // One view serves all the cases, so each title must replace both lines of the one before.
    for (const auto& c : cases) {
        view->setTitle(c.title);
        EXPECT_EQ(view->titleLabel1()->text(), c.line1) << c.what;
        EXPECT_EQ(view->titleLabel2()->text(), c.line2) << c.what;
    }
    view->layoutSubviews();
    EXPECT_DOUBLE_EQ(view->titleLabel1()->frame().origin.y, 139.5);
    // The labels overlap by 2 points.
    EXPECT_DOUBLE_EQ(view->titleLabel2()->frame().origin.y, view->titleLabel1()->frame().maxY() - 2);
    EXPECT_EQ(view->titleLabel1()->frame().size.width, 108);
}

TEST_F(DocumentThumbnailViewTest, TheAddOverlayComesOnceAndGoes) {
    view->setAddOverlayVisible(true);
    // Holding the overlay here keeps it alive after it is hidden, so its missing superview can be
    // checked.
    const auto overlay = view->addOverlay();
    view->setAddOverlayVisible(true);
    EXPECT_EQ(view->addOverlay(), overlay) << "showing it twice keeps one overlay";
    EXPECT_DOUBLE_EQ(view->backImageView()->alpha(), 0.8);
    EXPECT_EQ(overlay->contentMode(), ui::ContentMode::Center);
    view->setAddOverlayVisible(false);
    EXPECT_EQ(view->addOverlay(), nullptr);
    EXPECT_EQ(overlay->superview(), nullptr);
    for (const auto& image : {view->backImageView(), view->frontImageView(), view->iconImageView()})
        EXPECT_DOUBLE_EQ(image->alpha(), 1.0);
}

TEST_F(DocumentThumbnailViewTest, FixedSizes) {
    // The offered size is ignored, whether smaller or larger. The parentheses around gfx::Size
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(view->sizeThatFits({10, 10}), (gfx::Size{108, 185}));
    EXPECT_EQ(view->sizeThatFits({500, 900}), (gfx::Size{108, 185}));
    view->layoutSubviews();
    EXPECT_EQ(view->backImageView()->frame(), gfx::Rect(0, 0, 108, 137));
    // The icon ends at 74 + 26 = 100, 8 points short of the right edge.
    EXPECT_EQ(view->iconImageView()->frame(), gfx::Rect(74, 6, 26, 41));
    const auto cell = templates::DocumentThumbnailCell::create(gfx::Rect(0, 0, 108, 185));
    EXPECT_EQ(cell->thumbnailView()->superview(), cell->contentView());
    EXPECT_EQ(cell->thumbnailView()->frame(), gfx::Rect(0, 0, 108, 185));
    // The size is available without a cell and must agree with the view's own.
    EXPECT_EQ(templates::DocumentThumbnailCell::thumbnailSize(), (gfx::Size{108, 185}));
}

} // namespace
