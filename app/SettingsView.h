#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <memory>

class SettingsView;

// The settings root's controller as its view sees it: the guides and the six rows' taps.
class SettingsViewDelegate : public DorvellaMainViewDelegate {
public:
    virtual void settingsViewDidTapSecurityOption(SettingsView& view) = 0;
    virtual void settingsViewDidTapSyncOption(SettingsView& view) = 0;
    virtual void settingsViewDidTapPackagesOption(SettingsView& view) = 0;
    virtual void settingsViewDidTapContactOption(SettingsView& view) = 0;
    virtual void settingsViewDidTapRateOption(SettingsView& view) = 0;
    virtual void settingsViewDidTapVKOption(SettingsView& view) = 0;
};

// The settings root: six option rows in three groups (security, sync, packages; contact; rate,
// VK) and, at the bottom, the application's name, version and encryption note. The footer keeps to
// the bottom of the visible area unless the rows leave it less than the group padding, then it
// follows the rows and the content scrolls.
class SettingsView : public DorvellaBackgroundView {
public:
    void buildLayout() override;
    void layoutSubviews() override;
    bool hasImageBackground() const override { return isUserInterfaceIdiomIphone(); }
    double whiteLayerAlpha() const override { return 0.42; }

    // Where each footer label's first baseline sits above the bottom of the visible area.
    double appNameLabelBottomPadding() const;
    double versionLabelBottomPadding() const;
    double securityLabelBottomPadding() const;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<SettingsButton>& securityButton() const { return m_securityButton; }
    const std::shared_ptr<SettingsButton>& syncButton() const { return m_syncButton; }
    const std::shared_ptr<SettingsButton>& packagesButton() const { return m_packagesButton; }
    const std::shared_ptr<SettingsButton>& contactButton() const { return m_contactButton; }
    const std::shared_ptr<SettingsButton>& rateButton() const { return m_rateButton; }
    const std::shared_ptr<SettingsButton>& vkButton() const { return m_vkButton; }
    const std::shared_ptr<ui::Label>& appNameLabel() const { return m_appNameLabel; }
    const std::shared_ptr<ui::Label>& versionLabel() const { return m_versionLabel; }
    const std::shared_ptr<ui::Label>& securityLabel() const { return m_securityLabel; }

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<SettingsViewDelegate> settingsDelegate() const;
    std::shared_ptr<SettingsButton> makeRow(const char* icon, const char* titleKey,
                                            void (SettingsViewDelegate::*tap)(SettingsView&));
    std::shared_ptr<ui::Label> makeFooterLabel(const std::string& text, double phoneSize, double padSize);
    // Width of the view, height of the text, first baseline at the bottom padding.
    void placeFooterLabel(ui::Label& label, double visibleHeight, double bottomPadding) const;

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<SettingsButton> m_securityButton;
    std::shared_ptr<SettingsButton> m_syncButton;
    std::shared_ptr<SettingsButton> m_packagesButton;
    std::shared_ptr<SettingsButton> m_contactButton;
    std::shared_ptr<SettingsButton> m_rateButton;
    std::shared_ptr<SettingsButton> m_vkButton;
    std::shared_ptr<ui::Label> m_appNameLabel;
    std::shared_ptr<ui::Label> m_versionLabel;
    std::shared_ptr<ui::Label> m_securityLabel;
};
