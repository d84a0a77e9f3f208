#pragma once

#include "platform/ui/Orientation.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class NavigationItem;
class Window;

enum class ModalPresentationStyle { FullScreen, FormSheet };
enum class ModalTransitionStyle { CoverVertical, CrossDissolve };

// Where a controller stands between its appear and disappear callbacks.
enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

// A screen: owns a root view made on first use, hears the life cycle in the phone's order, holds
// child controllers and the controllers it presents.
//
// Life cycle: view() loads the view (loadView, then viewDidLoad) the first time it is asked.
// will-appear comes before the view is in the window, did-appear after the transition ends;
// will-disappear before it starts, did-disappear after the view left. Each pair is sent once: a
// controller that is already appearing hears no second will-appear. Children that are in their
// parent's view hear their parent's callbacks after it; rotation callbacks reach children and
// presented controllers too.
//
// Ownership points down: a parent holds its children and a presenter what it presents; the back
// links (parent, presenting controller, the view's link to its controller) are weak.
//
// A controller is a responder between its root view and that view's superview: keys, text and
// edit actions its view does not take reach it, and what it does not take goes on to the
// superview. It may become first responder itself (a screen that takes keys) while its view is in
// a window.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    static std::shared_ptr<ViewController> create() { return make<ViewController>(); }
    // Set-up after construction, where overridden hooks are reached; overrides call the base first.
    virtual void init() { m_didRunBaseInit = true; }
    bool didRunBaseInit() const { return m_didRunBaseInit; }

    // -- the view
    // Loads the view when it is not loaded yet.
    const std::shared_ptr<View>& view();
    std::shared_ptr<View> viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    // Replaces the view (null unloads it; the next view() loads again).
    void setView(std::shared_ptr<View> view);

    // -- life cycle hooks; the base bodies do nothing
    // Makes the view; the base makes a plain view of the screen's size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Around every layout of the controller's view.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    Appearance appearance() const { return m_appearance; }
    // Sends will-appear or will-disappear (when the state changes) to this controller and then to
    // its children in its view; endAppearanceTransition sends the matching did- callback. Containers
    // call them around the moves of their children's views.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // -- title and navigation
    const std::string& title() const { return m_title; }
    virtual void setTitle(const std::string& title);
    // Made on first use; a navigation controller shows the item of its top controller.
    const std::shared_ptr<NavigationItem>& navigationItem();
    // The nearest navigation controller among this controller and its ancestors.
    std::shared_ptr<NavigationController> navigationController() const;

    // -- containment
    std::shared_ptr<ViewController> parentViewController() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    // Adds a child (calling its willMoveToParentViewController); the caller places the child's view
    // and then calls the child's didMoveToParentViewController, as on the phone.
    void addChildViewController(std::shared_ptr<ViewController> child);
    // Leaves the parent (calling didMoveToParentViewController(null)); the caller called
    // willMoveToParentViewController(null) and removed the view.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}

    // -- modal presentation
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transitionStyle = style; }
    // The style the presentation really takes: a form sheet is full screen on the phone.
    ModalPresentationStyle effectivePresentationStyle() const;
    // Presents over this controller's window-level ancestor; the completion runs after the
    // transition. A request while a transition runs waits for it. A controller that already
    // presents one, or that is already presented, is refused (logged; no completion); one hidden
    // under a controller presented over the window's hold (the password cover) waits for the hold
    // to end instead (ModalHold::afterHold).
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // On a presenter: removes everything presented above it, only the topmost visibly animating.
    // On a presented controller with nothing above it: its presenter dismisses it. A controller
    // presented while the window holds its cards (ModalHold: the password cover) is taken away
    // only by its own dismissal; one asked from beneath it waits for the hold to end (afterHold).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return m_presented; }
    // Presented while the window held its cards back (the password cover over the screens).
    bool presentedOverHold() const { return m_presentedOverHold; }
    std::shared_ptr<ViewController> presentingViewController() const;

    // -- rotation policy and hooks
    // How a controller that states no policy of its own turns: whether it turns with the device
    // and the orientations it allows (OrientationMask bits).
    struct RotationPolicy {
        bool autorotates{true};
        unsigned orientations{0};
    };
    // The program's rule for every controller that states no policy of its own (the system's
    // composers, the picker's folders), asked each time; without one (null), they turn with the
    // device, to any orientation on the tablet and all but upside down on the phone.
    static void setAppearanceRotationPolicy(std::function<RotationPolicy()> policy);
    virtual bool shouldAutorotate() const;
    // A mask of OrientationMask bits.
    virtual unsigned supportedInterfaceOrientations() const;
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
        return InterfaceOrientation::Portrait;
    }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation /*orientation*/, double /*duration*/) {
    }
    // Inside the rotation's animation, after the new bounds were laid out.
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation /*orientation*/,
                                                           double /*duration*/) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation /*from*/) {}
    // The window's interface orientation (portrait when not in a window).
    InterfaceOrientation interfaceOrientation() const;

    // -- layout guides
    // The status band (when shown over this controller's view) plus a shown navigation bar.
    virtual double topLayoutGuideLength() const;
    // A shown toolbar of the navigation controller.
    virtual double bottomLayoutGuideLength() const;

    // Whether the keyboard band may stay up in a form sheet after its field resigns.
    virtual bool disablesAutomaticKeyboardDismissal() const;

    // -- responder chain: after the controller comes its view's superview
    Responder* nextResponder() const override;
    // A screen whose bar has a way out (Done, Close, Cancel or back) names it here: from its
    // appearance to its disappearance the screen holds the keys whenever nothing inside it does,
    // and Escape takes that way out. A key meant for an alert over it never reaches it.
    void setEscapeAction(std::function<void()> action) { m_escapeAction = std::move(action); }
    bool canBecomeFirstResponder() const override;
    bool keyDown(const KeyPress& press) override;

    // -- walks used by the window and the application
    // The window this controller's view is in, or null.
    Window* window() const;
    // The last controller presented above this one (this one when none).
    std::shared_ptr<ViewController> topPresentedController();
    // Calls `visit` for this controller, its children and what it presents, depth first.
    void forEachInTree(const std::function<void(ViewController&)>& visit);

