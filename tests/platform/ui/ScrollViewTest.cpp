#include "platform/ui/ScrollView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::TouchPhase;
namespace physics = ui::scrollphysics;

TEST(ScrollPhysics, ReleasesComeToRestWhereTheGlideEnds) {
    const struct {
        double offset, velocity, rate;
        double expected;
    } cases[] = {
        {0, 0, physics::kDecelerationNormal, 0},
        {100, 1, physics::kDecelerationNormal, 100 + 499}, // 1 pt/ms glides 499 points
        {100, -0.1, physics::kDecelerationNormal, 100 - 49.9},
        {100, 1, physics::kDecelerationFast, 100 + 99}, // the fast rate stops sooner
        {100, 5, physics::kDecelerationNormal, 1000},   // held at the far edge
        {100, -5, physics::kDecelerationNormal, 0},     // and at the near one
        {-40, 2, physics::kDecelerationNormal, 0},      // released past an edge: back to it
        {1080, -0.5, physics::kDecelerationNormal, 1000},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(physics::restingOffset(c.offset, c.velocity, c.rate, 0, 1000), c.expected, 1e-9)
            << c.offset << " at " << c.velocity;
}

TEST(ScrollPhysics, PagingTurnsOnePagePerFling) {
    const struct {
        double offset, velocity;
        int startPage, expected;
    } cases[] = {
        {320 * 1 + 100, 0, 1, 1}, // slow: the nearest page
        {320 * 1 + 200, 0, 1, 2},
        {320 * 1 + 20, 0.5, 1, 2}, // a fling forward turns the page even after a short drag
        {320 * 1 - 20, -0.5, 1, 0},
        {320 * 1 + 20, -0.5, 1, 1}, // a fling back from just past the page returns to it
        {320 * 2 + 300, 3, 1, 2},   // never more than one page from the start
        {320 * 4 + 10, 1, 4, 4},    // the last page stays the last
        {-30, -1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(physics::targetPage(c.offset, c.velocity, 320, c.startPage, 5), c.expected)
            << c.offset << " at " << c.velocity;
}

TEST(ScrollPhysics, TheRubberBandGivesLessTheFurtherItIsPulled) {
    const struct {
        double offset;
        double expected;
    } cases[] = {
        {500, 500},
        {-100, -(1 - 1 / (100 * 0.55 / 568 + 1)) * 568},
        {1100, 1000 + (1 - 1 / (100 * 0.55 / 568 + 1)) * 568},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(physics::rubberBand(c.offset, 0, 1000, 568), c.expected, 1e-9);
    double last = 0;
    for (double pull = 50; pull <= 5000; pull *= 2) {
        const double banded = -physics::rubberBand(-pull, 0, 1000, 568);
        EXPECT_GT(banded, last);
        EXPECT_LT(banded - last, pull);
        EXPECT_LT(banded, 568);
        last = banded;
    }
    // A glide's offsets approach the target and reach it exactly.
    const double duration = physics::glideDuration(0, 499, physics::kDecelerationNormal);
    EXPECT_LT(physics::glideOffset(0, 499, physics::kDecelerationNormal, duration / 2), 499);
    EXPECT_EQ(physics::glideOffset(0, 499, physics::kDecelerationNormal, duration + 1), 499);
}

TEST(ScrollPhysics, AGlidePastAnEdgeOvershootsAndComesBackToIt) {
    const double rate = physics::kDecelerationNormal;
    const struct {
        double start, velocity, edge;
    } cases[] = {{1200, 2.0, 1432}, {1400, 0.5, 1432}, {300, -3.0, 0}, {1000, 9.0, 1432}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.velocity);
        const double target = c.start + physics::glideDistance(c.velocity, rate);
        const double sign = c.velocity > 0 ? 1 : -1;
        ASSERT_GT((target - c.edge) * sign, 0) << "the glide would pass the edge";
        double farthest = c.start;
        double previous = c.start;
        double restedAt = -1;
        for (double ms = 0; ms < 6000; ms += 1) {
            const double at = physics::overshootOffset(c.start, target, c.edge, rate, ms);
            EXPECT_LT(std::abs(at - previous), physics::kEdgeArrivalLimit + std::abs(c.velocity) + 0.01)
                << "no jump at " << ms;
            previous = at;
            farthest = sign > 0 ? std::max(farthest, at) : std::min(farthest, at);
            if (at == c.edge && restedAt < 0 && (farthest - c.edge) * sign > 0)
                restedAt = ms;
        }
        // Out past the edge by what its speed there carries, at most the limit's reach ...
        const double speed = std::min((target - c.edge) * sign * -std::log(rate), physics::kEdgeArrivalLimit);
        EXPECT_NEAR((farthest - c.edge) * sign, speed / (physics::kEdgeSpring * std::exp(1.0)), 0.5);
        // ... and back to rest exactly on it.
        EXPECT_GT(restedAt, 0);
        EXPECT_EQ(physics::overshootOffset(c.start, target, c.edge, rate, 6000), c.edge);
    }
    // A glide that stops before the edge is a plain glide.
    EXPECT_EQ(physics::overshootOffset(100, 200, 1432, rate, 50), physics::glideOffset(100, 200, rate, 50));
}

class Recorder : public ui::ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    Point velocity;
    Point proposedTarget;
    std::optional<Point> replaceTarget;
    int scrolls{0};
    void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(ui::ScrollView&, Point v, Point& target) override {
        calls.push_back("willEndDragging");
        velocity = v;
        proposedTarget = target;
        if (replaceTarget)
            target = *replaceTarget;
    }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging+decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override {
        calls.push_back("willBeginDecelerating");
    }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { calls.push_back("didEndDecelerating"); }
};

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        // No frame left over from another test's clock: it would hold this test's frames back.
        ui::Animator::main().resetForTesting();
        loop.bindToCurrentThread();
        clock = loop.useManualClock();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        scroll = ui::ScrollView::create(Rect(0, 0, 320, 568));
        scroll->setContentSize({320, 2000});
        window->addSubview(scroll);
        scroll->setDelegate(recorder);
    }
    void TearDown() override {
        ui::Animator::main().resetForTesting();
        loop.resetForTesting();
        loop.useSteadyClock();
    }
    // A finger from `from` by `by` in `steps` moves of 10 ms, then lifted after `rest` seconds.
    void drag(Point from, Point by, int steps = 10, double rest = 0) {
        window->sendTouch(TouchPhase::Began, from, loop.now());
        for (int i = 1; i <= steps; ++i) {
            loop.runFor(0.01);
            window->sendTouch(TouchPhase::Moved, {from.x + by.x * i / steps, from.y + by.y * i / steps},
                              loop.now());
        }
        loop.runFor(rest);
        window->sendTouch(TouchPhase::Ended, {from.x + by.x, from.y + by.y}, loop.now());
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<core::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(Scrolling, AFlingGlidesToWhereThePhysicsSaysAndTheDelegateHearsEachStep) {
    drag({160, 400}, {0, -100}); // 100 points in 0.1 s: 1 pt/ms upwards
    EXPECT_EQ(scroll->contentOffset().y, 100);
    EXPECT_NEAR(recorder->velocity.y, 1.0, 0.02);
    EXPECT_NEAR(recorder->proposedTarget.y, 100 + 499 * recorder->velocity.y, 1e-6);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_TRUE(loop.isTracking()) << "the loop tracks until the glide ends";
    loop.runFor(0.2);
    const double midway = scroll->contentOffset().y;
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, recorder->proposedTarget.y);
    loop.runFor(10);
    EXPECT_EQ(scroll->contentOffset().y, recorder->proposedTarget.y);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"willBeginDragging", "willEndDragging", "didEndDragging+decelerate",
                                        "willBeginDecelerating", "didEndDecelerating"}));
    EXPECT_GT(recorder->scrolls, 10);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_FALSE(loop.isTracking());
}

