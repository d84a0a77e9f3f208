#pragma once

#include "foundation/ui/BlurLayer.h"
#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class AlertView;
class BarButtonItem;
} // namespace ui

// The base of every screen controller: life-cycle hooks split by idiom with the first-appearance
// flags, the cover that asks for the password after the background, one orientation policy (phone
// portrait only, tablet all but upside down), styled titles, the settings form sheet with its
// three outcomes, a progress overlay and a blur any screen can switch on.
class DorvellaViewController : public ui::ViewController,
                               public DorvellaMainViewDelegate,
                               public SettingsViewControllerDelegate {
public:
    static std::shared_ptr<DorvellaViewController> create() { return ui::make<DorvellaViewController>(); }

    // -- appearance flags
    bool willAppearFirstTime() const { return m_willAppearFirstTime; }
    bool didAppearFirstTime() const { return m_didAppearFirstTime; }
    bool willDisappear() const { return m_willDisappear; }
    // The background style a subclass gives its view (0 picture, 1 plain); the base does not use it.
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }

    // -- life cycle
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    virtual void viewDidLoadIphone() {}
    virtual void viewDidLoadIpad() {}
    // The application went to the background with this screen on top: the window holds its cards
    // (every alert, sheet and popup up goes through its cancel; those shown later wait for the
    // cover to go), every screen shown inside this one, then the screen itself, is prepared for
    // the password (prepareForAskPassword); then the cover goes over it, keeping the hold.
    virtual void didEnterIntoBackground();
    // What the background does for this screen, the cover's appearance told to `shown` (not run
    // when this screen takes no cover).
    void coverForPassword(std::function<void()> shown);
    virtual void didReturnFromBackground() {}
    // Closes what must not stay over the password cover (the popup, at once).
    virtual void prepareForAskPassword();
    // The screen left its container, or the settings Done button closed it.
    virtual void didClose() {}
    virtual void willAnimateRotationToInterfaceOrientationIphone(ui::InterfaceOrientation /*orientation*/,
                                                                 double /*duration*/) {}
    virtual void willAnimateRotationToInterfaceOrientationIpad(ui::InterfaceOrientation /*orientation*/,
                                                               double /*duration*/) {}
    // Pops this screen, animated.
    virtual void cancel();
    virtual bool shouldAskPasswordOnResume() const { return true; }

    // -- orientation
    // The program's one rule: the phone stays portrait, the tablet turns to all but upside down.
    // Every screen that states no policy of its own follows it, the system's too (installed at
    // launch as ui::ViewController's appearance).
    static ui::ViewController::RotationPolicy rotationPolicy();
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::Portrait;
    }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;

    // -- title and bar items
    // Keeps the title, drops a custom title view and styles the stack's bar title.
    void setTitle(const std::string& title) override;
    // A title view in the bar (the parent's bar for a screen shown inside another). Animated, it
    // takes the old one's place at once and fades up to full, so it changes together with the bar
    // items set beside it.
    void setTitle(const std::string& title, double fontSize, bool animated = false);
    void setTitleView(std::shared_ptr<ui::View> view, bool animated);
    void setLeftBarButtonItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items, bool animated);
    void setRightBarButtonItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items, bool animated);
    void setRightBarButtonItemsEnabled(bool enabled);
    std::shared_ptr<ui::BarButtonItem> backButton() const;
    std::vector<std::shared_ptr<ui::BarButtonItem>> settingsButton();

    // -- the application's long-lived objects (DorvellaServices); null when not provided
    std::shared_ptr<model::Domain> domain() const;
    std::shared_ptr<model::DFolder> defaultFolder() const;
    std::shared_ptr<templates::DocumentPackageManager> packageManager() const;
    // The older release's settings.
    std::shared_ptr<LegacySettings> settings() const;
    // The screen transition object, its source set to this screen.
    std::shared_ptr<ScreenTransition> transitions();

    // -- settings
    void toSettings();
    void presentSyncSettingsViewController();
    void presentPackageSettingsViewController();
    void presentSettingsViewController(const std::shared_ptr<DorvellaViewController>& settings);
    void settingsViewControllerDidComplete(const std::shared_ptr<DorvellaViewController>& settings) override;
    void
    settingsViewControllerDidDeleteAllData(const std::shared_ptr<DorvellaViewController>& settings) override;
    void settingsViewControllerDidRestorefromBackup(
        const std::shared_ptr<DorvellaViewController>& settings) override;

    // -- progress overlay
    // Made on first use over the view: 120 x 120 at least, up at least a second. The overlay is
    // for work under way and its success; a failure goes to showFailureAlert.
    const std::shared_ptr<ui::ProgressOverlay>& progressHUD();
    void showProgressHUD();
    void showProgressHUDWithText(const std::string& text);
    void setProgressHUDProgress(double progress);
    // 0.7 s later: the message alone, hidden 0.7 s after it shows (the minimum time still holds);
    // while the password cover stands, once it has gone.
    void showCompleteProgressHUDWithMessage(const std::string& message);
    // When showCompleteProgressHUDWithMessage would show its message, runs `say` instead, so that
    // what is said is what holds then: the lock meanwhile may have undone the work (a copy taken
    // back). Not run once the screen is gone.
    void sayCompletionWhenSeen(std::function<void(DorvellaViewController&)> say);
    // The message alone in the overlay at once, hidden 0.7 s after it shows.
    void showCompletionMessageNow(const std::string& message);
    void hideProgressHUD();
    bool hasProgressHUD() const { return m_progressHUD != nullptr; }
    // A failure stays on screen until the person has read it: the overlay goes, and an alert
    // without title shows the message with an OK button. Answers the alert, already shown.
    std::shared_ptr<ui::AlertView> showFailureAlert(const std::string& message);

    // -- blur over the screen
    bool isContainBlurView() const { return m_blur.isContainBlurView(); }
    void setContainBlurView(bool contain) { m_blur.setContainBlurView(contain); }
    void addBlurViewInView(const std::shared_ptr<ui::View>& view) { m_blur.addBlurViewInView(view); }
    double blurViewAlpha() const { return m_blur.blurViewAlpha(); }
    void setBlurViewAlpha(double alpha) { m_blur.setBlurViewAlpha(alpha); }
    gfx::Rect blurFrame() const { return m_blur.blurFrame(); }
    void setBlurFrame(const gfx::Rect& frame) { m_blur.setBlurFrame(frame); }
    double blurRadius() const { return m_blur.blurRadius(); }
    void setBlurRadius(double radius) { m_blur.setBlurRadius(radius); }
    bool blurHasTintColor() const { return m_blur.blurHasTintColor(); }
    void setBlurHasTintColor(bool has) { m_blur.setBlurHasTintColor(has); }
    bool blurHasOverlay() const { return m_blur.blurHasOverlay(); }
    void setBlurHasOverlay(bool has) { m_blur.setBlurHasOverlay(has); }
    // What the blur shows changed: its picture is taken again after the next layout pass.
    void setBlurNeedsRedraw() { m_blur.redrawAsynchronously(); }
    // What lies under it is drawn now, laid out first, and blurred after the next frame: for a
    // fade in from nothing.
    void redrawBlurBeforeFadeIn() { m_blur.redrawBeforeFadeIn(); }
    static gfx::Color blurOverlayColor() { return BlurLayer::blurOverlayColor(); }

    // -- layout guides for the background view
    double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const override;
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const override;

    static constexpr double kBlurFadeDuration = 0.15;

