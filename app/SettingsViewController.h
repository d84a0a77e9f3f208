#pragma once

#include "app/SettingsView.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/UtilityMFMailComposeViewControllerDelegate.h"

#include <memory>

// The settings root, shown as a form sheet in its own stack: pushes the security, sync and package
// pages, writes to support, and opens the store page and the social-network page outside the
// program. Done, or Escape, tells the presenting screen; Escape on a pushed page goes back a level.
class SettingsViewController : public DorvellaViewController, public SettingsViewDelegate {
public:
    static std::shared_ptr<SettingsViewController> create() { return ui::make<SettingsViewController>(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void doneButtonTap();

    std::shared_ptr<SettingsView> settingsView() const;
    const std::weak_ptr<SettingsViewControllerDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<SettingsViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // Kept while the composer may report; replaced at each contact tap.
    const std::shared_ptr<UtilityMFMailComposeViewControllerDelegate>& mailDelegate() const {
        return m_mailDelegate;
    }

    // -- SettingsViewDelegate
    void settingsViewDidTapSecurityOption(SettingsView& view) override;
    void settingsViewDidTapSyncOption(SettingsView& view) override;
    void settingsViewDidTapPackagesOption(SettingsView& view) override;
    void settingsViewDidTapContactOption(SettingsView& view) override;
    void settingsViewDidTapRateOption(SettingsView& view) override;
    void settingsViewDidTapVKOption(SettingsView& view) override;
    double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewTopLayoutGuide(view);
    }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewBottomLayoutGuide(view);
    }

protected:
    SettingsViewController() = default;

private:
    void pushScreen(std::shared_ptr<ui::ViewController> screen);
    // Opens the link outside the program, or says that it could not be opened.
    void openLink(const std::string& url);

    std::weak_ptr<SettingsViewControllerDelegate> m_delegate;
    std::shared_ptr<UtilityMFMailComposeViewControllerDelegate> m_mailDelegate;
};
