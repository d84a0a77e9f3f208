/*
 * Draws two small view trees off screen and checks the pixels that come out. Each scene function
 * builds a root view with fixed frames in points; a test renders it at a given scale, samples
 * chosen pixels and then compares the whole image with a named reference picture. The sampled
 * points follow from the frames by arithmetic, so moving a view in a scene means moving its
 * samples too.
 */
#include "platform/gfx/Context.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/ui/PictureTest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
namespace render_picture {

using gfx::Color;
using gfx::Rect;

const Color kRed = Color::hex(0xD0021B);
const Color kBlue = Color::hex(0x1F5FBF);
const Color kGreen = Color::hex(0x2E9E44);

std::shared_ptr<ui::View> box(const Rect& frame, const Color& colour) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(colour);
    return view;
}

// A rounded "button" image of 21 x 21 points whose 10-point caps must survive stretching.
std::shared_ptr<const gfx::Image> buttonImage() {
    auto image = gfx::Image::create(42, 42, 2);
    {
        gfx::Context context(*image);
        context.fillRoundedRect(Rect(0, 0, 21, 21), 8, kBlue);
        // The white shape is inset by 2 points on each side, which leaves a blue ring 2 points
        // wide as the border.
        context.fillRoundedRect(Rect(2, 2, 17, 17), 6, Color::white());
    }
    // Caps of 10 points on either side of a 21-point image leave a single point in the middle to
    // stretch.
    return image->stretchable(10, 10);
}

std::shared_ptr<ui::View> viewsScene() {
    auto root = box(Rect(0, 0, 200, 150), Color::white(0.94));

    auto rounded = box(Rect(10, 10, 80, 50), kRed);
    rounded->setCornerRadius(12);
    rounded->setBorderWidth(2);
    rounded->setBorderColor(kBlue);
    root->addSubview(rounded);

    auto faded = box(Rect(60, 30, 60, 40), kGreen);
    faded->setAlpha(0.5);
    faded->addSubview(box(Rect(10, 10, 40, 20), kGreen)); // one layer: not darker where they overlap
    root->addSubview(faded);

    // On screen this is a circle of radius 30 around (160, 40), and its child covers x from 160
    // and y from 40. The point (185, 65) lies in the child but about 35 points from the centre, so
    // the root must show there.
    auto clipper = box(Rect(130, 10, 60, 60), Color::white());
    clipper->setClipsToBounds(true);
    clipper->setCornerRadius(30);
    clipper->addSubview(box(Rect(30, 30, 60, 60), kBlue));
    root->addSubview(clipper);

    auto turned = box(Rect(20, 95, 40, 10), kBlue);
    turned->setTransform(gfx::AffineTransform::rotation(M_PI / 4));
    root->addSubview(turned);

    auto button = ui::ImageView::create(buttonImage());
    button->setFrame(Rect(70, 85, 120, 30));
    root->addSubview(button);

    // At 2x the top edge falls on pixel 250 and the height is one pixel; the sample at y 125.2
    // gives 250.4, cut to row 250.
    auto hairline = box(Rect(70, 125, 120, 0.5), Color::black());
    root->addSubview(hairline);

    auto tick = gfx::Image::create(20, 20, 2);
    {
        gfx::Context context(*tick);
        context.fillPolygon({{1, 5}, {4, 8}, {9, 2}, {9, 4}, {4, 10}, {1, 7}}, Color::black());
    }
    // As a template the image gives only its shape, and the black of the polygon is replaced by
    // the tint colour.
    auto tinted = ui::ImageView::create(tick->withRenderingMode(gfx::ImageRenderingMode::AlwaysTemplate));
    tinted->setFrame(Rect(10, 130, 10, 10));
    tinted->setTintColor(kRed);
    root->addSubview(tinted);
    // Added last and as large as the root, so if it were drawn it would black out the samples that
    // expect other colours.
    auto hidden = box(Rect(0, 0, 200, 150), Color::black());
    hidden->setHidden(true);
    root->addSubview(hidden);
    return root;
}

