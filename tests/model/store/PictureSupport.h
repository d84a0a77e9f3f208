#pragma once

#include "platform/gfx/Image.h"

#include <cairo.h>
#include <memory>

namespace storetest {

// A picture of the given size: left half red, right half blue.
inline std::shared_ptr<const gfx::Image> twoColourPicture(int width, int height) {
    auto image = gfx::Image::create(width, height);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, width / 2.0, height);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, width / 2.0, 0, width / 2.0, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image->surface());
    return image;
}

} // namespace storetest
