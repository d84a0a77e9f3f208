#pragma once

#include "app/FirstRunProperties.h"
#include "app/FirstRunScreen.h"
#include "app/FirstRunViewDelegate.h"
#include "foundation/ui/DorvellaViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FirstRunView;

// A welcome-style page: a large logo, an annotation, and at the bottom two large buttons or a
// progress row with a cancel button. It has no flow of its own: its caller sets the title, the
// properties (the published keys of FirstRunScreen) and three taps, and switches the panel between
// its rows by setting the running flag again. Never covered on return from the background.
class FirstRunViewController : public DorvellaViewController,
                               public FirstRunScreen,
                               public FirstRunViewDelegate {
public:
    static std::shared_ptr<FirstRunViewController> create() { return ui::make<FirstRunViewController>(); }
    ~FirstRunViewController() override;

    // -- FirstRunScreen
    std::shared_ptr<DorvellaViewController> viewController() override;
    // The block changes the screen's properties (adds, replaces or removes keys; the others stay);
    // then the view shows them, at once or when it loads.
    void setProperties(const std::function<void(Properties&)>& block) override;
    void setTopButtonTap(Tap tap) override { m_topButtonTap = std::move(tap); }
    void setBottomButtonTap(Tap tap) override { m_bottomButtonTap = std::move(tap); }
    void setProgressCancelButtonTap(Tap tap) override { m_progressCancelButtonTap = std::move(tap); }

    std::optional<Value> propertyForKey(const std::string& key) const;
    // Runs the progress cancel tap, when there is one (not a pop, unlike the base).
    void cancel() override;

    // Null until the view loads.
    std::shared_ptr<FirstRunView> firstRunView() const;

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAskPasswordOnResume() const override { return false; }

    // -- FirstRunViewDelegate
    void firstRunViewDidTapTopButton(FirstRunView& view) override;
    void firstRunViewDidTapBottomButton(FirstRunView& view) override;
    void firstRunViewDidTapProgressCancelButton(FirstRunView& view) override;
    double mainViewTopLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewTopLayoutGuide(view);
    }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView& view) const override {
        return DorvellaViewController::mainViewBottomLayoutGuide(view);
    }

protected:
    FirstRunViewController() = default;

private:
    std::shared_ptr<FirstRunViewController> self();
    void run(const Tap& tap);

    // Shared with the view's button panel, which reads the rows' texts when it builds them.
    std::shared_ptr<FirstRunProperties> m_properties{std::make_shared<FirstRunProperties>()};
    Tap m_topButtonTap;
    Tap m_bottomButtonTap;
    Tap m_progressCancelButtonTap;
};
