/*
 * Declares the security screen's view and the interface it reports to. The owner fills in and
 * reads the settings through accessors that go straight to the controls, so no second copy can get
 * out of step. The controls are null until buildLayout has run, and the accessors that use them
 * must not be called before it. User actions go the other way, as delegate calls that carry the
 * view itself.
 */
#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/SettingsButton.h"
#include "model/account/PasswordGuardInterval.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <memory>

// The delegate's methods name the view before its class is defined.
class SecuritySettingsView;

// The security screen's controller as its view sees it.
class SecuritySettingsViewDelegate : public DorvellaMainViewDelegate {
public:
    virtual void securitySettingsViewDidTapChangePasswordOption(SecuritySettingsView& view) = 0;
    // The interval is never null here: the view reports a picked value only after it has been cast
    // to a guard interval.
    virtual void
    securitySettingsViewDidChangePasswordGuardInterval(SecuritySettingsView& view,
                                                       model::PasswordGuardInterval::Pointer interval) = 0;
    // Comes when the wait is over, with the state at that time, which may equal the one reported
    // before.
    virtual void securitySettingsViewDidChangePinPasswordOption(SecuritySettingsView& view, bool on) = 0;
    virtual void securitySettingsViewDidChangeDataSelfDestructionOption(SecuritySettingsView& view,
                                                                        bool on) = 0;
    // Reports the tap alone; the view itself removes nothing and asks nothing.
    virtual void securitySettingsViewDidTapRemoveDataOption(SecuritySettingsView& view) = 0;
};

// The security screen's column: change password and the guard interval (one group), the PIN
// switch, the self-destruction switch with its note, and the delete button kept 20 points above
// the bottom of the visible area. Quick PIN switch turns within 0.15 s make one report of the
// final state.
class SecuritySettingsView : public DorvellaBackgroundView {
public:
    void buildLayout() override;
    // Until buildLayout has made the scroll view, this does no more than the base class.
    void layoutSubviews() override;

    // Null while the row holds no interval.
    model::PasswordGuardInterval::Pointer passwordGuardInterval() const;
    void setPasswordGuardInterval(const model::PasswordGuardInterval::Pointer& interval);
    // Reads the switch directly, so during the wait it can differ from what the delegate was last
    // told.
    bool isPinPasswordOptionSwitchOn() const { return m_pinPasswordSwitchButton->isSwitchOn(); }
    void setPinPasswordOptionSwitchOn(bool on) { m_pinPasswordSwitchButton->setSwitchOn(on); }
    bool isDataSelfDestruvtionOptionSwitchOn() const {
        return m_removeDataOnPasswordFailsSwitchButton->isSwitchOn();
    }
    void setDataSelfDestruvtionOptionSwitchOn(bool on) {
        m_removeDataOnPasswordFailsSwitchButton->setSwitchOn(on);
    }
    bool isRemoveDataOptionEnabled() const { return m_removeDataButton->isEnabled(); }
    void setRemoveDataOptionEnabled(bool enabled) { m_removeDataButton->setEnabled(enabled); }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<SettingsButton>& changePasswordButton() const { return m_changePasswordButton; }
    const std::shared_ptr<SettingsButton>& askPasswordIntervalButton() const {
        return m_askPasswordIntervalButton;
    }
    const std::shared_ptr<SettingsButton>& pinPasswordSwitchButton() const {
        return m_pinPasswordSwitchButton;
    }
    const std::shared_ptr<SettingsButton>& removeDataOnPasswordFailsSwitchButton() const {
        return m_removeDataOnPasswordFailsSwitchButton;
    }
    const std::shared_ptr<ui::Label>& removeDataOnPasswordFailsFooterLabel() const {
        return m_removeDataOnPasswordFailsFooterLabel;
    }
    const std::shared_ptr<ui::Button>& removeDataButton() const { return m_removeDataButton; }

    // Seconds from the first turn of the PIN switch to its report.
    static constexpr double kPinSwitchDebounce = 0.15;
    // The button keeps this size on every page width and is centred.
    static constexpr double kRemoveButtonWidth = 268;
    static constexpr double kRemoveButtonHeight = 44;
    // Used both under the delete button and at the end of the scrolled content; the two must match
    // for the content to end at the visible height.
    static constexpr double kBottomGap = 20;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    // Looked up at each event and not stored, so a replaced delegate is used from the next event
    // on.
    std::shared_ptr<SecuritySettingsViewDelegate> securityDelegate() const;
    std::weak_ptr<SecuritySettingsView> weakSelf();
    void pinPasswordSwitchChanged();
    void removeDataOnPasswordSwitchChanged();
    void removeDataButtonTap();

    // Kept here besides being subviews, because layout and the accessors need each control by
    // itself.
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<SettingsButton> m_changePasswordButton;
    std::shared_ptr<SettingsButton> m_askPasswordIntervalButton;
    std::shared_ptr<SettingsButton> m_pinPasswordSwitchButton;
    std::shared_ptr<SettingsButton> m_removeDataOnPasswordFailsSwitchButton;
    std::shared_ptr<ui::Label> m_removeDataOnPasswordFailsFooterLabel;
    std::shared_ptr<ui::Button> m_removeDataButton;
    // True from the first turn of the PIN switch until its wait ends; the other controls do not
    // look at it.
    bool m_ignoreUIEvent{false};
};
