#include "platform/ui/LayoutConstraint.h"

#include <gtest/gtest.h>

namespace {

using gfx::Rect;
using ui::LayoutAttribute;
using ui::LayoutConstraint;

// A band pinned under a screen's bottom edge, centred and as wide as the screen, that slides up
// into view when its bottom rule's constant goes from its height to zero.
TEST(LayoutConstraints, ABandBelowTheBottomSlidesInWhenItsConstantChanges) {
    auto screen = ui::View::create({0, 0, 320, 568});
    auto band = ui::View::create({5, 5, 10, 10});
    screen->addSubview(band);
    ui::ConstraintSet rules;
    auto bottom = LayoutConstraint::equal(band, LayoutAttribute::Bottom, screen, 48);
    rules.add({LayoutConstraint::equal(band, LayoutAttribute::CenterX, screen),
               LayoutConstraint::equal(band, LayoutAttribute::Width, screen),
               LayoutConstraint::fixed(band, LayoutAttribute::Height, 48), bottom});
    rules.apply();
    EXPECT_EQ(band->frame(), Rect(0, 568, 320, 48));
    screen->layoutIfNeeded();
    ASSERT_FALSE(screen->needsLayout());
    bottom->setConstant(0);
    EXPECT_TRUE(screen->needsLayout());
    rules.apply();
    EXPECT_EQ(band->frame(), Rect(0, 520, 320, 48));
    // The screen turns: the band follows.
    screen->setFrame({0, 0, 568, 320});
    rules.apply();
    EXPECT_EQ(band->frame(), Rect(0, 272, 568, 48));
}

// Rules between siblings, with edges, centres and a multiplier, and what a rule cannot reach.
TEST(LayoutConstraints, SiblingsEdgesCentresAndMultipliers) {
    auto window = ui::View::create({0, 0, 320, 568});
    auto container = ui::View::create({0, 64, 320, 504});
    window->addSubview(container);
    auto grid = ui::View::create({10, 20, 300, 400});
    container->addSubview(grid);
    auto strangers = ui::View::create({0, 0, 50, 50}); // in no tree of the window
    const struct {
        const char* name;
        std::vector<std::shared_ptr<LayoutConstraint>> (*make)(const std::shared_ptr<ui::View>& v,
                                                               const std::shared_ptr<ui::View>& grid,
                                                               const std::shared_ptr<ui::View>& stranger);
        Rect expected;
    } cases[] = {
        // A gallery over the grid, in the grid's superview: the grid's width, centred on it, 236 high.
        {"over a sibling",
         [](const auto& v, const auto& g, const auto&) {
             return std::vector{LayoutConstraint::fixed(v, LayoutAttribute::Height, 236),
                                LayoutConstraint::equal(v, LayoutAttribute::Leading, g),
                                LayoutConstraint::equal(v, LayoutAttribute::Trailing, g),
                                LayoutConstraint::equal(v, LayoutAttribute::CenterY, g)};
         },
         Rect(10, 102, 300, 236)},
        {"half the width, right of it with a gap",
         [](const auto& v, const auto& g, const auto&) {
             return std::vector{
                 LayoutConstraint::make(v, LayoutAttribute::Width, g, LayoutAttribute::Width, 0.5),
                 LayoutConstraint::make(v, LayoutAttribute::Left, g, LayoutAttribute::Right, 1, 8),
                 LayoutConstraint::equal(v, LayoutAttribute::Top, g)};
         },
         Rect(318, 20, 150, 7)},
        {"both edges give the width",
         [](const auto& v, const auto& g, const auto&) {
             return std::vector{LayoutConstraint::equal(v, LayoutAttribute::Left, g, 20),
                                LayoutConstraint::equal(v, LayoutAttribute::Right, g, -20),
                                LayoutConstraint::equal(v, LayoutAttribute::Bottom, g)};
         },
         Rect(30, 413, 260, 7)},
        {"a view outside the tree is not followed",
         [](const auto& v, const auto&, const auto& s) {
             return std::vector{LayoutConstraint::equal(v, LayoutAttribute::Width, s),
                                LayoutConstraint::equal(v, LayoutAttribute::Top, s, 3)};
         },
         Rect(1, 2, 5, 7)},
    };
    for (const auto& c : cases) {
        auto view = ui::View::create({1, 2, 5, 7});
        container->addSubview(view);
        ui::ConstraintSet rules;
        for (auto& rule : c.make(view, grid, strangers))
            rules.add(rule);
        rules.apply();
        EXPECT_EQ(view->frame(), c.expected) << c.name;
        view->removeFromSuperview();
    }
}

// A rule switched off leaves the frame to the others; a rule of a view that went is dropped.
TEST(LayoutConstraints, InactiveAndRemovedRules) {
    auto screen = ui::View::create({0, 0, 320, 568});
    auto a = ui::View::create({0, 0, 100, 40});
    screen->addSubview(a);
    ui::ConstraintSet rules;
    auto centred = LayoutConstraint::equal(a, LayoutAttribute::CenterX, screen);
    auto leading = LayoutConstraint::equal(a, LayoutAttribute::Leading, screen, 16);
    leading->setActive(false);
    rules.add({centred, leading});
    rules.apply();
    EXPECT_EQ(a->frame(), Rect(110, 0, 100, 40));
    centred->setActive(false);
    leading->setActive(true);
    rules.apply();
    EXPECT_EQ(a->frame(), Rect(16, 0, 100, 40));
    rules.removeAllOf(*a);
    EXPECT_TRUE(rules.constraints().empty());
}

} // namespace