TEST(RenderPicture, ViewsDrawBackgroundsCornersBordersAlphaAndClips) {
    auto scene = viewsScene();
    const auto image = dvtest::renderView(*scene, 2);
    // The sampling below multiplies points by 2, so a wrong size ends the test before any pixel is
    // read.
    ASSERT_EQ(image->pixelWidth(), 400);
    auto at = [&](double x, double y) {
        return image->pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
    };
    EXPECT_EQ(at(50, 35), kRed.argb());                   // inside the rounded box
    EXPECT_EQ(at(10.5, 10.5), Color::white(0.94).argb()); // its cut corner shows the root
    EXPECT_EQ(at(50, 10.5), kBlue.argb());                // its border on top
    EXPECT_EQ(at(100, 62), at(75, 65));                   // one alpha layer, the overlap is not darker
    EXPECT_EQ(at(145, 40), Color::white().argb());        // the circle clips its blue child
    EXPECT_EQ(at(165, 45), kBlue.argb());
    EXPECT_EQ(at(185, 65), Color::white(0.94).argb()); // no blue outside the circle
    EXPECT_EQ(at(71, 100), kBlue.argb());              // the stretched button keeps its border
    EXPECT_EQ(at(130, 100), Color::white().argb());    // and its white middle
    EXPECT_EQ(at(100, 125.2), Color::black().argb());  // one sharp hairline row at 2x
    EXPECT_TRUE(dvtest::matchesPicture(*image, "ui-views"));
}

std::shared_ptr<ui::View> textScene() {
    auto root = box(Rect(0, 0, 240, 170), Color::white());
    auto add = [&](const Rect& frame, const char* text, const char* face, double size,
                   gfx::TextAlignment alignment = gfx::TextAlignment::Left, int lines = 1) {
        auto label = ui::Label::create(frame);
        label->setText(text);
        label->setFont(gfx::Font(face, size));
        label->setTextAlignment(alignment);
        label->setNumberOfLines(lines);
        // The grey shows each label's bounds against the white root, so a background that spills
        // over is caught in the gaps as well as stray ink.
        label->setBackgroundColor(Color::white(0.93));
        root->addSubview(label);
        return label;
    };
    add(Rect(8, 6, 224, 22), "Паспорт гражданина", "HelveticaNeue-Medium", 17);
    add(Rect(8, 32, 224, 18), "Посвідчення водія", "HelveticaNeue-Light", 15, gfx::TextAlignment::Center);
    add(Rect(8, 54, 224, 16), "Отделом внутренних дел района Хамовники города Москвы", "HelveticaNeue", 13);
    add(Rect(8, 74, 224, 44),
        "Свідоцтво про народження видане відділом державної реєстрації актів цивільного стану",
        "TimesNewRomanPSMT", 14, gfx::TextAlignment::Right, 0);
    add(Rect(8, 122, 224, 18), "4276 1234 5678 9012", "OCR A Extended", 15);
    auto rich = ui::Label::create(Rect(8, 144, 224, 20));
    gfx::AttributedString text("Серия 45 10 № 123456 «Ёж»");
    // Ranges are a start and a length in characters, not bytes: {0, 5} is the first word, {6, 19}
    // runs to the end of the 25 characters, and {12, 8} covers the number sign and its six digits.
    text.addFont(gfx::Font("HelveticaNeue-Bold", 14), {0, 5});
    text.addFont(gfx::Font("ArialMT", 14), {6, 19});
    text.addColor(kRed, {12, 8});
    text.addUnderline({12, 8});
    rich->setAttributedText(text);
    root->addSubview(rich);
    return root;
}

TEST(RenderPicture, LabelsDrawTheProjectFontsInTheirBounds) {
    auto scene = textScene();
    for (double scale : {1.0, 2.0}) {
        const auto image = dvtest::renderView(*scene, scale);
        // No ink leaves a label: the white gaps between them stay white.
        for (double y : {29.0, 51.0, 71.0, 119.5, 141.0})
            for (int x = 0; x < image->pixelWidth(); x += 3)
                ASSERT_EQ(image->pixel(x, static_cast<int>(y * scale)), 0xFFFFFFFFu)
                    << scale << " " << y << " " << x;
        EXPECT_TRUE(dvtest::matchesPicture(*image, scale == 1 ? "ui-labels-1x" : "ui-labels-2x"));
    }
}

} // namespace render_picture
} // namespace
