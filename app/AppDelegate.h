#pragma once

#include "platform/ui/Application.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace model {
class Domain;
}
namespace templates {
class DocumentPackageManager;
}
namespace ui {
class ViewController;
class Window;
} // namespace ui
class AppStartSequence;
class AskPasswordSequence;
class ChangePasswordSequence;
class DorvellaViewController;
class Environment;
struct EnvironmentSettings;
class LegacySettings;
class ScreenTransition;
class SyncInSequence;

// The program's application delegate: builds the process-wide objects at launch in a fixed order
// and shows the window with the start screen; covers the screen when the program goes to the
// background (after cancelling a running password change or restore and closing outside screens
// such as the mail composer) and tells the top screen when it comes back after a real stay; passes
// the Dropbox link's callback URL on, and only that.
class AppDelegate final : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // What a test (or the program) gives instead of the defaults: the registry over another
    // directory, an environment with its own clock, a package manager, the host's window.
    struct Options {
        std::shared_ptr<model::Domain> domain;
        std::shared_ptr<Environment> environment;
        std::shared_ptr<templates::DocumentPackageManager> packageManager;
        std::shared_ptr<ui::Window> window;
    };

    explicit AppDelegate(Options options = {});
    ~AppDelegate() override;

    // The application's delegate when it is an AppDelegate; null otherwise.
    static std::shared_ptr<AppDelegate> shared();

    // -- life cycle
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void didBecomeActive() override;
    // Only a callback URL of the Dropbox link's scheme is passed on; any other URL answers no.
    bool openURL(const std::string& url) override;

    // -- the screens
    const std::shared_ptr<ui::Window>& window() const { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) { m_window = std::move(window); }
    std::shared_ptr<ui::ViewController> rootViewController() const;
    std::shared_ptr<ui::ViewController> topViewController() const;
    // The last controller of a navigation stack, entering a presented navigation stack; a
    // presented controller of another kind is not entered.
    static std::shared_ptr<ui::ViewController>
    topViewControllerWithRootViewController(const std::shared_ptr<ui::ViewController>& root);
    // Dismisses, without animation, every controller on top that is not one of ours, and answers
    // the top DorvellaViewController that remains (null when none). Stops when a dismissal leaves
    // the top as it was (a pushed controller cannot be dismissed).
    std::shared_ptr<DorvellaViewController> dismissExternalViewControllers();

    // -- the long-lived objects
    const std::shared_ptr<model::Domain>& domain() const { return m_domain; }
    const std::shared_ptr<LegacySettings>& settings() const { return m_settings; }
    const std::shared_ptr<ScreenTransition>& transitions() const { return m_transitions; }
    const std::shared_ptr<AskPasswordSequence>& askPasswordSequence() const { return m_askPasswordSequence; }
    const std::shared_ptr<ChangePasswordSequence>& changePasswordSequence() const {
        return m_changePasswordSequence;
    }
    const std::shared_ptr<SyncInSequence>& syncInSequence() const { return m_syncInSequence; }
    const std::shared_ptr<AppStartSequence>& appStartSequence() const { return m_appStartSequence; }
    const std::shared_ptr<templates::DocumentPackageManager>& packageManager() const {
        return m_packageManager;
    }
    bool didReturnFromBackgroundFlag() const { return m_didReturnFromBackground; }

private:
    void setUpRatingPrompt(const Environment& environment);
    void showRatingPromptIfDue();
    void setUpDropbox(const EnvironmentSettings& keys);
    void fillServiceSlots();
    // Once the signed-in account's guard interval has passed in the background (the return will
    // ask for its password), what the program copied from it leaves the clipboard and what it
    // would copy stays out (a copy under way when the window went away): a locked account's
    // scans are not offered to other programs while the window stays away.
    void withdrawCopyOnceLocked(std::uint64_t episode);
    // A screen that stays uncovered in the background (the first run's package list, the older
    // release's conversion, the Dropbox link page) may have made way, while the window was away,
    // for one that is never shown unlocked: the return covers it first, and the cover asks for
    // the password when it is due. Answers whether it did.
    bool coverWhatCameOnTopWhileAway(const std::shared_ptr<DorvellaViewController>& top);

    Options m_options;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<model::Domain> m_domain;
    std::shared_ptr<LegacySettings> m_settings;
    std::shared_ptr<ScreenTransition> m_transitions;
    std::shared_ptr<AskPasswordSequence> m_askPasswordSequence;
    std::shared_ptr<ChangePasswordSequence> m_changePasswordSequence;
    std::shared_ptr<SyncInSequence> m_syncInSequence;
    std::shared_ptr<AppStartSequence> m_appStartSequence;
    std::shared_ptr<templates::DocumentPackageManager> m_packageManager;
    bool m_didReturnFromBackground{false};
    std::uint64_t m_backgroundEpisode{0};
};