TEST_F(Scrolling, TheDelegateMayMoveTheTargetAndSettingTheOffsetStopsTheGlide) {
    recorder->replaceTarget = Point{0, 300};
    drag({160, 400}, {0, -100});
    loop.runFor(10);
    EXPECT_EQ(scroll->contentOffset().y, 300);

    recorder->replaceTarget.reset();
    drag({160, 400}, {0, -100});
    loop.runFor(0.1);
    scroll->setContentOffset({0, 350});
    loop.runFor(10);
    EXPECT_EQ(scroll->contentOffset().y, 350);
    EXPECT_FALSE(scroll->isDecelerating());
}

// Content placed by an offset set without animation (a page shown from its top) shows no
// indicator, so the view stays still and can be part of a kept picture; scrolled, it shows them
// for a while.
TEST_F(Scrolling, AnOffsetPlacedWithoutAnimationShowsNoIndicator) {
    scroll->setContentOffset({0, 120});
    EXPECT_EQ(scroll->contentOffset().y, 120);
    EXPECT_TRUE(scroll->isStill());
    drag({160, 400}, {0, -30}, 3, 0.2);
    EXPECT_FALSE(scroll->isStill());
    loop.runFor(10);
    EXPECT_TRUE(scroll->isStill());
    scroll->setContentOffset({0, 40}, true);
    EXPECT_FALSE(scroll->isStill());
    loop.runFor(10);
    EXPECT_TRUE(scroll->isStill());
}

