#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/ui/Control.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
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

// In the window, the wheel scrolls with momentum; frames are presented while the content moves
// and not one more once it rests.
TEST_F(InputMapping, TheWindowDrawsOnlyWhileSomethingMoves) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto scroll = ui::ScrollView::create(Rect(0, 0, 320, 568));
    scroll->setContentSize({320, 3000});
    host.window()->addSubview(scroll);
    host::SdlWindowHost window(host);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    window.pump(0);
    const int atRest = window.framesPresented();
    window.pump(0);
    EXPECT_EQ(window.framesPresented(), atRest);

    SDL_WarpMouseInWindow(nullptr, 320, 568);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -3;
    wheel.wheel.preciseY = -3;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    window.pump(0);
    EXPECT_GT(scroll->contentOffset().y, 0);
    for (int i = 0; i < 300; ++i) {
        loop.runFor(1.0 / 60);
        window.pump(0);
    }
    const double rested = scroll->contentOffset().y;
    EXPECT_GT(rested, 120) << "the wheel's drag glides on";
    EXPECT_FALSE(scroll->isDecelerating());
    const int moving = window.framesPresented() - atRest;
    EXPECT_GT(moving, 10);
    const int frames = window.framesPresented();
    for (int i = 0; i < 20; ++i) {
        loop.runFor(0.1);
        window.pump(0);
    }
    EXPECT_EQ(window.framesPresented(), frames);
    EXPECT_EQ(scroll->contentOffset().y, rested);
}

// F4 turns the phone's screen that allows it: the window takes the landscape shape, shows the
// screen turned, and a click lands where the user sees the control.
TEST(WindowShape, TheWindowTakesTheLandscapeShapeAndClicksFollowTheTurn) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    loop.useManualClock();
    class Turning : public ui::ViewController {
    public:
        unsigned supportedInterfaceOrientations() const override { return ui::OrientationMask::All; }
    };
    host::HostOptions options;
    options.scale = 1;
    host::Host host(options);
    auto screen = ui::make<Turning>();
    host.window()->setRootViewController(screen);
    int taps = 0;
    auto control = ui::Control::create(Rect(10, 10, 60, 40));
    control->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    screen->view()->addSubview(control);
    host::SdlWindowHost window(host);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    window.pump(0);
    host.key({host::Key::F4});
    loop.runFor(1);
    window.pump(0);
    const auto shown = window.readBack();
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ((*shown)->pixelWidth(), 568);
    EXPECT_EQ((*shown)->pixelHeight(), 320);
    // The control sits at the interface's top left, which the user sees at the window's top left.
    for (const auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event click{};
        click.type = type;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.x = 30;
        click.button.y = 25;
        ASSERT_EQ(SDL_PushEvent(&click), 1);
    }
    window.pump(0);
    EXPECT_EQ(taps, 1);
    loop.resetForTesting();
    loop.useSteadyClock();
}

// The tablet's window at one pixel a point, on SDL's dummy video driver, under the manual clock.
class TabletWindow : public ::testing::Test {
protected:
    // The loop is made ready before the host, which schedules its window's work on it.
    static core::RunLoop& manualLoop() {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        return loop;
    }
    static host::HostOptions padOptions() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        host::HostOptions options;
        options.idiom = gfx::Idiom::Pad;
        options.scale = 1;
        return options;
    }
    void TearDown() override {
        loop.resetForTesting();
        loop.useSteadyClock();
    }

    core::RunLoop& loop = manualLoop();
    host::Host host{padOptions()};
};

