#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// How a view draws the image: in its own colours, or as a template (its alpha filled with the
// view's tint colour).
enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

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
    // An image of exactly `size` points filled with the colour.
    static std::shared_ptr<const Image> solid(const Color& color, Size size, double scale = 1.0);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }
    // Size in points.
    double width() const { return pixelWidth() / m_scale; }
    double height() const { return pixelHeight() / m_scale; }
    Size size() const { return {width(), height()}; }

    // -- derived images. The pixels are shared where they do not change.
    // The same pixels at another scale.
    std::shared_ptr<const Image> withScale(double scale) const;
    // Redrawn stretched to exactly `size` points at `scale` (the aspect ratio is not kept).
    std::shared_ptr<const Image> resized(Size size, double scale) const;
    // The pixels of `pixelRect` (clamped to the image), at the same scale; null when nothing of
    // the image is inside the rectangle.
    std::shared_ptr<const Image> cropped(const Rect& pixelRect) const;
    // The largest centred part with the aspect ratio of `aspect`.
    std::shared_ptr<const Image> centreCropped(Size aspect) const;
    // The colour wherever the image has ink, with the image's alpha.
    std::shared_ptr<const Image> tinted(const Color& color) const;

    // -- stretching and rendering
    // Stretchable with the phone's cap widths: the caps keep their size, the one column after the
    // left cap and the one row below the top cap stretch; a cap of 0 stretches the whole axis.
    std::shared_ptr<const Image> stretchable(double leftCapWidth, double topCapHeight) const;
    // Stretchable with caps in points; the middle stretches.
    std::shared_ptr<const Image> withCapInsets(const EdgeInsets& insets) const;
    const EdgeInsets& capInsets() const { return m_capInsets; }
    bool isStretchable() const { return m_stretchable; }
    std::shared_ptr<const Image> withRenderingMode(ImageRenderingMode mode) const;
    ImageRenderingMode renderingMode() const { return m_renderingMode; }

    // JPEG with quality 0-100 (the phone's 0.85 is 85). Transparency is dropped.
    core::Result<core::Bytes> encodeJpeg(int quality) const;
    core::Result<core::Bytes> encodePng() const;

    cairo_surface_t* surface() const { return m_surface; }
    // The pixel at (x, y) as 0xAARRGGBB, un-premultiplied (tests, picture comparison).
    std::uint32_t pixel(int x, int y) const;

private:
    Image(cairo_surface_t* surface, double scale) : m_surface(surface), m_scale(scale) {}
    // A new image over the same pixels (another reference to the surface), same settings.
    std::shared_ptr<Image> sharingPixels() const;

    cairo_surface_t* m_surface; // owned; released in the destructor
    double m_scale;
    EdgeInsets m_capInsets;
    bool m_stretchable{false};
    ImageRenderingMode m_renderingMode{ImageRenderingMode::Automatic};
};

} // namespace gfx
