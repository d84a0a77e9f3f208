#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Geometry.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace bench_floor {

// Lines of text drawn the plainest way, for the floors of drawing benchmarks: one Pango layout per
// line in the project's font system, laid out once (one line, cut at the end to its width) and
// shown at its place at every frame. No views, no kept pixels.
class PlainLabels {
public:
    PlainLabels() = default;
    PlainLabels(const PlainLabels&) = delete;
    PlainLabels& operator=(const PlainLabels&) = delete;
    ~PlainLabels() {
        for (const Line& line : m_lines)
            g_object_unref(line.layout);
    }

    // `frame` in points, in the coordinates the frames are drawn in.
    void add(const std::string& text, const gfx::Font& font, const gfx::Color& color, const gfx::Rect& frame) {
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
        // Centred in its frame's height, as a label shows one line.
        const double y = frame.y() + (frame.height() - static_cast<double>(height) / PANGO_SCALE) / 2;
        m_lines.push_back({layout, color, frame.x(), y});
    }

    // Draws every line into the context, whose user space is in points.
    void draw(cairo_t* cr) const {
        const auto guard = gfx::FontSystem::shared().lock();
        for (const Line& line : m_lines) {
            cairo_set_source_rgba(cr, line.color.red, line.color.green, line.color.blue, line.color.alpha);
            cairo_move_to(cr, line.x, line.y);
            pango_cairo_show_layout(cr, line.layout);
        }
    }

    std::size_t size() const { return m_lines.size(); }

private:
    struct Line {
        PangoLayout* layout;
        gfx::Color color;
        double x;
        double y;
    };
    std::vector<Line> m_lines;
};

} // namespace bench_floor
