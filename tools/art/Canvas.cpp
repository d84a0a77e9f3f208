/*
 * Builds paths on the Cairo context of a gfx::Context and paints them. The current path lives in
 * Cairo, not in Canvas: path methods add to it, and a fill, stroke or clear uses it up. Line
 * width, caps, dashes and fill rule also stay in the context between calls, so the painting
 * methods set what they depend on. Colours are multiplied by the context's alpha at the moment of
 * painting.
 */
#include "tools/art/Canvas.h"

#include "platform/gfx/FontSystem.h"

#include <cairo.h>
#include <cmath>
#include <numbers>
#include <pango/pangocairo.h>
#include <string>

namespace art {

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Alphas multiply: a colour at 0.5 in a context at 0.5 paints at 0.25.
void setSource(cairo_t* cr, const gfx::Color& color, double alpha) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * alpha);
}

} // namespace

// At scale 2, 10.3 becomes 20.6 pixels, rounds to 21 and returns 10.5.
double Canvas::snap(double value) const {
    return std::round(value * scale()) / scale();
}

// The width is rounded to whole pixels, at least one, and then the left edge is rounded. A 1-point
// line at 10 gets its centre at 10.5 at scale 1, but stays at 10 at scale 2, where it is two
// pixels wide.
double Canvas::snapLine(double value, double width) const {
    const double pixels = std::max(1.0, std::round(width * scale()));
    const double leftEdge = std::round(value * scale() - pixels / 2);
    return (leftEdge + pixels / 2) / scale();
}

// Rounds both edges rather than the width, so rectangles sharing an edge still meet. The width can
// change by a pixel, and a very thin rectangle can shrink to nothing.
gfx::Rect Canvas::snapRect(const gfx::Rect& rect) const {
    const double x0 = snap(rect.minX());
    const double y0 = snap(rect.minY());
    return {x0, y0, snap(rect.maxX()) - x0, snap(rect.maxY()) - y0};
}

void Canvas::moveTo(gfx::Point p) {
    cairo_move_to(m_context.cairo(), p.x, p.y);
}

void Canvas::lineTo(gfx::Point p) {
    cairo_line_to(m_context.cairo(), p.x, p.y);
}

void Canvas::curveTo(gfx::Point c1, gfx::Point c2, gfx::Point to) {
    cairo_curve_to(m_context.cairo(), c1.x, c1.y, c2.x, c2.y, to.x, to.y);
}

// Cairo joins an existing current point to the start of the arc with a straight line, which lets
// arcs continue an outline.
void Canvas::arc(gfx::Point centre, double radius, double fromDegrees, double toDegrees) {
    cairo_arc(m_context.cairo(), centre.x, centre.y, radius, radians(fromDegrees), radians(toDegrees));
}

void Canvas::arcNegative(gfx::Point centre, double radius, double fromDegrees, double toDegrees) {
    cairo_arc_negative(m_context.cairo(), centre.x, centre.y, radius, radians(fromDegrees),
                       radians(toDegrees));
}

void Canvas::closePath() {
    cairo_close_path(m_context.cairo());
}

// Starts with a move, so it is not joined to whatever is already in the path.
void Canvas::polyline(std::initializer_list<gfx::Point> points, bool closed) {
    bool first = true;
    for (const auto& p : points) {
        if (first)
            moveTo(p);
        else
            lineTo(p);
        first = false;
    }
    if (closed)
        closePath();
}

