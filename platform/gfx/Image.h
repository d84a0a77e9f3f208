#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// A bitmap with a scale (pixels per point), held in a Cairo image surface (ARGB32, premultiplied).
// Images are shared as `std::shared_ptr<const Image>` and treated as immutable once made, so they
// can cross threads; drawing into a new image goes through a fresh one.
class Image final {
public:
    // Decodes JPEG or PNG bytes (told apart by their signature). Errors name what was wrong.
    static core::Result<std::shared_ptr<const Image>> decode(core::ByteView bytes, double scale = 1.0);
    static core::Result<std::shared_ptr<const Image>> load(const core::files::Path& path, double scale = 1.0);
    // A new transparent image of the given pixel size, for drawing into.
    static std::shared_ptr<Image> create(int pixelWidth, int pixelHeight, double scale = 1.0);
    // Takes ownership of an ARGB32 Cairo image surface.
    static std::shared_ptr<Image> adopt(cairo_surface_t* surface, double scale = 1.0);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }
    // Size in points.
    double width() const { return pixelWidth() / m_scale; }
    double height() const { return pixelHeight() / m_scale; }

    // JPEG with quality 0-100 (the phone's 0.85 is 85). Transparency is dropped.
    core::Result<core::Bytes> encodeJpeg(int quality) const;
    core::Result<core::Bytes> encodePng() const;

    cairo_surface_t* surface() const { return m_surface; }
    // The pixel at (x, y) as 0xAARRGGBB, un-premultiplied (tests, picture comparison).
    std::uint32_t pixel(int x, int y) const;

private:
    Image(cairo_surface_t* surface, double scale) : m_surface(surface), m_scale(scale) {}

    cairo_surface_t* m_surface; // owned; released in the destructor
    double m_scale;
};

} // namespace gfx
