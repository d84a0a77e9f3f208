#pragma once

#include "app/SecuritySettingsView.h"
#include "foundation/ui/DorvellaViewController.h"

#include <memory>

namespace model {
class DAccount;
}

namespace ui {
class AlertView;
}
class ChangePasswordSequence;

// The security page of the settings: changes the password (or its kind, through the PIN switch),
// sets the guard interval and self-destruction on the signed-in account's settings at once, and
// deletes all data after a confirmation, then hands over to a new first run through its delegate.
class SecuritySettingsViewController : public DorvellaViewController, public SecuritySettingsViewDelegate {
public:
    static std::shared_ptr<SecuritySettingsViewController> create() {
        return ui::make<SecuritySettingsViewController>();
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // An open deletion question is closed as if answered no.
    void prepareForAskPassword() override;

    std::shared_ptr<SecuritySettingsView> securityView() const;
    const std::weak_ptr<SettingsViewControllerDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<SettingsViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // The application delegate's password change, unless one was given.
    std::shared_ptr<ChangePasswordSequence> changePasswordSequence() const;
    void setChangePasswordSequence(std::shared_ptr<ChangePasswordSequence> sequence) {
        m_changePasswordSequence = std::move(sequence);
    }
    // Deletes the account; only a deletion that succeeded removes the packages and restarts the
    // flow, a failed one is shown and leaves everything in place.
    void deleteDataAndPushStartScreen();
    void deleteAccount(const std::shared_ptr<model::DAccount>& account);

    // -- SecuritySettingsViewDelegate
    void securitySettingsViewDidTapChangePasswordOption(SecuritySettingsView& view) override;
    void securitySettingsViewDidChangePasswordGuardInterval(
        SecuritySettingsView& view, model::PasswordGuardInterval::Pointer interval) override;
    void securitySettingsViewDidChangePinPasswordOption(SecuritySettingsView& view, bool on) override;
    void securitySettingsViewDidChangeDataSelfDestructionOption(SecuritySettingsView& view, bool on) override;
    void securitySettingsViewDidTapRemoveDataOption(SecuritySettingsView& view) override;
    double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewTopLayoutGuide(view);
    }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewBottomLayoutGuide(view);
    }

protected:
    SecuritySettingsViewController() = default;

private:
    std::shared_ptr<ChangePasswordSequence> preparedSequence() const;

    std::weak_ptr<SettingsViewControllerDelegate> m_delegate;
    std::shared_ptr<ChangePasswordSequence> m_changePasswordSequence;
    std::shared_ptr<ui::AlertView> m_removeAlert;
};
