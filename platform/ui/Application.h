#pragma once

#include "platform/ui/StatusBar.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Window;

// Hears the program's life cycle, in the phone's order: launch then become active; resign active
// then enter the background; enter the foreground then become active; terminate. Every hook is
// optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching() { return true; }
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
    // A URL handed to the program; answers whether it was taken.
    virtual bool openURL(const std::string& /*url*/) { return false; }
};

enum class ApplicationState { NotRunning, Active, Inactive, Background, Terminated };

// The program as the host drives it: the delegate, the state, the key window's status band and
// the memory warning. The host calls the transitions; each is ignored when it does not fit the
// state (a second background, a foreground while active), so the delegate hears a sound order.
class Application final {
public:
    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return m_delegate; }
    ApplicationState state() const { return m_state; }

    // -- driven by the host
    // Finishes launching and becomes active; a URL given at start is handed over after that.
    void launch(std::optional<std::string> openURL = std::nullopt);
    // In the background the large pixels kept ready for the next frames go back,
    // kSparePixelsKeptInTheBackground seconds later (the cover's first frames take theirs first);
    // the heap's free pages stay until a memory warning.
    void enterBackground();
    static constexpr double kSparePixelsKeptInTheBackground = 1.0;
    void enterForeground();
    void terminate();
    // Hands a URL to the delegate; answers its reply (no when there is no delegate).
    bool openURL(const std::string& url);
    // Posts the memory-warning notification, then sends the warning to every controller of the
    // key window.
    void sendMemoryWarning();

    // -- status band of the key window (kept here too, so it may be set before the window exists)
    StatusBarStyle statusBarStyle() const;
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const;
    void setStatusBarHidden(bool hidden, bool animated = false);
    bool isNetworkActivityIndicatorVisible() const;
    void setNetworkActivityIndicatorVisible(bool visible);

    // Back to not running, without a delegate (between tests).
    void resetForTesting();

    // Posted with the application as the sender, after the delegate's hook.
    static constexpr const char* kDidEnterBackgroundNotification = "ApplicationDidEnterBackground";
    static constexpr const char* kWillEnterForegroundNotification = "ApplicationWillEnterForeground";
    static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActive";
    static constexpr const char* kWillResignActiveNotification = "ApplicationWillResignActive";
    static constexpr const char* kWillTerminateNotification = "ApplicationWillTerminate";
    // Posted by sendMemoryWarning before the controllers hear it: caches empty themselves.
    static constexpr const char* kDidReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarning";

private:
    Application();
    void post(const char* name);
    // The key window's band, or the one kept here while there is no window.
    const StatusBar& currentStatusBar() const;
    void becomeActive();
    void resignActive();

    std::shared_ptr<ApplicationDelegate> m_delegate;
    ApplicationState m_state{ApplicationState::NotRunning};
    // Used while there is no key window.
    StatusBar m_fallbackStatusBar;
};

} // namespace ui