TEST_F(Scrolling, PulledPastTheEdgeItBandsAndBouncesBack) {
    window->sendTouch(TouchPhase::Began, {160, 100}, loop.now());
    loop.runFor(0.01);
    window->sendTouch(TouchPhase::Moved, {160, 300}, loop.now());
    EXPECT_TRUE(loop.isTracking());
    EXPECT_NEAR(scroll->contentOffset().y, physics::rubberBand(-200, 0, 2000 - 568, 568), 1e-9);
    EXPECT_LT(scroll->contentOffset().y, -50);
    loop.runFor(0.5);
    window->sendTouch(TouchPhase::Ended, {160, 300}, loop.now());
    EXPECT_EQ(recorder->proposedTarget.y, 0);
    loop.runFor(5);
    EXPECT_EQ(scroll->contentOffset().y, 0);

    scroll->setBounces(false);
    drag({160, 100}, {0, 200});
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(Scrolling, AFlingIntoTheEdgeOvershootsAndSpringsBack) {
    scroll->setContentOffset({0, 1100});
    drag({160, 400}, {0, -150}, 10); // 1.5 pt/ms towards the bottom edge at 1432
    EXPECT_EQ(recorder->proposedTarget.y, 1432) << "the delegate hears the edge";
    double farthest = 0;
    for (int frame = 0; frame < 400; ++frame) {
        loop.runFor(1.0 / 60);
        farthest = std::max(farthest, scroll->contentOffset().y);
    }
    EXPECT_GT(farthest, 1432 + 20) << "it went past the edge";
    EXPECT_LT(farthest, 1432 + 568 / 2);
    EXPECT_EQ(scroll->contentOffset().y, 1432);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "didEndDecelerating"), 1);

    // Without bouncing it stops at the edge.
    scroll->setBounces(false);
    scroll->setContentOffset({0, 1100});
    drag({160, 400}, {0, -150}, 10);
    farthest = 0;
    for (int frame = 0; frame < 400; ++frame) {
        loop.runFor(1.0 / 60);
        farthest = std::max(farthest, scroll->contentOffset().y);
    }
    EXPECT_EQ(farthest, 1432);
}

// A tap stops a glide where it is; past an edge the content then springs back to it rather than
// staying pulled out (the wheel pulls it past the top, a tap lands while it comes back).
TEST_F(Scrolling, ATapThatStopsAGlidePastAnEdgeLetsItSpringBack) {
    const auto tap = [&] {
        window->sendTouch(TouchPhase::Began, {160, 300}, loop.now());
        loop.runFor(0.05);
        window->sendTouch(TouchPhase::Ended, {160, 300}, loop.now());
    };
    const struct {
        const char* what;
        std::function<void()> start;
        double beforeTheTap;
        double expected;
    } cases[] = {
        {"the wheel past the top",
         [&] {
             for (int notch = 0; notch < 6; ++notch) {
                 window->sendScroll({160, 300}, 0, -80);
                 loop.runFor(0.02);
             }
         },
         0.1, 0},
        {"a fling past the bottom",
         [&] {
             scroll->setContentOffset({0, 1100});
             drag({160, 400}, {0, -150}, 10);
         },
         0.3, 1432},
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({0, 0});
        c.start();
        loop.runFor(c.beforeTheTap);
        const double stoppedAt = scroll->contentOffset().y;
        ASSERT_TRUE(stoppedAt < 0 || stoppedAt > 1432) << c.what << ": past the edge when tapped";
        tap();
        loop.runFor(5);
        EXPECT_EQ(scroll->contentOffset().y, c.expected) << c.what;
        EXPECT_FALSE(scroll->isDecelerating()) << c.what;
        EXPECT_FALSE(loop.isTracking()) << c.what;
    }
    // Within the edges a tap stops a glide where it is.
    scroll->setContentOffset({0, 0});
    drag({160, 400}, {0, -100});
    loop.runFor(0.2);
    tap();
    const double stopped = scroll->contentOffset().y;
    loop.runFor(5);
    EXPECT_EQ(scroll->contentOffset().y, stopped);
    EXPECT_GT(stopped, 100);
}

