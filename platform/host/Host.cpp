#include "platform/host/Host.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/TextWarmup.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentCache.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TypedCapitals.h"

#include <algorithm>
#include <cmath>

namespace host {

Host::Host(const HostOptions& options)
    : m_options(options), m_window(ui::Window::create(gfx::Rect({0, 0}, options.pointSize()))),
      m_frame(gfx::Image::create(options.pixelWidth(), options.pixelHeight(), options.scale)) {
    gfx::Screen::main().configure(options.idiom, options.scale);
    m_window->makeKeyAndVisible();
}

Host::~Host() = default;

namespace {

// Whether the window's own background covers every pixel of the frame, leaving nothing of the
// last frame to clear: opaque, square, shown in full and ending on whole pixels.
bool coversTheFrame(const ui::Window& window, const gfx::Image& frame, const TurnedDisplay& display) {
    // Laid in the window's shape: a landscape interface swaps the screen's sides.
    const gfx::Size shown = display.fromScreen(window.presentationBounds()).size;
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-9; };
    return !window.isHidden() && window.presentationAlpha() >= 1.0 &&
           window.presentationBackgroundColor().alpha >= 1.0 && window.cornerRadius() <= 0 &&
           whole(shown.width * frame.scale()) && whole(shown.height * frame.scale()) &&
           std::lround(shown.width * frame.scale()) == frame.pixelWidth() &&
           std::lround(shown.height * frame.scale()) == frame.pixelHeight();
}

} // namespace

const std::shared_ptr<gfx::Image>& Host::render() {
    const TurnedDisplay shown = display();
    const int width = static_cast<int>(std::lround(shown.size().width * m_options.scale));
    const int height = static_cast<int>(std::lround(shown.size().height * m_options.scale));
    if (m_frame->pixelWidth() != width || m_frame->pixelHeight() != height)
        m_frame = gfx::Image::create(width, height, m_options.scale);
    drawWindow(*m_frame);
    m_frameIsCurrent = true;
    return m_frame;
}

void Host::renderInto(gfx::Image& target) {
    drawWindow(target);
    m_frameIsCurrent = false;
}

void Host::drawWindow(gfx::Image& target) {
    ui::ContentCache::frameBegins();
    m_window->runLayoutPass();
    {
        // The frame has the desktop window's shape, and a turned interface is drawn upright in it:
        // drawn turned, nothing of it could be kept between frames, nothing covered be skipped,
        // and every picture went through a general turn of its pixels, then the frame through one
        // more to be shown.
        const TurnedDisplay shown = display();
        m_drawnOrientation = shown.orientation();
        gfx::Context context(target);
        if (shown.isTurned())
            context.concat(shown.screenToWindow());
        if (!coversTheFrame(*m_window, target, shown))
            context.clearAll();
        ui::Renderer::draw(*m_window, context);
    }
    m_window->didRedraw();
}

TurnedDisplay Host::display() const {
    return TurnedDisplay(m_options.pointSize(), m_window->interfaceOrientation());
}

core::Status Host::saveScreenshot(const core::files::Path& path) {
    if (needsRedraw() || !m_frameIsCurrent)
        render();
    auto png = m_frame->encodePng();
    if (!png)
        return png.error();
    return core::files::writeFileAtomically(path, *png);
}

double Host::timeOf(std::optional<double> time) const {
    return time ? *time : core::RunLoop::main().now();
}

void Host::mouseDown(gfx::Point point, std::optional<double> time) {
    if (m_inBackground)
        return;
    if (m_mouseDown) {
        // A second button while one is held: the phone's touch is cancelled, nothing new begins.
        cancelTouch();
        return;
    }
    m_mouseDown = true;
    m_window->sendTouch(ui::TouchPhase::Began, point, timeOf(time));
}

void Host::rightMouseDown(gfx::Point point, std::optional<double> time) {
    if (m_inBackground)
        return;
    if (m_mouseDown) {
        cancelTouch();
        return;
    }
    m_mouseDown = true;
    m_window->sendTouch(ui::TouchPhase::Began, point, timeOf(time), true);
}

void Host::mouseDragged(gfx::Point point, std::optional<double> time) {
    if (m_mouseDown)
        m_window->sendTouch(ui::TouchPhase::Moved, point, timeOf(time));
}

void Host::mouseUp(gfx::Point point, std::optional<double> time) {
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    m_window->sendTouch(ui::TouchPhase::Ended, point, timeOf(time));
}

void Host::cancelTouch() {
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    m_window->sendTouch(ui::TouchPhase::Cancelled, {}, core::RunLoop::main().now());
}

void Host::wheel(gfx::Point point, double dx, double dy, bool control) {
    if (m_inBackground)
        return;
    m_window->sendScroll(point, dx, dy, control);
}

void Host::key(const KeyPress& press) {
    if (press.key == Key::F2) {
        toggleBackground();
        return;
    }
    if (press.key == Key::F3) {
        toggleLandscape();
        return;
    }
    if (press.key == Key::F4) {
        turnDevice(false);
        return;
    }
    if (m_inBackground)
        return;
    m_window->sendKey(press);
}

void Host::textInput(const std::string& text) {
    if (m_inBackground)
        return;
    // Typed on the desktop keyboard: letters take the case the field's own keyboard would give
    // them. The on-screen keyboard sends its keys straight to the window, shifted as it shows.
    const auto first = m_window->firstResponder();
    m_window->sendText(first ? ui::capitalizeTyped(text, *first) : text);
}

