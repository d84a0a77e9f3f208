/*
 * Checks how a host turns command-line arguments, lifecycle calls, pointer and key input into
 * results a test can read back. Input goes straight into the host's own methods, and the outcome
 * is taken from rendered pixels, a list of recorded lifecycle events, or a view that stores what
 * reaches it. The first two tests build their own options and hosts. The others share a fixture
 * that resets the main run loop around each test, because that loop outlives the fixture.
 */
#include "platform/host/Host.h"

#include "platform/core/RunLoop.h"
#include "platform/host/HostOptions.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using host::HostOptions;
using host::LifecycleEvent;

TEST(HostOptions, ReadsIdiomScaleAndLanguage) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        gfx::Idiom idiom;
        double scale;
        // The size in points times the scale: the phone's 320 by 568 points at the default scale
        // of 2 give 640 by 1136.
        int pixelWidth, pixelHeight;
        std::optional<std::string> language;
    } cases[] = {
        {{"dorvella"}, true, gfx::Idiom::Phone, 2, 640, 1136, std::nullopt},
        {{"dorvella", "--idiom", "ipad", "--scale", "1"}, true, gfx::Idiom::Pad, 1, 768, 1024, std::nullopt},
        {{"dorvella", "--language", "uk", "--scale", "1", "--data-dir", "/tmp/x"},
         true,
         gfx::Idiom::Phone,
         1,
         320,
         568,
         "uk"},
        {{"dorvella", "--language", "ru"}, true, gfx::Idiom::Phone, 2, 640, 1136, "ru"},
        {{"dorvella", "--idiom", "android"}, false, {}, 0, 0, 0, {}},
        {{"dorvella", "--scale", "3"}, false, {}, 0, 0, 0, {}},
        {{"dorvella", "--scale"}, false, {}, 0, 0, 0, {}},
        // A language the program has no texts for is refused, not silently shown in Russian.
        {{"dorvella", "--language", "xx"}, false, {}, 0, 0, 0, {}},
        {{"dorvella", "--language", "en"}, false, {}, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // The vector has no null pointer after its last argument, unlike the argv of main, so the
        // parser has to stop at the count. The row ending in a bare "--scale" exercises that edge.
        const auto options = HostOptions::parse(static_cast<int>(c.args.size()), c.args.data());
        // Stops the test on a mismatch, since the lines below read either the error or the value,
        // and only one of them exists.
        ASSERT_EQ(options.ok(), c.ok) << c.args.back();
        if (!c.ok) {
            EXPECT_FALSE(options.error().message.empty());
            // The remaining fields of a refused row are fillers and are not compared.
            continue;
        }
        EXPECT_EQ(options->idiom, c.idiom);
        EXPECT_EQ(options->scale, c.scale);
        EXPECT_EQ(options->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(options->pixelHeight(), c.pixelHeight);
        EXPECT_EQ(options->language, c.language);
    }
}

// Whatever the window's background, a frame holds nothing of the frame before it: it looks as the
// first frame of a new host showing the same window does.
TEST(Host, AFrameKeepsNothingOfTheLastOne) {
    const struct {
        const char* name;
        gfx::Color background;
        double alpha;
        double cornerRadius;
    } cases[] = {
        {"opaque", gfx::Color::white(), 1, 0},   {"see-through", gfx::Color::white(1, 0.5), 1, 0},
        {"clear", gfx::Color::clear(), 1, 0},    {"faded", gfx::Color::white(), 0.6, 0},
        {"rounded", gfx::Color::white(), 1, 12},
    };
    const HostOptions options{gfx::Idiom::Phone, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both hosts get the same look through this one function, so the red frame drawn earlier
        // is the only difference between them.
        auto dress = [&](host::Host& host) {
            host.window()->setBackgroundColor(c.background);
            host.window()->setAlpha(c.alpha);
            host.window()->setCornerRadius(c.cornerRadius);
        };
        host::Host host(options);
        dress(host);
        // Covers the whole window, so red left over from the first frame would show at whichever
        // pixel is sampled.
        auto red = ui::View::create(host.window()->bounds());
        red->setBackgroundColor(gfx::Color::hex(0xD0021B));
        host.window()->addSubview(red);
        host.render();
        red->removeFromSuperview();
        const auto second = host.render();

        host::Host fresh(options);
        dress(fresh);
        const auto first = fresh.render();
        // The first and last pixels of the 320 by 568 frame and one near its middle. The corners
        // matter for the rounded row, where the window's own background does not reach them.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{160, 300}, std::pair{319, 567}})
            EXPECT_EQ(second->pixel(x, y), first->pixel(x, y)) << x << "," << y;
    }
}

// Takes focus, typing and copies.
class Typist : public ui::View {
public:
    using View::View;
    static std::shared_ptr<Typist> create(const gfx::Rect& frame) { return ui::make<Typist>(frame); }
    std::string typed;
    std::vector<host::Key> keys;
    int copies{0};
    bool canBecomeFirstResponder() const override { return true; }
    bool insertText(const std::string& text) override {
        typed += text;
        return true;
    }
    bool keyDown(const ui::KeyPress& press) override {
        keys.push_back(press.key);
        return true;
    }
    bool canPerformAction(ui::EditAction action) const override { return action == ui::EditAction::Copy; }
    // Counts without looking at the action, which is right only while canPerformAction admits Copy
    // alone.
    void performAction(ui::EditAction) override { ++copies; }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        host.onLifecycle = [this](LifecycleEvent e) { events.push_back(e); };
    }
    void TearDown() override { loop.resetForTesting(); }

    core::RunLoop& loop = core::RunLoop::main();
    // At scale 1 a point is a pixel, so the tests use the same numbers for view frames and for
    // sampled pixels.
    host::Host host{HostOptions{gfx::Idiom::Phone, 1}};
    std::vector<LifecycleEvent> events;
};

