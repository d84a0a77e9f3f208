/*
 * Carries a screen from view loading through appearance, containment, modal presentation and
 * rotation. Presenting and dismissing first resolve the controller to its window-level ancestor,
 * then queue a block on the window's transition queue. When the block runs it locks weak
 * references and checks the state again, since earlier transitions may have changed it. It then
 * begins the appearance changes, moves the views, animates, ends the appearance changes, runs the
 * completion and calls done. The presentation chain is held by strong links upwards and weak links
 * back, and the appearance state decides which callbacks and key handling take effect.
 */
#include "platform/ui/ViewController.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

constexpr gfx::Size kFormSheetSize{540, 620};
constexpr double kDimmingAlpha = 0.4;

// The ancestor without a parent: the window's root or a presented controller.
std::shared_ptr<ViewController> windowLevelAncestor(std::shared_ptr<ViewController> controller) {
    while (auto parent = controller->parentViewController())
        controller = std::move(parent);
    return controller;
}

// The window a chain of presentations is shown in: its top is on screen even when the
// controllers under it left the window.
Window* windowOfChain(const std::shared_ptr<ViewController>& controller) {
    for (auto c = controller; c; c = c->presentedViewController())
        if (Window* w = c->topPresentedController()->window())
            return w;
    return controller ? controller->window() : nullptr;
}

// Something presented above the controller was shown over the window's hold (the cover).
bool coveredOverHold(const ViewController& controller) {
    // The walk starts above the controller, so one that was itself shown over the hold does not
    // count as covered by itself.
    for (auto c = controller.presentedViewController(); c; c = c->presentedViewController())
        if (c->presentedOverHold())
            return true;
    return false;
}

// The frame moved down by the interface's height, where a cover-vertical transition starts.
gfx::Rect belowInterface(gfx::Rect frame, const Window& window) {
    return frame.offsetBy(0, window.interfaceBounds().height());
}

// The dimming view behind a form sheet, told apart from other views of the window by its type.
class DimmingView : public View {
protected:
    using View::View;
};

} // namespace

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view() {
    // The loading flag stops recursion: a loadView that calls view() gets the still null pointer
    // back instead of starting a second load.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        m_loadingView = false;
        // An override of loadView may return without setting a view. The plain fallback guarantees
        // that viewDidLoad finds one.
        if (!m_view)
            setView(View::create(gfx::Screen::main().bounds()));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view == m_view)
        return;
    // The old view's back link is cleared first, so a view that lives on elsewhere no longer leads
    // to this controller. The old view is not taken out of its superview here.
    if (m_view)
        m_view->m_viewController.reset();
    m_view = std::move(view);
    // weak_from_this is empty until a shared pointer owns the controller, so a view set from a
    // constructor would get no link back.
    if (m_view)
        m_view->m_viewController = weak_from_this();
}

// Gives null when the view is not loaded or has no superview. The responder chain then ends before
// the window, which is how retakeKeysForEscape recognises a key holder that is no longer shown.
Responder* ViewController::nextResponder() const {
    // The superview owns the view, which this controller outlives while it is asked.
    return m_view ? m_view->superview().get() : nullptr;
}

void ViewController::loadView() {
    setView(View::create(gfx::Screen::main().bounds()));
}

void ViewController::layoutWillRun() {
    viewWillLayoutSubviews();
}

void ViewController::layoutDidRun() {
    viewDidLayoutSubviews();
}

