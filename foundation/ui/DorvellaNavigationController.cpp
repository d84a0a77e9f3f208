/*
 * Lets the top screen decide the orientation of its stack, hides the bar's shadow, and offers free
 * functions that trim a navigation stack or look one step below its top.
 */
#include "foundation/ui/DorvellaNavigationController.h"

#include "foundation/ui/DorvellaViewController.h"

void DorvellaNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    navigationBar()->setShadowHidden(true);
}

bool DorvellaNavigationController::shouldAutorotate() const {
    // A null top screen fails the cast just as a screen of another class does, so both get the
    // shared policy.
    if (const auto top = std::dynamic_pointer_cast<DorvellaViewController>(topViewController()))
        return top->shouldAutorotate();
    return DorvellaViewController::rotationPolicy().autorotates;
}

unsigned DorvellaNavigationController::supportedInterfaceOrientations() const {
    if (const auto top = std::dynamic_pointer_cast<DorvellaViewController>(topViewController()))
        return top->supportedInterfaceOrientations();
    return DorvellaViewController::rotationPolicy().orientations;
}

void popPrecedingViewControllers(ui::ViewController& controller) {
    const auto navigation = controller.navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    // The last entry is the top: a stack of A, B, C becomes C alone.
    if (stack.size() > 1)
        navigation->setViewControllers({stack.back()}, false);
}

std::shared_ptr<ui::ViewController> previousViewController(const ui::NavigationController& navigation) {
    const auto stack = navigation.viewControllers();
    // The size is tested first because it is unsigned: with one entry, size minus 2 would wrap
    // round. With A, B, C the index is 1, which gives B.
    return stack.size() < 2 ? nullptr : stack[stack.size() - 2];
}

std::shared_ptr<ui::ViewController> previousViewController(const ui::ViewController& controller) {
    const auto navigation = controller.navigationController();
    return navigation ? previousViewController(*navigation) : nullptr;
}
