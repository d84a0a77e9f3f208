#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/Renderer.h"
#include "support/ui/PictureTest.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
    }
    void TearDown() override { loop.resetForTesting(); }

    std::shared_ptr<host::DemoScreen> show(host::Host& h) {
        auto screen = host::DemoScreen::create(h.window()->bounds());
        h.window()->addSubview(screen);
        screen->attach(h);
        return screen;
    }

    core::RunLoop& loop = core::RunLoop::main();
};

TEST_F(DemoTest, ScreenLooksTheSameOnEveryMachine) {
    const struct {
        host::HostOptions options;
        const char* picture;
    } cases[] = {
        {{gfx::Idiom::Phone, 2}, "demo-iphone-2x"},
        {{gfx::Idiom::Pad, 1}, "demo-ipad-1x"},
    };
    for (const auto& c : cases) {
        host::Host h(c.options);
        auto screen = show(h);
        const auto image = dvtest::renderView(*h.window(), c.options.scale, std::nullopt);
        EXPECT_TRUE(dvtest::matchesPicture(*image, c.picture)) << c.picture;
    }
}

TEST_F(DemoTest, TypedTextAndTapsChangeTheScreen) {
    host::Host h({gfx::Idiom::Phone, 1});
    auto screen = show(h);
    h.typeText("Дорвелла ");
    h.typeText("ї");
    h.key({host::Key::Backspace});
    h.key({host::Key::Return});
    h.typeText("ok");
    EXPECT_EQ(screen->typedText(), "Дорвелла \nok");

    loop.runUntilIdle();
    h.render();
    EXPECT_FALSE(screen->isCardNumberShown());
    // The card sits below the two document cards.
    h.tap({160, 370});
    EXPECT_TRUE(screen->isCardNumberShown());
    loop.runUntilIdle();
    EXPECT_TRUE(h.needsRedraw());

    h.key({host::Key::F2});
    EXPECT_TRUE(h.isInBackground());
}

// The window shows exactly the pixels the headless host renders. SDL's dummy video driver
// needs no display.
TEST_F(DemoTest, WindowShowsTheHeadlessPicture) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::Host h({gfx::Idiom::Phone, 2});
    auto screen = show(h);
    const auto headless = dvtest::renderView(*h.window(), 2, std::nullopt);

    host::SdlWindowHost window(h);
    auto opened = window.open("Dorvella");
    if (!opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    EXPECT_EQ(window.framesPresented(), 1);
    // Drawn straight into the window's own pixels: no copy of the frame.
    EXPECT_EQ(window.framesDrawnInWindow(), 1);
    auto shown = window.readBack();
    ASSERT_TRUE(shown.ok()) << shown.error().describe();
    int differing = 0;
    for (int y = 0; y < headless->pixelHeight(); y += 3)
        for (int x = 0; x < headless->pixelWidth(); x += 3)
            differing += ((*shown)->pixel(x, y) & 0xFFFFFF) != (headless->pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);

    // Nothing changed: pumping presents nothing. A change presents one frame.
    window.pump(0);
    EXPECT_EQ(window.framesPresented(), 1);
    screen->insertText("x");
    window.pump(0);
    EXPECT_EQ(window.framesPresented(), 2);
    EXPECT_EQ(window.framesDrawnInWindow(), 2);
}

