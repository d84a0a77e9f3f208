/*
 * Turns the keyboard notifications into phase flags and a stored frame, duration and curve, then
 * passes them on to weakly held listeners. A notification enters through handle; the two
 * will-steps refresh the stored values through readProperties before listeners are told, and the
 * two did-steps hand out the same values again. View geometry and animations read those stored
 * values too. A pending rotation makes handle drop hides and makes animations run at once, until
 * the next will-show has been told. Nothing is heard before start is called.
 */
#include "foundation/ui/ZFKeyboardObserver.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace keyboard = ui::keyboard;

ZFKeyboardObserver& ZFKeyboardObserver::sharedKeyboardObserver() {
    // Made once, also when several threads ask first; its centre is made before it, so it is
    // destroyed after it at exit.
    static ZFKeyboardObserver observer;
    return observer;
}

ZFKeyboardObserver::~ZFKeyboardObserver() {
    // The registered handlers hold a bare pointer to this object, so they must be gone before it
    // is.
    stop();
}

void ZFKeyboardObserver::start() {
    if (m_started)
        return;
    m_started = true;
    // The four handlers are registered under this object, which lets stop drop them with one call.
    // Registering twice would deliver each notification twice, hence the m_started check.
    for (const char* name : {keyboard::kWillShowNotification, keyboard::kDidShowNotification,
                             keyboard::kWillHideNotification, keyboard::kDidHideNotification})
        m_center.addObserver(this, name, nullptr, [this](const core::Notification& n) { handle(n); });
}

void ZFKeyboardObserver::stop() {
    if (!m_started)
        return;
    m_started = false;
    m_center.removeObserver(this);
}

