/*
 * Moves one recognizer through its states. handleTouch stores the location and hands the touch to
 * the subclass's handler, which calls setState. To leave Possible, setState asks the arena, then
 * enters the new state, fails, or parks the state in m_pending until resolvePending is called.
 * Actions run inside enter, and the arena hears of the change afterwards, so that it can fail or
 * release the other recognizers. A finished state lasts until reset.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/GestureArena.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action)
        m_actions.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        return;
    // An open gesture reports Cancelled to its actions. A waiting or armed one fails through
    // setState, so the arena can let go recognizers that waited for it.
    if (m_state == State::Began || m_state == State::Changed)
        enter(State::Cancelled);
    else if (m_state == State::Possible && (m_pending || isArmed()))
        forceFail();
}

gfx::Point GestureRecognizer::locationInView(const View* view) const {
    return view ? view->convertPointFromView(m_location, nullptr) : m_location;
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    // Entries are weak, so a requirement does not keep `other` alive; once it is gone, its entry
    // matches nothing and holds nobody back.
    if (!other || other.get() == this || requiresToFail(*other))
        return;
    m_requiredToFail.push_back(other);
}

bool GestureRecognizer::requiresToFail(const GestureRecognizer& other) const {
    return std::any_of(m_requiredToFail.begin(), m_requiredToFail.end(),
                       [&](const auto& weak) { return weak.lock().get() == &other; });
}

GestureArena* GestureRecognizer::arena() const {
    const auto v = view();
    Window* window = v ? v->window() : nullptr;
    return window ? &window->gestureArena() : nullptr;
}

void GestureRecognizer::handleTouch(const Touch& touch) {
    if (!m_enabled || isFinished())
        return;
    m_location = touch.windowLocation;
    auto keep = shared_from_this(); // a state change may drop the last owner
    switch (touch.phase) {
    case TouchPhase::Began:
        touchBegan(touch);
        break;
    case TouchPhase::Moved:
        touchMoved(touch);
        break;
    case TouchPhase::Ended:
        touchEnded(touch);
        break;
    case TouchPhase::Cancelled:
        touchCancelled(touch);
        break;
    }
}

void GestureRecognizer::touchCancelled(const Touch&) {
    // setState ignores Cancelled while the state is Possible, so a gesture that has not begun must
    // fail instead.
    if (m_state == State::Began || m_state == State::Changed)
        setState(State::Cancelled);
    else
        setState(State::Failed);
}

void GestureRecognizer::reset() {
    m_state = State::Possible;
    m_pending.reset();
    resetState();
}

void GestureRecognizer::forceFail() {
    if (isFinished())
        return;
    if (m_state == State::Began || m_state == State::Changed) {
        setState(State::Cancelled);
        return;
    }
    setState(State::Failed);
}

void GestureRecognizer::enter(State state) {
    m_state = state;
    if (state == State::Began || state == State::Changed || state == State::Ended ||
        state == State::Cancelled) {
        auto keep = shared_from_this(); // an action may remove the recognizer from its view
        // Iterates over a copy, since an action may call addAction and so reallocate m_actions.
        const auto actions = m_actions;
        for (const auto& action : actions)
            action(*this);
    }
}

void GestureRecognizer::setState(State state) {
    auto keep = shared_from_this();
    // Looked up before the actions run: one of them may take the view out of its window, and
    // arena() would then answer null.
    GestureArena* referee = arena();
    if (state == State::Failed) {
        if (isFinished())
            return;
        m_pending.reset();
        enter(State::Failed);
        if (referee)
            referee->didFail(*this);
        return;
    }
    if (m_state != State::Possible) {
        // Continuing or ending a gesture under way.
        if (isFinished() || state == State::Began || state == State::Possible)
            return;
        enter(state);
        if (referee && isFinished())
            referee->didFail(*this); // lets the arena tidy up; nothing waits on an ended gesture
        return;
    }
    // If Began is held and the gesture ends meanwhile, m_pending becomes Ended, and the actions
    // later run once with Ended, without a Began before it.
    if (m_pending) {
        // Recognized already, still waiting: the gesture may end meanwhile.
        if (state == State::Ended)
            m_pending = State::Ended;
        else if (state == State::Cancelled)
            setState(State::Failed);
        return;
    }
    if (state != State::Began && state != State::Ended)
        return; // only recognition leaves Possible
    const bool allowed = referee ? referee->mayBegin(*this) : (!shouldBegin || shouldBegin(*this));
    if (!allowed) {
        setState(State::Failed);
        return;
    }
    // The state stays Possible while held. So if A requires B and B requires C, A keeps waiting as
    // long as B waits for C.
    if (referee && referee->mustWait(*this)) {
        m_pending = state;
        return;
    }
    enter(state);
    if (referee)
        referee->didRecognize(*this);
}

void GestureRecognizer::resolvePending(bool recognize) {
    if (!m_pending)
        return;
    const State state = *m_pending;
    // Cleared before entering, because didRecognize settles the arena again and would otherwise
    // find this recognizer still waiting and resolve it a second time.
    m_pending.reset();
    if (!recognize) {
        setState(State::Failed);
        return;
    }
    auto keep = shared_from_this();
    enter(state);
    if (GestureArena* referee = arena())
        referee->didRecognize(*this);
}

} // namespace ui
