/*
 * Moves the program through its life-cycle states and relays status band settings to the key
 * window. Each transition stores the new state first, then calls the delegate, then posts the
 * notification, so both kinds of listener already read the new state. Band settings are written to
 * a kept band and to the key window's band when there is one, while reads prefer the window's.
 */
#include "platform/ui/Application.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/StretchedImageCache.h"
#include "platform/services/NetworkActivity.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

// Looked up afresh on each call, because the key window can change; the getters below read the
// reference at once and do not keep it.
const StatusBar& Application::currentStatusBar() const {
    const auto window = Window::keyWindow();
    return window ? window->statusBar() : m_fallbackStatusBar;
}

// The transfers' spinner shows in the status band.
Application::Application() {
    // The callback must not run during this constructor: shared() would still be initialising its
    // static object, and entering that again is undefined.
    services::NetworkActivity::setIndicator(
        [](bool visible) { Application::shared().setNetworkActivityIndicatorVisible(visible); });
}

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::post(const char* name) {
    core::NotificationCenter::defaultCenter().post(name, this);
}

// Works once: after terminate the state is Terminated, not NotRunning, so a later launch does
// nothing until resetForTesting.
void Application::launch(std::optional<std::string> url) {
    if (m_state != ApplicationState::NotRunning)
        return;
    m_state = ApplicationState::Inactive;
    // The band of the window follows what was set before the window existed.
    if (const auto window = Window::keyWindow()) {
        window->statusBar().setStyle(m_fallbackStatusBar.style());
        window->statusBar().setHidden(m_fallbackStatusBar.isHidden());
    }
    // The delegate's answer does not stop the launch; the program becomes active either way.
    if (m_delegate)
        m_delegate->didFinishLaunching();
    becomeActive();
    if (url)
        openURL(*url);
}

// Does not check the state itself; launch and enterForeground call it once they have set Inactive.
void Application::becomeActive() {
    m_state = ApplicationState::Active;
    if (m_delegate)
        m_delegate->didBecomeActive();
    post(kDidBecomeActiveNotification);
}

void Application::resignActive() {
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->willResignActive();
    post(kWillResignActiveNotification);
}

void Application::enterBackground() {
    if (m_state != ApplicationState::Active && m_state != ApplicationState::Inactive)
        return;
    // From Active the delegate hears willResignActive and then didEnterBackground; from Inactive
    // only the second.
    if (m_state == ApplicationState::Active)
        resignActive();
    m_state = ApplicationState::Background;
    if (m_delegate)
        m_delegate->didEnterBackground();
    post(kDidEnterBackgroundNotification);
    // Nothing is drawn in the background but the cover put up now: the pixels kept for the next
    // frames go back once its first frames have taken what they need of them (in new pixels,
    // touched page by page, they took 50 to 110 ms on the tablet). The heap's free pages stay for
    // the return's first screen; a memory warning gives them back.
    core::RunLoop::main().postAfter(kSparePixelsKeptInTheBackground, [this] {
        // The program may have come back within the delay, and then the pixels are wanted for
        // drawing again.
        if (m_state == ApplicationState::Background)
            gfx::releaseLargeSparePixels();
    });
}

// Passes through Inactive, so during willEnterForeground and its notification the state is not yet
// Active.
void Application::enterForeground() {
    if (m_state != ApplicationState::Background)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->willEnterForeground();
    post(kWillEnterForegroundNotification);
    becomeActive();
}

// Goes straight to Terminated from any running state, without willResignActive or
// didEnterBackground. A second call is ignored, so willTerminate is heard once.
void Application::terminate() {
    if (m_state == ApplicationState::Terminated || m_state == ApplicationState::NotRunning)
        return;
    m_state = ApplicationState::Terminated;
    if (m_delegate)
        m_delegate->willTerminate();
    post(kWillTerminateNotification);
}

bool Application::openURL(const std::string& url) {
    return m_delegate && m_delegate->openURL(url);
}

// The graphics caches are emptied directly, before the notification goes out. Without a key window
// or a root controller the notification is still posted, and only the walk over the controllers is
// skipped.
void Application::sendMemoryWarning() {
    gfx::StretchedImageCache::shared().clear();
    gfx::dropUnusedNamedImages();
    gfx::releaseSparePixels();
    post(kDidReceiveMemoryWarningNotification);
    const auto window = Window::keyWindow();
    if (!window || !window->rootViewController())
        return;
    window->rootViewController()->forEachInTree([](ViewController& c) { c.didReceiveMemoryWarning(); });
}

StatusBarStyle Application::statusBarStyle() const {
    return currentStatusBar().style();
}

void Application::setStatusBarStyle(StatusBarStyle style, bool animated) {
    // The kept band is updated even while a window exists, so it gives the latest setting if the
    // key window goes away.
    m_fallbackStatusBar.setStyle(style, animated);
    if (const auto window = Window::keyWindow())
        window->statusBar().setStyle(style, animated);
}

bool Application::isStatusBarHidden() const {
    return currentStatusBar().isHidden();
}

void Application::setStatusBarHidden(bool hidden, bool animated) {
    m_fallbackStatusBar.setHidden(hidden, animated);
    if (const auto window = Window::keyWindow())
        window->statusBar().setHidden(hidden, animated);
}

bool Application::isNetworkActivityIndicatorVisible() const {
    return currentStatusBar().isNetworkActivityIndicatorVisible();
}

void Application::setNetworkActivityIndicatorVisible(bool visible) {
    m_fallbackStatusBar.setNetworkActivityIndicatorVisible(visible);
    if (const auto window = Window::keyWindow())
        window->statusBar().setNetworkActivityIndicatorVisible(visible);
}

// Drops the delegate without calling willTerminate and leaves the key window's own band as it is.
// The spinner callback from the constructor stays installed.
void Application::resetForTesting() {
    m_delegate.reset();
    m_state = ApplicationState::NotRunning;
    m_fallbackStatusBar.setStyle(StatusBarStyle::Default);
    m_fallbackStatusBar.setHidden(false);
    m_fallbackStatusBar.setNetworkActivityIndicatorVisible(false);
}

} // namespace ui
