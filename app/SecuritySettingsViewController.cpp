/*
 * Fills the security page from the signed-in account and carries the user's choices back to it.
 * The interval, the self-destruction switch and the state of the removal option are read once in
 * viewDidLoad, the PIN switch again on each appearance. Account and settings are looked up anew
 * for each action, so a missing domain or account makes the action do nothing. Password changes
 * are handed to a ChangePasswordSequence. Removal goes from the alert through
 * deleteDataAndPushStartScreen to deleteAccount, whose completion either finishes the job and
 * tells the delegate or shows an error.
 */
#include "app/SecuritySettingsViewController.h"

#include "app/AppDelegate.h"
#include "app/ChangePasswordSequence.h"
#include "app/DorvellaAlerts.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/DAccount.h"
#include "model/account/DSettings.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "platform/core/Log.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WeakSelf.h"
#include "templates/core/DocumentPackageManager.h"

namespace {

// Null stands both for a screen without a domain and for a domain with nobody signed in, so
// callers have one pointer to test.
std::shared_ptr<model::DAccount> signedInAccount(const DorvellaViewController& screen) {
    const auto domain = screen.domain();
    return domain ? domain->signedInAccount() : nullptr;
}

// Passes a missing account on as null settings; the handlers below then drop the change.
std::shared_ptr<model::DSettings> accountSettings(const DorvellaViewController& screen) {
    const auto account = signedInAccount(screen);
    return account ? account->settings() : nullptr;
}

} // namespace

void SecuritySettingsViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<SecuritySettingsView>(
        std::static_pointer_cast<SecuritySettingsViewDelegate>(ui::sharedSelf(this)), IsIpad() ? 1 : 0));
}

// Null while no view is loaded or if the view is of another class. viewDidLoad and viewWillAppear
// use the result unchecked, so they rely on loadView having installed a SecuritySettingsView.
std::shared_ptr<SecuritySettingsView> SecuritySettingsViewController::securityView() const {
    return std::dynamic_pointer_cast<SecuritySettingsView>(viewIfLoaded());
}

void SecuritySettingsViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setTitle(LocalizedStringForKey("screens.settings.option.security"));
    const auto view = securityView();
    // Without settings the view keeps the values it was built with.
    if (const auto settings = accountSettings(*this)) {
        view->setPasswordGuardInterval(settings->passwordGuardInterval());
        view->setDataSelfDestruvtionOptionSwitchOn(settings->selfDestructionEnabled());
    }
    // Removal is offered only if the default folder exists and holds at least one document.
    const auto folder = defaultFolder();
    view->setRemoveDataOptionEnabled(folder && !folder->documents().empty());
}

void SecuritySettingsViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    // The switch shows the account's real kind again after a change was cancelled.
    const auto account = signedInAccount(*this);
    // Kind 1 is the one the PIN handler asks for when the switch is on. Without an account the
    // switch shows off.
    securityView()->setPinPasswordOptionSwitchOn(account && account->passwordType() == 1);
}

void SecuritySettingsViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackViewDidAppear("SecuritySettings");
}

// Passing the cancel index means that onDidDismiss, should it run, stops before the deletion. The
// reset is needed if it does not run and harmless if it has already cleared the pointer. The alert
// goes before the base class starts its own password preparation.
void SecuritySettingsViewController::prepareForAskPassword() {
    if (m_removeAlert) {
        m_removeAlert->dismissWithClickedButtonIndex(m_removeAlert->cancelButtonIndex(), false);
        m_removeAlert.reset();
    }
    DorvellaViewController::prepareForAskPassword();
}

// Looked up at each call and not stored, so a sequence set later is used from the next tap on.
// Null if none was given and there is no application delegate.
std::shared_ptr<ChangePasswordSequence> SecuritySettingsViewController::changePasswordSequence() const {
    if (m_changePasswordSequence)
        return m_changePasswordSequence;
    const auto app = AppDelegate::shared();
    return app ? app->changePasswordSequence() : nullptr;
}

// On iPad style 1 is written to the sequence itself before it is handed out; elsewhere its style
// is left as it is.
std::shared_ptr<ChangePasswordSequence> SecuritySettingsViewController::preparedSequence() const {
    auto sequence = changePasswordSequence();
    if (sequence && IsIpad())
        sequence->setPasswordViewControllerStyle(1);
    return sequence;
}

void SecuritySettingsViewController::securitySettingsViewDidTapChangePasswordOption(SecuritySettingsView&) {
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackButtonTapEventWithLabel("ChangePasswordInSettings");
    if (const auto sequence = preparedSequence())
        sequence->performWithInitiator(shared_from_this(), domain(), true);
}

