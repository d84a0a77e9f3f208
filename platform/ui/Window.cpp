/*
 * Turns the host's events into work on a tree of views and runs the passes that bring the tree to
 * the screen. A change posts a run-loop turn, and the turn's end moves animations, checks the
 * orientation, lays out and then asks the host to draw. Touches go to recognizers and then to the
 * view under the finger; keys and text go along the first responder's chain, which a modal view
 * can cut off. Top-level views stay sorted by level, and that order also decides which modal view
 * counts. init must have run before the end of a turn does anything here.
 */
#include "platform/ui/Window.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

// The helpers get a reference to a window still under construction. Members declared after them
// (the root controller, the transitions, the status bar) do not exist yet, so their constructors
// may only store it or use what comes earlier.
Window::Window(const gfx::Rect& frame)
    : View(frame), m_keyboardBand(std::make_unique<KeyboardBand>(*this)),
      m_editMenu(std::make_unique<EditMenu>(*this)), m_modalHold(std::make_unique<ModalHold>(*this)) {
    setBackgroundColor(gfx::Color::white());
}

Window::~Window() {
    // Zero means init never registered an observer. The observer holds a bare this, so it has to
    // go before the window does.
    if (m_observer)
        core::RunLoop::main().removeTurnObserver(m_observer);
}

void Window::init() {
    View::init();
    m_observer = core::RunLoop::main().addTurnObserver([this] { endOfTurn(); });
    m_statusBar.onChange = [this](bool) {
        // The guides changed: every controller lays out again.
        if (m_rootViewController)
            m_rootViewController->forEachInTree([](ViewController& c) {
                if (const auto view = c.viewIfLoaded())
                    view->setNeedsLayout();
            });
    };
}

void Window::showStatusBand() {
    addSubviewAtLevel(m_statusBar.view(), WindowLevel::StatusBand);
    placeInterfaceViews();
}

namespace {
// Weak, so being the key window keeps no window alive; once it is gone, keyWindow() answers null.
// The latest makeKeyAndVisible() wins.
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> key;
    return key;
}
} // namespace

void Window::makeKeyAndVisible() {
    keyWindowSlot() = std::static_pointer_cast<Window>(shared_from_this());
    setHidden(false);
}

std::shared_ptr<Window> Window::keyWindow() {
    return keyWindowSlot().lock();
}

void Window::addSubviewAtLevel(std::shared_ptr<View> view, WindowLevel level) {
    if (!view)
        return;
    // The level is written before the view joins the list, so that the sort in
    // subviewOrderDidChange compares the right value.
    view->m_windowLevel = static_cast<int>(level);
    addSubview(std::move(view));
}

namespace {

// The layout of a pass alone, without what waits for it: a layout may ask for more layout (a
// parent resizing its children); a few rounds settle it.
void layOutViews(View& window) {
    // The limit of eight ends the pass even when two views keep marking each other, so a turn
    // cannot hang here.
    for (int round = 0; round < 8 && window.needsLayoutInSubtree(); ++round)
        window.layoutIfNeeded();
}

// Adds the view to a list of views the window treats apart, once, dropping the ones gone.
void remember(std::vector<std::weak_ptr<View>>& views, const std::shared_ptr<View>& view) {
    std::erase_if(views, [&](const auto& weak) {
        const auto kept = weak.lock();
        return !kept || kept == view;
    });
    views.push_back(view);
}

bool isAmong(const std::vector<std::weak_ptr<View>>& views, const View& view) {
    // An expired entry locks to null and matches no view, so dead entries do no harm until
    // remember() next drops them.
    return std::any_of(views.begin(), views.end(),
                       [&](const auto& weak) { return weak.lock().get() == &view; });
}

} // namespace

void Window::addSubviewOverInterface(std::shared_ptr<View> view) {
    if (!view)
        return;
    // Noted before the view is moved away on the next line; placeInterfaceViews skips the views in
    // this list.
    remember(m_ownerPlacedViews, view);
    addSubviewAtLevel(std::move(view), WindowLevel::Root);
}

