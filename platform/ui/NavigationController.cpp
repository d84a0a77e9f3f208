/*
 * Keeps a stack of screens in one container view under a navigation bar and slides between them.
 * Push, pop and replace requests each build a complete next stack from m_plannedStack and hand it
 * to changeStack, which applies it directly without a window or queues it on the window's
 * transitions. applyStack then makes that list m_stack, updates parents and views, and either
 * finishes at once or runs a slide whose completion reports done. While the two lists differ or
 * m_transitioning is set, the container takes no touches and the back swipe does nothing.
 */
#include "platform/ui/NavigationController.h"

#include "platform/gfx/Screen.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// How far the screen underneath moves while the top one slides over it.
constexpr double kUnderlapFactor = 0.3;
// A back swipe let go faster than this (points a second) pops even short of half the width.
constexpr double kSwipeVelocity = 500;

// The stack's view. While the stack changes it takes no touches: a tap on the screen that is on
// its way (out, or in while a change waits) must not ask for a second change.
class StackContainer : public View {
public:
    static std::shared_ptr<StackContainer> create(const gfx::Rect& frame) {
        return make<StackContainer>(frame);
    }
    // The callback is asked at each check rather than a flag being pushed in, so nothing has to be
    // reset here when a change ends.
    void setChanging(std::function<bool()> changing) { m_changing = std::move(changing); }
    bool isUserInteractionEnabled() const override {
        return View::isUserInteractionEnabled() && !(m_changing && m_changing());
    }
    // It only holds the screens' views: nothing of its own to keep.
    bool drawsOwnContent() const override { return false; }

protected:
    using View::View;

private:
    std::function<bool()> m_changing;
};

// Compares pointers, so a controller matches only itself.
bool contains(const std::vector<std::shared_ptr<ViewController>>& list,
              const std::shared_ptr<ViewController>& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

} // namespace

void NavigationController::init() {
    ViewController::init();
    // Made here and not in loadView, because updateBar hands the bar its items even before the
    // view is loaded. The frame is provisional; layoutBars sets the real one.
    m_bar =
        NavigationBar::create(gfx::Rect(0, 0, gfx::Screen::main().bounds().width(), NavigationBar::kHeight));
}

void NavigationController::loadView() {
    auto container = StackContainer::create(gfx::Screen::main().bounds());
    container->setClipsToBounds(true);
    container->addSubview(m_bar);
    // The callbacks below are stored in objects this controller owns, so a strong pointer in them
    // would form a cycle and keep the controller alive for good.
    std::weak_ptr<ViewController> weak = weak_from_this();
    container->setChanging([weak] {
        const auto self = weak.lock();
        return self && self->asNavigationController()->isChangingStack();
    });
    m_bar->onBack = [weak] {
        if (const auto self = weak.lock())
            if (auto* navigation = self->asNavigationController())
                navigation->popViewController(true);
    };
    // Set before the steps below: without a loaded view contentFrame falls back to the screen's
    // bounds and layoutBars does nothing.
    setView(container);
    m_backSwipe = EdgePanGestureRecognizer::create([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock())
            self->asNavigationController()->backSwipe(static_cast<PanGestureRecognizer&>(recognizer));
    });
    // setBackSwipeEnabled may have been called before the recognizer existed; it then only stored
    // the flag, which takes effect here.
    m_backSwipe->setEnabled(m_backSwipeEnabled);
    container->addGestureRecognizer(m_backSwipe);
    // A stack set before the view was loaded has placed no view yet, so its top goes in now, below
    // the bar so that the bar stays in front.
    if (const auto top = topViewController()) {
        container->insertSubviewBelow(top->view(), *m_bar);
        top->view()->setFrame(contentFrame());
    }
    updateBar(false);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return m_stack.empty() ? nullptr : m_stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (const auto presented = presentedViewController())
        return presented->topPresentedController();
    return topViewController();
}

bool NavigationController::isShown() const {
    // Appearing counts as shown, so a change made while the stack itself is appearing still takes
    // the path with appearance callbacks in applyStack.
    return isViewLoaded() && (appearance() == Appearance::Appeared || appearance() == Appearance::Appearing);
}

