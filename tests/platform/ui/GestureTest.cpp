/*
 * Sends synthetic touches through a window and checks which gesture recognizers fire, in which
 * states, and what the touched view hears. The fixture puts the main run loop on a manual clock,
 * so a test moves time forward itself with runFor, and each touch is stamped with the loop's
 * current time. Tests alternate touches and waits because tap timeouts, long presses and pan
 * velocity all depend on that time. Recognizer callbacks write to local vectors or counters
 * captured by reference, which the assertions then read.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/EdgePanGestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::GestureRecognizer;
using ui::TouchPhase;

// Keeps the touch phases it receives as words in order, so a test can compare the whole history
// and see whether a recognizer took the touch away ("cancelled") or left it to finish ("ended").
class TouchLog : public ui::View {
public:
    std::vector<std::string> events;
    void touchesBegan(const ui::Touch&) override { events.push_back("began"); }
    void touchesMoved(const ui::Touch&) override { events.push_back("moved"); }
    void touchesEnded(const ui::Touch&) override { events.push_back("ended"); }
    void touchesCancelled(const ui::Touch&) override { events.push_back("cancelled"); }

protected:
    using View::View;
};

class Gestures : public ::testing::Test {
protected:
    // The target covers 50 to 250 on both axes of the window, so points such as (100, 100) and
    // (180, 180) both land on it.
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        clock = loop.useManualClock();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        target = ui::make<TouchLog>(Rect(50, 50, 200, 200));
        window->addSubview(target);
    }
    // The main loop is shared by the whole process, so the steady clock is put back here;
    // otherwise later tests would inherit a clock that stands still.
    void TearDown() override {
        loop.resetForTesting();
        loop.useSteadyClock();
    }
    double now() const { return loop.now(); }
    void down(Point p) { window->sendTouch(TouchPhase::Began, p, now()); }
    void move(Point p) { window->sendTouch(TouchPhase::Moved, p, now()); }
    void up(Point p) { window->sendTouch(TouchPhase::Ended, p, now()); }
    // The finger rests 0.05 s, far below the 0.6 s used for long presses here.
    void tap(Point p) {
        down(p);
        loop.runFor(0.05);
        up(p);
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<core::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TouchLog> target;
};

TEST_F(Gestures, ASingleTapWaitsForTheDoubleTapToFail) {
    std::vector<std::string> fired;
    auto single = ui::TapGestureRecognizer::create([&](GestureRecognizer&) { fired.push_back("single"); });
    auto twice = ui::TapGestureRecognizer::create([&](GestureRecognizer&) { fired.push_back("double"); });
    twice->setNumberOfTapsRequired(2);
    // With this dependency the single tap is held back until the double tap has failed. Without it
    // the first tap of a pair would report "single" before the second one arrived.
    single->requireGestureRecognizerToFail(twice);
    target->addGestureRecognizer(single);
    target->addGestureRecognizer(twice);

    tap({100, 100});
    EXPECT_TRUE(fired.empty()) << "the single tap waits";
    loop.runFor(0.2);
    tap({102, 101});
    // A full second is longer than the wait for another tap, so a "single" that was merely late
    // would show up in the comparison.
    loop.runFor(1);
    EXPECT_EQ(fired, std::vector<std::string>{"double"});

    fired.clear();
    tap({100, 100});
    loop.runFor(0.2);
    EXPECT_TRUE(fired.empty());
    // Together with the 0.2 s above this makes 0.5 s since the finger lifted: the double tap is
    // still possible at 0.2 s and has failed by 0.5 s, which releases the single tap.
    loop.runFor(0.3); // the second tap never came
    EXPECT_EQ(fired, std::vector<std::string>{"single"});

    fired.clear();
    tap({100, 100});
    loop.runFor(0.1);
    // The point is still inside the target, 80 points away on each axis, so distance alone rules
    // out a double tap; the (102, 101) tap earlier was close enough.
    tap({180, 180}); // too far from the first
    loop.runFor(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"single"})) << "the first tap alone";
}

TEST_F(Gestures, ALongPressCancelsTheViewsTouchWhenItsTimeComes) {
    std::vector<GestureRecognizer::State> states;
    auto press =
        ui::LongPressGestureRecognizer::create([&](GestureRecognizer& r) { states.push_back(r.state()); });
    // The two waits below straddle this limit: 0.5 s is too short, and 0.5 + 0.15 = 0.65 s is past
    // it.
    press->setMinimumPressDuration(0.6);
    target->addGestureRecognizer(press);

    down({100, 100});
    loop.runFor(0.5);
    EXPECT_EQ(target->events, std::vector<std::string>{"began"});
    loop.runFor(0.15);
    EXPECT_EQ(target->events, (std::vector<std::string>{"began", "cancelled"}))
        << "at once, not at the next move";
    // Once the press has begun, a move of 50 points on each axis is reported as Changed; the same
    // kind of move before the limit makes the press fail, as checked further down.
    move({150, 150});
    up({150, 150});
    using S = GestureRecognizer::State;
    EXPECT_EQ(states, (std::vector<S>{S::Began, S::Changed, S::Ended}));
    EXPECT_EQ(press->state(), S::Possible) << "ready for the next press";

    // Moving too far first, or lifting early, is no long press; the right button is one at once.
    states.clear();
    down({100, 100});
    // Thirty points sideways before the 0.6 s are up rule the press out, and the long wait after
    // it shows that holding on does not revive it.
    move({130, 100});
    loop.runFor(1);
    up({130, 100});
    down({100, 100});
    loop.runFor(0.3);
    up({100, 100});
    loop.runFor(1);
    EXPECT_TRUE(states.empty());
    // No time passes between this call and the check, so Began has to come from within sendTouch
    // and not from the timer.
    window->sendTouch(TouchPhase::Began, {100, 100}, now(), true);
    EXPECT_EQ(states, std::vector<S>{S::Began});
    window->sendTouch(TouchPhase::Cancelled, {100, 100}, now());
    EXPECT_EQ(states, (std::vector<S>{S::Began, S::Cancelled}));
}

TEST_F(Gestures, APanReportsTranslationAndVelocityFromTheTouchTimes) {
    std::vector<Point> velocities;
    std::vector<Point> translations;
    auto pan = ui::PanGestureRecognizer::create();
    // Both values are read in the same callback, so the last entries of the two vectors belong to
    // the same report, the one made when the finger lifts.
    pan->addAction([&](GestureRecognizer& r) {
        auto& p = static_cast<ui::PanGestureRecognizer&>(r);
        translations.push_back(p.translationInView(nullptr));
        velocities.push_back(p.velocityInView(nullptr));
    });
    target->addGestureRecognizer(pan);
    // The third case moves as fast as the first and differs only in the pause, which shows that
    // velocity reflects recent touch times and not the average over the whole drag.
    const struct {
        const char* what;
        double speed; // points per second along y
        double rest;  // seconds still before lifting
        double endVelocity;
    } cases[] = {
        {"fling", 1000, 0, 1000},
        {"slow drag", 300, 0, 300},
        {"stopped before lifting", 1000, 0.3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velocities.clear();
        translations.clear();
        target->events.clear();
        down({100, 100});
        // Ten moves, 0.01 s apart: at 1000 points per second each is 10 points and the drag ends
        // 100 points down; at 300 each is 3 points and it ends 30 down.
        for (int step = 1; step <= 10; ++step) {
            loop.runFor(0.01);
            move({100, 100 + c.speed * 0.01 * step});
        }
        loop.runFor(c.rest);
        up({100, 100 + c.speed * 0.1});
        ASSERT_FALSE(velocities.empty());
        // The tolerance is two per cent plus one point: 21 at 1000, 7 at 300. The added one keeps
        // it usable when the expected velocity is 0.
        EXPECT_NEAR(velocities.back().y, c.endVelocity, c.endVelocity * 0.02 + 1);
        // Translation counts from where the finger went down, so the distance covered before the
        // pan was recognized is included.
        EXPECT_NEAR(translations.back().y, c.speed * 0.1, 1e-9);
        EXPECT_EQ(target->events.back(), "cancelled");
        loop.runFor(1);
    }
}

TEST_F(Gestures, OneGestureAtATimeUnlessBothAgree) {
    int pans = 0, presses = 0;
    auto pan = ui::PanGestureRecognizer::create([&](GestureRecognizer& r) {
        if (r.state() == GestureRecognizer::State::Began)
            ++pans;
    });
    auto press = ui::LongPressGestureRecognizer::create([&](GestureRecognizer& r) {
        if (r.state() == GestureRecognizer::State::Began)
            ++presses;
    });
    // The pan sits on the window and the press on the target inside it, so one touch on the target
    // feeds both.
    window->addGestureRecognizer(pan); // the ancestor's pan, as a scroll view's
    target->addGestureRecognizer(press);
    down({100, 100});
    loop.runFor(0.6);
    move({100, 200}); // the press is under way: the pan does not begin
    up({100, 200});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(pans, 0);

    // Only the press gets this hook, and that is enough here: the same touch sequence now raises
    // both counters, the pans from 0 to 1.
    press->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
    down({100, 100});
    loop.runFor(0.6);
    move({100, 200});
    up({100, 200});
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(pans, 1);

    // A control's tap is its own; a pan over it still takes the touch.
    auto control = ui::Control::create(Rect(10, 10, 40, 40));
    // Its frame is relative to the target, so in the window it covers 60 to 100 on both axes and
    // (80, 80) is its centre.
    target->addSubview(control);
    int backgroundTaps = 0, ups = 0, cancels = 0;
    window->addGestureRecognizer(
        ui::TapGestureRecognizer::create([&](GestureRecognizer&) { ++backgroundTaps; }));
    control->addAction([&](ui::Control&) { ++ups; }, ui::ControlEvent::TouchUpInside);
    control->addAction([&](ui::Control&) { ++cancels; }, ui::ControlEvent::TouchCancel);
    tap({80, 80});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(backgroundTaps, 0);
    down({80, 80});
    // Sixty points down is enough for the window's pan to begin, so the control hears a cancel and
    // its count of taps stays at 1.
    move({80, 140});
    up({80, 140});
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(ups, 1);
    // This point is on the target but outside the control, so the window's tap recognizer is free
    // to fire.
    tap({200, 200});
    EXPECT_EQ(backgroundTaps, 1);
}

TEST_F(Gestures, TheBackSwipeBeginsOnlyFromTheLeftEdgeTowardsTheRight) {
    int began = 0;
    auto swipe = ui::EdgePanGestureRecognizer::create([&](GestureRecognizer& r) {
        if (r.state() == GestureRecognizer::State::Began)
            ++began;
    });
    window->addGestureRecognizer(swipe);
    // Only the first row meets both conditions: it starts 5 points from the left edge and goes 75
    // right against 5 down. The others start too far in, go mostly down (3 right, 100 down), or go
    // left.
    const struct {
        Point from, to;
        int began;
    } cases[] = {{{5, 300}, {80, 305}, 1},
                 {{100, 300}, {200, 300}, 0},
                 {{5, 300}, {8, 400}, 0},
                 {{5, 300}, {-40, 300}, 0}};
    for (const auto& c : cases) {
        began = 0;
        down(c.from);
        loop.runFor(0.02);
        move(c.to);
        up(c.to);
        EXPECT_EQ(began, c.began) << c.from.x << " -> " << c.to.x << "," << c.to.y;
    }
}

} // namespace