TEST_F(HostTest, BackgroundAndForegroundInThePhonesOrder) {
    host.activate();
    // A repeated activation reports nothing: the list below holds a single event.
    host.activate();
    EXPECT_EQ(events, (std::vector{LifecycleEvent::DidBecomeActive}));
    events.clear();
    // F2 works as a toggle: this press sends the host to the background and the next one brings it
    // back.
    host.key({host::Key::F2});
    EXPECT_TRUE(host.isInBackground());
    host.enterBackground(); // already there
    host.key({host::Key::F2});
    EXPECT_FALSE(host.isInBackground());
    EXPECT_EQ(events, (std::vector{LifecycleEvent::WillResignActive, LifecycleEvent::DidEnterBackground,
                                   LifecycleEvent::WillEnterForeground, LifecycleEvent::DidBecomeActive}));
    events.clear();
    host.terminate();
    // Neither a second terminate nor a later enterBackground adds an event after WillTerminate.
    host.terminate();
    host.enterBackground();
    EXPECT_EQ(events, (std::vector{LifecycleEvent::WillTerminate}));
}

TEST_F(HostTest, MouseBecomesTouchesKeysAndTextReachTheApplication) {
    auto button = ui::View::create(gfx::Rect(100, 200, 80, 40));
    host.window()->addSubview(button);
    int taps = 0;
    button->addGestureRecognizer(ui::TapGestureRecognizer::create([&](ui::GestureRecognizer&) { ++taps; }));
    // The button spans x 100 to 180 and y 200 to 240, so this tap lands on it and the next one
    // misses.
    host.tap({120, 210});
    host.tap({20, 20});
    host.mouseDown({110, 210});
    host.mouseDragged({170, 300}); // a drag is no tap
    host.mouseUp({170, 300});
    host.mouseUp({170, 300}); // a stray release does nothing
    EXPECT_EQ(taps, 1);

    // Keys and text go to the window's first responder.
    auto field = Typist::create(gfx::Rect(10, 10, 100, 30));
    host.window()->addSubview(field);
    // Nothing has focus yet, so this text is dropped; the final check on typed would show it
    // otherwise.
    host.typeText("before focus");
    ASSERT_TRUE(field->becomeFirstResponder());
    host.typeText("Привіт");
    host.textInput("");
    host.key({host::Key::Backspace});
    // Arrives as a copy action and not as a key: copies becomes 1, while keys still holds only
    // Backspace and typed gains no letter.
    host.key({host::Key::Character, 'c', true});
    EXPECT_EQ(field->typed, "Привіт");
    EXPECT_EQ(field->keys, (std::vector{host::Key::Backspace}));
    EXPECT_EQ(field->copies, 1);
}

TEST_F(HostTest, RendersTheWindowAtTheScaleAndOnlyWhenSomethingChanged) {
    auto box = ui::View::create(gfx::Rect(10, 10, 20, 20));
    box->setBackgroundColor(gfx::Color::rgb(1, 0, 0));
    host.window()->addSubview(box);
    loop.runUntilIdle();
    ASSERT_TRUE(host.needsRedraw());
    const auto& frame = host.render();
    EXPECT_EQ(frame->pixelWidth(), 320);
    EXPECT_EQ(frame->pixelHeight(), 568);
    // Pixels read as alpha, red, green, blue from the high byte down. The box covers 10 to 30 on
    // both axes, so 15 is inside it and 5 is outside.
    EXPECT_EQ(frame->pixel(15, 15), 0xFFFF0000u);
    EXPECT_EQ(frame->pixel(5, 5), 0xFFFFFFFFu); // the window is white
    EXPECT_FALSE(host.needsRedraw());
    // An idle pass of the loop must not ask for another frame when nothing has changed since the
    // render.
    loop.runUntilIdle();
    EXPECT_FALSE(host.needsRedraw());
    // Moves the 20 by 20 box to 90 to 110 on both axes, which uncovers (15, 15) and puts red at
    // (100, 100).
    box->setCenter({100, 100});
    loop.runUntilIdle();
    EXPECT_TRUE(host.needsRedraw());
    EXPECT_EQ(host.render()->pixel(15, 15), 0xFFFFFFFFu);
    // Reads the picture drawn by the render call just above, so the two lines must keep this
    // order.
    EXPECT_EQ(host.frame()->pixel(100, 100), 0xFFFF0000u);
}

} // namespace
