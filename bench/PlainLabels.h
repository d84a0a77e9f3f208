#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Geometry.h"

#include <cairo.h>
#include <cmath>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace bench_floor {

// Lines of text drawn the plainest way, for the floors of drawing benchmarks: one Pango layout per
// line in the project's font system (one line, cut at the end to its width, aligned in it), drawn
// once into pixels of its own at the frames' scale, as a label keeps what it drew; a frame composes
// only the inked pixels of each line, as the labels' kept content does. No views.
class PlainLabels {
public:
    explicit PlainLabels(double scale) : m_scale(scale) {}
    PlainLabels(const PlainLabels&) = delete;
    PlainLabels& operator=(const PlainLabels&) = delete;
    ~PlainLabels() {
        for (const Line& line : m_lines)
            cairo_surface_destroy(line.pixels);
    }

    // `frame` in points, in the coordinates the frames are drawn in.
    void add(const std::string& text, const gfx::Font& font, const gfx::Color& color, const gfx::Rect& frame,
             gfx::TextAlignment alignment = gfx::TextAlignment::Left) {
        auto& fonts = gfx::FontSystem::shared();
        const auto guard = fonts.lock();
        PangoLayout* layout = pango_layout_new(fonts.context());
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoFontDescription* description = gfx::FontSystem::describe(font);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        pango_layout_set_width(layout, static_cast<int>(frame.width() * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_alignment(layout, alignment == gfx::TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                           : alignment == gfx::TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                    : PANGO_ALIGN_LEFT);
        PangoRectangle ink{}, logical{};
        pango_layout_get_extents(layout, &ink, &logical);
        // Centred in its frame's height, as a label shows one line.
        const double lineHeight = static_cast<double>(logical.height) / PANGO_SCALE;
        const double y = frame.y() + (frame.height() - lineHeight) / 2;
        const auto points = [](int pango) { return static_cast<double>(pango) / PANGO_SCALE; };
        const double left = std::floor((frame.x() + points(ink.x)) * m_scale);
        const double top = std::floor((y + points(ink.y)) * m_scale);
        const double right = std::ceil((frame.x() + points(ink.x + ink.width)) * m_scale);
        const double bottom = std::ceil((y + points(ink.y + ink.height)) * m_scale);
        if (right > left && bottom > top) {
            cairo_surface_t* pixels = cairo_image_surface_create(
                CAIRO_FORMAT_ARGB32, static_cast<int>(right - left), static_cast<int>(bottom - top));
            cairo_t* cr = cairo_create(pixels);
            cairo_translate(cr, -left, -top);
            cairo_scale(cr, m_scale, m_scale);
            cairo_move_to(cr, frame.x(), y);
            cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
            pango_cairo_show_layout(cr, layout);
            cairo_destroy(cr);
            m_lines.push_back({pixels, left, top});
        }
        g_object_unref(layout);
    }

    // Composes every line into the context, whose user space is in device pixels.
    void draw(cairo_t* cr) const {
        for (const Line& line : m_lines) {
            cairo_set_source_surface(cr, line.pixels, line.x, line.y);
            cairo_paint(cr);
        }
    }

    std::size_t size() const { return m_lines.size(); }

private:
    struct Line {
        cairo_surface_t* pixels;
        double x; // device pixels
        double y;
    };
    double m_scale;
    std::vector<Line> m_lines;
};

} // namespace bench_floor
