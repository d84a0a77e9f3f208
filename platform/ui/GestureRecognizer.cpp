#include "platform/ui/GestureRecognizer.h"

#include <cmath>

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action)
        m_actions.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled && (m_state == State::Began || m_state == State::Changed))
        setState(State::Cancelled);
}

gfx::Point GestureRecognizer::locationInView(const View* view) const {
    return view ? view->convertPointFromView(m_location, nullptr) : m_location;
}

void GestureRecognizer::handleTouch(const Touch& touch) {
    if (!m_enabled || m_state == State::Failed || m_state == State::Ended || m_state == State::Cancelled)
        return;
    m_location = touch.windowLocation;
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
    if (m_state == State::Began || m_state == State::Changed)
        setState(State::Cancelled);
    else
        setState(State::Failed);
}

void GestureRecognizer::resetIfFinished() {
    if (m_state == State::Possible)
        return;
    if (m_state == State::Began || m_state == State::Changed)
        return; // a continuous gesture that is still going
    m_state = State::Possible;
    reset();
}

void GestureRecognizer::setState(State state) {
    m_state = state;
    if (state == State::Began || state == State::Changed || state == State::Ended ||
        state == State::Cancelled) {
        auto keep = shared_from_this(); // an action may remove the recognizer from its view
        const auto actions = m_actions;
        for (const auto& action : actions)
            action(*this);
    }
}

void TapGestureRecognizer::touchBegan(const Touch& touch) {
    m_start = touch.windowLocation;
}

void TapGestureRecognizer::touchMoved(const Touch& touch) {
    if (std::hypot(touch.windowLocation.x - m_start.x, touch.windowLocation.y - m_start.y) > kAllowedMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch& touch) {
    if (std::hypot(touch.windowLocation.x - m_start.x, touch.windowLocation.y - m_start.y) >
        kAllowedMovement) {
        setState(State::Failed);
        return;
    }
    if (touch.tapCount >= m_tapsRequired)
        setState(State::Ended);
}

} // namespace ui
