#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/Control.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using State = ui::GestureRecognizer::State;

class InputMapping : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        control = ui::Control::create(Rect(100, 200, 120, 44));
        host.window()->addSubview(control);
        control->addAction([this](ui::Control&) { ++ups; }, ui::ControlEvent::TouchUpInside);
        control->addAction([this](ui::Control&) { ++cancels; }, ui::ControlEvent::TouchCancel);
    }
    void TearDown() override {
        loop.resetForTesting();
        loop.useSteadyClock();
    }

    core::RunLoop& loop = core::RunLoop::main();
    host::Host host{host::HostOptions{}};
    std::shared_ptr<ui::Control> control;
    int ups{0}, cancels{0};
};

TEST_F(InputMapping, TouchesAreCancelledByASecondButtonAndByTheBackground) {
    const struct {
        const char* what;
        std::function<void(host::Host&)> interrupt;
    } cases[] = {
        {"second button",
         [](host::Host& h) {
             h.mouseDown({10, 10});
         }},
        {"background", [](host::Host& h) { h.key({host::Key::F2}); }},
        {"focus lost", [](host::Host& h) { h.cancelTouch(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = cancels;
        host.mouseDown({150, 220});
        EXPECT_TRUE(control->isHighlighted());
        c.interrupt(host);
        EXPECT_EQ(cancels, before + 1);
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_FALSE(host.isTouchDown());
        host.mouseUp({150, 220}); // the release of a cancelled touch is nothing
        EXPECT_EQ(ups, 0);
        if (host.isInBackground())
            host.enterForeground();
    }
    host.tap({150, 220});
    EXPECT_EQ(ups, 1);
}

TEST_F(InputMapping, RightButtonLongPressesAtOnceAndDragsHaveExactVelocities) {
    std::vector<State> presses;
    auto press = ui::LongPressGestureRecognizer::create(
        [&](ui::GestureRecognizer& r) { presses.push_back(r.state()); });
    press->setMinimumPressDuration(0.6);
    control->addGestureRecognizer(press);
    host.rightMouseDown({150, 220});
    EXPECT_EQ(presses, std::vector<State>{State::Began});
    host.mouseUp({150, 220});
    EXPECT_EQ(presses, (std::vector<State>{State::Began, State::Ended}));
    EXPECT_EQ(cancels, 1) << "the press took the control's touch";
    EXPECT_EQ(ups, 0);

    presses.clear();
    host.longPress({150, 220}, 0.7);
    EXPECT_EQ(presses, (std::vector<State>{State::Began, State::Ended}));

    auto pan = ui::PanGestureRecognizer::create();
    Point velocity;
    pan->addAction([&](ui::GestureRecognizer& r) {
        velocity = static_cast<ui::PanGestureRecognizer&>(r).velocityInView(nullptr);
    });
    host.window()->addGestureRecognizer(pan);
    host.drag({20, 400}, {20, 100}, 0.3); // 1000 points per second upwards
    EXPECT_NEAR(velocity.y, -1000, 1);
    EXPECT_NEAR(velocity.x, 0, 1e-9);
    host.drag({20, 100}, {20, 400}, 0.3, 10, 0.4);
    EXPECT_EQ(velocity.y, 0) << "held still before lifting";
}

} // namespace
