#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <initializer_list>
#include <string_view>

namespace art {

// The pen of the art tool: paths over the Cairo context of a gfx::Context, stroked with round caps
// and joins, with the coordinates that land strokes and edges on the pixel grid of the scale.
class Canvas final {
public:
    explicit Canvas(gfx::Context& context) : m_context(context) {}

    gfx::Context& context() { return m_context; }
    double scale() const { return m_context.scale(); }

    // -- the pixel grid of the scale
    // The nearest pixel edge.
    double snap(double value) const;
    // The centre of a line of the width whose edges fall on pixel edges, nearest to the value.
    double snapLine(double value, double width) const;
    // The rectangle with its edges on pixel edges.
    gfx::Rect snapRect(const gfx::Rect& rect) const;

    // -- paths (one at a time: a path is used by the next fill or stroke)
    void moveTo(gfx::Point p);
    void lineTo(gfx::Point p);
    void curveTo(gfx::Point c1, gfx::Point c2, gfx::Point to);
    // Degrees clockwise from three o'clock (y grows downwards).
    void arc(gfx::Point centre, double radius, double fromDegrees, double toDegrees);
    void arcNegative(gfx::Point centre, double radius, double fromDegrees, double toDegrees);
    void closePath();
    void polyline(std::initializer_list<gfx::Point> points, bool closed = false);
    void roundedRect(const gfx::Rect& rect, double radius);
    void circle(gfx::Point centre, double radius);

    void stroke(const gfx::Color& color, double width);
    void fill(const gfx::Color& color);
    // Makes the path's area transparent again (a gap cut through what is drawn).
    void clear();
    // Fills the path, then strokes the same path.
    void fillAndStroke(const gfx::Color& fillColor, const gfx::Color& strokeColor, double width);
    // Strokes the path dashed (lengths along the path: ink, then gap).
    void strokeDashed(const gfx::Color& color, double width, double ink, double gap);
    // Fills the path with a vertical gradient from `top` at y0 to `bottom` at y1.
    void fillVertical(double y0, const gfx::Color& top, double y1, const gfx::Color& bottom);

    // -- shortcuts
    void line(gfx::Point from, gfx::Point to, const gfx::Color& color, double width);
    // A border of the width drawn inside the rectangle.
    void borderInside(const gfx::Rect& rect, double radius, const gfx::Color& color, double width);
    // One line of text centred in the rectangle (by its ink box, so letters sit in the middle).
    void centredText(std::string_view text, const gfx::Rect& rect, const gfx::Font& font,
                     const gfx::Color& color);

private:
    gfx::Context& m_context;
};

} // namespace art
