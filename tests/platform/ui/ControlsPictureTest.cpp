/*
 * Renders whole scenes of views and compares them with pictures known by name, so that a change in
 * the look of a control or a shadow fails a test. One scene sets controls side by side, put into
 * their states by hand before anything is drawn; the other lays out cards that differ only in
 * their shadows. Rendering is at scale 2, and the images made here match it, with two pixels to a
 * point.
 */
#include "platform/gfx/Context.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Toolbar.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

using gfx::Color;
using gfx::Rect;

// Makes a 30-point square with corners of radius 8, to be stretched to a button's 70 x 36. The
// caps of 14 are larger than the radius, so the rounded corners stay out of the part that
// stretches.
std::shared_ptr<const gfx::Image> pill(const Color& fill) {
    auto image = gfx::Image::create(60, 60, 2);
    {
        // The inner block ends the context's life before the finished image is used.
        gfx::Context context(*image);
        context.fillRoundedRect(Rect(0, 0, 30, 30), 8, fill);
    }
    return image->stretchable(14, 14);
}

// 36 pixels at scale 2 give 18 points a side; the outline runs from 1 to 17 and so keeps a point
// of margin.
std::shared_ptr<const gfx::Image> star() {
    auto image = gfx::Image::create(36, 36, 2);
    {
        gfx::Context context(*image);
        context.fillPolygon(
            {{9, 1}, {11.5, 6.5}, {17, 7}, {13, 11}, {14, 17}, {9, 14}, {4, 17}, {5, 11}, {1, 7}, {6.5, 6.5}},
            Color::black());
    }
    return image;
}