void Window::addModalSubviewAtLevel(std::shared_ptr<View> view, WindowLevel level) {
    if (!view)
        return;
    remember(m_modalViews, view);
    addSubviewAtLevel(std::move(view), level);
}

void Window::addModalSubviewOverInterface(std::shared_ptr<View> view, WindowLevel level) {
    if (!view)
        return;
    remember(m_interfaceCoveringViews, view);
    // Placed before it is added, so the view enters the tree with its final size and turn.
    placeInInterface(*view, interfaceBounds());
    addModalSubviewAtLevel(std::move(view), level);
}

std::shared_ptr<View> Window::modalView() const {
    // The list runs from bottom to top, so the search goes backwards. It walks the actual
    // subviews, so a modal view that was removed no longer counts although its entry may remain,
    // and a hidden one does not hold the keyboard.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it)
        if (!(*it)->isHidden() && isAmong(m_modalViews, **it))
            return *it;
    return nullptr;
}

WindowLevel Window::levelOf(const View& view) const {
    return static_cast<WindowLevel>(view.m_windowLevel);
}

void Window::subviewOrderDidChange() {
    // The sort has to be stable: views of one level keep the order they were added in. Levels 0,
    // 1, 4 with a new 1 at the end become 0, 1, 1, 4, the new view above the older one of its
    // level and below the alert.
    std::stable_sort(m_subviews.begin(), m_subviews.end(),
                     [](const auto& a, const auto& b) { return a->m_windowLevel < b->m_windowLevel; });
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == m_rootViewController)
        return;
    // The member changes first, so callbacks sent below already find the new root; the old one
    // stays alive in the local.
    const auto old = std::exchange(m_rootViewController, controller);
    // Done before the old chain is walked: a controller presented by the old root would otherwise
    // be collected as leaving and lose its view.
    if (controller && controller->presentingViewController())
        controller->detachFromPresenter();
    // A view already directly in this window stays where it is: it gets no appearance callbacks
    // and is not inserted again.
    const bool stillShown =
        controller && controller->isViewLoaded() && controller->view()->superview().get() == this;

    if (controller && !stillShown) {
        // The view is asked for before the appearance begins, so it exists by then. The matching
        // end is posted at the bottom of this method.
        controller->view();
        controller->beginAppearanceTransition(true, false);
    }
    if (old) {
        // The old stack goes away: whatever of it is shown leaves with its callbacks.
        std::vector<std::shared_ptr<ViewController>> leaving;
        // The chain is copied before any callback runs, so a callback that changes the presented
        // links cannot cut the walk short, and each controller lives until its end call. All
        // begin, then all views go, then all end.
        for (auto c = old; c; c = c->presentedViewController())
            leaving.push_back(c);
        for (const auto& c : leaving)
            c->beginAppearanceTransition(false, false);
        for (const auto& c : leaving) {
            if (const auto view = c->viewIfLoaded(); view && view->superview().get() == this)
                view->removeFromSuperview();
            if (c->m_dimmingView)
                c->m_dimmingView->removeFromSuperview();
        }
        for (const auto& c : leaving)
            c->endAppearanceTransition();
    }
    if (!controller)
        return;
    const auto& view = controller->view();
    view->m_windowLevel = static_cast<int>(WindowLevel::Root);
    // Index 0 puts the new root under the other Root-level views, and the stable sort keeps it
    // there.
    if (!stillShown)
        insertSubview(view, 0);
    placeInInterface(*view, interfaceBounds());
    if (!stillShown) {
        // Held weakly: a controller released before that turn simply gets no end call.
        std::weak_ptr<ViewController> weak = controller;
        core::RunLoop::main().post([weak] {
            if (const auto c = weak.lock())
                c->endAppearanceTransition();
        });
    }
}

