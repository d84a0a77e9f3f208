/*
 * Checks how labels measure, wrap, shrink and restyle their text, and how image views size and
 * place their image. Most label tests take their expected widths from the shared text measurer,
 * the one global state here, so they hold whatever the font's real metrics are. The caching test
 * swaps that measurer for a counting one with simple arithmetic and has to put it back before it
 * ends. The image placement checks need no view, only a mode, an image size and bounds.
 */
#include "platform/ui/Label.h"

#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using gfx::Font;
using gfx::Rect;
using gfx::Size;
using ui::Label;

TEST(Label, OneLineLabelsFitTheirTextOneLineHigh) {
    const Font font("HelveticaNeue-Light", 15);
    auto label = Label::create();
    label->setFont(font);
    label->setText("Отделом внутренних дел района Хамовники");
    label->sizeToFit();
    const double width = gfx::TextMeasurer::shared().singleLineWidth(label->text(), font);
    EXPECT_NEAR(label->bounds().width(), width, 1e-6);
    EXPECT_NEAR(label->bounds().height(), font.lineHeight(), 1e-6);
    EXPECT_NEAR(label->firstBaselineY(), font.ascender(), 1e-6);

    // In a taller label the text is centred vertically.
    label->setFrame(Rect(0, 0, width, font.lineHeight() + 20));
    // The 20 spare points are split evenly, so the baseline moves down by 10 from where it sat in
    // the fitted label.
    EXPECT_NEAR(label->firstBaselineY(), 10 + font.ascender(), 1e-6);
    EXPECT_EQ(label->font(), font);
    EXPECT_FALSE(label->isUserInteractionEnabled());

    // Empty text takes no space at all: the height is 0 too, not one line high.
    label->setText("");
    EXPECT_EQ(label->sizeThatFits({100, 100}), (Size{0, 0}));
}

TEST(Label, MultiLineLabelsWrapInTheGivenWidth) {
    const Font font("HelveticaNeue", 14);
    auto label = Label::create();
    label->setFont(font);
    label->setText("Паспорт гражданина Российской Федерации серия и номер выдан отделом");
    // Zero lines means no limit on the count.
    label->setNumberOfLines(0);
    const double natural = gfx::TextMeasurer::shared().singleLineWidth(label->text(), font);
    // The width holds 1/2.5 of the text, so at least three lines are needed. The zero height in
    // the box does not limit the result, which is still three lines high.
    const Size fit = label->sizeThatFits({natural / 2.5, 0});
    EXPECT_LE(fit.width, natural / 2.5);
    EXPECT_NEAR(fit.height, 3 * font.lineHeight(), 1e-6);
    label->setNumberOfLines(2);
    EXPECT_NEAR(label->sizeThatFits({natural / 2.5, 0}).height, 2 * font.lineHeight(), 1e-6);
    label->setNumberOfLines(1); // one line ignores the width
    EXPECT_NEAR(label->sizeThatFits({natural / 2.5, 0}).width, natural, 1e-6);

    // The text laid out for drawing keeps to the bounds: two lines fit in this height.
    label->setNumberOfLines(0);
    label->setFrame(Rect(0, 0, natural / 2.5, 2.5 * font.lineHeight()));
    // Two and a half line heights hold only two whole lines. The third is dropped, not drawn cut
    // in half, and the layout reports the truncation.
    EXPECT_EQ(label->textLayout().lineCount(), 2);
    EXPECT_TRUE(label->textLayout().isTruncated());
}

TEST(Label, StyleSettersRestyleAttributedText) {
    auto label = Label::create();
    gfx::AttributedString text("Серия 4510");
    // Ranges are a start and a length in characters: {0, 5} is the word and {6, 4} the digits,
    // which leaves the space between them with neither attribute.
    text.addFont(Font("HelveticaNeue-Bold", 20), {0, 5});
    text.addColor(gfx::Color::rgb(1, 0, 0), {6, 4});
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "Серия 4510");
    EXPECT_EQ(label->font()->name(), "HelveticaNeue-Bold"); // the font at the start of the text

    label->setTextColor(gfx::Color::rgb(0, 0, 1));
    // The setter covers the whole text, both the digits that had their own colour and the parts
    // that had none.
    for (const auto& run : label->attributedText().runs())
        EXPECT_EQ(run.attributes.color, gfx::Color::rgb(0, 0, 1));
    label->setFont(Font("TimesNewRomanPSMT", 11));
    // With one colour and one font throughout, nothing tells the former runs apart, so they end up
    // as a single run.
    EXPECT_EQ(label->attributedText().runs().size(), 1u);
    EXPECT_EQ(label->attributedText().attributesAt(7).font, Font("TimesNewRomanPSMT", 11));

    label->setText("plain"); // plain text drops the attributes
    // The label's font and colour are not written into plain text as attributes. The font last set
    // stays on the label itself, as the next check shows.
    EXPECT_EQ(label->attributedText().runs().front().attributes, gfx::TextAttributes{});
    EXPECT_EQ(label->font(), Font("TimesNewRomanPSMT", 11));
}

