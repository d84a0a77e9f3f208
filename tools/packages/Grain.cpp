/*
 * Copies a picture's pixels into a new image, then shifts the colours of a random share of the
 * opaque ones in the copy, leaving the source as it was. The random numbers start from the seed
 * and are drawn in row order, so picture, amount and seed together fix the result. Cairo is told
 * to flush before the direct access to pixel memory and that the target changed after it.
 */
#include "tools/packages/Grain.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace packages {

std::shared_ptr<gfx::Image> Grain::appliedTo(const gfx::Image& image) const {
    auto copy = gfx::Image::create(image.pixelWidth(), image.pixelHeight(), image.scale());
    cairo_surface_t* source = image.surface();
    cairo_surface_t* target = copy->surface();
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    const int stride = cairo_image_surface_get_stride(source);
    const int height = image.pixelHeight();
    const int width = image.pixelWidth();
    const unsigned char* from = cairo_image_surface_get_data(source);
    unsigned char* to = cairo_image_surface_get_data(target);
    // The copy below moves whole rows, padding included, so both strides must agree; otherwise the
    // new image is returned as created.
    if (!from || !to || stride != cairo_image_surface_get_stride(target))
        return copy;
    std::memcpy(to, from, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    const double amount = std::clamp(m_amount, 0.0, kMaximum);
    // A threshold out of 256: amount 0.5 gives 128, so about half the opaque pixels pass the
    // top-byte test, and from 1 upwards all do.
    const auto density = static_cast<std::uint32_t>(std::min(amount, 1.0) * 256);
    // The largest shared shift, 3 up to amount 1 and 12 at 2; amount 1.5 rounds 4.5 to 5 and gives
    // 8.
    const int span = 3 + static_cast<int>(std::lround(std::max(0.0, amount - 1) * 9));
    if (density > 0) {
        std::uint32_t state = m_seed * 747796405u + 2891336453u;
        // Xorshift never leaves zero, so a zero state would darken every opaque pixel by the same
        // shift.
        if (state == 0)
            state = 1;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        const int levels = 2 * span + 1;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = row[x];
                if ((pixel >> 24) != 0xFF)
                    continue; // clear and soft edges keep their pixels
                const std::uint32_t r = next();
                if ((r >> 24) >= density)
                    continue;
                int channel[3] = {static_cast<int>((pixel >> 16) & 0xFF),
                                  static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
                // One shared shift and a smaller one per component, so the grain is mostly grey.
                const int shared = static_cast<int>(r % static_cast<std::uint32_t>(levels)) - span;
                for (int c = 0; c < 3; ++c) {
                    // Each component takes its remainder from other bits of the same number,
                    // giving -1, 0 or 1.
                    const int own = static_cast<int>((r >> (8 + 6 * c)) % 3u) - 1;
                    channel[c] = std::clamp(channel[c] + shared + own, 0, 255);
                }
                row[x] = 0xFF000000u | (static_cast<std::uint32_t>(channel[0]) << 16) |
                         (static_cast<std::uint32_t>(channel[1]) << 8) |
                         static_cast<std::uint32_t>(channel[2]);
            }
        }
    }
    cairo_surface_mark_dirty(target);
    return copy;
}

} // namespace packages
