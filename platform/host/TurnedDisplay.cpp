#include "platform/host/TurnedDisplay.h"

#include <cairo.h>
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
    return gfx::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

std::shared_ptr<gfx::Image> TurnedDisplay::show(const std::shared_ptr<gfx::Image>& frame) const {
    if (!isTurned() || !frame)
        return frame;
    const bool swap = ui::isLandscape(m_orientation);
    auto shown = gfx::Image::create(swap ? frame->pixelHeight() : frame->pixelWidth(),
                                    swap ? frame->pixelWidth() : frame->pixelHeight(), frame->scale());
    drawTurned(*frame, *shown);
    return shown;
}

void TurnedDisplay::drawTurned(const gfx::Image& frame, gfx::Image& shown) const {
    cairo_t* cr = cairo_create(shown.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // About the centres, in pixels: quarter turns map pixels one to one.
    cairo_translate(cr, shown.pixelWidth() / 2.0, shown.pixelHeight() / 2.0);
    cairo_rotate(cr, -m_angle);
    cairo_translate(cr, -frame.pixelWidth() / 2.0, -frame.pixelHeight() / 2.0);
    cairo_set_source_surface(cr, frame.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(shown.surface());
}

} // namespace host
