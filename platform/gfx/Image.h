#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "platform/core/StopCheck.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// How a view draws the image: in its own colours, or as a template (its alpha filled with the
// view's tint colour).
enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

// How an image's stored pixels are turned to show it upright, as a camera records it: the stored
// picture turned half round (Down), a quarter anticlockwise (Left) or clockwise (Right), and the
// same four mirrored left to right.
enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// The orientation an EXIF orientation tag names (1 to 8); any other value is Up.
ImageOrientation imageOrientationFromExif(int value);
// The EXIF tag value (1 to 8) of an orientation.
int exifValue(ImageOrientation orientation);
// Whether the orientation turns the picture a quarter, so that its shown width is its stored height.
bool swapsSides(ImageOrientation orientation);
// Where each stored pixel position of a picture `storedSize` pixels large shows upright.
AffineTransform orientationTransform(ImageOrientation orientation, Size storedSize);

// A bitmap with a scale (pixels per point) and an orientation, held in a Cairo image surface
// (ARGB32, premultiplied). The stored pixels are as the source held them; the point size, drawing,
// redrawing to a size and encoding honour the orientation and show the picture upright. Images are
// shared as `std::shared_ptr<const Image>` and treated as immutable once made, so they can cross
// threads; drawing into a new image goes through a fresh one.
class Image final {
public:
    // A JPEG or PNG larger than this in either side is refused rather than decoded (pixels).
    static constexpr int kMaximumSide = 32767;
    // A JPEG or PNG with more pixels than this is refused (a 12000 x 9000 photograph is taken).
    static constexpr long long kMaximumPixels = 120'000'000;
    // A picture file larger than its largest decoded form is refused unread.
    static constexpr std::uint64_t kMaximumFileBytes = static_cast<std::uint64_t>(kMaximumPixels) * 4;
    static constexpr core::files::FileLimit kFileLimit{kMaximumFileBytes, "a picture file"};

