/*
 * Follows one finger in window coordinates and turns its path into a translation and a velocity.
 * Each touch event updates m_current and passes through record, which keeps a short run of samples
 * for the speed; the view-based getters convert only when asked.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace ui {

void PanGestureRecognizer::touchBegan(const Touch& touch) {
    m_start = m_current = touch.windowLocation;
    m_samples.clear();
    record(touch);
}

void PanGestureRecognizer::touchMoved(const Touch& touch) {
    m_current = touch.windowLocation;
    record(touch);
    if (state() == State::Possible) {
        // The move that crosses the threshold reports Began alone; Changed starts with the next
        // one.
        if (!isWaitingToRecognize() && movementBegins({m_current.x - m_start.x, m_current.y - m_start.y}))
            setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::touchEnded(const Touch& touch) {
    m_current = touch.windowLocation;
    record(touch);
    setState(state() == State::Possible && !isWaitingToRecognize() ? State::Failed : State::Ended);
}

void PanGestureRecognizer::resetState() {
    m_samples.clear();
    m_velocity = {};
    m_offset = {};
}

bool PanGestureRecognizer::movementBegins(gfx::Point delta) const {
    return std::hypot(delta.x, delta.y) > kMinimumMovement;
}

void PanGestureRecognizer::record(const Touch& touch) {
    m_samples.push_back({touch.timestamp, touch.windowLocation});
    // Drops the oldest sample while the second is itself at least a window old, so the speed
    // reflects recent movement. Two samples always remain to measure between.
    while (m_samples.size() > 2 && touch.timestamp - m_samples[1].time >= kVelocityWindow)
        m_samples.pop_front();
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    const double dt = last.time - first.time;
    // With no time between the samples a division is impossible and the earlier velocity stays; a
    // gap of over two windows sets it to zero.
    if (dt <= 0 || last.time - first.time > 2 * kVelocityWindow) {
        // One sample, or the finger rested: no speed to speak of.
        m_velocity = dt <= 0 ? m_velocity : gfx::Point{};
        return;
    }
    m_velocity = {(last.location.x - first.location.x) / dt, (last.location.y - first.location.y) / dt};
}

gfx::Point PanGestureRecognizer::vectorInView(gfx::Point v, const View* view) const {
    if (!view)
        return v;
    // Converting both ends and subtracting cancels the view's position, which must not affect a
    // direction or distance.
    const gfx::Point origin = view->convertPointFromView({0, 0}, nullptr);
    const gfx::Point tip = view->convertPointFromView(v, nullptr);
    return {tip.x - origin.x, tip.y - origin.y};
}

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
    const gfx::Point t = vectorInView({m_current.x - m_start.x, m_current.y - m_start.y}, view);
    return {t.x + m_offset.x, t.y + m_offset.y};
}

void PanGestureRecognizer::setTranslation(gfx::Point translation, const View* view) {
    // Picks the offset that makes translationInView answer the given value now: at a raw x of 30,
    // setting 0 stores -30, and a later raw 45 reads as 15. The offset is in this view's
    // coordinates.
    const gfx::Point raw = vectorInView({m_current.x - m_start.x, m_current.y - m_start.y}, view);
    m_offset = {translation.x - raw.x, translation.y - raw.y};
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const {
    return vectorInView(m_velocity, view);
}

} // namespace ui
