/*
 * Counts taps that follow each other closely and ends once the required number is reached, or
 * fails on too much movement, distance or delay. m_taps carries the count between touches, while
 * m_wait numbers the waits, so that a timer from an earlier wait finds a different number and does
 * nothing.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/core/RunLoop.h"

#include <cmath>

namespace ui {
namespace {

double distance(gfx::Point a, gfx::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

void TapGestureRecognizer::touchBegan(const Touch& touch) {
    ++m_wait; // the next tap came: the timer of the last one no longer counts
    if (m_taps > 0 && touch.timestamp - m_lastTapEnd > kMultiTapInterval)
        m_taps = 0; // too late to continue: this is a first tap again
    // Measured from the first tap, not the last, so a row of taps cannot drift away step by step.
    if (m_taps > 0 && distance(touch.windowLocation, m_firstTap) > kMultiTapDistance) {
        setState(State::Failed);
        return;
    }
    m_start = touch.windowLocation;
    if (m_taps == 0)
        m_firstTap = m_start;
}

void TapGestureRecognizer::touchMoved(const Touch& touch) {
    if (distance(touch.windowLocation, m_start) > kAllowedMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch& touch) {
    if (distance(touch.windowLocation, m_start) > kAllowedMovement) {
        setState(State::Failed);
        return;
    }
    m_lastTapEnd = touch.timestamp;
    if (++m_taps >= m_tapsRequired) {
        setState(State::Ended);
        return;
    }
    waitForNextTap();
}

void TapGestureRecognizer::waitForNextTap() {
    const std::uint64_t wait = ++m_wait;
    // A weak pointer, so the pending timer does not keep the recognizer alive.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    core::RunLoop::main().postAfter(kMultiTapInterval, [weak, wait] {
        auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
        if (self && self->m_wait == wait && self->state() == State::Possible && self->m_taps > 0)
            self->setState(State::Failed);
    });
}

void TapGestureRecognizer::resetState() {
    m_taps = 0;
    // Disarms a timer still pending from the taps just dropped.
    ++m_wait;
}

} // namespace ui