// -- appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A transition may be reversed before it ends. From Appearing, a call with false sends
    // will-disappear at once, and the later end sends only did-disappear; the did-appear of the
    // abandoned direction is not sent.
    const bool changes =
        appearing ? (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
                  : (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing);
    if (!changes)
        return;
    // The state changes before the callback, so a hook that asks for the same transition again is
    // stopped by the check above.
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    m_appearanceAnimated = animated;
    appearanceCallback(true, appearing, animated);
    for (const auto& child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // Without a begin before it, an end does nothing, so containers may call it for children that
    // never started a transition.
    if (m_appearance != Appearance::Appearing && m_appearance != Appearance::Disappearing)
        return;
    const bool appearing = m_appearance == Appearance::Appearing;
    m_appearance = appearing ? Appearance::Appeared : Appearance::Disappeared;
    // Hold on: a did-disappear hook may drop the last owner.
    auto self = shared_from_this();
    appearanceCallback(false, appearing, m_appearanceAnimated);
    // Every child is asked, not just those in view: one whose view has left since the begin still
    // gets its did- callback, and one that never began stops at the state check.
    for (const auto& child : m_children)
        child->endAppearanceTransition();
}

void ViewController::appearanceCallback(bool will, bool appearing, bool animated) {
    if (appearing) {
        // The keys are taken after viewDidAppear, so a field that became first responder in that
        // hook keeps them.
        will ? viewWillAppear(animated) : viewDidAppear(animated);
        if (!will)
            takeKeysForEscape();
    } else {
        // A screen pushed over this one, or the one under a closing sheet, hears its own keys.
        if (will && m_escapeAction)
            resignFirstResponder();
        will ? viewWillDisappear(animated) : viewDidDisappear(animated);
    }
}

void ViewController::takeKeysForEscape() {
    if (!m_escapeAction || m_appearance != Appearance::Appeared)
        return;
    // Follows the responder chain up from the current holder. If it passes through this
    // controller, the holder is inside this screen, for example a focused text field, and keeps
    // the keys.
    if (const Window* w = window())
        if (const auto first = w->firstResponder())
            for (const Responder* r = first.get(); r; r = r->nextResponder())
                if (r == this)
                    return;
    becomeFirstResponder();
}

void ViewController::retakeKeysForEscape() {
    const Window* w = window();
    if (!w)
        return;
    // A chain that reaches the window belongs to a holder still on show. One that ends earlier
    // belongs to a view that has been removed, and its keys are free to take.
    if (const auto first = w->firstResponder())
        for (const Responder* r = first.get(); r; r = r->nextResponder())
            if (r == w)
                return; // something shown holds them
    ViewController* taker = nullptr;
    // Parents are visited before their children and each match overwrites the last, so a child
    // wins over its parent. With an action on both a container and its visible child, the child
    // takes the keys. Among siblings, the later one wins.
    std::function<void(ViewController&)> visit = [&](ViewController& controller) {
        if (controller.m_escapeAction && controller.m_appearance == Appearance::Appeared)
            taker = &controller;
        for (const auto& child : controller.childrenForAppearance())
            visit(*child);
    };
    visit(*this);
    if (taker)
        taker->becomeFirstResponder();
}

bool ViewController::canBecomeFirstResponder() const {
    return m_escapeAction && m_appearance == Appearance::Appeared;
}

bool ViewController::keyDown(const KeyPress& press) {
    // Escape together with control or alt is not the way out and goes on up the chain, as does any
    // Escape while the screen is still appearing or disappearing.
    if (m_escapeAction && press.key == Key::Escape && !press.control && !press.alt &&
        m_appearance == Appearance::Appeared) {
        // The action may close this screen and drop its last owner.
        const auto self = shared_from_this();
        // The copy keeps the running function alive if the action itself calls setEscapeAction and
        // replaces the stored one.
        const auto action = m_escapeAction;
        action();
        return true;
    }
    return Responder::keyDown(press);
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> visible;
    // Neither this view nor a child's is loaded just to answer the question: a view that was never
    // loaded cannot be on show.
    if (!m_view)
        return visible;
    for (const auto& child : m_children) {
        const auto childView = child->viewIfLoaded();
        if (childView && childView->isDescendantOf(*m_view))
            visible.push_back(child);
    }
    return visible;
}

// -- title and navigation

void ViewController::setTitle(const std::string& title) {
    m_title = title;
    navigationItem()->setTitle(title);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!m_navigationItem) {
        m_navigationItem = std::make_shared<NavigationItem>();
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself; it gets an
    // outer one or null.
    for (auto controller = m_parent.lock(); controller; controller = controller->parentViewController()) {
        // The returned pointer shares ownership with the controller found while pointing at its
        // NavigationController part, so no second owner count is made.
        if (NavigationController* navigation = controller->asNavigationController())
            return std::shared_ptr<NavigationController>(controller, navigation);
    }
    return nullptr;
}

// -- containment

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this)
        return;
    if (child->parentViewController().get() == this)
        return;
    // Leaving the old parent completes before joining the new one: will-move to null, did-move to
    // null from the removal, then will-move to the new parent. The parameter keeps the child alive
    // once the old parent has dropped it.
    if (auto old = child->parentViewController()) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    child->willMoveToParentViewController(this);
    child->m_parent = weak_from_this();
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    auto parent = m_parent.lock();
    if (!parent)
        return;
    // The parent's list may hold the last reference. This one keeps the controller alive through
    // the erase and the hook that follows.
    auto self = shared_from_this();
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    m_parent.reset();
    didMoveToParentViewController(nullptr);
}