void ZFKeyboardObserver::addDelegate(const std::shared_ptr<ZFKeyboardObserverDelegate>& delegate) {
    if (!delegate)
        return;
    // Expired entries are swept here and in removeDelegate; listeners only skips them.
    std::erase_if(m_delegates, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : m_delegates)
        if (weak.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void ZFKeyboardObserver::removeDelegate(const ZFKeyboardObserverDelegate* delegate) {
    // A null argument matches no live listener, so it clears out expired entries only.
    std::erase_if(m_delegates, [delegate](const auto& weak) {
        auto alive = weak.lock();
        return !alive || alive.get() == delegate;
    });
}

std::vector<std::shared_ptr<ZFKeyboardObserverDelegate>> ZFKeyboardObserver::listeners() {
    // A snapshot: a listener may add or remove listeners while it is told.
    std::vector<std::shared_ptr<ZFKeyboardObserverDelegate>> alive;
    // The shared pointers keep each listener alive until the round ends, so one removed meanwhile
    // is still told.
    for (const auto& weak : m_delegates)
        if (auto delegate = weak.lock())
            alive.push_back(std::move(delegate));
    return alive;
}

gfx::Rect ZFKeyboardObserver::frameInOrientation(const gfx::Rect& frame, InterfaceOrientation orientation,
                                                 gfx::Size window) {
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    // Landscape swaps the axes, so width and height trade places. In a 320 by 480 window, a frame
    // at 0, 0 of 162 by 480 becomes under LandscapeRight x 0, y 320 - 162 = 158, 480 by 162: a
    // band along the bottom.
    switch (orientation) {
    case InterfaceOrientation::Unknown:
    case InterfaceOrientation::Portrait:
        return frame;
    case InterfaceOrientation::PortraitUpsideDown:
        return {x, window.height - h, w, h};
    case InterfaceOrientation::LandscapeRight:
        return {y, window.width - w, h, w};
    case InterfaceOrientation::LandscapeLeft:
        return {y, x, h, w};
    }
    return frame;
}

void ZFKeyboardObserver::readProperties(const core::Notification& notification) {
    const auto info = keyboard::KeyboardInfo::from(notification.userInfo);
    const gfx::Rect end = info ? info->endFrame : gfx::Rect();
    // The orientation must be set before the frame is converted with it. Without info the previous
    // orientation stays.
    if (info)
        m_orientation = info->interfaceOrientation;
    m_last.frame = frameInOrientation(end, m_orientation, gfx::Screen::main().bounds().size);
    m_last.animationDuration = info ? info->duration : 0;
    m_last.animationCurve = info ? info->curve : 0;
}

void ZFKeyboardObserver::handle(const core::Notification& notification) {
    const std::string& name = notification.name;
    if (name == keyboard::kWillShowNotification) {
        m_willShow = true;
        m_didHide = false;
        readProperties(notification);
        // The hint is copied so that every listener gets the same value. It is cleared only after
        // the loop, so a listener that calls animateWithKeyboardProperties from keyboardWillShow
        // still has its changes run at once.
        const bool hint = m_rotationHint;
        for (const auto& listener : listeners())
            listener->keyboardWillShow(*this, m_last, hint);
        m_rotationHint = false;
    } else if (name == keyboard::kDidShowNotification) {
        m_didShow = true;
        m_willShow = false;
        for (const auto& listener : listeners())
            listener->keyboardDidShow(*this, m_last);
    } else if (name == keyboard::kWillHideNotification) {
        // Returning before the flags and stored values change keeps keyboardXShow true and the
        // last shown frame in place during a turn.
        if (m_rotationHint)
            return;
        m_willHide = true;
        m_didShow = false;
        readProperties(notification);
        for (const auto& listener : listeners())
            listener->keyboardWillHide(*this, m_last);
    } else if (name == keyboard::kDidHideNotification) {
        if (m_rotationHint)
            return;
        m_didHide = true;
        m_willHide = false;
        for (const auto& listener : listeners())
            listener->keyboardDidHide(*this, m_last);
    }
}

gfx::Rect ZFKeyboardObserver::keyboardFrameInViewCoordinates(const ui::View& view) const {
    if (keyboardXHide())
        return {};
    const gfx::Size window = gfx::Screen::main().bounds().size;
    gfx::Rect v = view.convertRectToView(view.bounds(), nullptr);
    // Brings the view's rectangle into the coordinates of the stored frame so the two can be
    // compared. LandscapeRight swaps the axes first, then mirrors vertically with window.width,
    // which is the height once turned.
    switch (m_orientation) {
    case InterfaceOrientation::Unknown:
    case InterfaceOrientation::Portrait:
        break;
    case InterfaceOrientation::PortraitUpsideDown:
        v = {v.x(), window.height - v.y() - v.height(), v.width(), v.height()};
        break;
    case InterfaceOrientation::LandscapeRight:
        v = {v.y(), v.x(), v.height(), v.width()};
        v = {v.x(), window.width - v.y() - v.height(), v.width(), v.height()};
        break;
    case InterfaceOrientation::LandscapeLeft:
        v = {v.y(), v.x(), v.height(), v.width()};
        break;
    }
    // In portrait, a view at y 100 with height 380 ends at 480; a band starting at 264 covers 480
    // - 264 = 216, so the result starts at 380 - 216 = 164. A view that ends above the band gets 0
    // from the max.
    const double covered = std::max(0.0, v.y() + v.height() - m_last.frame.y());
    return {m_last.frame.x(), view.bounds().height() - covered, m_last.frame.width(), covered};
}

void ZFKeyboardObserver::animateWithKeyboardProperties(std::function<void()> animations,
                                                       std::function<void(bool)> completion) {
    if (m_rotationHint) {
        // The screen is turning: its changes take the turn's place at once.
        if (animations)
            animations();
        if (completion)
            core::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
        return;
    }
    // The changes move with the band: its duration and its curve.
    const unsigned options = static_cast<unsigned>(m_last.animationCurve) << 16;
    // The curve sits in the options from bit 16 up, so curve 7 becomes 7 * 65536 = 458752. Empty
    // changes are replaced by a function that does nothing, so there is something to call.
    ui::View::animate(
        m_last.animationDuration, 0, options, animations ? animations : [] {},
        completion ? ui::AnimationCompletion(std::move(completion)) : ui::AnimationCompletion());
}

void ZFKeyboardObserver::interfaceOrientationWillChange() {
    // Without a band up, the hint would linger and mark a later, unrelated show as part of a turn.
    if (keyboardXShow())
        m_rotationHint = true;
}

void ZFKeyboardObserver::resetForTesting() {
    // The observer ends up unregistered, so start is needed before it hears notifications again.
    stop();
    m_delegates.clear();
    m_rotationHint = m_willShow = m_didShow = m_willHide = m_didHide = false;
    m_last = {};
    m_orientation = InterfaceOrientation::Portrait;
}
