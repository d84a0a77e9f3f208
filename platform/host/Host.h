#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "platform/gfx/Image.h"
#include "platform/host/HostOptions.h"
#include "platform/host/TurnedDisplay.h"
#include "platform/ui/Window.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

// The application's life cycle as the host drives it.
enum class LifecycleEvent {
    DidBecomeActive,
    WillResignActive,
    DidEnterBackground,
    WillEnterForeground,
    WillTerminate
};

// The keys come from ui, where the window routes them.
using Key = ui::Key;
using KeyPress = ui::KeyPress;

// Everything of the desktop host that does not need a display: the window of the idiom's size
// with its view tree, rendering it into a frame at the scale, turning mouse, wheel, keys and text
// into touches, scrolls and typed text, and the background and foreground life cycle. The SDL
// window feeds it real events; tests feed it synthetic ones and read its frames.
class Host final {
public:
    explicit Host(const HostOptions& options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const HostOptions& options() const { return m_options; }
    const std::shared_ptr<ui::Window>& window() const { return m_window; }

    // -- drawing
    // Something changed, or the interface turned since the last frame: that frame has the other
    // shape.
    bool needsRedraw() const {
        return m_window->needsRedraw() || m_window->interfaceOrientation() != m_drawnOrientation;
    }
    // Lays the tree out and draws the window into the frame (reused between calls; copy it to keep
    // a picture). The frame is as the desktop window shows it: of the landscape shape, the
    // interface upright in it, while the interface is landscape.
    const std::shared_ptr<gfx::Image>& render();
    // Lays the tree out and draws the window into `target`, pixels of the frame's size and scale
    // that are not the host's (the desktop window's own, shown without a copy). frame() keeps the
    // picture drawn before until the next render().
    void renderInto(gfx::Image& target);
    const std::shared_ptr<gfx::Image>& frame() const { return m_frame; }
    // Whether frame() holds the last picture drawn: none went elsewhere since.
    bool frameIsCurrent() const { return m_frameIsCurrent; }
    // How the desktop window shows the screen now: the landscape shape, turned, while the
    // interface is landscape.
    TurnedDisplay display() const;
    // Renders when something changed and writes the frame as PNG, as the window shows it.
    core::Status saveScreenshot(const core::files::Path& path);

    // -- input, in window points; times are on the main run loop's clock (now when not given)
    // In the background the screens hear none of it, as a phone's do not: only F2 (and the
    // device's turns) are taken. A key held across F2 repeats, and a wheel or typing over the
    // hidden window comes from whoever has the desktop meanwhile.
    // The left button is one finger. A press while a finger is down cancels that touch.
    void mouseDown(gfx::Point point, std::optional<double> time = std::nullopt);
    void mouseDragged(gfx::Point point, std::optional<double> time = std::nullopt);
    void mouseUp(gfx::Point point, std::optional<double> time = std::nullopt);
    // The right button is a finger that long-presses at once.
    void rightMouseDown(gfx::Point point, std::optional<double> time = std::nullopt);
    // The finger is taken away (focus lost, the application sent to the background).
    void cancelTouch();
    bool isTouchDown() const { return m_mouseDown; }
    // Wheel movement in points (dy > 0: the content moves up); with Ctrl it zooms.
    void wheel(gfx::Point point, double dx, double dy, bool control = false);
    // F2 toggles background and foreground, F3 and F4 turn the device; other keys go to the
    // window's first responder (Ctrl+X/C/V/A as edit actions).
    void key(const KeyPress& press);
    // Typed text, and an input method's composition (empty ends it), for the first responder.
    void textInput(const std::string& text);
    void markedText(const std::string& text, std::size_t cursor);

    // -- synthetic input for tests; the ones that take time run the main loop's manual clock
    void tap(gfx::Point point);
    void doubleTap(gfx::Point point);
    // Holds still for `seconds`, then lifts.
    void longPress(gfx::Point point, double seconds);
    // From `from` to `to` in `steps` even moves over `seconds`, then lifts at once: a release with
    // exactly that velocity. `holdBeforeLift` rests first (a release without speed).
    void drag(gfx::Point from, gfx::Point to, double seconds, int steps = 10, double holdBeforeLift = 0);
    void typeText(const std::string& text) { textInput(text); }
    void pressKey(Key key, bool shift = false) { this->key({key, 0, false, shift, false}); }
    // Ctrl with a letter key, as Ctrl+C.
    void pressControl(char letter) { key({Key::Character, letter, true, false, false}); }

    // -- life cycle
    // Sends did-become-active once, at the start.
    void activate();
    bool isActive() const { return m_active; }
    bool isInBackground() const { return m_inBackground; }
    // Resign active, then enter the background.
    void enterBackground();
    // Enter the foreground, then become active; the pixels the background gave back are made
    // again at once (gfx::makePixelsReadyNow), for the return's first screen.
    void enterForeground();
    void toggleBackground();
    void terminate();
    // A quarter to the left or to the right; the interface follows where the top screen allows it.
    void turnDevice(bool left);
    // F3: a quarter to the left, and from landscape back to portrait. F4 turns a quarter to the
    // right.
    void toggleLandscape();
    ui::InterfaceOrientation deviceOrientation() const { return m_deviceOrientation; }
    // The user gave the window a new shape (points): on the tablet a landscape shape turns the
    // device to landscape and a portrait one back to portrait; the phone's window keeps its shape.
    void windowResized(gfx::Size points);

    // -- quiet moments
    // One step of the work that makes the next frames cheap, while nothing waits for the main
    // thread (active, no finger down, no animation, no frame due): the pixels of the next frames
    // made ready (gfx::preparePixelsStep: a worker maps them, the main thread grows its heap), then
    // the fonts the screens asked for warmed (gfx::TextWarmup). Answers whether more remain.
    // Becoming active asks for a few frames' worth of pixels (kFramesOfPixelsKeptReady); the
    // background gives them back.
    bool prepareWhileQuiet();
    static constexpr int kFramesOfPixelsKeptReady = 8;

    std::function<void(LifecycleEvent)> onLifecycle;

private:
    void send(LifecycleEvent event);
    void keepPixelsReady();
    void setDeviceOrientation(ui::InterfaceOrientation orientation);
    void drawWindow(gfx::Image& target);

    HostOptions m_options;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<gfx::Image> m_frame;
    bool m_frameIsCurrent{false};
    // The interface's orientation as the last frame was drawn.
    ui::InterfaceOrientation m_drawnOrientation{ui::InterfaceOrientation::Portrait};
    double timeOf(std::optional<double> time) const;

    bool m_mouseDown{false};
    bool m_active{false};
    bool m_inBackground{false};
    bool m_terminated{false};
    ui::InterfaceOrientation m_deviceOrientation{ui::InterfaceOrientation::Portrait};
};

} // namespace host
