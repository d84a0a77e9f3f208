#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/LinkLabel.h"

#include <memory>

class FirstRunPackageListView;

// The first-run package list's controller as its view sees it.
class FirstRunPackageListViewDelegate : public DorvellaMainViewDelegate {
public:
    virtual void firstRunPackageListViewDidTapSendOption(FirstRunPackageListView& view) = 0;
    virtual void firstRunPackageListViewDidTapPackageOption(FirstRunPackageListView& view, long type) = 0;
};

// What the first run offers after sign-up: a note at the top, and at the bottom a message with a
// link to write to support above the Russian and Ukrainian package rows and a row (no action)
// saying that more packages will come.
class FirstRunPackageListView : public DorvellaBackgroundView {
public:
    void buildLayout() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& annotationLabel() const { return m_annotationLabel; }
    const std::shared_ptr<ui::LinkLabel>& messageLabel() const { return m_messageLabel; }
    const std::shared_ptr<SettingsButton>& ruPackageButton() const { return m_ruPackageButton; }
    const std::shared_ptr<SettingsButton>& ukPackageButton() const { return m_ukPackageButton; }
    const std::shared_ptr<SettingsButton>& futurePackageButton() const { return m_futurePackageButton; }

    // The message with the support link in place of its first "$" (no link without one).
    static gfx::AttributedString messageText();

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<FirstRunPackageListViewDelegate> listDelegate() const;
    std::shared_ptr<SettingsButton> makePackageRow(const char* icon, long type, bool topSeparatorHidden);

    std::shared_ptr<ui::Label> m_annotationLabel;
    std::shared_ptr<ui::LinkLabel> m_messageLabel;
    std::shared_ptr<SettingsButton> m_ruPackageButton;
    std::shared_ptr<SettingsButton> m_ukPackageButton;
    std::shared_ptr<SettingsButton> m_futurePackageButton;
};