// Frames drawn in the window's own pixels: the window shows each one, through turns that give the
// window a new shape (and new pixels) and back, and the host's screenshot is of the frame shown,
// never of an older one left in the host's own pixels.
TEST_F(DemoTest, FramesDrawnInTheWindowShowTheScreenAsItIsThroughTurns) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::Host h({gfx::Idiom::Phone, 1});
    auto screen = show(h);
    host::SdlWindowHost window(h);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    const auto differingPixels = [](const gfx::Image& a, const gfx::Image& b) {
        if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
            return -1;
        int differing = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        return differing;
    };
    const auto settle = [&] {
        for (int i = 0; i < 30; ++i) {
            loop.runFor(0.05);
            window.pump(0);
        }
    };
    // The screen drawn headless as the window shows it: a turned interface upright in a picture of
    // the window's shape.
    const auto headlessPicture = [&] {
        const host::TurnedDisplay shown = h.display();
        if (!shown.isTurned())
            return dvtest::renderView(*h.window(), 1, std::nullopt);
        auto picture = gfx::Image::create(static_cast<int>(std::lround(shown.size().width)),
                                          static_cast<int>(std::lround(shown.size().height)), 1);
        gfx::Context context(*picture);
        context.concat(shown.screenToWindow());
        ui::Renderer::draw(*h.window(), context);
        return picture;
    };
    const auto screenshot = std::filesystem::path(::testing::TempDir()) / "drawn-in-window.png";
    const struct {
        const char* step;
        std::function<void()> act;
        bool drawnInWindow;
    } steps[] = {
        {"typed", [&] { screen->insertText("ab"); }, true},
        {"turned to landscape", [&] { h.key({host::Key::F3}); }, false},
        {"typed while turned", [&] { screen->insertText("c"); }, false},
        // The turn's frame is drawn before the window takes its new shape: in the host's pixels.
        {"turned back", [&] { h.key({host::Key::F3}); }, false},
        {"typed upright again", [&] { screen->insertText("d"); }, true},
    };
    for (const auto& step : steps) {
        const int drawnBefore = window.framesDrawnInWindow();
        step.act();
        settle();
        const auto headless = headlessPicture();
        const auto shown = window.readBack();
        ASSERT_TRUE(shown.ok()) << step.step << ": " << shown.error().describe();
        EXPECT_EQ(differingPixels(**shown, *headless), 0) << step.step;
        // An upright frame of the window's size is drawn where it is shown; a turned one is not.
        EXPECT_EQ(window.framesDrawnInWindow() > drawnBefore, step.drawnInWindow) << step.step;
        ASSERT_TRUE(h.saveScreenshot(screenshot).ok()) << step.step;
        const auto saved = gfx::Image::load(screenshot);
        ASSERT_TRUE(saved.ok()) << step.step;
        EXPECT_EQ(differingPixels(**saved, *headless), 0) << step.step;
    }
}

// Sets environment variables for a scope and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> settings) {
        for (const auto& [name, value] : settings) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// With no display to reach, the window is not opened on a driver that draws nowhere: the program
// says so and ends instead of running on unseen.
TEST_F(DemoTest, NoReachableDisplayIsRefusedRatherThanDrawnNowhere) {
    const ScopedEnvironment environment{
        {"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", ":4093"}, {"WAYLAND_DISPLAY", nullptr}};
    host::Host h({gfx::Idiom::Phone, 1});
    host::SdlWindowHost window(h);
    const auto opened = window.open("Dorvella");
    if (opened) {
        // A machine with a console of its own (KMSDRM) shows the window there.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        EXPECT_NE(driver, "offscreen");
        EXPECT_NE(driver, "dummy");
        return;
    }
    EXPECT_NE(opened.error().describe().find(":4093"), std::string::npos) << opened.error().describe();
}

// Work that a background thread posts while the window sleeps in SDL's queue runs without any
// input: the wait ends on the post, long before the guard below (which only keeps a broken wake
// from hanging the test). Each round posts from a new thread, after the window has gone to sleep.
TEST_F(DemoTest, WindowWakesForPostsFromOtherThreadsWithoutInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 0); // another driver (x11 under Xvfb) may be asked for
    host::Host h({gfx::Idiom::Phone, 1});
    host::SdlWindowHost window(h);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    loop.useSteadyClock();
    h.activate();
    while (window.pump(0) && !loop.isIdle()) {
    }
    constexpr double kGuardSeconds = 20;
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> ran{false};
        std::thread poster([&] {
            // Let the window fall asleep first; a post that comes earlier is found without waking.
            std::this_thread::sleep_for(std::chrono::milliseconds(round == 0 ? 0 : 150));
            loop.post([&] { ran = true; });
        });
        const auto start = std::chrono::steady_clock::now();
        while (!ran &&
               std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kGuardSeconds))
            ASSERT_TRUE(window.pump(kGuardSeconds));
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        poster.join();
        ASSERT_TRUE(ran) << "round " << round;
        ASSERT_LT(waited.count(), kGuardSeconds / 2)
            << "round " << round << ": the wait ran out instead of waking";
    }
    loop.useManualClock();
}