std::shared_ptr<ViewController> Window::topViewController() const {
    return m_rootViewController ? m_rootViewController->topPresentedController() : nullptr;
}

gfx::Rect Window::interfaceBounds() const {
    const gfx::Rect b = bounds();
    // A window of 320 by 480 gives an interface of 480 by 320 in landscape. The origin is zero
    // either way.
    return isLandscape(m_interfaceOrientation) ? gfx::Rect(0, 0, b.height(), b.width())
                                               : gfx::Rect(0, 0, b.width(), b.height());
}

// Works from centres, as a turn leaves the centre in place. Take a 320 by 480 window, a quarter
// turn that maps (x, y) to (-y, x), and the frame (0, 0, 480, 20). Its centre (240, 10) lies (0,
// -150) from the interface's centre (240, 160); turned, that is (150, 0), so the view's centre is
// (310, 240). The 480 by 20 bounds then stand as a strip along the window's right edge.
void Window::placeInInterface(View& view, const gfx::Rect& interfaceFrame) const {
    const gfx::Rect interface = interfaceBounds();
    const gfx::Rect window = bounds();
    const double angle = rotationAngle(m_interfaceOrientation);
    const gfx::AffineTransform turn = gfx::AffineTransform::rotation(angle);
    // The frame's centre, relative to the interface's centre, turned about the window's centre.
    const gfx::Point offset = turn.apply(
        gfx::Point{interfaceFrame.midX() - interface.midX(), interfaceFrame.midY() - interface.midY()});
    view.setTransform(angle == 0 ? gfx::AffineTransform::identity() : turn);
    // Only the size comes from the frame; the origin of the bounds, where a view may keep a scroll
    // offset, is left alone.
    view.setBounds(
        gfx::Rect(view.bounds().x(), view.bounds().y(), interfaceFrame.width(), interfaceFrame.height()));
    view.setCenter({window.midX() + offset.x, window.midY() + offset.y});
}

gfx::Rect Window::convertRectToInterface(const gfx::Rect& windowRect) const {
    const gfx::Rect interface = interfaceBounds();
    const gfx::Rect window = bounds();
    const gfx::AffineTransform back = gfx::AffineTransform::rotation(-rotationAngle(m_interfaceOrientation));
    // Starts from the null rectangle so that the first corner alone sets the box; a zero rectangle
    // would pull the point (0, 0) into it. With the numbers of placeInInterface, the strip (300,
    // 0, 20, 480) comes back as (0, 0, 480, 20).
    gfx::Rect box = gfx::Rect::null();
    for (const gfx::Point corner : {windowRect.origin, gfx::Point{windowRect.maxX(), windowRect.minY()},
                                    gfx::Point{windowRect.minX(), windowRect.maxY()},
                                    gfx::Point{windowRect.maxX(), windowRect.maxY()}}) {
        const gfx::Point p = back.apply(gfx::Point{corner.x - window.midX(), corner.y - window.midY()});
        box = box.unionWith(gfx::Rect(interface.midX() + p.x, interface.midY() + p.y, 0, 0));
    }
    return box;
}

void Window::placeInterfaceViews() {
    const gfx::Rect interface = interfaceBounds();
    // Loops over a copy, since placing a view calls into views and controllers that may change the
    // list.
    for (const auto& view : std::vector<std::shared_ptr<View>>(m_subviews)) {
        // A Root-level view takes the frame its controller asks for, or the whole interface if it
        // has no controller. Views on other levels are left alone unless they are listed as
        // covering the interface.
        if (view->m_windowLevel == static_cast<int>(WindowLevel::Root) &&
            !isAmong(m_ownerPlacedViews, *view)) {
            const auto controller = view->owningViewController();
            placeInInterface(*view, controller ? controller->presentationFrame(*this) : interface);
        } else if (isAmong(m_interfaceCoveringViews, *view)) {
            placeInInterface(*view, interface);
        }
    }
    placeInInterface(*m_statusBar.view(), gfx::Rect(0, 0, interface.width(), StatusBar::kHeight));
}