TEST(Label, AMinimumFontSizeShrinksOnlyAOneLinePlainTextAndMeasuresItAtItsWidth) {
    const Font font("HelveticaNeue-Light", 16);
    const std::string text = "Восстановить из резервной копии";
    const double natural = gfx::TextMeasurer::shared().singleLineWidth(text, font);
    // If width scales with font size, the text fits at about 16 * 0.85 = 13.6 points, between the
    // minimum of 12 and the full 16.
    const double width = natural * 0.85; // needs a few points, no more than four
    const struct {
        const char* name;
        int lines;
        bool attributed;
        bool shrinks;
    } cases[] = {
        {"one line", 1, false, true},
        {"several lines", 0, false, false},
        {"attributed", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = Label::create();
        label->setNumberOfLines(c.lines);
        if (c.attributed)
            label->setAttributedText(gfx::AttributedString(text, {.font = font}));
        else {
            label->setFont(font);
            label->setText(text);
        }
        label->setMinimumFontSize(12);
        label->setFrame(Rect(0, 0, width, 40));
        const double drawn = label->drawnFont().pointSize();
        EXPECT_EQ(label->font(), font) << "the label's own font stays";
        if (!c.shrinks) {
            EXPECT_EQ(drawn, 16);
            continue;
        }
        EXPECT_LT(drawn, 16);
        EXPECT_GE(drawn, 12);
        EXPECT_FALSE(label->textLayout().isTruncated());
        // Measured at a width, the text is as wide as it is drawn there.
        EXPECT_NEAR(label->sizeShrunkToWidth(width).width,
                    gfx::TextMeasurer::shared().singleLineWidth(text, font.withSize(drawn)), 1e-6);
        EXPECT_LE(label->sizeShrunkToWidth(width).width, width);
        // Sizing to fit is not sticky: it measures the text at full size whatever the bounds.
        label->sizeToFit();
        EXPECT_NEAR(label->bounds().width(), natural, 1e-6);
        EXPECT_EQ(label->drawnFont().pointSize(), 16);
        // The frame has to be narrowed again because sizeToFit widened it to the full text, where
        // nothing would be cut even without shrinking.
        label->setFrame(Rect(0, 0, width, 40));
        label->setMinimumFontSize(0);
        EXPECT_EQ(label->drawnFont().pointSize(), 16) << "0 cuts instead";
        EXPECT_TRUE(label->textLayout().isTruncated());
    }
}

// Measures each byte of a text as wide as the font size, counting its measurements.
class CountingMeasurer final : public gfx::TextMeasurer {
public:
    // Counts boundingSize calls only; singleLineWidth leaves it alone.
    int measured{0};
    gfx::FontMetrics metrics(const Font& font) override {
        return {font.pointSize(), -font.pointSize() / 4, 0, font.pointSize() * 1.25};
    }
    double singleLineWidth(std::string_view text, const Font& font) override {
        return font.pointSize() * static_cast<double>(text.size());
    }
    gfx::Size boundingSize(const gfx::AttributedString& text, gfx::Size box,
                           const gfx::TextLayoutOptions& options) override {
        ++measured;
        // Fonts set on runs are ignored in favour of the default font, which is how text without
        // attributes gets measured in the label's font.
        const double width = singleLineWidth(text.string(), options.defaultFont);
        // A zero box width means no wrapping, hence one line. Otherwise a part line counts as a
        // whole one: 120 wide in a box of 50 is 2.4, so 3 lines.
        const double lines = box.width > 0 ? std::ceil(width / box.width) : 1;
        return {box.width > 0 ? std::min(width, box.width) : width, lines * options.defaultFont.pointSize()};
    }
};

// A layout pass asks a label its size several times: it is measured once, and again after
// anything that changes the answer (text, font, lines, the wrap width, another measurer).
TEST(Label, KeepsItsMeasuredSizeUntilTheAnswerCanChange) {
    auto measurer = std::make_shared<CountingMeasurer>();
    // Installed before the label exists, so every measurement the label makes is counted.
    gfx::TextMeasurer::setShared(measurer);
    auto label = Label::create();
    label->setFont(Font("HelveticaNeue", 10));
    label->setText("abcd");
    EXPECT_EQ(label->sizeThatFits({0, 0}), (Size{40, 10}));
    EXPECT_EQ(label->sizeThatFits({0, 0}), (Size{40, 10}));
    EXPECT_EQ(measurer->measured, 1);

    struct Change {
        const char* what;
        std::function<void()> apply;
        Size box;
        Size expected;
    };
    // The changes add up on one label, so their order matters. Six bytes at 10 are 60 wide, and at
    // 20 they are 120. In 50 that wraps to 3 lines, 60 high, and in 40 to exactly 3. Two bytes at
    // 20 then fill 40 in one line.
    const Change changes[] = {
        {"text", [&] { label->setText("abcdef"); }, {0, 0}, {60, 10}},
        {"font", [&] { label->setFont(Font("HelveticaNeue", 20)); }, {0, 0}, {120, 20}},
        {"lines", [&] { label->setNumberOfLines(0); }, {50, 0}, {50, 60}},
        {"wrap width", [] {}, {40, 0}, {40, 60}},
        {"attributed text",
         [&] { label->setAttributedText(gfx::AttributedString("ab")); },
         {40, 0},
         {40, 20}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Read before the change is applied, so a setter that measured by itself would show up as
        // an extra count.
        const int before = measurer->measured;
        change.apply();
        EXPECT_EQ(label->sizeThatFits(change.box), change.expected);
        EXPECT_EQ(measurer->measured, before + 1);
    }

    auto other = std::make_shared<CountingMeasurer>();
    gfx::TextMeasurer::setShared(other);
    // The box is the same as in the last change, so only the new measurer can cause this
    // measurement.
    label->sizeThatFits({40, 0});
    EXPECT_EQ(other->measured, 1);
    // The measurer is global: left in place, the counting one would serve later tests too.
    gfx::TextMeasurer::setShared(nullptr);
}

TEST(ImageView, PlacesItsImageByTheContentMode) {
    const Rect bounds(0, 0, 100, 50);
    // The image has the same 2:1 shape as the bounds, so filling and fitting give the same
    // rectangle. The square image below tells the aspect modes apart.
    const Size image{20, 10};
    const struct {
        ui::ContentMode mode;
        Rect expected;
    } cases[] = {
        {ui::ContentMode::ScaleToFill, Rect(0, 0, 100, 50)},
        {ui::ContentMode::ScaleAspectFit, Rect(0, 0, 100, 50)},
        {ui::ContentMode::Center, Rect(40, 20, 20, 10)},
        {ui::ContentMode::TopLeft, Rect(0, 0, 20, 10)},
        {ui::ContentMode::BottomRight, Rect(80, 40, 20, 10)},
        {ui::ContentMode::Left, Rect(0, 20, 20, 10)},
        {ui::ContentMode::Top, Rect(40, 0, 20, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ImageView::placement(c.mode, image, bounds), c.expected) << static_cast<int>(c.mode);
    // The smaller scale wins, 50 / 10 = 5, and the spare width is halved: (100 - 50) / 2 = 25.
    EXPECT_EQ(ui::ImageView::placement(ui::ContentMode::ScaleAspectFit, {10, 10}, bounds),
              Rect(25, 0, 50, 50));
    // The larger scale wins, 100 / 10 = 10, so the image overhangs by 25 above and below. The
    // result is not clipped to the bounds.
    EXPECT_EQ(ui::ImageView::placement(ui::ContentMode::ScaleAspectFill, {10, 10}, bounds),
              Rect(0, -25, 100, 100));
}

TEST(ImageView, FitsTheShownImagesPointSize) {
    // The image's scale of 2 does not alter the frame, which takes the 30 by 20 size as given.
    auto view = ui::ImageView::create(gfx::Image::solid(gfx::Color::black(), {30, 20}, 2));
    EXPECT_EQ(view->frame(), Rect(0, 0, 30, 20));
    view->setHighlightedImage(gfx::Image::solid(gfx::Color::black(), {8, 8}, 1));
    view->setHighlighted(true);
    view->sizeToFit();
    EXPECT_EQ(view->frame().size, (Size{8, 8}));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    view->setImage(nullptr);
    // The highlighted image is still set, but with highlighting off it does not count, and the
    // plain image is gone, so the size is zero.
    view->setHighlighted(false);
    EXPECT_EQ(view->sizeThatFits({}), (Size{0, 0}));
}

} // namespace
