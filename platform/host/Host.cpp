#include "platform/host/Host.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Renderer.h"

namespace host {

Host::Host(const HostOptions& options)
    : m_options(options), m_window(ui::Window::create(gfx::Rect({0, 0}, options.pointSize()))),
      m_frame(gfx::Image::create(options.pixelWidth(), options.pixelHeight(), options.scale)) {
    ui::Screen::main().configure(options.idiom, options.scale);
}

Host::~Host() = default;

const std::shared_ptr<gfx::Image>& Host::render() {
    m_window->runLayoutPass();
    {
        gfx::Context context(*m_frame);
        context.clearAll();
        ui::Renderer::draw(*m_window, context);
    }
    m_window->didRedraw();
    return m_frame;
}

core::Status Host::saveScreenshot(const core::files::Path& path) {
    if (needsRedraw())
        render();
    auto png = m_frame->encodePng();
    if (!png)
        return png.error();
    return core::files::writeFileAtomically(path, *png);
}

void Host::mouseDown(gfx::Point point) {
    if (m_mouseDown)
        mouseUp(point);
    m_mouseDown = true;
    m_window->sendTouch(ui::TouchPhase::Began, point, core::RunLoop::main().now());
}

void Host::mouseDragged(gfx::Point point) {
    if (m_mouseDown)
        m_window->sendTouch(ui::TouchPhase::Moved, point, core::RunLoop::main().now());
}

void Host::mouseUp(gfx::Point point) {
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    m_window->sendTouch(ui::TouchPhase::Ended, point, core::RunLoop::main().now());
}

void Host::wheel(gfx::Point point, double dx, double dy) {
    m_window->sendScroll(point, dx, dy);
}

void Host::key(const KeyPress& press) {
    if (press.key == Key::F2)
        toggleBackground();
    if (onKey)
        onKey(press);
}

void Host::textInput(const std::string& text) {
    if (!text.empty() && onTextInput)
        onTextInput(text);
}

void Host::tap(gfx::Point point) {
    mouseDown(point);
    mouseUp(point);
}

void Host::send(LifecycleEvent event) {
    if (onLifecycle)
        onLifecycle(event);
}

void Host::activate() {
    if (m_active || m_inBackground || m_terminated)
        return;
    m_active = true;
    send(LifecycleEvent::DidBecomeActive);
}

void Host::enterBackground() {
    if (m_inBackground || m_terminated)
        return;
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
}

void Host::toggleBackground() {
    if (m_inBackground)
        enterForeground();
    else
        enterBackground();
}

void Host::terminate() {
    if (m_terminated)
        return;
    m_terminated = true;
    send(LifecycleEvent::WillTerminate);
}

} // namespace host