void Window::deviceDidRotate(InterfaceOrientation orientation) {
    if (orientation == InterfaceOrientation::Unknown)
        return;
    // Nothing to turn, but the device's orientation is still recorded: a device that went to
    // landscape under a portrait-only screen and comes back must not be remembered as landscape.
    if (orientation == m_interfaceOrientation) {
        m_deviceOrientation = orientation;
        return;
    }
    const auto top = topViewController();
    // With no controller at all nothing can refuse, and the interface follows the device.
    const bool refused =
        top && (!top->shouldAutorotate() || !(top->supportedInterfaceOrientations() & orientationBit(orientation)));
    // While a hold lasts the screen over it (the password's) stands alone: a turn it refuses is not
    // kept for the screens behind, which would otherwise turn as it goes.
    if (refused && m_modalHold->isOn())
        return;
    // A refused turn is kept too, so attemptRotationToDeviceOrientation can take it once a screen
    // that allows it is on top.
    m_deviceOrientation = orientation;
    if (!refused)
        turnInterface(orientation);
}

void Window::attemptRotationToDeviceOrientation() {
    const auto top = topViewController();
    if (!top)
        return;
    const unsigned allowed = top->supportedInterfaceOrientations();
    // The current orientation is the fallback: it stays when the screen allows it but not the
    // device's, and also when the mask allows nothing.
    InterfaceOrientation target = m_interfaceOrientation;
    if (top->shouldAutorotate() && (allowed & orientationBit(m_deviceOrientation))) {
        target = m_deviceOrientation;
    } else if (!(allowed & orientationBit(m_interfaceOrientation))) {
        // Reached when the screen rules out the present orientation. A portrait-only screen
        // appearing over a landscape interface goes to its preferred orientation if its own mask
        // has it, otherwise to the first match in the list below, Portrait before the others.
        const InterfaceOrientation preferred = top->preferredInterfaceOrientationForPresentation();
        if (allowed & orientationBit(preferred)) {
            target = preferred;
        } else {
            for (const auto candidate :
                 {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight,
                  InterfaceOrientation::LandscapeLeft, InterfaceOrientation::PortraitUpsideDown})
                if (allowed & orientationBit(candidate)) {
                    target = candidate;
                    break;
                }
        }
    }
    if (target != m_interfaceOrientation)
        turnInterface(target);
}

void Window::turnInterface(InterfaceOrientation orientation) {
    const InterfaceOrientation from = m_interfaceOrientation;
    // Kept in a local so that will-rotate, will-animate and did-rotate go to the same controller
    // even if a callback replaces the root.
    const auto root = m_rootViewController;
    if (root)
        root->sendWillRotate(orientation, kRotationDuration);
    // Changed only after will-rotate, whose receivers can still read the old orientation; the
    // placement below reads the new one.
    m_interfaceOrientation = orientation;
    m_editMenu->hide(); // what it points at moves
    placeInterfaceViews();
    m_keyboardBand->windowDidResize(); // the band turns with the interface and tells its new frame
    // What waits for a layout pass waits for the turn's end: the animation below lays out again,
    // and a blur's picture taken now would be taken twice.
    layOutViews(*this);
    std::weak_ptr<ViewController> weakRoot = root;
    std::weak_ptr<View> weakSelf = weak_from_this();
    // The animation block captures locals by reference, so it must run before this method returns.
    // The completion may run later and therefore holds only weak pointers and a copy of the old
    // orientation; the notification goes out even if the root is gone by then.
    runTransition(
        true, kRotationDuration,
        [&] {
            if (root)
                root->sendWillAnimateRotation(orientation, kRotationDuration);
        },
        [weakRoot, weakSelf, from] {
            if (const auto r = weakRoot.lock())
                r->sendDidRotate(from);
            if (const auto self = weakSelf.lock())
                core::NotificationCenter::defaultCenter().post(kInterfaceOrientationDidChangeNotification,
                                                               self.get());
        });
}

