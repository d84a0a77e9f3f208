#include "platform/host/TurnedDisplay.h"

#include "platform/gfx/Context.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using gfx::Point;
using gfx::Size;
using ui::InterfaceOrientation;

// The phone's 320 x 568 screen. The interface's top-left corner is where the user sees the
// window's top-left corner, whichever way the device is turned.
TEST(TurnedDisplay, TheWindowsCornersLandOnTheInterfacesCorners) {
    const struct {
        InterfaceOrientation orientation;
        Size window;
        Point topLeft, bottomRight; // of the window, on the portrait screen
    } cases[] = {
        {InterfaceOrientation::Portrait, {320, 568}, {0, 0}, {320, 568}},
        // The interface's top is at the screen's right edge.
        {InterfaceOrientation::LandscapeRight, {568, 320}, {320, 0}, {0, 568}},
        // ... at its left edge.
        {InterfaceOrientation::LandscapeLeft, {568, 320}, {0, 568}, {320, 0}},
        {InterfaceOrientation::PortraitUpsideDown, {320, 568}, {320, 568}, {0, 0}},
    };
    for (const auto& c : cases) {
        const host::TurnedDisplay display({320, 568}, c.orientation);
        SCOPED_TRACE(static_cast<int>(c.orientation));
        EXPECT_EQ(display.size(), c.window);
        EXPECT_EQ(display.toScreen({0, 0}), c.topLeft);
        EXPECT_EQ(display.toScreen({c.window.width, c.window.height}), c.bottomRight);
        const Point inside{10, 30};
        EXPECT_EQ(display.fromScreen(display.toScreen(inside)), inside);
    }
}

// Drawn through screenToWindow, each point of the screen lands in the window's picture where
// fromScreen says it is, and a quarter turn stays upright enough to lay whole pixels.
TEST(TurnedDisplay, DrawsTheScreenTurnedPixelForPixel) {
    for (const auto orientation :
         {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight,
          InterfaceOrientation::LandscapeLeft, InterfaceOrientation::PortraitUpsideDown}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        const host::TurnedDisplay display({20, 30}, orientation);
        const gfx::AffineTransform m = display.screenToWindow();
        EXPECT_EQ(m.a * m.b, 0); // a quarter turn without rounding noise
        EXPECT_EQ(m.c * m.d, 0);
        auto shown = gfx::Image::create(static_cast<int>(display.size().width * 2),
                                        static_cast<int>(display.size().height * 2), 2);
        {
            gfx::Context context(*shown);
            context.concat(m);
            context.fillRect(gfx::Rect(0, 0, 20, 30), gfx::Color::white());
            context.fillRect(gfx::Rect(0, 0, 1, 1), gfx::Color::rgb(1, 0, 0)); // the screen's top-left point
        }
        for (const Point corner : {Point{0, 0}, Point{20, 30}})
            EXPECT_EQ(m.apply(corner), display.fromScreen(corner));
        // The red point's centre, seen in the window, and its neighbour beyond the point.
        const Point at = display.fromScreen(Point{0.5, 0.5});
        const Point beyond = display.fromScreen(Point{1.5, 1.5});
        cairo_surface_flush(shown->surface());
        const auto* data = cairo_image_surface_get_data(shown->surface());
        const int stride = cairo_image_surface_get_stride(shown->surface());
        const auto pixel = [&](Point p) {
            return data + static_cast<int>(p.y * 2) * stride + static_cast<int>(p.x * 2) * 4; // BGRA
        };
        EXPECT_EQ(pixel(at)[2], 255);
        EXPECT_EQ(pixel(at)[1], 0);
        EXPECT_EQ(pixel(at)[0], 0);
        EXPECT_EQ(pixel(beyond)[1], 255); // white: the point covers its own pixels only
        EXPECT_EQ(display.isTurned(), orientation != InterfaceOrientation::Portrait);
    }
}

} // namespace