// -- presentation

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    // A controller nested in a presented container has no link of its own, so the nearest ancestor
    // that was presented answers for it.
    for (auto controller = std::const_pointer_cast<ViewController>(shared_from_this()); controller;
         controller = controller->parentViewController()) {
        if (auto presenting = controller->m_presenting.lock())
            return presenting;
    }
    return nullptr;
}

gfx::Rect ViewController::presentationFrame(const Window& window) const {
    const gfx::Rect bounds = window.interfaceBounds();
    if (effectivePresentationStyle() == ModalPresentationStyle::FullScreen)
        return bounds;
    // Centres the sheet by halving the space left over. In an interface of 1024 by 768 at the
    // origin, x is (1024 - 540) / 2 = 242 and y is (768 - 620) / 2 = 74.
    return {bounds.x() + (bounds.width() - kFormSheetSize.width) / 2,
            bounds.y() + (bounds.height() - kFormSheetSize.height) / 2, kFormSheetSize.width,
            kFormSheetSize.height};
}

ModalPresentationStyle ViewController::effectivePresentationStyle() const {
    if (m_presentationStyle == ModalPresentationStyle::FormSheet &&
        gfx::Screen::main().idiom() == gfx::Idiom::Pad)
        return ModalPresentationStyle::FormSheet;
    return ModalPresentationStyle::FullScreen;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    auto host = windowLevelAncestor(shared_from_this());
    Window* window = windowOfChain(host);
    // A child of another controller or one already presented cannot be presented. The link is
    // tested again when the queued block runs, because two requests for the same controller can
    // both pass here before either takes effect.
    if (!controller || !window || controller->parentViewController() || !controller->m_presenting.expired()) {
        core::logLine("present: refused, the controller is in use or the presenter is not in a window");
        return;
    }
    // Recorded when the presentation is asked for, not when it runs. A request put off until the
    // hold ends comes through here again and records the state afresh.
    controller->m_presentedOverHold = window->modalHold().holdsBack();
    // The queue must not keep a closed screen or window alive, so both are held weakly. The
    // controller to present is held strongly, since this request may be its only owner.
    std::weak_ptr<ViewController> weakHost = host;
    std::weak_ptr<Window> weakWindow = std::static_pointer_cast<Window>(window->shared_from_this());
    window->transitions().enqueue([weakHost, weakWindow, controller, animated,
                                   completion = std::move(completion)](TransitionQueue::Done done) mutable {
        auto host = weakHost.lock();
        auto window = weakWindow.lock();
        if (host && window && window->modalHold().isOn() && coveredOverHold(*host)) {
            // A hidden screen's presentation (its work ended behind the password cover) shows
            // once the hold ends, over its screen, not over the cover.
            window->modalHold().afterHold(
                [weakHost, controller, animated, completion = std::move(completion)] {
                    if (const auto host = weakHost.lock())
                        host->presentViewController(controller, animated, completion);
                });
            // Done is called even though nothing was shown, so the queue can move on while the
            // request waits with the hold.
            done();
            return;
        }
        if (!host || !window || host->m_presented || !controller->m_presenting.expired()) {
            core::logLine("present: refused, the presenter already presents a controller");
            done();
            return;
        }
        // Present above whatever the host already shows.
        host = host->topPresentedController();
        // The links are made before the view is loaded, so viewDidLoad and viewWillAppear can
        // already ask for the presenting controller.
        host->m_presented = controller;
        controller->m_presenting = host;

        const bool fullScreen =
            controller->effectivePresentationStyle() == ModalPresentationStyle::FullScreen;
        const auto& view = controller->view();
        std::shared_ptr<View> dimming;
        const gfx::Rect finalFrame = controller->presentationFrame(*window);
        // The dimming view spans the window's full bounds and is added before the sheet's view.
        // Clipping is what makes the rounded corners cut the content. detachFromPresenter undoes
        // both settings when the controller becomes a root.
        if (!fullScreen) {
            dimming = make<DimmingView>(window->bounds());
            dimming->setBackgroundColor(gfx::Color::black(kDimmingAlpha));
            window->addSubviewAtLevel(dimming, WindowLevel::Root);
            view->setClipsToBounds(true);
            view->setCornerRadius(6);
        }
        controller->m_dimmingView = dimming;

        controller->beginAppearanceTransition(true, animated);
        // Only a full-screen presentation hides the presenter. Under a form sheet the presenter
        // stays Appeared and hears nothing.
        if (fullScreen)
            host->beginAppearanceTransition(false, animated);
        window->addSubviewAtLevel(view, WindowLevel::Root);
        const bool cover = controller->modalTransitionStyle() == ModalTransitionStyle::CoverVertical;
        // A cover-vertical start lies one interface height lower: a sheet whose final y is 74 in
        // an interface 768 high starts at 842. A cross dissolve starts in place with alpha 0
        // instead.
        window->placeInInterface(*view, animated && cover ? belowInterface(finalFrame, *window) : finalFrame);
        if (animated && !cover)
            view->setAlpha(0);
        if (dimming && animated)
            dimming->setAlpha(0);
        runTransition(
            animated, kTransitionDuration,
            [&] {
                window->placeInInterface(*view, finalFrame);
                view->setAlpha(1);
                if (dimming)
                    dimming->setAlpha(1);
            },
            [host, controller, fullScreen, completion = std::move(completion), done = std::move(done)] {
                controller->endAppearanceTransition();
                if (fullScreen) {
                    // The covered presenter's view leaves the window before its did-disappear, and
                    // only if it sits directly in the window. Dismissal puts it back.
                    if (const auto hostView = host->viewIfLoaded();
                        hostView && hostView->superview().get() == host->window())
                        hostView->removeFromSuperview();
                    host->endAppearanceTransition();
                }
                // The completion runs before done, so a transition it asks for is queued while
                // this one still counts as running.
                if (completion)
                    completion();
                done();
            });
    });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // If A presents B and B presents C, asking A removes B and C, asking B removes C, and asking C
    // makes B the target and removes C. A child's request counts as its window-level ancestor's.
    auto self = windowLevelAncestor(shared_from_this());
    // A presented controller with nothing above it asks its presenter.
    auto target = self->m_presented ? self : self->m_presenting.lock();
    Window* window = target ? windowOfChain(target) : nullptr;
    if (!target || !window) {
        if (target && target->m_presented) {
            // Not on screen: unlink at once.
            target->m_presented->m_presenting.reset();
            target->m_presented.reset();
        }
        // Posted to the run loop, so the completion does not run inside the caller's own call even
        // when there is nothing to dismiss.
        if (completion)
            core::RunLoop::main().post(std::move(completion));
        return;
    }
    std::weak_ptr<ViewController> weakTarget = target;
    // The original asker is kept beside its ancestor, so a request repeated after the hold works
    // out its target again from the hierarchy as it is then. If the asker is gone by that time,
    // its completion does not run.
    std::weak_ptr<ViewController> weakAsker = weak_from_this();
    std::weak_ptr<ViewController> weakSelf = self;
    std::weak_ptr<Window> weakWindow = std::static_pointer_cast<Window>(window->shared_from_this());
    window->transitions().enqueue([weakTarget, weakAsker, weakSelf, weakWindow, animated,
                                   completion = std::move(completion)](TransitionQueue::Done done) mutable {
        auto target = weakTarget.lock();
        auto window = weakWindow.lock();
        // An earlier queued dismissal may already have emptied the chain. That counts as success
        // and the completion still runs, unlike a refused presentation.
        if (!target || !window || !target->m_presented) {
            if (completion)
                completion();
            done();
            return;
        }
        // The chain above the target; the last one is on top and the only one seen leaving.
        std::vector<std::shared_ptr<ViewController>> chain;
        // Ordered from just above the target to the top, and never empty after the check above.
        // These strong references keep the controllers alive while their links are cut.
        for (auto c = target->m_presented; c; c = c->m_presented)
            chain.push_back(c);
        // What was shown over the window's hold (the password cover) goes only by its own
        // dismissal: one a hidden screen asks for (its work ended behind the cover) would take the
        // cover with it, so it waits until the hold ends and is asked again then.
        const auto self = weakSelf.lock();
        // The asker's own ancestor is left out, which lets the cover dismiss itself. Any other
        // over-hold controller in the chain makes the request wait.
        const bool coversAsker = std::any_of(
            chain.begin(), chain.end(), [&](const auto& c) { return c->presentedOverHold() && c != self; });
        if (coversAsker && window->modalHold().isOn()) {
            window->modalHold().afterHold(
                [weakAsker, animated, completion = std::move(completion)]() mutable {
                    if (const auto asker = weakAsker.lock())
                        asker->dismissViewController(animated, std::move(completion));
                });
            done();
            return;
        }
        const auto top = chain.back();

        // The target comes back into the window below the first presented controller.
        const auto& targetView = target->view();
        // A full-screen presentation took the target's view out of the window; under a sheet it is
        // normally still there and this step is skipped.
        if (targetView->superview().get() != window.get()) {
            const auto& first = chain.front();
            // Placed under the dimming view if there is one, otherwise under the first presented
            // view, so the target does not appear in front of what is leaving.
            const auto below = first->m_dimmingView ? first->m_dimmingView : first->view();
            window->addSubviewAtLevel(targetView, WindowLevel::Root);
            window->insertSubviewBelow(targetView, *below);
            // A presented target (a form sheet that covered itself) comes back in its own frame.
            window->placeInInterface(*targetView, target->m_presenting.expired()
                                                      ? window->interfaceBounds()
                                                      : target->presentationFrame(*window));
        }
        // Controllers already hidden by a full-screen one above them are in the Disappeared state
        // and hear nothing more. Only the top one is told that the change is animated.
        for (const auto& c : chain)
            c->beginAppearanceTransition(false, animated && c == top);
        // Has no effect when the target stayed Appeared under a form sheet.
        target->beginAppearanceTransition(true, animated);
        // Controllers between the target and the top leave before the animation, so they do not
        // show through as the top one moves or fades away.
        for (const auto& c : chain) {
            if (c == top)
                continue;
            c->view()->removeFromSuperview();
            if (c->m_dimmingView)
                c->m_dimmingView->removeFromSuperview();
        }
        const auto topView = top->view();
        const auto dimming = top->m_dimmingView;
        const bool cover = top->modalTransitionStyle() == ModalTransitionStyle::CoverVertical;
        const gfx::Rect leaving = belowInterface(top->presentationFrame(*window), *window);
        runTransition(
            animated, kTransitionDuration,
            [&] {
                if (animated && cover)
                    window->placeInInterface(*topView, leaving);
                if (animated && !cover)
                    topView->setAlpha(0);
                if (dimming)
                    dimming->setAlpha(0);
            },
            [target, chain, completion = std::move(completion), done = std::move(done)] {
                // Alpha returns to 1 because a cross dissolve left it at 0, and the cleared
                // presenting link lets the same controller be presented again.
                for (const auto& c : chain) {
                    c->view()->removeFromSuperview();
                    c->view()->setAlpha(1);
                    if (c->m_dimmingView)
                        c->m_dimmingView->removeFromSuperview();
                    c->m_dimmingView.reset();
                    c->m_presenting.reset();
                }
                target->m_presented.reset();
                // Did-disappear goes from the top down, after the target's link is cut, so a hook
                // that looks at the target no longer finds a presented controller.
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                    (*it)->m_presented.reset();
                    (*it)->endAppearanceTransition();
                }
                target->endAppearanceTransition();
                // After a full-screen dismissal the target's did-appear may already have taken the
                // keys, and this call then finds a holder in the window and returns. After a sheet
                // there was no did-appear, so this is where they come back.
                target->retakeKeysForEscape();
                if (completion)
                    completion();
                done();
            });
    });
}

