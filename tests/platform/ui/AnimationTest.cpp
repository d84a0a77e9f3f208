/*
 * Checks that a view's model values change at once while its presentation values move there over
 * time. A manual clock steps the run loop, so values can be read at exact moments in an animation.
 * Completions arrive through the loop, which is why tests run it until idle before reading them.
 * The animator and the loop are process-wide and are reset on both sides of each test.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::View;

// The view starts at centre (50, 50) with full alpha; the expected numbers below count from there.
class Animations : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        clock = loop.useManualClock();
        ui::Animator::main().resetForTesting();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        view = View::create(Rect(0, 0, 100, 100));
        window->addSubview(view);
        loop.runUntilIdle();
    }
    void TearDown() override {
        ui::Animator::main().resetForTesting();
        loop.resetForTesting();
        // Later tests in the process would otherwise stand still on this fixture's manual clock.
        loop.useSteadyClock();
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<core::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<View> view;
};

TEST_F(Animations, ModelChangesAtOncePresentationMovesPerFrameCompletionComesLater) {
    std::vector<bool> completions;
    View::animate(
        1.0, 0, ui::AnimationOption::CurveLinear,
        [&] {
            view->setCenter({150, 50});
            view->setAlpha(0.0);
        },
        [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(view->center(), (Point{150, 50}));
    EXPECT_EQ(view->alpha(), 0.0);
    EXPECT_EQ(view->presentationCenter(), (Point{50, 50}));
    EXPECT_EQ(view->frame(), Rect(100, 0, 100, 100)) << "hit testing keeps the model";

    // Linear from 50 to 150 over a second: x is 50 + 100 * t, so 75 at 0.25, while alpha is 1 - t.
    // The tolerances allow for the drawn value being a frame behind.
    const struct {
        double at;
        double x, alpha;
    } frames[] = {{0.25, 75, 0.75}, {0.5, 100, 0.5}, {0.75, 125, 0.25}};
    double now = 0;
    for (const auto& f : frames) {
        loop.runFor(f.at - now);
        now = f.at;
        EXPECT_NEAR(view->presentationCenter().x, f.x, 2.5) << "at " << f.at;
        EXPECT_NEAR(view->presentationAlpha(), f.alpha, 0.025) << "at " << f.at;
        EXPECT_TRUE(completions.empty());
    }
    // Takes the total to 1.05 seconds, just past the end.
    loop.runFor(0.3);
    loop.runUntilIdle();
    EXPECT_EQ(view->presentationCenter(), (Point{150, 50}));
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(ui::Animator::main().isAnimating());
}

TEST_F(Animations, CurvesDelayAndTheKeyboardCode) {
    // The curve is held in the option bits from 16 up, and the value 7 there selects the keyboard
    // curve.
    EXPECT_EQ(ui::curveFromOptions(7u << 16), ui::AnimationCurve::Keyboard);
    EXPECT_EQ(ui::curveFromOptions(ui::AnimationOption::CurveEaseOut), ui::AnimationCurve::EaseOut);
    // Curves must start at 0, end at 1 and rise strictly between, or a view would jump at the ends
    // or move backwards.
    for (auto curve : {ui::AnimationCurve::EaseIn, ui::AnimationCurve::EaseOut, ui::AnimationCurve::EaseInOut,
                       ui::AnimationCurve::Keyboard}) {
        EXPECT_EQ(ui::curveProgress(curve, 0), 0);
        EXPECT_EQ(ui::curveProgress(curve, 1), 1);
        double last = 0;
        for (double x = 0.05; x < 1; x += 0.05) {
            const double y = ui::curveProgress(curve, x);
            EXPECT_GT(y, last);
            last = y;
        }
    }
    EXPECT_LT(ui::curveProgress(ui::AnimationCurve::EaseIn, 0.25), 0.25);
    EXPECT_GT(ui::curveProgress(ui::AnimationCurve::EaseOut, 0.25), 0.25);

    // A delay holds the drawn value where it was.
    View::animate(0.5, 0.5, ui::AnimationOption::CurveLinear, [&] { view->setAlpha(0.0); });
    loop.runFor(0.4);
    EXPECT_EQ(view->presentationAlpha(), 1.0);
    // At 0.75 seconds the 0.5 of delay is over and 0.25 of the 0.5 second run is done, hence half
    // alpha.
    loop.runFor(0.35);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.05);
}

TEST_F(Animations, AnInterruptingAnimationStartsFromTheDrawnValueAndEndsTheFirstUnfinished) {
    std::vector<std::pair<int, bool>> completions;
    View::animate(
        1.0, 0, ui::AnimationOption::CurveLinear,
        [&] {
            view->setCenter({250, 50});
        },
        [&](bool finished) {
            completions.push_back({1, finished});
        });
    loop.runFor(0.5);
    const Point halfWay = view->presentationCenter();
    EXPECT_NEAR(halfWay.x, 150, 3);
    View::animate(
        1.0, 0, ui::AnimationOption::CurveLinear,
        [&] {
            view->setCenter({50, 50});
        },
        [&](bool finished) {
            completions.push_back({2, finished});
        });
    // The new animation has to start from the drawn place. Starting from the model value, 250,
    // would make the view jump.
    EXPECT_NEAR(view->presentationCenter().x, halfWay.x, 1e-3);
    // No time passes here: the first completion is already due, with false, because its animation
    // was replaced.
    loop.runUntilIdle();
    EXPECT_EQ(completions, (std::vector<std::pair<int, bool>>{{1, false}}));
    loop.runFor(0.5);
    // Half of the way from about 150 back to 50, so near 100.
    EXPECT_NEAR(view->presentationCenter().x, (halfWay.x + 50) / 2, 3);
    loop.runFor(0.6);
    EXPECT_EQ(completions, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));

    // A plain change while animating jumps and ends the animation unfinished.
    View::animate(
        1.0, [&] { view->setAlpha(0.2); },
        [&](bool finished) {
            completions.push_back({3, finished});
        });
    loop.runFor(0.2);
    // Set outside an animation block, so it takes effect on screen at once and the running alpha
    // animation is reported unfinished.
    view->setAlpha(1.0);
    EXPECT_EQ(view->presentationAlpha(), 1.0);
    loop.runUntilIdle();
    EXPECT_EQ(completions.back(), (std::pair<int, bool>{3, false}));
}

// An inner animate call gives up its own duration, while performWithoutAnimation steps out of the
// outer block.
TEST_F(Animations, NestedBlocksTakeTheOuterTimingAndInstantModeRecords) {
    View::animate(1.0, 0, ui::AnimationOption::CurveLinear, [&] {
        View::animate(0.1, [&] { view->setAlpha(0.0); });
        View::performWithoutAnimation([&] { view->setBackgroundColor(gfx::Color::white()); });
    });
    EXPECT_EQ(view->presentationBackgroundColor(), gfx::Color::white());
    loop.runFor(0.5);
    // With its own 0.1 seconds the alpha would already be 0 by now.
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.05) << "the inner block moves with the outer timing";
    loop.runFor(1);

    auto& animator = ui::Animator::main();
    // In instant mode changes land at once, but the requested duration, delay and curve are
    // recorded. The animations above ran before the switch and are not in the list, so its size is
    // 1.
    animator.setInstant(true);
    bool done = false;
    View::animate(
        0.3, 0.1, 7u << 16, [&] { view->setFrame(Rect(10, 10, 20, 20)); },
        [&](bool finished) { done = finished; });
    EXPECT_EQ(view->presentationFrame(), Rect(10, 10, 20, 20));
    EXPECT_FALSE(done) << "never inside the call";
    loop.runUntilIdle();
    EXPECT_TRUE(done);
    ASSERT_EQ(animator.recordedTimings().size(), 1u);
    EXPECT_EQ(animator.recordedTimings()[0].duration, 0.3);
    EXPECT_EQ(animator.recordedTimings()[0].delay, 0.1);
    EXPECT_EQ(animator.recordedTimings()[0].curve, ui::AnimationCurve::Keyboard);
}

TEST_F(Animations, TransformsTurnThroughTheirAngle) {
    view->setTransform(gfx::AffineTransform::scale(1, 1));
    View::animate(1.0, 0, ui::AnimationOption::CurveLinear,
                  [&] { view->setTransform(gfx::AffineTransform::rotation(M_PI / 2).scaled(2, 2)); });
    loop.runFor(0.5);
    const auto t = view->presentationTransform();
    // Half way: a turn of 45 degrees at scale 1.5, not a squashed matrix.
    EXPECT_NEAR(std::hypot(t.a, t.b), 1.5, 0.05);
    // Length and angle of (a, b) give the scale and the turn. Blending the matrix entries instead
    // would give (0.5, 1) half way: a scale near 1.12 and a turn of about 63 degrees.
    EXPECT_NEAR(std::atan2(t.b, t.a), M_PI / 4, 0.05);
}

// The flat transform carries x and y only; z is kept beside it and read through scaleZ().
TEST_F(Animations, AThreeAxisScaleMovesItsXAndYPerFrameAndKeepsZ) {
    View::animate(0.25, 0, ui::AnimationOption::CurveLinear, [&] { view->setScale3D(0.1, 0.1, 0.1); });
    EXPECT_EQ(view->transform(), gfx::AffineTransform::scale(0.1, 0.1));
    EXPECT_DOUBLE_EQ(view->scaleZ(), 0.1);
    EXPECT_DOUBLE_EQ(view->presentationTransform().a, 1.0);
    // Half of 0.25 seconds: 1 - 0.9 / 2 = 0.55.
    loop.runFor(0.125);
    EXPECT_NEAR(view->presentationTransform().a, 0.55, 0.07); // within a frame of half way
    // Both axes must come from the same step, or the view would look squashed on the way.
    EXPECT_DOUBLE_EQ(view->presentationTransform().d, view->presentationTransform().a);
    loop.runFor(0.2);
    EXPECT_DOUBLE_EQ(view->presentationTransform().a, 0.1);
}

} // namespace
