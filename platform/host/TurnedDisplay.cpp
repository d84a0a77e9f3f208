/*
 * Converts points between the portrait screen and the window that shows it turned. The orientation
 * given at construction fixes one angle, and both directions use it with opposite signs, turning
 * about the centre. Each subtracts the centre of the shape it comes from and adds that of the
 * shape it goes to, since the two differ in landscape.
 */
#include "platform/host/TurnedDisplay.h"

#include <cmath>
#include <numbers>

namespace host {

TurnedDisplay::TurnedDisplay(gfx::Size screen, ui::InterfaceOrientation orientation)
    : m_screen(screen), m_orientation(orientation), m_angle(ui::rotationAngle(orientation)) {}

gfx::Size TurnedDisplay::size() const {
    return ui::isLandscape(m_orientation) ? gfx::Size{m_screen.height, m_screen.width} : m_screen;
}

double TurnedDisplay::angleDegrees() const {
    // The interface is turned by the angle inside the frame; the window turns it back.
    return -m_angle * 180 / std::numbers::pi;
}

// With a 320x480 screen in landscape, the window is 480x320: its centre (240, 160) gives (160,
// 240), and its corner (0, 0) gives (320, 0) or (0, 480), depending on the direction of the turn.
gfx::Point TurnedDisplay::toScreen(gfx::Point windowPoint) const {
    const gfx::Size shown = size();
    const gfx::Point fromCentre{windowPoint.x - shown.width / 2, windowPoint.y - shown.height / 2};
    const gfx::Point turned = gfx::AffineTransform::rotation(m_angle).apply(fromCentre);
    // Quarter turns land on whole coordinates; keep them free of rounding noise.
    auto clean = [](double v) { return std::abs(v - std::round(v)) < 1e-9 ? std::round(v) : v; };
    return {clean(turned.x + m_screen.width / 2), clean(turned.y + m_screen.height / 2)};
}

gfx::Point TurnedDisplay::fromScreen(gfx::Point screenPoint) const {
    const gfx::Size shown = size();
    const gfx::Point fromCentre{screenPoint.x - m_screen.width / 2, screenPoint.y - m_screen.height / 2};
    const gfx::Point turned = gfx::AffineTransform::rotation(-m_angle).apply(fromCentre);
    auto clean = [](double v) { return std::abs(v - std::round(v)) < 1e-9 ? std::round(v) : v; };
    return {clean(turned.x + shown.width / 2), clean(turned.y + shown.height / 2)};
}

gfx::Rect TurnedDisplay::fromScreen(const gfx::Rect& screenRect) const {
    const gfx::Point a = fromScreen(gfx::Point{screenRect.x(), screenRect.y()});
    const gfx::Point b = fromScreen(gfx::Point{screenRect.maxX(), screenRect.maxY()});
    // A turn can swap which corner is leftmost or topmost, so the origin takes the minima and the
    // size the absolute differences. Two opposite corners suffice only for quarter turns.
    return gfx::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

gfx::AffineTransform TurnedDisplay::screenToWindow() const {
    const gfx::Size shown = size();
    // Order matters: the screen's centre goes to the origin, is turned there, then moves to the
    // window's centre. Unlike fromScreen, nothing is rounded here.
    return gfx::AffineTransform::translation(-m_screen.width / 2, -m_screen.height / 2)
        .concatenated(gfx::AffineTransform::rotation(-m_angle))
        .concatenated(gfx::AffineTransform::translation(shown.width / 2, shown.height / 2));
}

} // namespace host