// SDL's events reach the application as the host's input: typed text, keys, the mouse as a
// finger, and F2 as the trip to the background and back.
TEST_F(DemoTest, WindowTurnsSdlEventsIntoInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::Host h({gfx::Idiom::Phone, 2});
    auto screen = show(h);
    host::SdlWindowHost window(h);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    h.activate();
    std::vector<host::LifecycleEvent> events;
    auto screenLifecycle = h.onLifecycle;
    h.onLifecycle = [&](host::LifecycleEvent e) {
        events.push_back(e);
        screenLifecycle(e);
    };

    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Ёжик");
    push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    push(key);
    key.key.keysym.sym = SDLK_F2;
    push(key);
    window.pump(0);
    EXPECT_EQ(screen->typedText(), "Ёжи");
    EXPECT_TRUE(h.isInBackground());
    push(key);
    window.pump(0);
    EXPECT_FALSE(h.isInBackground());
    EXPECT_EQ(events, (std::vector{
                          host::LifecycleEvent::WillResignActive, host::LifecycleEvent::DidEnterBackground,
                          host::LifecycleEvent::WillEnterForeground, host::LifecycleEvent::DidBecomeActive}));

    // A click on the card (window pixels at scale 2) is a tap.
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 320;
    mouse.button.y = 2 * 370;
    push(mouse);
    mouse.type = SDL_MOUSEBUTTONUP;
    push(mouse);
    window.pump(0);
    EXPECT_TRUE(screen->isCardNumberShown());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window.pump(0));
    EXPECT_TRUE(window.isClosed());
    EXPECT_EQ(events.back(), host::LifecycleEvent::WillTerminate);
}

// A field as the window host sees it: copies and pastes through the pasteboard, keeps the
// input method's composition.
class ClipboardField : public ui::View {
public:
    using View::View;
    static std::shared_ptr<ClipboardField> create() {
        return ui::make<ClipboardField>(gfx::Rect(20, 40, 200, 30));
    }
    std::string pasted, marked;
    std::size_t markedCursor{0};
    bool canBecomeFirstResponder() const override { return true; }
    bool isTextInputResponder() const override { return true; }
    std::optional<gfx::Rect> textInputRect() const override { return gfx::Rect(30, 45, 2, 20); }
    bool setMarkedText(const std::string& text, std::size_t cursor) override {
        marked = text;
        markedCursor = cursor;
        return true;
    }
    bool canPerformAction(ui::EditAction action) const override {
        return action == ui::EditAction::Copy || action == ui::EditAction::Paste;
    }
    void performAction(ui::EditAction action) override {
        if (action == ui::EditAction::Copy)
            services::Pasteboard::general().setString("скопировано");
        else
            pasted = services::Pasteboard::general().string().value_or("");
    }
};

