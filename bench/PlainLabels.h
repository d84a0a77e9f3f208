#pragma once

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
// line in the project's font system (one line, cut at the end to its width), drawn once into
// pixels of its own at the frames' scale, as a label keeps what it drew; a frame composes those
// pixels at their places. No views.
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
    void add(const std::string& text, const gfx::Font& font, const gfx::Color& color,
             const gfx::Rect& frame) {
        auto& fonts = gfx::FontSystem::shared();
        const auto guard = fonts.lock();
        PangoLayout* layout = pango_layout_new(fonts.context());
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoFontDescription* description = gfx::FontSystem::describe(font);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        pango_layout_set_width(layout, static_cast<int>(frame.width() * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        int width = 0, height = 0;
        pango_layout_get_size(layout, &width, &height);
        const double lineHeight = static_cast<double>(height) / PANGO_SCALE;
        cairo_surface_t* pixels = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(frame.width() * m_scale)),
            static_cast<int>(std::ceil(lineHeight * m_scale)));
        cairo_t* cr = cairo_create(pixels);
        cairo_scale(cr, m_scale, m_scale);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        g_object_unref(layout);
        // Centred in its frame's height, as a label shows one line; on whole device pixels.
        const double y = frame.y() + (frame.height() - lineHeight) / 2;
        m_lines.push_back({pixels, std::round(frame.x() * m_scale), std::round(y * m_scale)});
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