// What the window shows at the instant it takes a turn's shape is already the new orientation's
// frame: it is drawn first, and the one frame a turn presents shows the interface upright with its
// top left corner at the window's.
TEST_F(TabletWindow, ATurnsFrameIsDrawnBeforeTheWindowTakesItsShape) {
    auto screen = ui::make<ui::ViewController>();
    host.window()->setRootViewController(screen);
    const gfx::Color red = gfx::Color::rgb(1, 0, 0);
    auto corner = ui::View::create(Rect(0, 0, 40, 40));
    corner->setBackgroundColor(red);
    screen->view()->addSubview(corner);
    host::SdlWindowHost window(host);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    window.pump(0);

    struct Watch {
        host::Host* host;
        std::vector<bool> drawnWhenReshaped;
    } watch{&host, {}};
    const auto onEvent = [](void* data, SDL_Event* event) {
        auto& w = *static_cast<Watch*>(data);
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            w.drawnWhenReshaped.push_back(!w.host->needsRedraw());
        return 0;
    };
    SDL_AddEventWatch(onEvent, &watch);
    const struct {
        SDL_Keycode key;
        int width, height;
    } turns[] = {{SDLK_F3, 1024, 768},
                 {SDLK_F3, 768, 1024},
                 {SDLK_F4, 1024, 768},
                 {SDLK_F4, 768, 1024},
                 {SDLK_F4, 1024, 768}};
    const auto redAt = [&](const gfx::Image& image, int x, int y) {
        return (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    };
    int shownWidth = 768;
    for (const auto& turn : turns) {
        // Upside down the window keeps its shape.
        const std::vector<bool> reshaped = turn.width != std::exchange(shownWidth, turn.width)
                                               ? std::vector<bool>{true}
                                               : std::vector<bool>{};
        watch.drawnWhenReshaped.clear();
        const int before = window.framesPresented();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = turn.key;
        ASSERT_EQ(SDL_PushEvent(&key), 1);
        window.pump(0);
        EXPECT_EQ(watch.drawnWhenReshaped, reshaped) << turn.width << "x" << turn.height;
        EXPECT_EQ(window.framesPresented(), before + 1);
        const auto shown = window.readBack();
        ASSERT_TRUE(shown.ok());
        ASSERT_EQ((*shown)->pixelWidth(), turn.width);
        ASSERT_EQ((*shown)->pixelHeight(), turn.height);
        EXPECT_TRUE(redAt(**shown, 5, 5));
        EXPECT_TRUE(redAt(**shown, 35, 35));
        EXPECT_FALSE(redAt(**shown, 45, 5));
        EXPECT_FALSE(redAt(**shown, turn.width - 5, turn.height - 5));
        // The settling after the turn shows no other picture.
        loop.runFor(1);
        window.pump(0);
        const auto settled = window.readBack();
        ASSERT_TRUE(settled.ok());
        EXPECT_TRUE(redAt(**settled, 5, 5));
    }
    SDL_DelEventWatch(onEvent, &watch);
}

// A screen that may be held to portrait, as the photo crop is.
class HeldScreen : public ui::ViewController {
public:
    bool portraitOnly{false};
    unsigned supportedInterfaceOrientations() const override {
        return portraitOnly ? ui::OrientationMask::Portrait : ui::OrientationMask::AllButUpsideDown;
    }

protected:
    using ui::ViewController::ViewController;
};

// The window's shape follows the interface, and a shape a person gives the window turns the
// device; the shape the program itself gives it does not. A portrait-only screen on the turned
// tablet reshapes the window to portrait for a while: the device stays turned, and once the screen
// lets go the interface and the window are landscape again.
TEST_F(TabletWindow, AScreenHeldToPortraitLeavesTheTurnedTabletTurned) {
    auto screen = ui::make<HeldScreen>();
    host.window()->setRootViewController(screen);
    host::SdlWindowHost window(host);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    window.pump(0);
    const auto shape = [&] {
        const auto shown = window.readBack();
        return shown.ok() ? std::pair((*shown)->pixelWidth(), (*shown)->pixelHeight()) : std::pair(0, 0);
    };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    window.pump(0);
    ASSERT_TRUE(ui::isLandscape(host.deviceOrientation()));
    ASSERT_EQ(shape(), std::pair(1024, 768));

    const struct {
        bool portraitOnly;
        std::pair<int, int> shape;
    } steps[] = {{true, {768, 1024}}, {false, {1024, 768}}};
    for (const auto& step : steps) {
        screen->portraitOnly = step.portraitOnly;
        screen->view()->setNeedsLayout();
        for (int i = 0; i < 3; ++i) { // the turn, then the window's report of its new shape
            loop.runFor(1);
            window.pump(0);
        }
        EXPECT_TRUE(ui::isLandscape(host.deviceOrientation())) << "held: " << step.portraitOnly;
        EXPECT_EQ(ui::isLandscape(host.window()->interfaceOrientation()), !step.portraitOnly);
        EXPECT_EQ(shape(), step.shape) << "held: " << step.portraitOnly;
    }
}

} // namespace
