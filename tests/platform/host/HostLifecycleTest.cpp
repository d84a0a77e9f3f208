#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/Screen.h"
#include "platform/host/Host.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Delegate : public ui::ApplicationDelegate {
public:
    explicit Delegate(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    bool didFinishLaunching() override { return add("launch"), true; }
    void willResignActive() override { add("resign"); }
    void didEnterBackground() override { add("background"); }
    void willEnterForeground() override { add("foreground"); }
    void didBecomeActive() override { add("active"); }
    void willTerminate() override { add("terminate"); }
    bool openURL(const std::string& url) override { return add("open " + url), true; }

private:
    void add(const std::string& s) { m_log->push_back(s); }
    std::shared_ptr<Log> m_log;
};

class Turning : public ui::ViewController {
public:
    unsigned mask{ui::OrientationMask::Portrait};
    std::shared_ptr<Log> log;
    unsigned supportedInterfaceOrientations() const override { return mask; }
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation) override {
        log->push_back("turned " + std::to_string(static_cast<int>(interfaceOrientation())));
    }
};

// Hears every kind of input the window hands a view, as the first responder too.
class Listener final : public ui::View {
public:
    static std::shared_ptr<Listener> create(gfx::Rect frame, std::shared_ptr<Log> heard) {
        return ui::make<Listener>(frame, std::move(heard));
    }
    bool canBecomeFirstResponder() const override { return true; }
    void touchesBegan(const ui::Touch&) override { add("touch"); }
    void scrollWheel(const ui::ScrollEvent&) override { add("wheel"); }
    bool keyDown(const ui::KeyPress&) override { return add("key"), true; }
    bool insertText(const std::string& text) override { return add("text " + text), true; }
    bool setMarkedText(const std::string& text, std::size_t) override { return add("marked " + text), true; }

private:
    friend ui::MakeAccess;
    Listener(gfx::Rect frame, std::shared_ptr<Log> heard) : View(frame), m_heard(std::move(heard)) {}
    void add(const std::string& s) { m_heard->push_back(s); }
    std::shared_ptr<Log> m_heard;
};

// Counts its drawings; red, with a white mark at its top-left corner.
class Painted final : public ui::View {
public:
    static std::shared_ptr<Painted> create(gfx::Rect frame) { return ui::make<Painted>(frame); }
    int drawings{0};
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override {
        ++drawings;
        context.fillRect(rect, gfx::Color::rgb(1, 0, 0));
        context.fillRect(gfx::Rect(0, 0, 2, 2), gfx::Color::white());
    }

private:
    friend ui::MakeAccess;
    using View::View;
};

class HostLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::Application::shared().resetForTesting();
        ui::Application::shared().setDelegate(std::make_shared<Delegate>(log));
    }
    void TearDown() override {
        ui::Application::shared().resetForTesting();
        core::RunLoop::main().resetForTesting();
    }

    static host::HostOptions options(gfx::Idiom idiom, std::optional<std::string> url = {}) {
        host::HostOptions o;
        o.idiom = idiom;
        o.scale = 1;
        o.openURL = std::move(url);
        return o;
    }
    static host::KeyPress key(host::Key k) {
        host::KeyPress p;
        p.key = k;
        return p;
    }
    // A screen turning as `mask` allows, shown in the host, then the keys pressed a second apart.
    std::shared_ptr<Turning> showTurning(host::Host& host, unsigned mask, const std::vector<host::Key>& keys) {
        auto top = ui::make<Turning>();
        top->mask = mask;
        top->log = log;
        host.window()->setRootViewController(top);
        host.activate();
        core::RunLoop::main().runUntilIdle();
        for (const auto pressed : keys) {
            host.key(key(pressed));
            core::RunLoop::main().runFor(1);
        }
        return top;
    }

    std::shared_ptr<Log> log{std::make_shared<Log>()};
};