void Host::markedText(const std::string& text, std::size_t cursor) {
    if (m_inBackground)
        return;
    m_window->sendMarkedText(text, cursor);
}

void Host::tap(gfx::Point point) {
    mouseDown(point);
    mouseUp(point);
}

void Host::doubleTap(gfx::Point point) {
    tap(point);
    core::RunLoop::main().runFor(0.1);
    tap(point);
}

void Host::longPress(gfx::Point point, double seconds) {
    mouseDown(point);
    core::RunLoop::main().runFor(seconds);
    mouseUp(point);
}

void Host::drag(gfx::Point from, gfx::Point to, double seconds, int steps, double holdBeforeLift) {
    auto& loop = core::RunLoop::main();
    steps = std::max(1, steps);
    mouseDown(from);
    for (int i = 1; i <= steps; ++i) {
        loop.runFor(seconds / steps);
        mouseDragged({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    if (holdBeforeLift > 0)
        loop.runFor(holdBeforeLift);
    mouseUp(to);
}

void Host::send(LifecycleEvent event) {
    // The application hears each step in its own order; the host's first activation launches it.
    auto& application = ui::Application::shared();
    switch (event) {
    case LifecycleEvent::DidBecomeActive:
        if (application.state() == ui::ApplicationState::NotRunning)
            application.launch(m_options.openURL);
        break;
    case LifecycleEvent::DidEnterBackground:
        application.enterBackground();
        break;
    case LifecycleEvent::WillEnterForeground:
        application.enterForeground();
        break;
    case LifecycleEvent::WillTerminate:
        application.terminate();
        break;
    case LifecycleEvent::WillResignActive:
        break;
    }
    if (onLifecycle)
        onLifecycle(event);
}

void Host::activate() {
    if (m_active || m_inBackground || m_terminated)
        return;
    m_active = true;
    send(LifecycleEvent::DidBecomeActive);
    keepPixelsReady();
}

void Host::enterBackground() {
    if (m_inBackground || m_terminated)
        return;
    cancelTouch();
    if (m_active) {
        m_active = false;
        send(LifecycleEvent::WillResignActive);
    }
    m_inBackground = true;
    send(LifecycleEvent::DidEnterBackground);
}

void Host::enterForeground() {
    if (!m_inBackground || m_terminated)
        return;
    m_inBackground = false;
    send(LifecycleEvent::WillEnterForeground);
    m_active = true;
    send(LifecycleEvent::DidBecomeActive);
    keepPixelsReady();
    // Those the background gave back: the PIN screen (or the screens behind the cover) is drawn a
    // third of a second on, before any quiet moment would make them.
    gfx::makePixelsReadyNow();
}

void Host::keepPixelsReady() {
    // What the first open and close of a document draw anew is about six times the window's
    // frame: the blurred list and its tinted copy, the pages beside the one shown, the list's
    // picture and a fading layer at the close.
    const std::size_t frameBytes = std::size_t{4} * static_cast<std::size_t>(m_frame->pixelWidth()) *
                                   static_cast<std::size_t>(m_frame->pixelHeight());
    gfx::keepPixelsReady(kFramesOfPixelsKeptReady * frameBytes);
}

bool Host::prepareWhileQuiet() {
    if (!m_active || m_inBackground || m_terminated || m_mouseDown || needsRedraw() ||
        ui::Animator::main().isAnimating())
        return false;
    return gfx::preparePixelsStep() || gfx::TextWarmup::shared().step();
}

void Host::toggleBackground() {
    if (m_inBackground)
        enterForeground();
    else
        enterBackground();
}

void Host::turnDevice(bool left) {
    using ui::InterfaceOrientation;
    // The device's orientations in the order of a turn to the left.
    constexpr InterfaceOrientation kLeftward[] = {
        InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight,
        InterfaceOrientation::PortraitUpsideDown, InterfaceOrientation::LandscapeLeft};
    int at = 0;
    for (int i = 0; i < 4; ++i)
        if (kLeftward[i] == m_deviceOrientation)
            at = i;
    setDeviceOrientation(kLeftward[(at + (left ? 1 : 3)) % 4]);
}

void Host::toggleLandscape() {
    if (ui::isLandscape(m_deviceOrientation))
        setDeviceOrientation(ui::InterfaceOrientation::Portrait);
    else
        turnDevice(true);
}

void Host::setDeviceOrientation(ui::InterfaceOrientation orientation) {
    // A turn the window does not take leaves the device as it was, so that the next F3 turns it.
    m_window->deviceDidRotate(orientation);
    m_deviceOrientation = m_window->deviceOrientation();
}

void Host::windowResized(gfx::Size points) {
    if (m_options.idiom != gfx::Idiom::Pad || points.width <= 0 || points.height <= 0 ||
        points.width == points.height)
        return;
    const bool wide = points.width > points.height;
    if (wide == ui::isLandscape(m_deviceOrientation))
        return;
    // The way F3 turns it.
    setDeviceOrientation(wide ? ui::InterfaceOrientation::LandscapeRight
                              : ui::InterfaceOrientation::Portrait);
}

void Host::terminate() {
    if (m_terminated)
        return;
    m_terminated = true;
    send(LifecycleEvent::WillTerminate);
}

} // namespace host