gfx::Rect NavigationController::contentFrame() const {
    // Screens fill the whole container, also behind the bars; the bars' heights reach them through
    // the layout guide lengths.
    return isViewLoaded() ? viewIfLoaded()->bounds() : gfx::Screen::main().bounds();
}

double NavigationController::navigationBarHeight() const {
    const bool landscapePhone =
        gfx::Screen::main().idiom() == gfx::Idiom::Phone && isLandscape(interfaceOrientation());
    return landscapePhone ? NavigationBar::kLandscapePhoneHeight : NavigationBar::kHeight;
}

// -- stack changes

bool NavigationController::isChangingStack() const {
    // The lists differ from the moment a request is recorded until it is applied, which covers the
    // wait in the queue. The flag covers the slide itself, when the lists may already be equal
    // again.
    return m_transitioning || m_plannedStack != m_stack;
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    // Judged against the plan, so pushing a controller again while its first push still waits does
    // nothing.
    if (!controller || contains(m_plannedStack, controller))
        return;
    // Starts from the plan, not from m_stack: with [A] applied and a push of B waiting, pushing C
    // gives [A, B, C]. Starting from m_stack would lose B.
    auto next = m_plannedStack;
    next.push_back(std::move(controller));
    changeStack(std::move(next), animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // Queued pops count: with [A, B] applied and B's pop waiting, the plan is [A], so a second pop
    // answers null. The returned controller may still be on m_stack until its change is applied.
    if (m_plannedStack.size() < 2)
        return nullptr;
    auto next = m_plannedStack;
    auto leaving = next.back();
    next.pop_back();
    changeStack(std::move(next), animated, false);
    return leaving;
}

void NavigationController::popToViewController(const std::shared_ptr<ViewController>& controller,
                                               bool animated) {
    // Does nothing when the controller is not in the plan or is already its top. Otherwise it + 1
    // as the end keeps the controller itself: popping to B in [A, B, C, D] leaves [A, B].
    const auto it = std::find(m_plannedStack.begin(), m_plannedStack.end(), controller);
    if (it == m_plannedStack.end() || it + 1 == m_plannedStack.end())
        return;
    changeStack(std::vector<std::shared_ptr<ViewController>>(m_plannedStack.begin(), it + 1), animated,
                false);
}

void NavigationController::popToRootViewController(bool animated) {
    if (!m_plannedStack.empty())
        popToViewController(m_plannedStack.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    // A controller listed twice is kept once, at its first place.
    std::vector<std::shared_ptr<ViewController>> next;
    // Nulls are dropped as well, so applyStack can use each entry without a check.
    for (auto& c : controllers)
        if (c && !contains(next, c))
            next.push_back(std::move(c));
    // Must be worked out before changeStack overwrites the plan. From [A, B], setting [A, C]
    // slides forward because C is new, and setting [A] slides back. The empty test also keeps
    // back() from being called on an empty list.
    const bool forward = next.empty() || !contains(m_plannedStack, next.back());
    changeStack(std::move(next), animated, forward);
}

void NavigationController::changeStack(std::vector<std::shared_ptr<ViewController>> next, bool animated,
                                       bool forward) {
    // Recorded before anything is queued, so the next request and isChangingStack see this change
    // at once.
    m_plannedStack = next;
    Window* w = window();
    // Without a window there is no transition queue to wait for, so the change is applied now and
    // never animated.
    if (!w) {
        applyStack(std::move(next), false, forward, [] {});
        return;
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The job may run after the controller is gone, so it holds a weak pointer and calls done on
    // that path too, as that is how a queued change reports its end.
    w->transitions().enqueue(
        [weak, next = std::move(next), animated, forward](TransitionQueue::Done done) mutable {
            const auto self = weak.lock();
            if (!self) {
                done();
                return;
            }
            self->asNavigationController()->applyStack(std::move(next), animated, forward, std::move(done));
        });
}

void NavigationController::applyStack(std::vector<std::shared_ptr<ViewController>> next, bool animated,
                                      bool forward, std::function<void()> done) {
    // A strong reference for the length of the call, so a screen's callback that drops the last
    // outside owner cannot destroy the controller midway.
    auto self = shared_from_this();
    const auto oldTop = topViewController();
    const auto newTop = next.empty() ? nullptr : next.back();
    // A copy, since m_stack is replaced below while the tests for arriving and leaving screens
    // still need the old list. From [A, B, C] to [A, D], B leaves here unseen, D becomes a child,
    // and C is handled as the old top.
    const auto previous = m_stack;

    // Controllers that leave while hidden go without appearance callbacks.
    for (const auto& c : previous) {
        // The old top is left out even when it leaves: its parent is removed later, on the direct
        // path or when the slide ends.
        if (c != oldTop && !contains(next, c)) {
            c->willMoveToParentViewController(nullptr);
            if (const auto v = c->viewIfLoaded(); v && v->superview())
                v->removeFromSuperview();
            c->removeFromParentViewController();
        }
    }
    for (const auto& c : next)
        if (!contains(previous, c))
            addChildViewController(c);
    // From here topViewController and updateBar answer for the new stack; the leaving screen is
    // reachable only through oldTop and previous.
    m_stack = next;

    const bool shown = isShown();
    const bool changesTop = oldTop != newTop;
    // False on a push: the covered screen stays in the stack as a child, and only its view is
    // taken out.
    const bool oldTopLeaves = oldTop && !contains(next, oldTop);

    if (!changesTop || !shown) {
        // Off screen, or the same top: no slide and no appearance callbacks.
        if (changesTop && oldTop) {
            // The superview test leaves alone a view that is no longer in this container.
            if (const auto v = oldTop->viewIfLoaded(); v && v->superview().get() == viewIfLoaded().get())
                v->removeFromSuperview();
        }
        if (oldTopLeaves) {
            oldTop->willMoveToParentViewController(nullptr);
            oldTop->removeFromParentViewController();
        }
        // Before the container is loaded nothing is placed; loadView adds the top when it runs.
        if (changesTop && newTop && isViewLoaded()) {
            view()->insertSubviewBelow(newTop->view(), *m_bar);
            newTop->view()->setFrame(contentFrame());
        }
        for (const auto& c : next)
            if (!contains(previous, c))
                c->didMoveToParentViewController(this);
        updateBar(false);
        done();
        return;
    }

    const auto& container = view();
    const gfx::Rect frame = contentFrame();
    const double width = frame.width();
    const auto& incoming = newTop->view();
    container->insertSubviewBelow(incoming, *m_bar);
    // The insert above put the new view under the bar; this one settles its order against the old
    // top. A pushed screen must cover the old one, a popped-to screen must lie beneath it.
    if (oldTop && forward)
        container->insertSubviewAbove(incoming, *oldTop->view());
    else if (oldTop)
        container->insertSubviewBelow(incoming, *oldTop->view());
    // Where the slide starts: with a width of 320, a push begins at x = 320 and a pop at x = -96,
    // so the screen underneath travels less than the one on top. Without animation the view is in
    // place at once.
    incoming->setFrame(animated ? frame.offsetBy(forward ? width : -width * kUnderlapFactor, 0) : frame);

    // The phone's order: the leaving screen hears first, at the start and at the end.
    if (oldTop)
        oldTop->beginAppearanceTransition(false, animated);
    newTop->beginAppearanceTransition(true, animated);
    updateBar(animated);

    const auto outgoing = oldTop ? oldTop->viewIfLoaded() : nullptr;
    // Set before the slide starts, since viewDidLayoutSubviews would otherwise put the moving top
    // straight into its final frame.
    m_transitioning = true;
    std::weak_ptr<ViewController> weakSelf = self;
    runTransition(
        animated, kTransitionDuration,
        [&] {
            // The outgoing view was given no start frame, so after a back swipe it goes on from
            // where the finger left it. With a width of 320 it ends at -96 on a push and at 320 on
            // a pop.
            incoming->setFrame(frame);
            if (outgoing)
                outgoing->setFrame(frame.offsetBy(forward ? -width * kUnderlapFactor : width, 0));
        },
        [weakSelf, oldTop, newTop, oldTopLeaves, outgoing, previous, next, done = std::move(done)] {
            // The screens are captured strongly and the controller weakly, so the screens still
            // get their closing callbacks if the controller has gone; only the steps that need it
            // are skipped.
            const auto self = weakSelf.lock();
            if (self)
                self->asNavigationController()->m_transitioning = false;
            if (outgoing)
                outgoing->removeFromSuperview();
            if (oldTopLeaves) {
                // A popped screen has left the stack by its did-disappear.
                oldTop->willMoveToParentViewController(nullptr);
                oldTop->removeFromParentViewController();
            }
            if (oldTop)
                oldTop->endAppearanceTransition();
            newTop->endAppearanceTransition();
            if (self)
                for (const auto& c : next)
                    if (!contains(previous, c))
                        c->didMoveToParentViewController(self.get());
            // Comes last, once views, parents and appearance are settled, because the next queued
            // change may start from here.
            done();
        });
}

// -- bars

void NavigationController::updateBar(bool animated) {
    const auto top = topViewController();
    std::optional<std::string> backTitle;
    // A back title needs a screen below the top. For [A, B] it is the title of A's back item if A
    // has one, otherwise A's own title.
    if (m_stack.size() >= 2) {
        const auto& below = m_stack[m_stack.size() - 2];
        const auto& item = below->navigationItem();
        backTitle = item->backBarButtonItem() ? item->backBarButtonItem()->title() : item->title();
    }
    m_bar->setItems(top ? top->navigationItem() : nullptr, backTitle, animated);
    layoutBars();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    // Made visible before the fade-in, or the change of alpha could not be seen. Hiding works the
    // other way round and sets the flag after the fade-out.
    if (!hidden)
        m_bar->setHidden(false);
    const gfx::Rect shown = m_bar->frame();
    std::weak_ptr<View> weakBar = m_bar;
    runTransition(
        animated, kTransitionDuration,
        [&] {
            m_bar->setAlpha(hidden ? 0 : 1);
            layoutBars();
            (void)shown;
        },
        [weakBar, hidden] {
            // If the bar was shown again during the fade-out its alpha is no longer 0, and this
            // late completion must not hide it.
            if (const auto bar = weakBar.lock(); bar && hidden && bar->alpha() == 0)
                bar->setHidden(true);
        });
    // The top guide length given to the screens depends on m_barHidden, so those with a loaded
    // view must lay out again.
    for (const auto& c : m_stack)
        if (const auto v = c->viewIfLoaded())
            v->setNeedsLayout();
}

void NavigationController::setToolbar(std::shared_ptr<View> toolbar) {
    if (toolbar == m_toolbar)
        return;
    if (m_toolbar)
        m_toolbar->removeFromSuperview();
    m_toolbar = std::move(toolbar);
    if (m_toolbar && isViewLoaded())
        view()->addSubview(m_toolbar);
    layoutBars();
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
    if (hidden == m_toolbarHidden)
        return;
    m_toolbarHidden = hidden;
    // A toolbar supplied before the view was loaded was only stored by setToolbar, so it may have
    // to be added here.
    if (m_toolbar && isViewLoaded() && !m_toolbar->superview())
        view()->addSubview(m_toolbar);
    runTransition(animated, kTransitionDuration, [&] { layoutBars(); }, {});
    for (const auto& c : m_stack)
        if (const auto v = c->viewIfLoaded())
            v->setNeedsLayout();
}

void NavigationController::layoutBars() {
    if (!isViewLoaded())
        return;
    const gfx::Rect b = viewIfLoaded()->bounds();
    const double height = navigationBarHeight();
    // The controller's own guide, without the bar height that topLayoutGuideLengthForChild adds
    // for the screens.
    const double top = ViewController::topLayoutGuideLength();
    m_bar->setLandscapePhone(height == NavigationBar::kLandscapePhoneHeight);
    // A hidden bar is parked so that its bottom edge meets the guide: with a guide of 20 and a
    // height of 44, y is -24 instead of 20.
    m_bar->setFrame(gfx::Rect(0, m_barHidden ? top - height : top, b.width(), height));
    // A hidden toolbar starts exactly at the bottom edge, where the container's clipping keeps it
    // out of sight.
    if (m_toolbar)
        m_toolbar->setFrame(gfx::Rect(0, m_toolbarHidden ? b.height() : b.height() - kToolbarHeight,
                                      b.width(), kToolbarHeight));
}

void NavigationController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    layoutBars();
    // During a slide or a back swipe the top's frame is being moved, and resetting it here would
    // make the screen jump.
    if (const auto top = topViewController(); top && top->isViewLoaded() && !m_transitioning && !m_swiping) {
        const auto& v = top->view();
        if (v->superview().get() == viewIfLoaded().get())
            v->setFrame(contentFrame());
    }
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    // A top whose view is not inside this one is left out, so it gets no appearance calls through
    // the stack.
    if (const auto top = topViewController();
        top && top->isViewLoaded() && isViewLoaded() && top->viewIfLoaded()->isDescendantOf(*viewIfLoaded()))
        return {top};
    return {};
}

double NavigationController::topLayoutGuideLengthForChild(const ViewController&) const {
    // With a base guide of 20 and a bar of 44 a screen gets 64, or 20 once the bar is hidden.
    return ViewController::topLayoutGuideLength() + (m_barHidden ? 0 : navigationBarHeight());
}

double NavigationController::bottomLayoutGuideLengthForChild(const ViewController&) const {
    return ViewController::bottomLayoutGuideLength() + (m_toolbar && !m_toolbarHidden ? kToolbarHeight : 0);
}

// -- policies

bool NavigationController::shouldAutorotate() const {
    // This policy and the two after it ask the top screen and use the base class's answer when the
    // stack is empty.
    const auto top = topViewController();
    return top ? top->shouldAutorotate() : ViewController::shouldAutorotate();
}

unsigned NavigationController::supportedInterfaceOrientations() const {
    const auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool NavigationController::disablesAutomaticKeyboardDismissal() const {
    const auto top = topViewController();
    return top ? top->disablesAutomaticKeyboardDismissal()
               : ViewController::disablesAutomaticKeyboardDismissal();
}

// -- back swipe

void NavigationController::setBackSwipeEnabled(bool enabled) {
    m_backSwipeEnabled = enabled;
    if (m_backSwipe)
        m_backSwipe->setEnabled(enabled);
}

void NavigationController::backSwipe(PanGestureRecognizer& recognizer) {
    // With one screen there is nothing to go back to, and a waiting or running change already
    // decides where the top goes.
    if (!isViewLoaded() || m_plannedStack.size() < 2 || m_plannedStack != m_stack || m_transitioning)
        return;
    const auto& container = viewIfLoaded();
    const auto top = topViewController();
    const double width = container->bounds().width();
    // Clamped so that a drag back past its starting point cannot pull the screen off to the left.
    const double travelled = std::clamp(recognizer.translationInView(container.get()).x, 0.0, width);
    switch (recognizer.state()) {
    case GestureRecognizer::State::Began:
        m_swiping = true;
        return;
    case GestureRecognizer::State::Changed:
        if (m_swiping)
            top->view()->setFrame(contentFrame().offsetBy(travelled, 0));
        return;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        if (!m_swiping)
            return;
        m_swiping = false;
        // With a width of 320, letting go at 170 pops at any speed, while at 100 it takes more
        // than 500 points a second. A cancelled drag never pops.
        const bool pops =
            recognizer.state() == GestureRecognizer::State::Ended &&
            (travelled > width / 2 || recognizer.velocityInView(container.get()).x > kSwipeVelocity);
        if (pops)
            popViewController(true);
        else
            runTransition(true, kTransitionDuration / 2, [&] { top->view()->setFrame(contentFrame()); }, {});
        return;
    }
    default:
        return;
    }
}

} // namespace ui
