#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/ui/Renderer.h"
#include "support/ui/PictureTest.h"
#include "tests/support/VirtualDisplay.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The shared memory the process has mapped (the window's frame among it), by address.
std::vector<std::string> sharedMemoryMappings() {
    std::vector<std::string> mappings;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("SYSV") != std::string::npos)
            mappings.push_back(line.substr(0, line.find(' ')));
    return mappings;
}

// The pixels of the display's one window, as the X server shows them, read on a connection of the
// test's own.
std::optional<std::vector<std::uint32_t>> serverPixels(int& width, int& height) {
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::optional<std::vector<std::uint32_t>> pixels;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !pixels; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        width = attributes.width;
        height = attributes.height;
        XImage* const image = XGetImage(display, children[i], 0, 0, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image)
            continue;
        pixels.emplace();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels->push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
    }
    if (children)
        XFree(children);
    XCloseDisplay(display);
    return pixels;
}

class X11SharedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
    }
    void TearDown() override {
        loop.resetForTesting();
        if (m_driver)
            setenv("SDL_VIDEODRIVER", m_driver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    void useX11() {
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
            m_driver = driver;
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    core::RunLoop& loop = core::RunLoop::main();

private:
    std::optional<std::string> m_driver;
};

// On X the window's frame is drawn in memory shared with the server, once for the window's life:
// a turn gives the window its other shape without new pixels (each page of new ones cost a fault
// here and in the server), and every frame, turned or not, is drawn where the server reads it and
// shows the screen as the headless host draws it.
TEST_F(X11SharedFrameTest, TurnsShowEveryFrameFromTheSameSharedPixels) {
    // Room for the phone's window at scale 1 in both shapes.
    testing_support::VirtualDisplay server("700x700x24");
    if (!server.isUp())
        GTEST_SKIP() << "no Xvfb here";
    useX11();
    host::Host h({gfx::Idiom::Phone, 1});
    auto screen = host::DemoScreen::create(h.window()->bounds());
    h.window()->addSubview(screen);
    screen->attach(h);
    host::SdlWindowHost window(h);
    if (auto opened = window.open("Dorvella"); !opened)
        GTEST_SKIP() << "no X window here: " << opened.error().describe();
    const auto mapped = sharedMemoryMappings();
    ASSERT_EQ(mapped.size(), 1u) << "the frame's memory alone";

    // The screen drawn headless as the window shows it: a turned interface upright in a picture of
    // the window's shape.
    const auto headless = [&] {
        const host::TurnedDisplay shown = h.display();
        auto picture = gfx::Image::create(static_cast<int>(std::lround(shown.size().width)),
                                          static_cast<int>(std::lround(shown.size().height)), 1);
        gfx::Context context(*picture);
        if (shown.isTurned())
            context.concat(shown.screenToWindow());
        ui::Renderer::draw(*h.window(), context);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < picture->pixelHeight(); ++y)
            for (int x = 0; x < picture->pixelWidth(); ++x)
                pixels.push_back(picture->pixel(x, y) & 0xFFFFFF);
        return pixels;
    };
    const struct {
        const char* step;
        std::function<void()> act;
        int width;
        int height;
    } steps[] = {
        {"typed", [&] { screen->insertText("ab"); }, 320, 568},
        {"turned to landscape", [&] { h.key({host::Key::F3}); }, 568, 320},
        {"typed while turned", [&] { screen->insertText("c"); }, 568, 320},
        {"turned back", [&] { h.key({host::Key::F3}); }, 320, 568},
        {"typed upright again", [&] { screen->insertText("d"); }, 320, 568},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        const int drawnBefore = window.framesDrawnInWindow();
        step.act();
        for (int i = 0; i < 30; ++i) {
            loop.runFor(0.05);
            window.pump(0);
        }
        EXPECT_GT(window.framesDrawnInWindow(), drawnBefore) << "drawn in the shared pixels";
        int width = 0, height = 0;
        const auto shown = serverPixels(width, height);
        ASSERT_TRUE(shown);
        EXPECT_EQ(width, step.width);
        EXPECT_EQ(height, step.height);
        const auto expected = headless();
        ASSERT_EQ(shown->size(), expected.size());
        int differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            differing += (*shown)[i] != expected[i];
        EXPECT_EQ(differing, 0) << "the server shows the screen as drawn";
        const auto readBack = window.readBack();
        ASSERT_TRUE(readBack.ok());
        EXPECT_EQ((*readBack)->pixelWidth(), step.width);
        EXPECT_EQ(sharedMemoryMappings(), mapped) << "no new shared memory";
    }
}

} // namespace