void Canvas::roundedRect(const gfx::Rect& rect, double radius) {
    cairo_t* cr = m_context.cairo();
    // At most half the shorter side: a radius of 20 on 36 x 24 becomes 12.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (r <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    // Without a new sub-path, a line would run from the previous current point to the first arc.
    // The arcs go clockwise from the top right, and Cairo adds the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, rect.maxX() - r, rect.minY() + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, rect.maxX() - r, rect.maxY() - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, rect.minX() + r, rect.maxY() - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, rect.minX() + r, rect.minY() + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void Canvas::circle(gfx::Point centre, double radius) {
    cairo_new_sub_path(m_context.cairo());
    cairo_arc(m_context.cairo(), centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(m_context.cairo());
}

void Canvas::stroke(const gfx::Color& color, double width) {
    cairo_t* cr = m_context.cairo();
    setSource(cr, color, m_context.alpha());
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Dashes persist in the context, so a solid line has to switch them off.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
}

void Canvas::fill(const gfx::Color& color) {
    cairo_t* cr = m_context.cairo();
    setSource(cr, color, m_context.alpha());
    // With the winding rule, overlapping shapes drawn in the same direction merge. A hole needs an
    // inner outline running the other way.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void Canvas::clear() {
    cairo_t* cr = m_context.cairo();
    // Keeps the CLEAR operator from leaking into later drawing.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Canvas::fillAndStroke(const gfx::Color& fillColor, const gfx::Color& strokeColor, double width) {
    cairo_t* cr = m_context.cairo();
    setSource(cr, fillColor, m_context.alpha());
    // Preserves the path for stroke(), which then consumes it. The stroke is centred on the
    // outline, so its inner half covers the fill's edge.
    cairo_fill_preserve(cr);
    stroke(strokeColor, width);
}

void Canvas::strokeDashed(const gfx::Color& color, double width, double ink, double gap) {
    cairo_t* cr = m_context.cairo();
    const double dashes[] = {ink, gap};
    setSource(cr, color, m_context.alpha());
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Round caps lengthen each dash by half the width at both ends: ink 4 and gap 4 at width 2
    // look like 6 and 2.
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Canvas::fillVertical(double y0, const gfx::Color& top, double y1, const gfx::Color& bottom) {
    cairo_t* cr = m_context.cairo();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    const double a = m_context.alpha();
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.red, top.green, top.blue, top.alpha * a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.red, bottom.green, bottom.blue, bottom.alpha * a);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(pattern);
}

void Canvas::line(gfx::Point from, gfx::Point to, const gfx::Color& color, double width) {
    moveTo(from);
    lineTo(to);
    stroke(color, width);
}

// A stroke straddles its path, so the path moves in by half the width and the radius shrinks with
// it. For radius 3 and width 1 the path has radius 2.5 and the outer edge keeps 3.
void Canvas::borderInside(const gfx::Rect& rect, double radius, const gfx::Color& color, double width) {
    const gfx::Rect inner = rect.insetBy(width / 2, width / 2);
    roundedRect(inner, std::max(0.0, radius - width / 2));
    stroke(color, width);
}

void Canvas::centredText(std::string_view text, const gfx::Rect& rect, const gfx::Font& font,
                         const gfx::Color& color) {
    auto& fonts = gfx::FontSystem::shared();
    // Held until return, since the Pango context is shared.
    const auto lock = fonts.lock();
    cairo_t* cr = m_context.cairo();
    PangoLayout* layout = pango_layout_new(fonts.context());
    PangoFontDescription* description = gfx::FontSystem::describe(font);
    pango_layout_set_font_description(layout, description);
    // The length is in bytes, not letters: "П1" is 3.
    pango_layout_set_text(layout, std::string(text).c_str(), static_cast<int>(text.size()));
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const double inkX = ink.x / double(PANGO_SCALE), inkY = ink.y / double(PANGO_SCALE);
    const double inkW = ink.width / double(PANGO_SCALE), inkH = ink.height / double(PANGO_SCALE);
    cairo_save(cr);
    // The ink may start away from the layout's origin, so that offset is subtracted. With the
    // middle at 18, ink 10 wide starting at 1 puts the origin at 12 and the ink from 13 to 23.
    cairo_move_to(cr, rect.midX() - inkW / 2 - inkX, rect.midY() - inkH / 2 - inkY);
    setSource(cr, color, m_context.alpha());
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    pango_font_description_free(description);
    g_object_unref(layout);
}

} // namespace art
