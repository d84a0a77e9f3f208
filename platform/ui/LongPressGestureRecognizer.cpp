/*
 * Recognizes a held press by a delayed callback on the main run loop, which begins the gesture if
 * the press is still undecided.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/core/RunLoop.h"

#include <cmath>

namespace ui {

void LongPressGestureRecognizer::touchBegan(const Touch& touch) {
    m_start = touch.windowLocation;
    if (touch.pressAndHold) {
        setState(State::Began);
        return;
    }
    // The posted callback is outdated rather than cancelled: resetState or a new touch raises
    // m_wait, so a callback holding an older number does nothing.
    const std::uint64_t wait = ++m_wait;
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    core::RunLoop::main().postAfter(m_minimumDuration, [weak, wait] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        if (self && self->m_wait == wait && self->state() == State::Possible && self->isEnabled())
            self->setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch) {
    if (state() == State::Possible) {
        // With the default allowance of 10, a move by (6, 8) is exactly 10 away and still passes.
        if (std::hypot(touch.windowLocation.x - m_start.x, touch.windowLocation.y - m_start.y) >
            m_allowableMovement)
            setState(State::Failed);
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::touchEnded(const Touch&) {
    setState(state() == State::Possible && !isWaitingToRecognize() ? State::Failed : State::Ended);
}

void LongPressGestureRecognizer::resetState() {
    ++m_wait;
}

} // namespace ui
