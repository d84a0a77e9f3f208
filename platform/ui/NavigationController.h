#pragma once

#include "platform/ui/EdgePanGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

// A stack of screens under a navigation bar. Push slides the new screen in from the right over
// the old one; pop slides the top out to the right. The bar shows the top screen's navigation item
// with a back button to the one below. A change asked for while a transition runs is applied
// after it, in order. While the stack changes (a slide runs, or a change waits for one) the stack
// takes no touches, so a fast second tap cannot ask for the same change twice.
//
// Appearance: only the top screen is shown; screens dropped from the stack while hidden hear
// nothing; a popped screen has left the stack (no parent) by its did-disappear.
class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr) {
        auto navigation = make<NavigationController>();
        if (root)
            navigation->setViewControllers({std::move(root)}, false);
        return navigation;
    }
    void init() override;

    // -- the stack, bottom first
    std::vector<std::shared_ptr<ViewController>> viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    // A slide runs or a requested change has not been applied yet.
    bool isChangingStack() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Answers the screen that leaves (the top when nothing is queued), or null with one screen left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    void popToViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    void popToRootViewController(bool animated);
    // Replaces the stack; the top changes with a push-like slide when the new top is new, a
    // pop-like one when it was in the stack.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    // -- the bar
    const std::shared_ptr<NavigationBar>& navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // 44, or 32 for a phone in landscape.
    double navigationBarHeight() const;

    // -- the stack's toolbar along the bottom edge (a view the caller supplies, or none)
    const std::shared_ptr<View>& toolbar() const { return m_toolbar; }
    void setToolbar(std::shared_ptr<View> toolbar);
    bool isToolbarHidden() const { return m_toolbarHidden; }
    // The edge swipe that pops the top screen (a full-screen gallery switches it off while shown).
    const std::shared_ptr<EdgePanGestureRecognizer>& interactivePopGestureRecognizer() const {
        return m_backSwipe;
    }
    void setToolbarHidden(bool hidden, bool animated = false);

    // -- the back swipe from the left edge (on by default); a screen that owns horizontal drags
    // (an image viewer's pager) switches it off while it is shown. Switched off mid-swipe, the
    // screen slides back.
    bool isBackSwipeEnabled() const { return m_backSwipeEnabled; }
    void setBackSwipeEnabled(bool enabled);

    // -- policies answered by the top screen
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    bool disablesAutomaticKeyboardDismissal() const override;

    static constexpr double kToolbarHeight = 44;

protected:
    NavigationController() = default;
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    double topLayoutGuideLengthForChild(const ViewController& child) const override;
    double bottomLayoutGuideLengthForChild(const ViewController& child) const override;
    NavigationController* asNavigationController() override { return this; }

private:
    // Changes the stack to `next` (applied now or after a running transition).
    void changeStack(std::vector<std::shared_ptr<ViewController>> next, bool animated, bool forward);
    void applyStack(std::vector<std::shared_ptr<ViewController>> next, bool animated, bool forward,
                    std::function<void()> done);
    bool isShown() const;
    void updateBar(bool animated);
    void layoutBars();
    gfx::Rect contentFrame() const;
    // A drag from the left edge moves the top screen with the finger and pops it when let go
    // past half the width (or thrown to the right).
    void backSwipe(PanGestureRecognizer& recognizer);

    std::vector<std::shared_ptr<ViewController>> m_stack;
    // The stack as it will be when every queued change has run (what requests are judged against).
    std::vector<std::shared_ptr<ViewController>> m_plannedStack;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_barHidden{false};
    std::shared_ptr<View> m_toolbar;
    bool m_toolbarHidden{true};
    bool m_transitioning{false};
    // The back swipe in progress.
    bool m_swiping{false};
    bool m_backSwipeEnabled{true};
    std::shared_ptr<EdgePanGestureRecognizer> m_backSwipe;
};

} // namespace ui