void ViewController::detachFromPresenter() {
    // The presenter's link is an owning one, so the caller must hold its own reference to this
    // controller throughout the call.
    if (auto presenting = m_presenting.lock())
        presenting->m_presented.reset();
    m_presenting.reset();
    if (m_dimmingView)
        m_dimmingView->removeFromSuperview();
    m_dimmingView.reset();
    if (m_view) {
        m_view->setClipsToBounds(false);
        m_view->setCornerRadius(0);
    }
}

std::shared_ptr<ViewController> ViewController::topPresentedController() {
    auto top = shared_from_this();
    while (top->m_presented)
        top = top->m_presented;
    return top;
}

void ViewController::forEachInTree(const std::function<void(ViewController&)>& visit) {
    auto self = shared_from_this();
    visit(*this);
    // The copied list lets the visitor add or remove children without disturbing the loop. What is
    // presented is read only after the children, so it reflects changes they made.
    const auto children = m_children;
    for (const auto& child : children)
        child->forEachInTree(visit);
    if (const auto presented = m_presented)
        presented->forEachInTree(visit);
}

// -- rotation

namespace {

std::function<ViewController::RotationPolicy()>& appearanceRotationPolicy() {
    // One policy is shared by all controllers. As a local static it is constructed on first use,
    // so it can be set during start-up whatever the order of other initialisers.
    static std::function<ViewController::RotationPolicy()> policy;
    return policy;
}

} // namespace

