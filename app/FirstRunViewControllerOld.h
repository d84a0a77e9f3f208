#pragma once

#include "app/AddDocumentHelpPopupView.h"
#include "app/FirstRunViewOld.h"
#include "foundation/ui/DorvellaViewController.h"

#include <memory>
#include <vector>

// The documents screen of an account without documents: a picture, what the program is for, a
// footer note, the settings and add buttons, and a bubble pointing at the add button until the
// user taps the screen. It cuts its navigation stack to itself once shown.
class FirstRunViewControllerOld final : public DorvellaViewController {
public:
    static std::shared_ptr<FirstRunViewControllerOld> create() {
        return ui::make<FirstRunViewControllerOld>();
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLoadIphone() override;
    void viewDidLoadIpad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;
    void prepareForAskPassword() override;

    std::shared_ptr<FirstRunViewOld> firstRunView() const;
    // Null once the user has tapped the screen.
    const std::shared_ptr<AddDocumentHelpPopupView>& popup() const { return m_popup; }

    std::vector<std::shared_ptr<ui::BarButtonItem>> addDocumentButton();
    // Pushes the create-document screen.
    void addDocumentButtonTap();
    // The point the bubble targets, in portrait coordinates: (126, 54) phone, (86, 59) tablet.
    gfx::Point popupPortraitUserInterfaceOrientationPoint() const;
    void updateTopLayoutGuideOffsetForInterfaceOrientation(ui::InterfaceOrientation orientation);
    // A tap anywhere on the screen: the bubble goes for good.
    void didTap();

    static constexpr double kLandscapeTopLayoutGuideOffset = -120;

private:
    friend ui::MakeAccess;
    FirstRunViewControllerOld() = default;

    std::shared_ptr<AddDocumentHelpPopupView> m_popup;
};
