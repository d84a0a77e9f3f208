#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Orientation.h"

#include <memory>

namespace host {

// How the desktop window shows the device's portrait screen: in a landscape interface the window
// takes the landscape shape and shows the portrait frame turned, so that the interface always
// reads upright. Maps the window's points back onto the screen's for the mouse.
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
    // The portrait frame as the window shows it (the frame itself when it is not turned).
    std::shared_ptr<gfx::Image> show(const std::shared_ptr<gfx::Image>& frame) const;
    // Draws the portrait frame turned into `shown`, a picture of the window's shape in pixels
    // (the frame's sides swapped in a landscape interface), which the window can show as it is.
    void drawTurned(const gfx::Image& frame, gfx::Image& shown) const;

private:
    gfx::Size m_screen;
    ui::InterfaceOrientation m_orientation;
    double m_angle{0};
};

} // namespace host