void ViewController::setAppearanceRotationPolicy(std::function<RotationPolicy()> policy) {
    appearanceRotationPolicy() = std::move(policy);
}

bool ViewController::shouldAutorotate() const {
    const auto& policy = appearanceRotationPolicy();
    return policy ? policy().autorotates : true;
}

unsigned ViewController::supportedInterfaceOrientations() const {
    // The policy's mask is returned as it stands. The struct's default of 0 has no bit set and is
    // not replaced by the device's default.
    if (const auto& policy = appearanceRotationPolicy())
        return policy().orientations;
    return gfx::Screen::main().idiom() == gfx::Idiom::Pad ? OrientationMask::All
                                                          : OrientationMask::AllButUpsideDown;
}

InterfaceOrientation ViewController::interfaceOrientation() const {
    const Window* w = window();
    return w ? w->interfaceOrientation() : InterfaceOrientation::Portrait;
}

void ViewController::sendWillRotate(InterfaceOrientation orientation, double duration) {
    willRotateToInterfaceOrientation(orientation, duration);
    // All children are told, including those whose views are not on show, so hidden screens can
    // follow the turn too. The copy allows a hook to change the child list.
    const auto children = m_children;
    for (const auto& child : children)
        child->sendWillRotate(orientation, duration);
    if (const auto presented = m_presented)
        presented->sendWillRotate(orientation, duration);
}

