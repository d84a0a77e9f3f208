#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "templates/core/DocumentPackage.h"

#include <memory>

class PackageSettingsView;

// The package page's controller as its view sees it.
class PackageSettingsViewDelegate : public DorvellaMainViewDelegate {
public:
    virtual std::shared_ptr<templates::DocumentPackage>
    packageSettingsViewDocumentPackageWithType(PackageSettingsView& view, long type) = 0;
    virtual void packageSettingsViewDidTapPackageOption(PackageSettingsView& view, long type) = 0;
};

// The two packages sorted into an installed group and an available group (with the size still to
// download), each group under its title; the available group has a footer note, and a footer at
// the bottom says how to remove a package while any is installed. Every layout asks the packages
// again, so a package that changed moves to its group.
class PackageSettingsView : public DorvellaBackgroundView {
public:
    void buildLayout() override;
    void layoutSubviews() override;
    // Lays out again; animated, the rows slide to their groups in 0.15 s.
    void reloadViewAnimated(bool animated);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<SettingsButton>& ruPackageButton() const { return m_ruPackageButton; }
    const std::shared_ptr<SettingsButton>& ukPackageButton() const { return m_ukPackageButton; }
    const std::shared_ptr<ui::Label>& installedGroupTitleLabel() const { return m_installedGroupTitleLabel; }
    const std::shared_ptr<ui::Label>& availableGroupTitleLabel() const { return m_availableGroupTitleLabel; }
    const std::shared_ptr<ui::Label>& availableGroupFooterLabel() const {
        return m_availableGroupFooterLabel;
    }
    const std::shared_ptr<ui::Label>& footerLabel() const { return m_footerLabel; }

    static constexpr double kAnimationDuration = 0.15;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<PackageSettingsViewDelegate> packageDelegate() const;
    std::shared_ptr<SettingsButton> makeRow(long type);
    std::shared_ptr<ui::Label> makeLabel(const char* key, bool footer);

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<SettingsButton> m_ruPackageButton;
    std::shared_ptr<SettingsButton> m_ukPackageButton;
    std::shared_ptr<ui::Label> m_installedGroupTitleLabel;
    std::shared_ptr<ui::Label> m_availableGroupTitleLabel;
    std::shared_ptr<ui::Label> m_availableGroupFooterLabel;
    std::shared_ptr<ui::Label> m_footerLabel;
};