void Window::scheduleUpdate() {
    if (m_updateScheduled)
        return;
    // Many requests in one turn post a single block; endOfTurn clears the flag.
    m_updateScheduled = true;
    // An empty block makes the loop run a turn, whose end runs the passes.
    core::RunLoop::main().post([] {});
}

void Window::setNeedsRedraw() {
    m_needsRedraw = true;
    scheduleUpdate();
}

void Window::runLayoutPass() {
    layOutViews(*this);
    // Blocks asked for by these blocks wait for the next pass.
    for (const auto& block : std::exchange(m_afterLayoutPass, {}))
        block();
}

void Window::afterNextLayoutPass(std::function<void()> block) {
    m_afterLayoutPass.push_back(std::move(block));
    scheduleUpdate();
}

void Window::didRedraw() {
    // Cleared only here, so endOfTurn keeps calling onNeedsRedraw each turn until the host has
    // drawn. The waiting blocks are posted, not run, so they do not lengthen the host's drawing
    // call.
    m_needsRedraw = false;
    for (auto& block : std::exchange(m_afterRedraw, {}))
        core::RunLoop::main().post(std::move(block));
}

void Window::afterNextRedraw(std::function<void()> block) {
    // Asks for no redraw itself; the block waits until the host next reports one.
    m_afterRedraw.push_back(std::move(block));
}

void Window::endOfTurn() {
    // Animations move first, so layout and drawing see where they have got to; what they mark
    // is drawn in this turn.
    Animator::main().tick();
    // Cleared after the animations and before the layout: what the animations asked for is served
    // below, while a request made from here on finds the flag down and posts another turn.
    m_updateScheduled = false;
    // A new top screen (or a changed policy) may want the interface turned; not in the middle of
    // a slide or a turn.
    if (!m_transitions.isRunning())
        attemptRotationToDeviceOrientation();
    runLayoutPass();
    if (m_needsRedraw && onNeedsRedraw)
        onNeedsRedraw();
}

