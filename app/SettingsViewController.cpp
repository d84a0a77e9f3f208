/*
 * Runs the settings root: turns the view's six taps into pushed pages, a mail composer or opened
 * links. Security, sync and packages go through pushScreen, which gives each page its Escape
 * action. Rate and VK go through openLink, which reports a failure. The delegate is told when the
 * screen is done, and is also handed to the security and sync pages, so that they can reach it
 * directly.
 */
#include "app/SettingsViewController.h"

#include "app/SecuritySettingsViewController.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "platform/core/Format.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/WeakSelf.h"

void SettingsViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<SettingsView>(
        std::static_pointer_cast<SettingsViewDelegate>(ui::sharedSelf(this)), IsIpad() ? 1 : 0));
}

// Null until a view is loaded, or if it is not a SettingsView.
std::shared_ptr<SettingsView> SettingsViewController::settingsView() const {
    return std::dynamic_pointer_cast<SettingsView>(viewIfLoaded());
}

void SettingsViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(backButton());
    // The Done button and Escape share this weak pointer and the same exit, so both close the
    // screen alike and neither keeps the controller alive.
    const auto weak = ui::weakSelf(this);
    setLeftBarButtonItems(Theme::barButtonWithTitle(LocalizedStringForKey("option.done"),
                                                    [weak] {
                                                        if (const auto self = weak.lock())
                                                            self->doneButtonTap();
                                                    }),
                          false);
    setEscapeAction([weak] {
        if (const auto self = weak.lock())
            self->doneButtonTap();
    });
    setTitle(LocalizedStringForKey("screens.settings.title"));
}

void SettingsViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackViewDidAppear("Settings");
}

// The screen's own closing comes first, so it happens even if the delegate has gone. The shared
// pointer passed as the argument keeps the controller alive during the call, whatever the delegate
// lets go of.
void SettingsViewController::doneButtonTap() {
    didClose();
    if (const auto delegate = m_delegate.lock())
        delegate->settingsViewControllerDidComplete(
            std::static_pointer_cast<DorvellaViewController>(shared_from_this()));
}

// Does nothing without a navigation controller or with a null screen, so the callers can pass on
// what a factory gave them without a test.
void SettingsViewController::pushScreen(std::shared_ptr<ui::ViewController> screen) {
    const auto navigation = navigationController();
    if (!navigation || !screen)
        return;
    // Escape on a page goes back one level, as its back button does.
    std::weak_ptr<ui::NavigationController> stack = navigation;
    screen->setEscapeAction([stack] {
        if (const auto held = stack.lock())
            held->popViewController(true);
    });
    navigation->pushViewController(std::move(screen), true);
}

void SettingsViewController::settingsViewDidTapSecurityOption(SettingsView&) {
    auto security = SecuritySettingsViewController::create();
    // The page gets the root's own delegate, so a finished deletion is reported there without
    // passing through this controller.
    security->setDelegate(m_delegate);
    pushScreen(std::move(security));
}

void SettingsViewController::settingsViewDidTapSyncOption(SettingsView&) {
    // The page comes from a registered factory; while none is set, the tap does nothing.
    const auto& make = DorvellaScreens::shared().makeSyncSettings;
    if (make)
        pushScreen(make(m_delegate));
}

void SettingsViewController::settingsViewDidTapPackagesOption(SettingsView&) {
    // Needs a factory as the sync row does, but this page is given no delegate.
    const auto& make = DorvellaScreens::shared().makePackageSettings;
    if (make)
        pushScreen(make());
}

void SettingsViewController::settingsViewDidTapContactOption(SettingsView&) {
    const auto weak = ui::weakSelf(this);
    // The composer arrives in a callback, so the controller is held weakly; if it has gone by
    // then, no mail screen is presented.
    UIUtility::trySendMail([weak](const std::shared_ptr<services::MailComposeViewController>& composer) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Kept in a member so that it outlives this callback and can handle the composer's result.
        // Each new composer gets a new one, replacing the last.
        self->m_mailDelegate = std::make_shared<UtilityMFMailComposeViewControllerDelegate>();
        self->m_mailDelegate->setSuccessMessage(
            LocalizedStringForKey("screens.settings.message.complete.success"));
        self->m_mailDelegate->setFailureMessage(
            LocalizedStringForKey("screens.settings.message.complete.fail"));
        composer->setMailComposeDelegate(self->m_mailDelegate);
        const auto environment = Environment::sharedEnvironment();
        const std::string version = environment ? environment->version() : std::string();
        // Without an environment the recipient is left for the user to fill in, and the subject is
        // formatted with an empty version.
        if (environment)
            composer->setToRecipients({environment->supportMailAddress()});
        composer->setSubject(
            LocalizedFormatForKey("screens.settings.message.subject", {core::FormatArgument(version)}));
        // Presented last, with delegate, recipient and subject already in place.
        self->presentViewController(composer, true);
    });
}

void SettingsViewController::settingsViewDidTapRateOption(SettingsView&) {
    if (const auto environment = Environment::sharedEnvironment())
        openLink(environment->appItemsLink());
}

void SettingsViewController::settingsViewDidTapVKOption(SettingsView&) {
    const auto environment = Environment::sharedEnvironment();
    if (!environment)
        return;
    // The link for the VK application is preferred; if nothing can open it, the web link is used
    // instead. Without an environment there is neither link, and the tap ends above.
    const auto opener = services::UrlOpener::shared();
    if (opener->canOpenURL(environment->vkAppLink()))
        openLink(environment->vkAppLink());
    else
        openLink(environment->vkWebLink());
}

// The rate and VK rows both end here, so a refused link is reported in one place, with the address
// in the message.
void SettingsViewController::openLink(const std::string& url) {
    // Without a program for the link (no xdg-open) the tap would otherwise do nothing at all.
    if (!services::UrlOpener::shared()->openURL(url))
        UIUtility::showMessagePopup(LocalizedFormatForKey("screens.settings.link.not.opened", {url}));
}
