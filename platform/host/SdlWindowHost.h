#pragma once

#include "platform/core/Result.h"
#include "platform/host/Host.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

class FrameLog;
class X11EventGate;
class X11SharedFrame;

// The desktop window (SDL2) around a Host: a window of the idiom's size at the scale that shows the
// rendered view tree and redraws only when something changed, and turns the mouse, wheel, keys and
// text input into the host's input. In a landscape interface the window takes the landscape shape
// and shows the screen turned (TurnedDisplay); on the tablet the user may resize it, and a
// landscape shape turns the device. F2 or minimising sends the application to the background and
// back. Text that comes with Ctrl, Alt or the Super key held is not typed. It sleeps in SDL's event
// queue until the next event or the run loop's next deadline; posts from other threads wake it with
// an SDL user event. Under SDL's offscreen video driver it runs without a display.
class SdlWindowHost final {
public:
    explicit SdlWindowHost(Host& host);
    ~SdlWindowHost();
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;

    core::Status open(const std::string& title);
    // Runs the main run loop with the window until the window closes or the loop quits.
    void run();
    // One round: waits up to `maxWait` seconds (or the loop's next deadline, if sooner) for
    // events, hands them over, runs a turn of the loop and presents a frame when one is due.
    // False once the window was closed.
    bool pump(double maxWait);
    bool isClosed() const { return m_closed; }
    int framesPresented() const { return m_framesPresented; }
    // Of those, the frames drawn straight into the window's own pixels, shown with no copy.
    int framesDrawnInWindow() const { return m_framesDrawnInWindow; }

    // The pixels the window shows: a copy of the shared pixels last shown, or read back from the
    // renderer.
    core::Result<std::shared_ptr<gfx::Image>> readBack() const;

    // Called after every frame presented.
    std::function<void()> onPresented;

private:
    void handle(const SDL_Event& event);
    // Draws the frame and shows it.
    void present();
    void drawFrame();
    // Draws the frame straight into the pixels the window shows: the pixels shared with the X
    // server, turned or not, or else the window's surface where that has the frame's size and
    // pixel layout and the interface is upright; answers no, having drawn nothing, otherwise.
    bool drawInWindowSurface();
    // Shows the frame last drawn in the window's shape: turned, in a landscape interface.
    void showFrame();
    // Counts a frame shown, tells the frame watcher and onPresented.
    void framePresented();
    // Desktop text input follows the first responder; the input method's box follows its caret.
    void updateTextInput();
    gfx::Point toPoints(int x, int y) const;
    // The window takes the shape in which it shows the interface (landscape while it is turned);
    // answers whether it changed.
    bool fitShape();
    // Copies the frame into the window's surface and shows it, when it has the surface's size and
    // pixel layout; answers no, having shown nothing, otherwise.
    bool copyToWindowSurface(const gfx::Image& frame);
    // An SDL event time on the main run loop's clock.
    double timeOf(std::uint32_t timestamp) const;

    struct Deleters {
        void operator()(SDL_Window* w) const;
        void operator()(SDL_Renderer* r) const;
        void operator()(SDL_Texture* t) const;
    };

    Host& m_host;
    bool m_sdlStarted{false};
    std::unique_ptr<SDL_Window, Deleters> m_window;
    std::unique_ptr<SDL_Renderer, Deleters> m_renderer;
    std::unique_ptr<SDL_Texture, Deleters> m_texture;
    // The texture of the landscape window, whose frame has the landscape shape.
    std::unique_ptr<SDL_Texture, Deleters> m_turnedTexture;
    // What other clients on the X display may put into the window's event queue (X only).
    std::unique_ptr<X11EventGate> m_eventGate;
    // The window's pixels shared with the X server, for both shapes (X only); otherwise the
    // renderer and its textures show the frame.
    std::unique_ptr<X11SharedFrame> m_sharedFrame;
    // The window was exposed: the shared pixels are shown again, nothing drawn.
    bool m_showAgain{false};
    std::uint32_t m_wakeEvent{0};
    double m_timeOffset{0};
    bool m_closed{false};
    bool m_minimised{false};
    // When an event came or a frame was drawn last: the pixels of the next frames are made ready
    // only once the window has been quiet a while.
    std::chrono::steady_clock::time_point m_lastBusy{};
    int m_framesPresented{0};
    int m_framesDrawnInWindow{0};
    // The frame last drawn went into the window's surface, not the host's own frame.
    bool m_drawnInWindow{false};
    bool m_textInputOn{false};
    // The modifiers as of the last key event handled: SDL's own state may be ahead of the event
    // being handled (a Ctrl let go before the queue is read), and a text event carries none.
    std::uint16_t m_heldModifiers{0};
    bool m_logInput{false};
    std::unique_ptr<FrameLog> m_frameLog;
    std::optional<gfx::Rect> m_textInputRect;
    ui::InterfaceOrientation m_shownOrientation{ui::InterfaceOrientation::Portrait};
    // The size in pixels fitShape last gave the window, until the window reports it: that report
    // is the program's own reshaping (a portrait-only screen on a turned tablet), not a person
    // turning the device by the window's edges.
    std::optional<std::pair<int, int>> m_sizeGiven;
};

} // namespace host