// Every control in its key states, as a screen would show them.
std::shared_ptr<ui::View> controlsScene() {
    auto root = ui::View::create(Rect(0, 0, 320, 330));
    root->setBackgroundColor(Color::white(0.94));

    // Normal, highlighted, selected and disabled, one button for each.
    const struct {
        bool highlighted, selected, enabled;
    } states[] = {{false, false, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    double x = 10;
    for (const auto& s : states) {
        auto button = ui::Button::create(ui::ButtonType::Custom, Rect(x, 10, 70, 36));
        button->setTitle("Готово");
        button->setTitleColor(Color::white());
        button->setTitleColor(Color::white(1, 0.5), ui::ControlState::Disabled);
        button->setBackgroundImage(pill(Color::hex(0x1F5FBF)));
        button->setBackgroundImage(pill(Color::hex(0x123A75)), ui::ControlState::Highlighted);
        button->setBackgroundImage(pill(Color::hex(0x2E9E44)), ui::ControlState::Selected);
        button->setHighlighted(s.highlighted);
        button->setSelected(s.selected);
        button->setEnabled(s.enabled);
        root->addSubview(button);
        // A width of 70 and a gap of 6: the buttons start at 10, 86, 162 and 238, and the last
        // ends at 308 of 320.
        x += 76;
    }
    auto system = ui::Button::create(ui::ButtonType::System, Rect(10, 56, 140, 30));
    system->setTitle("Изменить");
    system->setImage(star()->withRenderingMode(gfx::ImageRenderingMode::AlwaysTemplate));
    system->setTitleEdgeInsets({0, 6, 0, 0});
    root->addSubview(system);

    auto off = ui::Switch::create(Rect(170, 56, 0, 0));
    auto on = ui::Switch::create(Rect(235, 56, 0, 0));
    on->setOn(true);
    root->addSubview(off);
    root->addSubview(on);

    auto segments = ui::SegmentedControl::create({"Текст", "Фото", "Скан"});
    segments->setFrame(Rect(10, 100, 300, 29));
    segments->setSelectedSegmentIndex(1);
    // Indexes count from 0: the middle segment is selected and the last one disabled, so one
    // control shows three looks.
    segments->setEnabledForSegment(false, 2);
    root->addSubview(segments);

    auto images = ui::SegmentedControl::create();
    images->insertSegmentWithImage(star(), 0);
    images->insertSegmentWithImage(star(), 1);
    images->setSelectedSegmentIndex(0);
    images->setFrame(Rect(10, 140, 100, 29));
    root->addSubview(images);

    auto pages = ui::PageControl::create(Rect(120, 136, 190, 37));
    pages->setNumberOfPages(5);
    pages->setCurrentPage(2);
    pages->setBackgroundColor(Color::white(0.3));
    root->addSubview(pages);

    // The dark backing is for the white styles, which would hardly show on the scene's nearly
    // white background.
    auto spinners = ui::View::create(Rect(10, 180, 300, 45));
    spinners->setBackgroundColor(Color::white(0.3));
    root->addSubview(spinners);
    double sx = 10;
    for (auto style : {ui::ActivityIndicatorStyle::WhiteLarge, ui::ActivityIndicatorStyle::White,
                       ui::ActivityIndicatorStyle::Gray}) {
        auto spinner = ui::ActivityIndicatorView::create(style);
        // The spinners are never started, so they have to stay visible while stopped; standing
        // still also keeps the picture the same from run to run.
        spinner->setHidesWhenStopped(false);
        // Moves the spinner but keeps the size it was created with, which may differ by style.
        spinner->setFrame(Rect(sx, 4, spinner->bounds().width(), spinner->bounds().height()));
        spinners->addSubview(spinner);
        sx += 50;
    }

    auto link = ui::LinkLabel::create(Rect(10, 232, 300, 24));
    gfx::AttributedString text("Прочтите условия использования");
    // The range is looked up in the text itself, so the link covers just those two words and the
    // first stays plain.
    text.addLink("terms", text.find("условия использования"));
    link->setFont(gfx::Font::systemFont(15));
    link->setLinkedText(text);
    root->addSubview(link);

    // Ends at 286 + 44 = 330, the bottom of the scene.
    auto bar = ui::Toolbar::create(Rect(0, 286, 320, 44));
    bar->setItems(
        {ui::BarButtonItem::withSystemItem(ui::SystemItem::Action), ui::BarButtonItem::flexibleSpace(),
         ui::BarButtonItem::withSystemItem(ui::SystemItem::Trash), ui::BarButtonItem::flexibleSpace(),
         ui::BarButtonItem::withSystemItem(ui::SystemItem::Done)});
    root->addSubview(bar);
    return root;
}

TEST(ControlsPicture, EveryControlInItsStates) {
    auto scene = controlsScene();
    const auto image = dvtest::renderView(*scene, 2);
    EXPECT_TRUE(dvtest::matchesPicture(*image, "ui-controls"));
}

} // namespace

namespace {

// Clipping cards with shadows of several radii and offsets, and one with its own shadow path: the
// shadows fall outside the cards' clips.
TEST(ControlsPicture, ShadowsFallOutsideTheirViews) {
    auto root = ui::View::create(Rect(0, 0, 320, 120));
    root->setBackgroundColor(Color::white(0.94));
    // The third card has radius 0, giving a hard-edged shadow moved by 6, 6; the fourth has no
    // offset and takes its shape from a path.
    const struct {
        double opacity, radius;
        gfx::Size offset;
        bool path;
    } cards[] = {
        {0.5, 3, {0, 3}, false}, {0.8, 8, {0, 4}, false}, {0.4, 0, {6, 6}, false}, {0.6, 6, {0, 0}, true}};
    double x = 16;
    for (const auto& c : cards) {
        // Cards stand at 16, 92, 168 and 244, 20 apart, with 24 points free above and below, which
        // leaves the shadows room inside the picture.
        auto card = ui::View::create(Rect(x, 24, 56, 72));
        card->setBackgroundColor(Color::white());
        card->setCornerRadius(6);
        card->setClipsToBounds(true);
        card->setShadowOpacity(c.opacity);
        card->setShadowRadius(c.radius);
        card->setShadowOffset(c.offset);
        // The path is in the card's coordinates: 6 points past both sides of its 56 width, and
        // from y 60 to 76, so 4 points reach below its height of 72. A radius of 8 is half of the
        // 16 height, which rounds the ends fully.
        if (c.path)
            card->setShadowPath(ui::View::ShadowPath{Rect(-6, 60, 68, 16), 8});
        root->addSubview(card);
        x += 76;
    }
    const auto image = dvtest::renderView(*root, 2);
    EXPECT_TRUE(dvtest::matchesPicture(*image, "ui-shadows"));
}

} // namespace