protected:
    DorvellaViewController() = default;
    // For the cover: it went, and the covered screens are back; the cards they showed meanwhile
    // show now.
    void releaseCoveredCards() { m_coveredCardsHold.release(); }
    // For the cover: the covered screens went with their account; what they showed meanwhile goes
    // through its cancel unseen.
    void dropCoveredCards() { m_coveredCardsHold.dropHeld(); }

private:
    bool isPhone() const;
    // The controller whose title and items this one sets: a screen inside a container screen
    // forwards to the container.
    std::shared_ptr<DorvellaViewController> dorvellaParent() const;
    void fadeOutBlur();
    // What the settings' ends lead to, once no password cover stands over the screens.
    void startOverAfterDeletion(const std::shared_ptr<DorvellaViewController>& settings);
    void showRestoredDocuments(const std::shared_ptr<DorvellaViewController>& settings);

    bool m_willAppearFirstTime{false};
    bool m_didAppearFirstTime{false};
    bool m_willDisappear{false};
    int m_style{0};
    std::shared_ptr<ui::ProgressOverlay> m_progressHUD;
    BlurLayer m_blur{[this] { return viewIfLoaded(); }};
    // Kept by a cover for as long as it stands over the screens it covers.
    ui::ModalHold::Token m_coveredCardsHold;
};
