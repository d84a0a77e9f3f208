/*
 * Compares two images byte by byte through their cairo surfaces and keeps the worst difference
 * found.
 */
#include "ImageDifference.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>

namespace dvtest {

int largestDifference(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return 255;
    // Cairo may hold drawing back, so without the flushes the bytes read below could be stale.
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        // Rows start at each image's own stride, which may exceed width * 4.
        const unsigned char* ra =
            cairo_image_surface_get_data(a.surface()) + y * cairo_image_surface_get_stride(a.surface());
        const unsigned char* rb =
            cairo_image_surface_get_data(b.surface()) + y * cairo_image_surface_get_stride(b.surface());
        for (int x = 0; x < a.pixelWidth() * 4; ++x)
            worst = std::max(worst, std::abs(int(ra[x]) - int(rb[x])));
    }
    return worst;
}

} // namespace dvtest