void Window::sendTouch(TouchPhase phase, gfx::Point location, double timestamp, bool pressAndHold) {
    // The nested call clears m_touchView, so it goes one level deep and the new touch starts from
    // a clean state.
    if (phase == TouchPhase::Began && m_touchView)
        sendTouch(TouchPhase::Cancelled, m_lastLocation, timestamp);
    if (phase != TouchPhase::Began && !m_touchView)
        return; // no finger is down
    // A handler may drop the last outside reference to the window; this one keeps it alive to the
    // end of the call.
    auto keep = shared_from_this();
    Touch touch;
    touch.phase = phase;
    touch.pressAndHold = pressAndHold;
    touch.windowLocation = location;
    touch.previousWindowLocation = phase == TouchPhase::Began ? location : m_lastLocation;
    touch.timestamp = timestamp;
    m_lastLocation = location;

    if (phase == TouchPhase::Began) {
        // Time and distance run from the end of the last touch to this beginning; -1 means there
        // was none. After an end at 10.00 s at (100, 100), a touch at 10.20 s at (106, 108) is
        // 0.20 s and 10 units away and counts 2, while one at 10.40 s starts again at 1.
        const bool again = m_lastTapTime >= 0 && timestamp - m_lastTapTime <= kMultiTapInterval &&
                           std::hypot(location.x - m_lastTapLocation.x, location.y - m_lastTapLocation.y) <=
                               kMultiTapDistance;
        m_tapCount = again ? m_tapCount + 1 : 1;
        m_touchView = hitTest(convertPointFromView(location, nullptr));
        // Nothing was hit: with m_touchView null, the moves and the end of this finger are dropped
        // by the check above.
        if (!m_touchView)
            return;
        m_touchCancelled = false;
        m_touchRecognizers.clear();
        // Goes up to the window itself, which gives the deepest-first order. The list is fixed for
        // the whole touch, so a recognizer added midway waits for the next one.
        for (View* v = m_touchView.get(); v; v = v->superview().get())
            for (const auto& recognizer : v->gestureRecognizers())
                // One that recognized and waits for another to fail is done with touches.
                if (recognizer->isEnabled() && !recognizer->isWaitingToRecognize() &&
                    (!recognizer->shouldReceiveTouch || recognizer->shouldReceiveTouch(*recognizer, touch)))
                    m_touchRecognizers.push_back(recognizer);
        m_arena.begin(m_touchView, m_touchRecognizers);
    }
    touch.tapCount = m_tapCount;
    m_lastTouch = touch;

    // Handlers can cancel or end the touch, or start another, which changes the members; the
    // copies keep the loop valid and the view alive.
    const auto view = m_touchView;
    const auto recognizers = m_touchRecognizers;
    for (const auto& recognizer : recognizers)
        recognizer->handleTouch(touch);

    // The view is passed over if a gesture took the touch, as it has then had its cancelled call,
    // or if a handler ended or replaced the touch.
    if (!m_touchCancelled && m_touchView == view) {
        switch (phase) {
        case TouchPhase::Began:
            view->touchesBegan(touch);
            break;
        case TouchPhase::Moved:
            view->touchesMoved(touch);
            break;
        case TouchPhase::Ended:
            view->touchesEnded(touch);
            break;
        case TouchPhase::Cancelled:
            // Set before the call, so that a cancelTouchedView() from inside the handler does not
            // cancel the view twice.
            m_touchCancelled = true;
            view->touchesCancelled(touch);
            break;
        }
    }
    // Also runs after a gesture took the touch: the recognizers follow the finger until it lifts,
    // and only then is the state cleared.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        m_lastTapTime = timestamp;
        m_lastTapLocation = location;
        m_touchView.reset();
        m_touchRecognizers.clear();
        m_arena.end();
    }
}

bool Window::makeFirstResponder(Responder& responder) {
    if (auto old = m_firstResponder.lock()) {
        if (old.get() == &responder)
            return true;
        // A refusal leaves the old responder first and the new one untouched.
        if (!old->canResignFirstResponder() || !old->shouldResignFirstResponder())
            return false;
        // Cleared before the callback, so the old responder finds no first responder while it
        // resigns.
        m_firstResponder.reset();
        old->didResignFirstResponder();
    }
    m_firstResponder = responder.weakResponder();
    responder.didBecomeFirstResponder();
    // Once, after both callbacks: focus passing from one field to another updates the keyboard
    // band a single time, with the new field already first.
    reloadInputViews();
    return true;
}

bool Window::resignFirstResponder(bool force) {
    auto old = m_firstResponder.lock();
    if (!old)
        return true;
    // With force the old responder is not asked and cannot refuse.
    if (!force && (!old->canResignFirstResponder() || !old->shouldResignFirstResponder()))
        return false;
    m_firstResponder.reset();
    old->didResignFirstResponder();
    reloadInputViews();
    return true;
}

void Window::reloadInputViews() {
    m_editMenu->hide();
    m_keyboardBand->update();
    setNeedsRedraw();
}

void Window::boundsSizeDidChange() {
    View::boundsSizeDidChange();
    m_editMenu->hide();
    m_keyboardBand->windowDidResize();
}