TEST_F(HostLifecycle, F2AndClosingDriveTheDelegateInThePhonesOrder) {
    host::Host host(options(gfx::Idiom::Phone, "dorvella://dropbox/ok"));
    host.activate();
    EXPECT_EQ(*log, (Log{"launch", "active", "open dorvella://dropbox/ok"}));
    log->clear();

    host.key(key(host::Key::F2));
    EXPECT_EQ(*log, (Log{"resign", "background"}));
    host.key(key(host::Key::F2));
    EXPECT_EQ(*log, (Log{"resign", "background", "foreground", "active"}));
    log->clear();

    // Minimising twice is one trip to the background.
    host.enterBackground();
    host.enterBackground();
    host.enterForeground();
    EXPECT_EQ(*log, (Log{"resign", "background", "foreground", "active"}));
    log->clear();

    host.terminate();
    host.terminate();
    EXPECT_EQ(*log, (Log{"terminate"}));
    EXPECT_EQ(ui::Application::shared().state(), ui::ApplicationState::Terminated);
}

// Back from the background, the large pixels it gave back are made again at once on a worker, not
// at the first quiet moment: the frames of the return (the PIN screen a third of a second on) take
// them, none newly mapped. Each trip gives them back again.
TEST_F(HostLifecycle, TheReturnFromTheBackgroundFindsItsPixelsReady) {
    host::Host host(options(gfx::Idiom::Pad));
    host.activate();
    host.render();
    while (host.prepareWhileQuiet()) {
    }
    const std::size_t frameBytes = std::size_t{4} * 768 * 1024;
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        host.key(key(host::Key::F2));
        core::RunLoop::main().runFor(ui::Application::kSparePixelsKeptInTheBackground + 0.1);
        gfx::waitForPixelsMadeReady();
        ASSERT_EQ(gfx::sparePixelBytes(), 0u) << "the large ones given back in the background";
        host.key(key(host::Key::F2));
        gfx::waitForPixelsMadeReady();
        EXPECT_GE(gfx::sparePixelBytes(), host::Host::kFramesOfPixelsKeptReady * frameBytes);
        const auto newBefore = gfx::newPixelMappings();
        cairo_surface_t* frames[] = {gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 768, 1024),
                                     gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1024, 768)};
        EXPECT_EQ(gfx::newPixelMappings(), newBefore);
        for (auto* frame : frames)
            cairo_surface_destroy(frame);
    }
    gfx::releaseSparePixels();
}

// Sent to the background, the window's screens hear nothing: a key held across F2 goes on
// repeating, and typing, an input method, the wheel or a click over the hidden window come from
// whoever uses the desktop meanwhile. Back in front, each is heard again.
TEST_F(HostLifecycle, TheScreensHearNoInputWhileInTheBackground) {
    host::Host host(options(gfx::Idiom::Phone));
    host.activate();
    const auto heard = std::make_shared<Log>();
    const auto screen = ui::ViewController::create();
    host.window()->setRootViewController(screen);
    const auto listener = Listener::create({0, 0, 200, 200}, heard);
    screen->view()->addSubview(listener);
    ASSERT_TRUE(listener->becomeFirstResponder());
    const auto everything = [&] {
        host.key({host::Key::Character, 'a', false, false, false});
        host.typeText("a");
        host.markedText("ㅎ", 1);
        host.wheel({100, 100}, 0, 40);
        host.tap({100, 100});
        host.rightMouseDown({100, 100});
        host.mouseUp({100, 100});
        core::RunLoop::main().runUntilIdle();
    };
    const Log all{"key", "text a", "marked ㅎ", "wheel", "touch", "touch"};
    everything();
    EXPECT_EQ(*heard, all) << "in front";
    heard->clear();

    host.key(key(host::Key::F2));
    ASSERT_TRUE(host.isInBackground());
    everything();
    EXPECT_EQ(*heard, Log{}) << "in the background";
    EXPECT_FALSE(host.isTouchDown());

    host.key(key(host::Key::F2));
    ASSERT_FALSE(host.isInBackground());
    ASSERT_TRUE(listener->becomeFirstResponder());
    everything();
    EXPECT_EQ(*heard, all) << "back in front";
}

