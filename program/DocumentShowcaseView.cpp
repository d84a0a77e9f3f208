/*
 * Turns key presses and wheel travel into steps of -1 or +1 for onStep; without a handler, keys
 * are left unhandled and wheel travel is not added up.
 */
#include "DocumentShowcaseView.h"

#include "platform/ui/KeyPress.h"

namespace {

// Wheel travel, in points, that turns one page.
constexpr double kWheelStep = 40;

} // namespace

bool DocumentShowcaseView::keyDown(const ui::KeyPress& press) {
    if (!onStep)
        return false;
    switch (press.key) {
    case ui::Key::Left:
    case ui::Key::PageUp:
        onStep(-1);
        return true;
    case ui::Key::Right:
    case ui::Key::PageDown:
        onStep(+1);
        return true;
    default:
        return false;
    }
}

void DocumentShowcaseView::scrollWheel(const ui::ScrollEvent& event) {
    if (!onStep || event.zoom)
        return;
    // Horizontal travel wins over vertical. The remainder carries over: from 0, a travel of 100
    // gives two steps and leaves 20.
    m_wheel += event.dx != 0 ? event.dx : event.dy;
    while (m_wheel >= kWheelStep) {
        m_wheel -= kWheelStep;
        onStep(+1);
    }
    while (m_wheel <= -kWheelStep) {
        m_wheel += kWheelStep;
        onStep(-1);
    }
}
