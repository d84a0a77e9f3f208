#pragma once

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>

// Pictures a floor composes, made once from the product's own views.
namespace bench_floor {

// A copy of the picture's pixels, the caller's to destroy.
inline cairo_surface_t* copyOf(const gfx::Image& image) {
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight());
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, const_cast<gfx::Image&>(image).surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

// Pixels, the owner's to destroy, and where they lie (device pixels).
struct PlacedPicture {
    cairo_surface_t* pixels{nullptr};
    double x{0}, y{0};
};

// A copy of the picture's part that holds ink, and where it lies in the picture.
inline PlacedPicture inkedPart(const gfx::Image& image) {
    int left = image.pixelWidth(), top = image.pixelHeight(), right = -1, bottom = -1;
    for (int py = 0; py < image.pixelHeight(); ++py)
        for (int px = 0; px < image.pixelWidth(); ++px)
            if (image.pixel(px, py) >> 24) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
    if (right < 0)
        left = top = right = bottom = 0;
    cairo_surface_t* part =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left + 1, bottom - top + 1);
    cairo_t* cr = cairo_create(part);
    cairo_set_source_surface(cr, const_cast<gfx::Image&>(image).surface(), -left, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    return {part, static_cast<double>(left), static_cast<double>(top)};
}

// The first blur view below the view, depth first; null when there is none.
inline std::shared_ptr<ui::BlurView> blurViewIn(const ui::View& view) {
    for (const auto& child : view.subviews()) {
        if (auto blur = std::dynamic_pointer_cast<ui::BlurView>(child))
            return blur;
        if (auto found = blurViewIn(*child))
            return found;
    }
    return nullptr;
}

// The view drawn once, and where it lies in the window.
inline PlacedPicture pictureOf(ui::View& view, double scale) {
    const gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    return {copyOf(*ui::Renderer::render(view, scale)), frame.x() * scale, frame.y() * scale};
}

// The view drawn once with `above` points of room over it, for a view whose drawing reaches up out
// of its bounds (a bar's fill under the status band); the caller's to destroy.
inline cairo_surface_t* copyReachingUp(ui::View& view, double above, double scale) {
    const gfx::Size size = view.bounds().size;
    const auto image =
        gfx::Image::create(static_cast<int>(std::lround(size.width * scale)),
                           static_cast<int>(std::lround((size.height + above) * scale)), scale);
    {
        gfx::Context context(*image);
        context.translate(0, above);
        ui::Renderer::draw(view, context);
    }
    return copyOf(*image);
}

} // namespace bench_floor