namespace {

std::optional<EditAction> shortcutAction(const KeyPress& press) {
    // Ctrl together with Alt is left out because AltGr arrives that way on some keyboards and
    // types characters.
    if (!press.control || press.alt || press.key != Key::Character)
        return std::nullopt;
    switch (press.character) {
    case 'x':
        return EditAction::Cut;
    case 'c':
        return EditAction::Copy;
    case 'v':
        return EditAction::Paste;
    case 'a':
        return EditAction::SelectAll;
    case 'z':
        return press.shift ? EditAction::Redo : EditAction::Undo;
    case 'y':
        return EditAction::Redo;
    default:
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<Responder> Window::keyboardResponder() const {
    auto first = m_firstResponder.lock();
    const auto modal = modalView();
    if (!first || !modal)
        return first;
    // The chain has to pass through the modal view. A field inside an alert's card reaches it and
    // keeps the keys; a field on the screen behind does not, and the answer is null although it is
    // still first.
    for (const Responder* r = first.get(); r; r = r->nextResponder())
        if (r == modal.get())
            return first;
    return nullptr;
}

bool Window::sendKey(const KeyPress& press) {
    // A shortcut ends here whether or not it was taken; it is not offered again as a plain key.
    if (const auto action = shortcutAction(press))
        return sendEditAction(*action);
    // Escape folds the edit menu away, as a click beside it does; the field keeps its selection.
    if (press.key == Key::Escape && m_editMenu->isVisible()) {
        m_editMenu->hide();
        return true;
    }
    if (const auto responder = keyboardResponder())
        return responder->keyDown(press);
    // The first responder is missing or stands outside the modal view, so the view itself gets the
    // key and the screens behind never see it.
    if (const auto modal = modalView())
        return modal->keyDown(press);
    // Nothing holds the keys (a field gave them up: a wheel put away by Escape or its Done): the
    // innermost screen shown with a way out takes them, as it does when it appears. Not while a
    // hold lasts: the screens are then hidden behind the password cover, which may not be up yet.
    if (!m_firstResponder.lock() && m_rootViewController && !m_modalHold->isOn()) {
        auto top = m_rootViewController;
        while (auto presented = top->presentedViewController())
            top = std::move(presented);
        top->retakeKeysForEscape();
        // Looked up again, since the call above may have made a responder first; if not, the key
        // is reported as not taken.
        if (const auto responder = keyboardResponder())
            return responder->keyDown(press);
    }
    return false;
}

bool Window::sendText(const std::string& text) {
    const auto responder = keyboardResponder();
    // Empty text is turned away without asking the responder, whereas sendMarkedText passes an
    // empty composition on.
    return responder && !text.empty() && responder->insertText(text);
}

bool Window::sendMarkedText(const std::string& text, std::size_t cursor) {
    const auto responder = keyboardResponder();
    return responder && responder->setMarkedText(text, cursor);
}

bool Window::sendEditAction(EditAction action) {
    const auto responder = keyboardResponder();
    return responder && responder->sendAction(action);
}

bool Window::wantsTextInput() const {
    const auto responder = keyboardResponder();
    return responder && responder->isTextInputResponder();
}

std::optional<gfx::Rect> Window::textInputRect() const {
    const auto responder = keyboardResponder();
    if (!responder || !responder->isTextInputResponder())
        return std::nullopt;
    return responder->textInputRect();
}

void Window::cancelTouchedView() {
    if (!m_touchView || m_touchCancelled)
        return;
    // Set first, so a second call does nothing and sendTouch stops delivering to the view.
    // m_touchView stays set, which keeps the recognizers receiving this finger.
    m_touchCancelled = true;
    // The view hears a copy of the latest touch with only the phase changed; sendTouch stores it
    // before any recognizer runs, so the location is current.
    Touch touch = m_lastTouch;
    touch.phase = TouchPhase::Cancelled;
    const auto view = m_touchView;
    view->touchesCancelled(touch);
}

void Window::sendScroll(gfx::Point location, double dx, double dy, bool zoom) {
    // The wheel goes by its own hit test, past the recognizers and the arena, and leaves a touch
    // in progress as it is.
    auto view = hitTest(convertPointFromView(location, nullptr));
    if (view)
        view->scrollWheel({location, dx, dy, zoom});
}

} // namespace ui