protected:
    ViewController() = default;

    Window* responderWindow() const override { return window(); }
    std::weak_ptr<Responder> weakResponder() override { return weak_from_this(); }

    // The rotation hooks, sent down the tree (children, then what is presented) by the window.
    friend class Window;
    friend class NavigationController;
    void sendWillRotate(InterfaceOrientation orientation, double duration);
    void sendWillAnimateRotation(InterfaceOrientation orientation, double duration);
    void sendDidRotate(InterfaceOrientation from);

    // Children whose appearance follows this controller's (the visible ones). The base: the
    // children whose view is inside this controller's view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
    // Containers with bars answer the guides of their children.
    virtual double topLayoutGuideLengthForChild(const ViewController& child) const;
    virtual double bottomLayoutGuideLengthForChild(const ViewController& child) const;
    // A navigation controller answers itself.
    virtual NavigationController* asNavigationController() { return nullptr; }

private:
    friend class View;
    friend class PresentationTransition;
    void appearanceCallback(bool will, bool appearing, bool animated);
    // Takes the keys at its appearance unless something inside it already has them.
    void takeKeysForEscape();
    // Once what this controller presented has gone and nothing in the window holds the keys, the
    // innermost shown controller with an escape action takes them back: a sheet's closing leaves
    // the screen under it appeared throughout, so no appearance gives them back.
    void retakeKeysForEscape();
    void layoutWillRun();
    void layoutDidRun();
    // Where the presented view sits in the window's interface: the whole of it, or a centred sheet.
    gfx::Rect presentationFrame(const Window& window) const;
    // Leaves the presenter without callbacks (the window makes this controller its root).
    void detachFromPresenter();

    std::shared_ptr<View> m_view;
    std::string m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::shared_ptr<View> m_dimmingView; // behind a form sheet
    ModalPresentationStyle m_presentationStyle{ModalPresentationStyle::FullScreen};
    ModalTransitionStyle m_transitionStyle{ModalTransitionStyle::CoverVertical};
    Appearance m_appearance{Appearance::Disappeared};
    bool m_appearanceAnimated{false};
    std::function<void()> m_escapeAction;
    // Presented while the window's hold held cards back (see dismissViewController).
    bool m_presentedOverHold{false};
    bool m_didRunBaseInit{false};
    bool m_loadingView{false};
};

} // namespace ui