// F3 turns to landscape and, pressed again, back to portrait; F4 turns a quarter to the right.
TEST_F(HostLifecycle, F3AndF4TurnTheInterfaceWhereTheTopScreenAllows) {
    using K = host::Key;
    const struct {
        const char* what;
        gfx::Idiom idiom;
        unsigned mask;
        std::vector<host::Key> keys;
        ui::InterfaceOrientation expected;
    } cases[] = {
        {"phone, portrait only",
         gfx::Idiom::Phone,
         ui::OrientationMask::Portrait,
         {K::F3},
         ui::InterfaceOrientation::Portrait},
        {"phone, landscape allowed",
         gfx::Idiom::Phone,
         ui::OrientationMask::AllButUpsideDown,
         {K::F3},
         ui::InterfaceOrientation::LandscapeRight},
        {"phone, F3 again turns back",
         gfx::Idiom::Phone,
         ui::OrientationMask::AllButUpsideDown,
         {K::F3, K::F3},
         ui::InterfaceOrientation::Portrait},
        {"phone, F3 then F4 turns back",
         gfx::Idiom::Phone,
         ui::OrientationMask::AllButUpsideDown,
         {K::F3, K::F4},
         ui::InterfaceOrientation::Portrait},
        {"tablet, to the right",
         gfx::Idiom::Pad,
         ui::OrientationMask::All,
         {K::F4},
         ui::InterfaceOrientation::LandscapeLeft},
        {"tablet, to the right and back by F3",
         gfx::Idiom::Pad,
         ui::OrientationMask::All,
         {K::F4, K::F3},
         ui::InterfaceOrientation::Portrait},
        {"tablet, upside down, then F3 to landscape",
         gfx::Idiom::Pad,
         ui::OrientationMask::All,
         {K::F4, K::F4, K::F3},
         ui::InterfaceOrientation::LandscapeLeft},
    };
    for (const auto& c : cases) {
        host::Host host(options(c.idiom));
        showTurning(host, c.mask, c.keys);
        EXPECT_EQ(host.window()->interfaceOrientation(), c.expected) << c.what;
        // The screen stays portrait with its view turned inside it; the desktop window takes
        // the interface's shape.
        EXPECT_EQ(host.window()->bounds().size, host.options().pointSize()) << c.what;
        const gfx::Size portrait = host.options().pointSize();
        const gfx::Size shape =
            ui::isLandscape(c.expected) ? gfx::Size{portrait.height, portrait.width} : portrait;
        EXPECT_EQ(host.display().size(), shape) << c.what;
    }
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
}