void ViewController::sendWillAnimateRotation(InterfaceOrientation orientation, double duration) {
    willAnimateRotationToInterfaceOrientation(orientation, duration);
    const auto children = m_children;
    for (const auto& child : children)
        child->sendWillAnimateRotation(orientation, duration);
    if (const auto presented = m_presented)
        presented->sendWillAnimateRotation(orientation, duration);
}

void ViewController::sendDidRotate(InterfaceOrientation from) {
    didRotateFromInterfaceOrientation(from);
    const auto children = m_children;
    for (const auto& child : children)
        child->sendDidRotate(from);
    if (const auto presented = m_presented)
        presented->sendDidRotate(from);
}

// -- layout guides

double ViewController::topLayoutGuideLength() const {
    // The parent's base answer is its own guide length, so the question climbs until a container
    // overrides it or the window-level controller is reached.
    if (auto parent = parentViewController())
        return parent->topLayoutGuideLengthForChild(*this);
    const Window* w = window();
    // A form sheet is centred in the interface rather than laid out under the status bar, so it
    // reserves no band. The same controller shown full screen on the phone does.
    const bool inFormSheet =
        !m_presenting.expired() && effectivePresentationStyle() == ModalPresentationStyle::FormSheet;
    if (!w || inFormSheet)
        return 0;
    return w->statusBar().bandHeight();
}

double ViewController::bottomLayoutGuideLength() const {
    if (auto parent = parentViewController())
        return parent->bottomLayoutGuideLengthForChild(*this);
    return 0;
}

double ViewController::topLayoutGuideLengthForChild(const ViewController& /*child*/) const {
    return topLayoutGuideLength();
}

double ViewController::bottomLayoutGuideLengthForChild(const ViewController& /*child*/) const {
    return bottomLayoutGuideLength();
}

bool ViewController::disablesAutomaticKeyboardDismissal() const {
    // Tests the requested style, not the effective one, so it is also true on the phone, where a
    // form sheet fills the screen.
    return m_presentationStyle == ModalPresentationStyle::FormSheet;
}

Window* ViewController::window() const {
    // Uses the stored view rather than view(), so asking for the window does not load the screen.
    return m_view ? m_view->window() : nullptr;
}

} // namespace ui
