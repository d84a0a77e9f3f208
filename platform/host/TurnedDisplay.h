#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Orientation.h"

namespace host {

// How the desktop window shows the device's portrait screen: in a landscape interface the window
// takes the landscape shape and shows the screen turned, so that the interface always reads
// upright. Maps the window's points back onto the screen's for the mouse.
class TurnedDisplay final {
public:
    // `screen`: the portrait screen in points; `orientation`: the interface's.
    TurnedDisplay(gfx::Size screen, ui::InterfaceOrientation orientation);

    ui::InterfaceOrientation orientation() const { return m_orientation; }
    // The window's shape in points: the screen's, or its width and height swapped.
    gfx::Size size() const;
    bool isTurned() const { return m_angle != 0; }
    // Clockwise turn, in degrees, that shows the portrait frame upright.
    double angleDegrees() const;
    // A point of the window onto the portrait screen, and back.
    gfx::Point toScreen(gfx::Point windowPoint) const;
    gfx::Point fromScreen(gfx::Point screenPoint) const;
    // The bounding box, in the window, of a rectangle of the screen.
    gfx::Rect fromScreen(const gfx::Rect& screenRect) const;
    // fromScreen as a transform: drawing the screen through it lays a turned interface upright in
    // a picture of the window's shape, where what it draws can be kept and what it covers skipped.
    gfx::AffineTransform screenToWindow() const;

private:
    gfx::Size m_screen;
    ui::InterfaceOrientation m_orientation;
    double m_angle{0};
};

} // namespace host