TEST_F(Scrolling, PagingSettlesOnePageAwayAndTheWheelIsAShortDrag) {
    scroll->setContentSize({320 * 5, 568});
    scroll->setPagingEnabled(true);
    drag({300, 300}, {-60, 0}); // a short fast fling
    loop.runFor(5);
    EXPECT_EQ(scroll->contentOffset().x, 320);
    drag({300, 300}, {-100, 0}, 10, 0.5); // slow release, a third of a page: back
    loop.runFor(5);
    EXPECT_EQ(scroll->contentOffset().x, 320);

    scroll->setPagingEnabled(false);
    scroll->setContentSize({320, 2000});
    scroll->setContentOffset({0, 0});
    recorder->calls.clear();
    window->sendScroll({160, 300}, 0, 40);
    EXPECT_EQ(scroll->contentOffset().y, 40);
    EXPECT_TRUE(scroll->isDragging());
    loop.runFor(0.05);
    window->sendScroll({160, 300}, 0, 40);
    loop.runFor(5);
    EXPECT_GT(scroll->contentOffset().y, 80) << "the wheel's momentum carries on";
    EXPECT_EQ(recorder->calls.front(), "willBeginDragging");
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");
}

TEST_F(Scrolling, ATapReachesTheContentAndADragTakesItsTouch) {
    auto button = ui::Control::create(Rect(100, 300, 120, 44));
    scroll->addSubview(button);
    int ups = 0, cancels = 0;
    button->addAction([&](ui::Control&) { ++ups; }, ui::ControlEvent::TouchUpInside);
    button->addAction([&](ui::Control&) { ++cancels; }, ui::ControlEvent::TouchCancel);
    drag({150, 320}, {0, 3}, 3);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    drag({150, 320}, {0, -80});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(scroll->contentOffset().y, 80);

    // A horizontal drag on a scroll view that moves only vertically is not a scroll.
    loop.runFor(10);
    const double before = scroll->contentOffset().y;
    drag({150, 320}, {-80, 0});
    EXPECT_EQ(scroll->contentOffset().y, before);
    EXPECT_EQ(cancels, 1);
}

// Text views in a form take focus on a tap, never on a drag that scrolls the form past them.
TEST_F(Scrolling, ATextViewTakesFocusOnATapNotOnADragThatScrolls) {
    const std::vector<std::pair<std::string, std::shared_ptr<ui::View>>> views{
        {"field", ui::TextField::create(Rect(20, 300, 280, 44))},
        {"text view", ui::TextView::create(Rect(20, 300, 280, 44))},
    };
    for (const auto& [name, view] : views) {
        SCOPED_TRACE(name);
        const auto& responder = view;
        scroll->addSubview(view);
        scroll->setContentOffset({0, 0});

        drag({150, 320}, {0, -80}, 10, 0.5); // held still before the lift: no glide
        EXPECT_EQ(scroll->contentOffset().y, 80);
        EXPECT_FALSE(responder->isFirstResponder()) << "a scroll began on it";

        loop.runFor(10);
        drag({150, 240}, {-140, 0}); // sideways, no scroll, lifted outside it
        EXPECT_FALSE(responder->isFirstResponder()) << "lifted outside";

        loop.runFor(10);
        drag({150, 240}, {0, 3}, 3);
        EXPECT_EQ(scroll->contentOffset().y, 80);
        EXPECT_TRUE(responder->isFirstResponder()) << "tapped";
        responder->resignFirstResponder();
        view->removeFromSuperview();
        loop.runFor(10);
    }
}

class Zoomer : public Recorder {
public:
    std::shared_ptr<ui::View> content;
    int zooms{0};
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return content; }
    void scrollViewDidZoom(ui::ScrollView&) override { ++zooms; }
};