// Under a Russian layout the C key types "с", yet Ctrl on it is still copy; the clipboard is the
// desktop's; the desktop's text input is on only while a field is first.
TEST_F(DemoTest, WindowMapsShortcutsByKeyPlaceAndSharesTheDesktopClipboard) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::Host h({gfx::Idiom::Phone, 1});
    auto field = ClipboardField::create();
    h.window()->addSubview(field);
    host::SdlWindowHost window(h);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    window.pump(0);
    EXPECT_FALSE(SDL_IsTextInputActive());
    ASSERT_TRUE(field->becomeFirstResponder());
    window.pump(0);
    EXPECT_TRUE(SDL_IsTextInputActive());

    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.mod = KMOD_LCTRL;
    key.key.keysym.sym = 0x0441; // Cyrillic es
    key.key.keysym.scancode = SDL_SCANCODE_C;
    push(key);
    window.pump(0);
    const std::unique_ptr<char, decltype(&SDL_free)> copied(SDL_GetClipboardText(), &SDL_free);
    EXPECT_STREQ(copied.get(), "скопировано");

    SDL_SetClipboardText("из другой программы");
    key.key.keysym.sym = 0x043C; // Cyrillic em
    key.key.keysym.scancode = SDL_SCANCODE_V;
    push(key);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "𝄞при");
    editing.edit.start = 2; // code points: after the clef, which is two UTF-16 units
    push(editing);
    window.pump(0);
    EXPECT_EQ(field->pasted, "из другой программы");
    EXPECT_EQ(field->marked, "𝄞при");
    EXPECT_EQ(field->markedCursor, 3u);

    ASSERT_TRUE(field->resignFirstResponder());
    window.pump(0);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// Another program reaches the window through the clipboard and by dropping onto it: off X11 the
// clipboard's text is read through SDL, and a paste takes no more of it than through X11 (cut at
// a character's end); a drop is not taken at all, so nothing is imported or opened behind the
// password, and no dropped name is kept.
TEST_F(DemoTest, WindowTakesAtMostAPastesWorthOfTextAndNoDrop) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::Host h({gfx::Idiom::Phone, 1});
    host::SdlWindowHost window(h);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    window.pump(0);
    auto& board = services::Pasteboard::general();
    const struct {
        std::string copied;
        std::size_t kept;
    } cases[] = {
        {"из другой программы", std::string("из другой программы").size()},
        {std::string(services::kPastedTextLimit, 'a'), services::kPastedTextLimit},
        // A three-byte character astride the limit goes whole.
        {[] {
             std::string euros;
             while (euros.size() < 3 * services::kPastedTextLimit)
                 euros += "€";
             return euros;
         }(),
         services::kPastedTextLimit / 3 * 3},
    };
    for (const auto& c : cases) {
        SDL_SetClipboardText(c.copied.c_str());
        const auto pasted = board.string();
        ASSERT_TRUE(pasted) << c.copied.size();
        EXPECT_EQ(pasted->size(), c.kept) << c.copied.size();
        EXPECT_EQ(*pasted, c.copied.substr(0, c.kept));
    }

    // Off, the window makes no drop target of itself (X11: no XdndAware) and SDL sends none.
    for (const auto type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_DISABLE) << type;
}

// A view that keeps the keys it is sent.
class KeyRecorder : public ui::View {
public:
    using View::View;
    static std::shared_ptr<KeyRecorder> create() { return ui::make<KeyRecorder>(gfx::Rect(0, 0, 50, 50)); }
    std::vector<ui::KeyPress> presses;
    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyPress& press) override {
        presses.push_back(press);
        return true;
    }
};

// The zoom keys arrive named by their place, whatever the layout types there: "=" (with Shift,
// "+"; with Ctrl), "-", and the keypad's "+" and "-".
TEST_F(DemoTest, WindowNamesTheZoomKeysByTheirPlace) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::Host h({gfx::Idiom::Phone, 1});
    auto recorder = KeyRecorder::create();
    h.window()->addSubview(recorder);
    host::SdlWindowHost window(h);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    ASSERT_TRUE(recorder->becomeFirstResponder());
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        char expected;
    } cases[] = {
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT, '='},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL, '='},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, '-'},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_RCTRL, '-'},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, '+'},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, '-'},
    };
    for (const auto& c : cases) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = c.scancode;
        key.key.keysym.sym = c.sym;
        key.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&key), 1);
    }
    window.pump(0);
    ASSERT_EQ(recorder->presses.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& press = recorder->presses[i];
        EXPECT_EQ(press.key, ui::Key::Character) << i;
        EXPECT_EQ(press.character, cases[i].expected) << i;
        EXPECT_EQ(press.control, (cases[i].mod & KMOD_CTRL) != 0) << i;
        EXPECT_EQ(press.shift, (cases[i].mod & KMOD_SHIFT) != 0) << i;
    }
}

} // namespace