void SecuritySettingsViewController::securitySettingsViewDidChangePasswordGuardInterval(
    SecuritySettingsView&, model::PasswordGuardInterval::Pointer interval) {
    // Without a signed-in account the chosen interval is dropped.
    if (const auto settings = accountSettings(*this))
        settings->setPasswordGuardInterval(std::move(interval));
}

void SecuritySettingsViewController::securitySettingsViewDidChangePinPasswordOption(SecuritySettingsView&,
                                                                                    bool on) {
    // Unlike the plain password change this call names the wanted kind: 1 for on, 0 for off. The
    // account is not touched here; the change is up to the sequence.
    if (const auto sequence = preparedSequence())
        sequence->performWithInitiator(shared_from_this(), domain(), on ? 1 : 0, true);
}

void SecuritySettingsViewController::securitySettingsViewDidChangeDataSelfDestructionOption(
    SecuritySettingsView&, bool on) {
    if (const auto settings = accountSettings(*this))
        settings->setSelfDestructionEnabled(on);
}

void SecuritySettingsViewController::securitySettingsViewDidTapRemoveDataOption(SecuritySettingsView&) {
    m_removeAlert =
        ui::AlertView::create(LocalizedStringForKey("screens.settings.security.option.remove.alert.title"),
                              LocalizedStringForKey("screens.settings.security.option.remove.alert.message"),
                              LocalizedStringForKey("option.no"),
                              {LocalizedStringForKey("screens.settings.security.option.remove.alert.ok")});
    // Kept as a plain number because the callback lets go of the alert before it compares the
    // index.
    const int deleteIndex = m_removeAlert->firstOtherButtonIndex();
    // Makes "no" the preferred answer to a question that deletes data.
    m_removeAlert->setPreferredButtonIndex(m_removeAlert->cancelButtonIndex());
    // The controller owns the alert and the alert owns the callback; a strong pointer here would
    // keep them both alive in a circle.
    const auto weak = ui::weakSelf(this);
    m_removeAlert->onDidDismiss = [weak, deleteIndex](int index) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Cleared before the answer is examined, so the alert is released after a "no" as well.
        self->m_removeAlert.reset();
        if (index != deleteIndex)
            return;
        if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
            analytics->trackButtonTapEventWithLabel("Tap on Delete All button");
        self->deleteDataAndPushStartScreen();
    };
    m_removeAlert->show();
}

// With nobody signed in nothing is deleted, and the delegate is not told either.
void SecuritySettingsViewController::deleteDataAndPushStartScreen() {
    if (const auto account = signedInAccount(*this))
        deleteAccount(account);
}

void SecuritySettingsViewController::deleteAccount(const std::shared_ptr<model::DAccount>& account) {
    // What the program copied from the documents goes with them.
    services::Pasteboard::general().withdrawOwnCopy();
    const auto weak = ui::weakSelf(this);
    // The callback holds the account strongly, since it still asks it for its state and may delete
    // it again, but the controller weakly: if the page has gone, the result is ignored and the
    // packages stay.
    account->deleteWithCompletion(
        [weak, account](std::optional<bool> deleted, std::optional<core::Error> error) {
            const auto self = weak.lock();
            if (!self)
                return;
            // An empty optional differs from true just as false does, so a missing answer counts
            // as a failure.
            if (deleted != true) {
                core::logLine("deleting all data failed: " +
                              (error ? error->describe() : std::string("no answer")));
                // Nothing was taken: the account, its screens and the packages stay as they were.
                if (account->isSignedIn()) {
                    alerts::showErrorAlertView(
                        LocalizedStringForKey("screens.settings.security.option.remove.error"));
                    return;
                }
                // The account is out of the listing but its erasure stopped: repeat it, or leave the
                // rest to the next start; the packages stay either way.
                const auto alert = alerts::showErrorAlertViewWithRepeat(
                    LocalizedStringForKey("screens.settings.security.option.remove.unfinished"), {});
                // The repeat passes on the captured account instead of asking the domain, because
                // by now that account is no longer signed in. Any other button hands over to the
                // delegate without uninstalling packages. A repeat that fails comes back through
                // the same completion and can ask again.
                alert->onClicked = [weak, account, repeat = alert->firstOtherButtonIndex()](int index) {
                    const auto self = weak.lock();
                    if (!self)
                        return;
                    if (index == repeat)
                        self->deleteAccount(account);
                    else if (const auto delegate = self->m_delegate.lock())
                        delegate->settingsViewControllerDidDeleteAllData(self);
                };
                return;
            }
            // Reached only with a confirmed deletion. Packages go before the delegate is told, so
            // the handover finds them already dealt with; a missing manager does not hold it up.
            if (const auto manager = self->packageManager())
                manager->uninstallAllPackages();
            if (const auto delegate = self->m_delegate.lock())
                delegate->settingsViewControllerDidDeleteAllData(self);
        });
}
