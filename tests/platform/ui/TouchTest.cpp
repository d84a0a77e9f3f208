/*
 * Sends made-up touches and scrolls into a window and checks who hears them: the view under the
 * pointer, a tap recognizer or an ancestor. The fixture gives each test a fresh window holding one
 * 50 by 50 view at (100, 100), which logs the touch phases it receives. Events enter through the
 * window with explicit times, so tap timing depends on the numbers passed in, not on the clock.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
namespace touch {

using gfx::Point;
using gfx::Rect;
using ui::TouchPhase;

class TouchLog : public ui::View {
public:
    explicit TouchLog(const Rect& frame) : View(frame) {}
    std::vector<std::string> events;
    Point lastLocation;

    void touchesBegan(const ui::Touch& t) override { record("began", t); }
    void touchesMoved(const ui::Touch& t) override { record("moved", t); }
    void touchesEnded(const ui::Touch& t) override { record("ended", t); }
    void touchesCancelled(const ui::Touch& t) override { record("cancelled", t); }

private:
    void record(const char* what, const ui::Touch& t) {
        events.push_back(what);
        // Kept in this view's own coordinates: a window point of (300, 500) is stored as (200,
        // 400). Each phase overwrites it, so the last one wins.
        lastLocation = t.locationIn(this);
    }
};

class Touches : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().resetForTesting();
        core::RunLoop::main().bindToCurrentThread();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        target = ui::make<TouchLog>(Rect(100, 100, 50, 50));
        window->addSubview(target);
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // The move is sent even when both points are equal, so a still tap also logs "moved". The
    // touch lasts 0.1 from `at`.
    void press(Point from, Point to, double at = 0) {
        window->sendTouch(TouchPhase::Began, from, at);
        window->sendTouch(TouchPhase::Moved, to, at + 0.05);
        window->sendTouch(TouchPhase::Ended, to, at + 0.1);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TouchLog> target;
};

TEST_F(Touches, TheTouchedViewKeepsTheWholeSequence) {
    press({110, 110}, {300, 500}); // moving off the view still reports to it
    EXPECT_EQ(target->events, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(target->lastLocation, (Point{200, 400}));
    EXPECT_EQ(window->touchedView(), nullptr);

    target->events.clear();
    // The touch begins outside the target and ends inside it. Where it began decides who hears it,
    // so the target logs nothing.
    press({10, 10}, {110, 110});
    EXPECT_TRUE(target->events.empty());
}

TEST_F(Touches, TapsAreRecognizedAndTakeTheTouchFromTheView) {
    int taps = 0;
    Point where;
    auto tap = ui::TapGestureRecognizer::create([&](ui::GestureRecognizer& r) {
        ++taps;
        where = r.locationInView(target.get());
    });
    window->addGestureRecognizer(tap); // on an ancestor: it sees the touches of its descendants
    press({120, 130}, {123, 131});
    EXPECT_EQ(taps, 1);
    // The end point (123, 131) less the target's origin, not the start point, which would give
    // (20, 30).
    EXPECT_EQ(where, (Point{23, 31}));
    // The tap is recognized as the touch ends, so the view gets "cancelled" in place of "ended".
    EXPECT_EQ(target->events, (std::vector<std::string>{"began", "moved", "cancelled"}));

    target->events.clear();
    press({120, 130}, {160, 130}, 5); // a drag is not a tap
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(target->events, (std::vector<std::string>{"began", "moved", "ended"}));

    tap->shouldReceiveTouch = [](ui::GestureRecognizer&, const ui::Touch&) { return false; };
    press({120, 130}, {120, 130}, 10);
    EXPECT_EQ(taps, 1);
    // The filter is cleared first, so that only the disabled state can stop the next tap.
    tap->shouldReceiveTouch = nullptr;
    tap->setEnabled(false);
    press({120, 130}, {120, 130}, 15);
    EXPECT_EQ(taps, 1);
}

TEST_F(Touches, DoubleTapsCountQuickTouchesAtOnePlace) {
    int doubles = 0;
    auto twice = ui::TapGestureRecognizer::create([&](ui::GestureRecognizer&) { ++doubles; });
    twice->setNumberOfTapsRequired(2);
    target->addGestureRecognizer(twice);
    press({110, 110}, {110, 110}, 1.0);
    // Begins 0.1 after the first press ended and a point or two away, so the two pair up; the
    // later pair is 0.9 apart.
    press({112, 111}, {112, 111}, 1.2);
    EXPECT_EQ(doubles, 1);
    press({110, 110}, {110, 110}, 3.0);
    press({110, 110}, {110, 110}, 4.0); // too slow
    EXPECT_EQ(doubles, 1);
}

TEST_F(Touches, ScrollsGoToTheViewUnderThePointerAndUpTheChain) {
    class Scrolled : public ui::View {
    public:
        using View::View;
        double total = 0;
        void scrollWheel(const ui::ScrollEvent& e) override { total += e.dy; }
    };
    auto scroller = ui::make<Scrolled>(Rect(0, 200, 320, 300));
    auto inner = ui::View::create(Rect(10, 10, 50, 50));
    scroller->addSubview(inner);
    window->addSubview(scroller);
    window->sendScroll({20, 220}, 0, 12); // over the inner view, which passes it up
    window->sendScroll({200, 400}, 0, -5);
    window->sendScroll({200, 100}, 0, 100); // elsewhere
    // 12 - 5 = 7; the scroll at y 100 falls above the scroller's top edge at 200 and adds nothing.
    EXPECT_EQ(scroller->total, 7);
}

} // namespace touch
} // namespace
