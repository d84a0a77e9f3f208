#pragma once

// Pictures like a phone camera's: 4032 x 3024, a page on a desk lit from one corner, with sensor
// noise in every pixel, JPEG at quality 92 (about 5 MB each, as a camera writes them). Flat
// drawn pictures compress far better and decode faster than this.
#include "platform/core/Bytes.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <cairo.h>
#include <cstddef>
#include <cstdint>

namespace camera_photo {

constexpr int kPhotoWidth = 4032;
constexpr int kPhotoHeight = 3024;
constexpr int kPhotoQuality = 92;

// The photograph of a seed; different seeds differ in noise and tint.
inline core::Bytes cameraPhotoJpeg(std::uint32_t seed) {
    auto image = gfx::Image::create(kPhotoWidth, kPhotoHeight);
    cairo_surface_t* surface = image->surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t state = seed * 2654435761u + 1u;
    const auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % 45) - 22;
    };
    const int tint = static_cast<int>(seed % 5) * 9;
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < kPhotoWidth; ++x) {
            // A page lying on a darker desk, lit from one corner.
            const bool page = x > 500 && x < 3500 && y > 300 && y < 2700;
            const int light = 60 - (x + y) / 120;
            const int base = page ? 205 + light / 2 : 95 + light;
            const auto channel = [&](int offset) { return std::clamp(base + offset + noise(), 0, 255); };
            const int r = channel(tint), g = channel(0), b = channel(-tint);
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
                     static_cast<std::uint32_t>(b);
        }
    }
    cairo_surface_mark_dirty(surface);
    auto jpeg = image->encodeJpeg(kPhotoQuality);
    return jpeg.ok() ? *jpeg : core::Bytes{};
}

} // namespace camera_photo
