#pragma once

#include "platform/ui/NavigationController.h"

#include <memory>

// The navigation controller of every stack the program makes: no hairline under its bar, and the
// program's orientation policy for whatever screen is on top (a base screen answers itself; any
// other screen turns on the tablet only, all but upside down, and stays portrait on the phone).
class DorvellaNavigationController : public ui::NavigationController {
public:
    static std::shared_ptr<DorvellaNavigationController>
    create(std::shared_ptr<ui::ViewController> root = nullptr) {
        auto navigation = ui::make<DorvellaNavigationController>();
        if (root)
            navigation->setViewControllers({std::move(root)}, false);
        return navigation;
    }

    void viewDidLoad() override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

protected:
    DorvellaNavigationController() = default;
};

// -- stack helpers for any controller

// Cuts the controller's navigation stack to its top alone, without animation (a stack of one is
// left as it is).
void popPrecedingViewControllers(ui::ViewController& controller);
// The controller just below the top of the stack, or null with fewer than two.
std::shared_ptr<ui::ViewController> previousViewController(const ui::NavigationController& navigation);
// The same for the controller's own navigation controller (null outside a stack).
std::shared_ptr<ui::ViewController> previousViewController(const ui::ViewController& controller);