TEST_F(Scrolling, ZoomScalesTheContentWithinTheLimits) {
    auto zoomer = std::make_shared<Zoomer>();
    zoomer->content = ui::View::create(Rect(0, 0, 320, 568));
    scroll->addSubview(zoomer->content);
    scroll->setContentSize({320, 568});
    scroll->setDelegate(zoomer);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{640, 1136}));
    EXPECT_EQ(zoomer->content->frame(), Rect(0, 0, 640, 1136));
    EXPECT_EQ(scroll->contentOffset(), (Point{160, 284})) << "the middle stays in the middle";
    scroll->setZoomScale(10);
    EXPECT_EQ(scroll->zoomScale(), 3);
    // Ctrl+wheel zooms about the pointer: the content under it stays under it.
    scroll->setZoomScale(1);
    const Point pointer{80, 100};
    window->sendScroll(pointer, 0, -40 * 4, /*zoom*/ true);
    const double scale = scroll->zoomScale();
    EXPECT_NEAR(scale, std::pow(1.1, 4), 1e-9);
    EXPECT_NEAR(scroll->contentOffset().x, 80 * scale - 80, 1e-9);
    EXPECT_NEAR(scroll->contentOffset().y, 100 * scale - 100, 1e-9);
    EXPECT_EQ(zoomer->zooms, 4);

    ui::Animator::main().setInstant(false);
    scroll->setZoomScale(2, true);
    EXPECT_NE(scroll->zoomScale(), 2);
    loop.runFor(1);
    EXPECT_EQ(scroll->zoomScale(), 2);
}

// A zoom pushed past a limit, by Ctrl+wheel or a zoom key, stays at the limit and leaves the
// zooming view where its delegate put it (a picture centred in its page), though no did-zoom
// follows to place it again.
TEST_F(Scrolling, AZoomHeldAtALimitLeavesTheZoomedViewWhereItStands) {
    auto zoomer = std::make_shared<Zoomer>();
    zoomer->content = ui::View::create(Rect(0, 0, 160, 200));
    scroll->addSubview(zoomer->content);
    scroll->setContentSize({160, 200});
    scroll->setDelegate(zoomer);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(1.5);
    const struct {
        const char* what;
        double scale;
        int steps; // a notch of the wheel, or a press of a zoom key, each way
    } cases[] = {{"out at the smallest", 1, -1}, {"in at the largest", 1.5, +1}};
    for (const auto& c : cases) {
        scroll->setZoomScale(c.scale);
        // Where a delegate centring its picture puts it.
        zoomer->content->setCenter({160, 284});
        const Rect placed = zoomer->content->frame();
        const int zooms = zoomer->zooms;
        window->sendScroll({80, 100}, 0, -c.steps * ui::ScrollView::kWheelNotch, /*zoom*/ true);
        EXPECT_EQ(zoomer->content->frame(), placed) << c.what << ", by the wheel";
        scroll->zoomBySteps(c.steps);
        EXPECT_EQ(zoomer->content->frame(), placed) << c.what << ", by a key";
        EXPECT_EQ(scroll->zoomScale(), c.scale) << c.what;
        EXPECT_EQ(scroll->contentSize(), (gfx::Size{160 * c.scale, 200 * c.scale})) << c.what;
        EXPECT_EQ(zoomer->zooms, zooms) << c.what;
    }
    // A step from inside the limits zooms about the middle of what is shown, by a notch's factor.
    scroll->setZoomScale(1);
    scroll->zoomBySteps(2);
    EXPECT_NEAR(scroll->zoomScale(), ui::ScrollView::kZoomStep * ui::ScrollView::kZoomStep, 1e-9);
}

// A block posted for the default mode waits while a glide runs, and runs once it ends or a finger
// stops it.
TEST_F(Scrolling, TrackingLastsUntilTheGlideEnds) {
    for (const bool stoppedByAFinger : {false, true}) {
        scroll->setContentOffset({0, 0});
        int ran = 0;
        drag({160, 400}, {0, -100});
        loop.postForDefaultMode([&] { ++ran; });
        loop.runFor(0.1);
        ASSERT_TRUE(scroll->isDecelerating());
        EXPECT_EQ(ran, 0);
        if (stoppedByAFinger) {
            window->sendTouch(TouchPhase::Began, {160, 300}, loop.now());
            window->sendTouch(TouchPhase::Ended, {160, 300}, loop.now() + 0.05);
        }
        loop.runFor(10);
        EXPECT_FALSE(loop.isTracking()) << stoppedByAFinger;
        EXPECT_EQ(ran, 1) << stoppedByAFinger;
    }
}

