#pragma once

#include "app/FirstRunPackageListView.h"
#include "app/UIDocumentPackageManagerDelegate.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/UtilityMFMailComposeViewControllerDelegate.h"

#include <functional>
#include <memory>

// Right after sign-up: the two template packages offered, each installed after a confirmation
// stating its download size, with the progress popup; the support mail for a missing package;
// Skip. After a package installed, or on Skip, the creator's blocks take the user on.
class FirstRunPackageListViewController : public DorvellaViewController,
                                          public FirstRunPackageListViewDelegate {
public:
    using Next = std::function<void(FirstRunPackageListViewController&)>;
    static std::shared_ptr<FirstRunPackageListViewController> create() {
        return ui::make<FirstRunPackageListViewController>();
    }
    ~FirstRunPackageListViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAskPasswordOnResume() const override { return false; }

    void setSkip(Next skip) { m_skip = std::move(skip); }
    void setCompletion(Next completion) { m_completion = std::move(completion); }
    void skipButtonTap();

    std::shared_ptr<FirstRunPackageListView> listView() const;
    const std::shared_ptr<UIDocumentPackageManagerDelegate>& packageManagerDelegate() const {
        return m_packageManagerDelegate;
    }
    const std::shared_ptr<UtilityMFMailComposeViewControllerDelegate>& mailDelegate() const {
        return m_mailDelegate;
    }
    // The confirmation's text with the size, highlighted from its "$" on.
    static gfx::AttributedString popupAttributedMessageWithInstallationSizeInMB(float megabytes);

    // -- FirstRunPackageListViewDelegate
    void firstRunPackageListViewDidTapSendOption(FirstRunPackageListView& view) override;
    void firstRunPackageListViewDidTapPackageOption(FirstRunPackageListView& view, long type) override;
    double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewTopLayoutGuide(view);
    }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewBottomLayoutGuide(view);
    }

protected:
    FirstRunPackageListViewController() = default;

private:
    // The title, in the bar's font, giving up points rather than its end beside "Skip".
    void showTitleThatFits();
    static constexpr double kTitleMinimumFontSize = 13;

    std::shared_ptr<UIDocumentPackageManagerDelegate> m_packageManagerDelegate;
    std::shared_ptr<UtilityMFMailComposeViewControllerDelegate> m_mailDelegate;
    Next m_skip;
    Next m_completion;
};