    // Decodes JPEG or PNG bytes (told apart by their signature); a JPEG's EXIF orientation becomes
    // the image's (a damaged or missing EXIF block reads as Up). Errors name what was wrong.
    static core::Result<std::shared_ptr<const Image>> decode(core::ByteView bytes, double scale = 1.0);
    // Reads through readFile below, so only a picture file is ever read.
    static core::Result<std::shared_ptr<const Image>> load(const core::files::Path& path, double scale = 1.0);
    // The same for a file of the program's own that is only ever replaced whole, never cut short
    // in place (an installed template's pictures): its bytes are mapped in one go rather than
    // copied into new memory page by page. A file that could shrink while it is decoded (one of
    // the user's) is read with load.
    static core::Result<std::shared_ptr<const Image>> loadOwnFile(const core::files::Path& path,
                                                                  double scale = 1.0);
    // The bytes of a picture file: a regular file (links followed) no larger than
    // kMaximumFileBytes, read without waiting on a pipe or device. A larger one is the too-large
    // error of isTooLargeImageError.
    static core::Result<core::Bytes> readFile(const core::files::Path& path);
    // A new transparent image of the given pixel size, for drawing into.
    static std::shared_ptr<Image> create(int pixelWidth, int pixelHeight, double scale = 1.0);
    // Takes ownership of an ARGB32 Cairo image surface.
    static std::shared_ptr<Image> adopt(cairo_surface_t* surface, double scale = 1.0);
    // An image of exactly `size` points filled with the colour.
    static std::shared_ptr<const Image> solid(const Color& color, Size size, double scale = 1.0);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The stored pixels' size, before the orientation turns them.
    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }
    ImageOrientation orientation() const { return m_orientation; }
    // Size in points, upright: a quarter-turned picture's sides are swapped.
    double width() const { return (swapsSides(m_orientation) ? pixelHeight() : pixelWidth()) / m_scale; }
    double height() const { return (swapsSides(m_orientation) ? pixelWidth() : pixelHeight()) / m_scale; }
    Size size() const { return {width(), height()}; }

    // -- derived images. The pixels are shared where they do not change.
    // The same pixels at another scale.
    std::shared_ptr<const Image> withScale(double scale) const;
    // The same pixels shown in another orientation.
    std::shared_ptr<const Image> withOrientation(ImageOrientation orientation) const;
    // The picture's pixels turned upright, orientation Up (this image itself when it already is).
    std::shared_ptr<const Image> upright() const;
    // Redrawn upright, stretched to exactly `size` points at `scale` (the aspect ratio is not kept).
    std::shared_ptr<const Image> resized(Size size, double scale) const;
    // The stored pixels of `pixelRect` (clamped to the image), at the same scale and orientation;
    // null when nothing of the image is inside the rectangle.
    std::shared_ptr<const Image> cropped(const Rect& pixelRect) const;
    // The largest centred part of the upright picture with the aspect ratio of `aspect`.
    std::shared_ptr<const Image> centreCropped(Size aspect) const;
    // The colour wherever the image has ink, with the image's alpha.
    std::shared_ptr<const Image> tinted(const Color& color) const;
    // The stored pixels averaged two by two (an odd last row or column left out), at half the
    // scale and the same orientation, so that it shows at the same size in points: for drawing the
    // picture much smaller while it moves. Made when first asked and kept with this image; null
    // for a picture under two pixels either way.
    std::shared_ptr<const Image> halved() const;
    // The same pixels and settings through a Cairo surface of its own, holding `image` alive: for
    // drawing from on another thread while `image` is drawn from on this one (Cairo's objects are
    // not safe to use from two threads; the pixels, which no longer change, are only read).
    static std::shared_ptr<const Image> readableElsewhere(const std::shared_ptr<const Image>& image);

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

    // JPEG with quality 0-100 (the phone's 0.85 is 85), written upright. Transparency is dropped.
    core::Result<core::Bytes> encodeJpeg(int quality) const;
    // PNG, written upright.
    core::Result<core::Bytes> encodePng() const;
    // PNG, written upright in a fraction of encodePng's time (each row filtered against the one
    // above and Huffman-coded only: a camera photograph in about a quarter of the time, for a few
    // percent more bytes), for a picture handed to another program while it waits. An opaque
    // picture is written as RGB, any other with straight alpha.
    core::Result<core::Bytes> encodePngQuickly(const core::StopCheck& stopped = {}) const;

    // The stored pixels.
    cairo_surface_t* surface() const { return m_surface; }
    // Whether every stored pixel is opaque: a picture without alpha, or one whose alpha is full
    // everywhere (looked at once, the first time asked). The pixels must no longer change.
    bool isOpaque() const;
    // The stored pixel at (x, y) as 0xAARRGGBB, un-premultiplied (tests, picture comparison).
    std::uint32_t pixel(int x, int y) const;

private:
    Image(cairo_surface_t* surface, double scale) : m_surface(surface), m_scale(scale) {}
    // A new image over the same pixels (another reference to the surface), same settings.
    std::shared_ptr<Image> sharingPixels() const;
    // Its caps, rendering mode, orientation and known opacity become the other's.
    void takeSettingsOf(const Image& other);

    cairo_surface_t* m_surface; // owned; released in the destructor
    double m_scale;
    EdgeInsets m_capInsets;
    bool m_stretchable{false};
    ImageRenderingMode m_renderingMode{ImageRenderingMode::Automatic};
    ImageOrientation m_orientation{ImageOrientation::Up};
    // Whether the pixels were found opaque: not looked at yet, or the answer.
    enum class Opacity : std::uint8_t { Unknown, Opaque, Translucent };
    mutable std::atomic<Opacity> m_opacity{Opacity::Unknown};
    mutable std::once_flag m_halvedOnce;
    mutable std::shared_ptr<const Image> m_halved;
};

} // namespace gfx