// An offset set inside an animation block is where the scroll view stands at once and after the
// block's animation.
TEST_F(Scrolling, AnOffsetSetInsideAnAnimationBlockLandsWhereAsked) {
    ui::Animator::main().setInstant(false);
    for (const bool animatedOffset : {false, true}) {
        scroll->setContentOffset({0, 40});
        ui::View::animate(0.3, [&] { scroll->setContentOffset({0, 700}, animatedOffset); });
        loop.runFor(0.1);
        if (!animatedOffset) {
            EXPECT_EQ(scroll->contentOffset(), (Point{0, 700}));
        }
        loop.runFor(1);
        EXPECT_EQ(scroll->contentOffset(), (Point{0, 700})) << animatedOffset;
        EXPECT_EQ(scroll->presentationBounds().origin, (Point{0, 700})) << animatedOffset;
    }
}

// A drag that starts while a block animation moves the content (a pager's page animation) takes
// the content where it shows: no jump to where the animation was going, and the animation ends.
TEST_F(Scrolling, ADragDuringABlockAnimationTakesTheContentWhereItShows) {
    ui::Animator::main().setInstant(false);
    scroll->setContentOffset({0, 0});
    bool finished = true;
    ui::View::animate(
        4.0, 0, ui::AnimationOption::CurveLinear,
        [&] {
            scroll->setContentOffset({0, 800}, false);
        },
        [&](bool done) { finished = done; });
    loop.runFor(1.0);
    const double shown = scroll->presentationBounds().origin.y;
    ASSERT_GT(shown, 100);
    ASSERT_LT(shown, 700);
    // Held still: the content stays under the finger.
    window->sendTouch(TouchPhase::Began, {160, 300}, loop.now());
    for (int i = 1; i <= 3; ++i) {
        loop.runFor(0.01);
        window->sendTouch(TouchPhase::Moved, {160, 300 - 10.0 * i}, loop.now());
    }
    EXPECT_NEAR(scroll->contentOffset().y, shown + 30, 15);
    EXPECT_NEAR(scroll->presentationBounds().origin.y, scroll->contentOffset().y, 1e-9);
    loop.runFor(0.5);
    EXPECT_FALSE(finished) << "the drag ended the animation";
    EXPECT_NEAR(scroll->presentationBounds().origin.y, scroll->contentOffset().y, 1e-9);
    window->sendTouch(TouchPhase::Ended, {160, 270}, loop.now());
    loop.runFor(3);
}

// A zoomed page inside a pager: dragged within, it pans the picture; dragged past its edge, the
// rest of the drag moves the pager, which turns the page when let go.
TEST_F(Scrolling, AZoomedPageHandsTheDragPastItsEdgeToThePager) {
    scroll->setPagingEnabled(true);
    scroll->setContentSize({320 * 3, 568});
    scroll->setContentOffset({320, 0});
    auto zoomer = std::make_shared<Zoomer>();
    auto page = ui::ScrollView::create(Rect(320, 0, 320, 568));
    zoomer->content = ui::View::create(Rect(0, 0, 320, 568));
    page->addSubview(zoomer->content);
    page->setContentSize({320, 568});
    page->setDelegate(zoomer);
    page->setMaximumZoomScale(2);
    page->setZoomScale(2); // 640 x 1136, the middle shown: 160 from either side
    scroll->addSubview(page);
    ASSERT_EQ(page->contentOffset(), (Point{160, 284}));

    // Within the picture: only the page moves.
    drag({200, 300}, {100, 0}, 10, 0.3);
    loop.runFor(1);
    EXPECT_EQ(page->contentOffset().x, 60);
    EXPECT_EQ(scroll->contentOffset().x, 320);

    // 60 more to the page's left edge, the other 200 move the pager: let go, it turns back a page.
    drag({100, 300}, {260, 0}, 10, 0.3);
    EXPECT_EQ(page->contentOffset().x, 0);
    loop.runFor(2);
    EXPECT_EQ(scroll->contentOffset().x, 0);
    EXPECT_EQ(page->contentOffset().x, 0) << "the page stays at its edge";
    EXPECT_FALSE(loop.isTracking());

    // A short drag past the edge: let go, the pager returns to its page.
    scroll->setContentOffset({320, 0});
    page->setContentOffset({0, 284});
    drag({100, 300}, {40, 0}, 10, 0.3);
    loop.runFor(2);
    EXPECT_EQ(scroll->contentOffset().x, 320);
}

} // namespace