// A turned interface is drawn upright into a frame of the desktop window's shape: its top-left
// corner at the frame's, and what its views drew kept from frame to frame, as in portrait.
TEST_F(HostLifecycle, ATurnedInterfaceIsDrawnUprightAndKeptInAFrameOfTheWindowsShape) {
    using K = host::Key;
    const struct {
        const char* what;
        gfx::Idiom idiom;
        std::vector<host::Key> keys;
    } cases[] = {
        {"phone, portrait", gfx::Idiom::Phone, {}},
        {"phone, landscape", gfx::Idiom::Phone, {K::F3}},
        {"tablet, turned to the right", gfx::Idiom::Pad, {K::F4}},
        {"tablet, upside down", gfx::Idiom::Pad, {K::F4, K::F4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::Host host(options(c.idiom));
        const auto top = showTurning(host, ui::OrientationMask::All, c.keys);
        const auto painted = Painted::create(gfx::Rect(0, 0, 40, 30));
        top->view()->addSubview(painted);
        core::RunLoop::main().runUntilIdle();
        const auto& frame = host.render();
        const gfx::Size shape = host.display().size();
        ASSERT_EQ(frame->pixelWidth(), static_cast<int>(shape.width));
        ASSERT_EQ(frame->pixelHeight(), static_cast<int>(shape.height));
        // Upright: the mark at the top-left, red to its right and below it.
        EXPECT_EQ(frame->pixel(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(frame->pixel(1, 1), 0xFFFFFFFFu);
        EXPECT_EQ(frame->pixel(3, 0), 0xFFFF0000u);
        EXPECT_EQ(frame->pixel(0, 3), 0xFFFF0000u);
        EXPECT_EQ(frame->pixel(39, 29), 0xFFFF0000u);
        EXPECT_NE(frame->pixel(41, 31), 0xFFFF0000u);
        const int drawings = painted->drawings;
        EXPECT_GE(drawings, 1);
        // Another frame for something else: the view's drawing is shown again, not made again.
        top->view()->setBackgroundColor(gfx::Color::rgb(0, 0, 1));
        core::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(host.needsRedraw());
        EXPECT_EQ(host.render()->pixel(39, 29), 0xFFFF0000u);
        EXPECT_EQ(painted->drawings, drawings);
    }
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
}

// F3 while a screen that stays portrait stands over a modal hold (the password screen over an open
// document that turns): the device is not turned, so the screen behind is as it was left once the
// covering screen goes, and the next F3 turns it. Without a hold the turn is the device's, and the
// screen behind takes it when uncovered.
TEST_F(HostLifecycle, AnF3TheScreenOverAHoldRefusesIsNotKeptForTheScreensBehind) {
    using ui::InterfaceOrientation;
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "under a hold" : "without a hold");
        host::Host host(options(gfx::Idiom::Phone));
        auto document = ui::make<Turning>();
        document->mask = ui::OrientationMask::AllButUpsideDown;
        document->log = log;
        host.window()->setRootViewController(document);
        host.activate();
        core::RunLoop::main().runUntilIdle();
        auto cover = ui::make<Turning>();
        cover->log = log;
        auto hold = held ? host.window()->modalHold().hold() : ui::ModalHold::Token();
        document->presentViewController(cover, false);
        core::RunLoop::main().runUntilIdle();

        host.key(key(host::Key::F3));
        core::RunLoop::main().runFor(1);
        EXPECT_EQ(host.window()->interfaceOrientation(), InterfaceOrientation::Portrait);
        hold.release();
        document->dismissViewController(false);
        core::RunLoop::main().runFor(1);
        EXPECT_EQ(host.window()->interfaceOrientation(),
                  held ? InterfaceOrientation::Portrait : InterfaceOrientation::LandscapeRight);

        host.key(key(host::Key::F3));
        core::RunLoop::main().runFor(1);
        EXPECT_EQ(host.window()->interfaceOrientation(),
                  held ? InterfaceOrientation::LandscapeRight : InterfaceOrientation::Portrait)
            << "the next F3 turns the screen";
    }
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
}

TEST_F(HostLifecycle, ResizingTheTabletWindowTurnsTheDevice) {
    const struct {
        const char* what;
        gfx::Idiom idiom;
        unsigned mask;
        gfx::Size shape;
        ui::InterfaceOrientation expected;
    } cases[] = {
        {"tablet, wide",
         gfx::Idiom::Pad,
         ui::OrientationMask::All,
         {1024, 768},
         ui::InterfaceOrientation::LandscapeRight},
        {"tablet, a little wide",
         gfx::Idiom::Pad,
         ui::OrientationMask::All,
         {800, 790},
         ui::InterfaceOrientation::LandscapeRight},
        {"tablet, tall",
         gfx::Idiom::Pad,
         ui::OrientationMask::All,
         {700, 900},
         ui::InterfaceOrientation::Portrait},
        {"tablet, square",
         gfx::Idiom::Pad,
         ui::OrientationMask::All,
         {800, 800},
         ui::InterfaceOrientation::Portrait},
        {"tablet, screen stays portrait",
         gfx::Idiom::Pad,
         ui::OrientationMask::Portrait,
         {1024, 768},
         ui::InterfaceOrientation::Portrait},
        {"phone",
         gfx::Idiom::Phone,
         ui::OrientationMask::All,
         {568, 320},
         ui::InterfaceOrientation::Portrait},
    };
    for (const auto& c : cases) {
        host::Host host(options(c.idiom));
        auto top = ui::make<Turning>();
        top->mask = c.mask;
        top->log = log;
        host.window()->setRootViewController(top);
        host.activate();
        core::RunLoop::main().runUntilIdle();
        host.windowResized(c.shape);
        core::RunLoop::main().runFor(1);
        EXPECT_EQ(host.window()->interfaceOrientation(), c.expected) << c.what;
    }
    // And back: a tall window turns a turned tablet upright again.
    host::Host host(options(gfx::Idiom::Pad));
    auto top = ui::make<Turning>();
    top->mask = ui::OrientationMask::All;
    top->log = log;
    host.window()->setRootViewController(top);
    host.activate();
    host.windowResized({1024, 768});
    core::RunLoop::main().runFor(1);
    host.windowResized({768, 1024});
    core::RunLoop::main().runFor(1);
    EXPECT_EQ(host.window()->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
}

} // namespace
