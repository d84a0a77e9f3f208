#include "platform/gfx/Context.h"

#include "platform/gfx/PixelMemory.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {
namespace {

cairo_matrix_t toCairo(const AffineTransform& t) {
    return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

// A layer drawn into pixels of its own: the context it is composited into, and where.
struct LayerTarget {
    cairo_t* outer;
    cairo_surface_t* pixels;
    int left;
    int top;
    int width;
    int height;
};
cairo_user_data_key_t g_layerTargetKey;

// The pixels of the last layers, kept for the next layers of their size or a little smaller on this
// thread. A view faded at every frame of an animation (a screen fading out, a document shrinking
// away as it fades) takes a layer of the same size or a shrinking one at every frame, and a buffer
// of a megabyte or more would be mapped anew, page by page, each time.
class SpareLayers final {
public:
    ~SpareLayers() {
        for (cairo_surface_t* pixels : m_pixels)
            cairo_surface_destroy(pixels);
    }
    // Pixels of at least the size, transparent in its top left width by height: reused when a
    // spare one is no more than twice as large (a layer that shrinks with a zoom takes the last
    // frame's), new otherwise. The layer is cut to that corner.
    cairo_surface_t* take(int width, int height) {
        auto best = m_pixels.end();
        const double area = static_cast<double>(width) * height;
        for (auto it = m_pixels.begin(); it != m_pixels.end(); ++it) {
            const int w = cairo_image_surface_get_width(*it), h = cairo_image_surface_get_height(*it);
            if (w < width || h < height || static_cast<double>(w) * h > 2 * area)
                continue;
            if (best == m_pixels.end() ||
                w * h < cairo_image_surface_get_width(*best) * cairo_image_surface_get_height(*best))
                best = it;
        }
        if (best == m_pixels.end())
            return createImageSurface(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_t* pixels = *best;
        m_pixels.erase(best);
        cairo_surface_flush(pixels);
        unsigned char* data = cairo_image_surface_get_data(pixels);
        const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(pixels));
        const auto row = static_cast<std::size_t>(width) * 4;
        if (row == stride)
            std::memset(data, 0, stride * static_cast<std::size_t>(height));
        else
            for (int y = 0; y < height; ++y)
                std::memset(data + stride * static_cast<std::size_t>(y), 0, row);
        cairo_surface_mark_dirty(pixels);
        return pixels;
    }
    void giveBack(cairo_surface_t* pixels) {
        m_pixels.push_back(pixels);
        if (m_pixels.size() > kKept) {
            cairo_surface_destroy(m_pixels.front());
            m_pixels.erase(m_pixels.begin());
        }
    }

private:
    static constexpr std::size_t kKept = 2;
    std::vector<cairo_surface_t*> m_pixels;
};

SpareLayers& spareLayers() {
    thread_local SpareLayers spare;
    return spare;
}

thread_local std::uint64_t g_layerPixels = 0;
thread_local std::uint64_t g_repeatPixelsFiltered = 0;

// One whole period of a repeated picture in the target's device pixels: where it starts and its
// size. A picture drawn scaled and repeated is sampled through a filter at every pixel it covers
// (Pixman's filtered fetch of a repeated picture: a tablet's footer strip at a quarter of its
// pixels took 17 ms); drawn once over one period, the copies of that are the same pixels.
struct DevicePeriod {
    int left;
    int top;
    int width;
    int height;
};

// The picture's pixels (`pattern` maps user space to them) to the context's device pixels.
std::optional<cairo_matrix_t> pictureToDevice(cairo_t* cr, const cairo_matrix_t& pattern) {
    cairo_matrix_t toDevice = pattern;
    if (cairo_matrix_invert(&toDevice) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_multiply(&toDevice, &toDevice, &ctm);
    return toDevice;
}

// Whether the picture's pixels land one to one on the device's (upright or in quarter turns):
// drawn as a copy, through no filter.
bool isPlainCopy(cairo_t* cr, const cairo_matrix_t& pattern) {
    const auto toDevice = pictureToDevice(cr, pattern);
    if (!toDevice)
        return false;
    const auto unit = [](double a, double b) {
        return (std::abs(std::abs(a) - 1) < 1e-9 && std::abs(b) < 1e-9) ||
               (std::abs(a) < 1e-9 && std::abs(std::abs(b) - 1) < 1e-9);
    };
    return unit(toDevice->xx, toDevice->xy) && unit(toDevice->yx, toDevice->yy);
}

// The period of a picture of `width` x `height` pixels repeated through `pattern` on a context:
// known when its steps across and down land on whole device pixels along the device's axes (a
// scale, a quarter turn) and the target's pixels lie on whole device pixels too.
std::optional<DevicePeriod> devicePeriod(cairo_t* cr, const cairo_matrix_t& pattern, int width, int height) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1 || offsetX != std::round(offsetX) || offsetY != std::round(offsetY))
        return std::nullopt;
    const auto toDevice = pictureToDevice(cr, pattern);
    if (!toDevice)
        return std::nullopt;
    double acrossX = width, acrossY = 0, downX = 0, downY = height;
    cairo_matrix_transform_distance(&*toDevice, &acrossX, &acrossY);
    cairo_matrix_transform_distance(&*toDevice, &downX, &downY);
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-9; };
    if (!whole(acrossX) || !whole(acrossY) || !whole(downX) || !whole(downY))
        return std::nullopt;
    const bool alongTheAxes = (std::lround(acrossY) == 0 && std::lround(downX) == 0) ||
                              (std::lround(acrossX) == 0 && std::lround(downY) == 0);
    const long periodX = std::lround(std::abs(acrossX) + std::abs(downX));
    const long periodY = std::lround(std::abs(acrossY) + std::abs(downY));
    if (!alongTheAxes || periodX <= 0 || periodY <= 0 || periodX > 4096 || periodY > 4096)
        return std::nullopt;
    double originX = 0, originY = 0;
    cairo_matrix_transform_point(&*toDevice, &originX, &originY);
    return DevicePeriod{static_cast<int>(std::floor(originX)), static_cast<int>(std::floor(originY)),
                        static_cast<int>(periodX), static_cast<int>(periodY)};
}

// The box of the context's clip in device pixels.
struct DeviceBox {
    double left{0};
    double top{0};
    double right{0};
    double bottom{0};
    double area() const { return (right - left) * (bottom - top); }
};

DeviceBox deviceClipBox(cairo_t* cr) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_identity_matrix(cr);
    DeviceBox box;
    cairo_clip_extents(cr, &box.left, &box.top, &box.right, &box.bottom);
    cairo_set_matrix(cr, &ctm);
    return box;
}

struct SurfaceReleaser {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using OwnedSurface = std::unique_ptr<cairo_surface_t, SurfaceReleaser>;

// The pattern drawn over one period of it, as the context would draw it there.
OwnedSurface periodDrawn(cairo_t* cr, cairo_pattern_t* pattern, const DevicePeriod& period) {
    OwnedSurface tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, period.width, period.height));
    cairo_t* tileCr = cairo_create(tile.get());
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    ctm.x0 -= period.left;
    ctm.y0 -= period.top;
    cairo_set_matrix(tileCr, &ctm);
    cairo_set_source(tileCr, pattern);
    cairo_set_operator(tileCr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(tileCr);
    cairo_destroy(tileCr);
    cairo_surface_flush(tile.get());
    return tile;
}

} // namespace

std::uint64_t layerPixelsOnThisThread() {
    return g_layerPixels;
}

std::uint64_t repeatedPixelsFilteredOnThisThread() {
    return g_repeatPixelsFiltered;
}

Context::Context(Image& target) : m_cr(cairo_create(target.surface())), m_scale(target.scale()) {
    cairo_scale(m_cr, m_scale, m_scale);
}

Context::Context(cairo_t* cr, double scale) : m_cr(cairo_reference(cr)), m_scale(scale) {}

Context::~Context() {
    while (!m_layerAlpha.empty())
        endTransparencyLayer();
    cairo_destroy(m_cr);
}

void Context::save() {
    cairo_save(m_cr);
    m_alpha.push_back(m_alpha.back());
}

void Context::restore() {
    if (m_alpha.size() <= 1)
        return; // unbalanced restore: a programmer error that must not corrupt the context
    cairo_restore(m_cr);
    m_alpha.pop_back();
}

void Context::translate(double dx, double dy) {
    cairo_translate(m_cr, dx, dy);
}

void Context::scaleBy(double sx, double sy) {
    cairo_scale(m_cr, sx, sy);
}

void Context::rotate(double radians) {
    cairo_rotate(m_cr, radians);
}

void Context::concat(const AffineTransform& transform) {
    const cairo_matrix_t m = toCairo(transform);
    cairo_transform(m_cr, &m);
}

AffineTransform Context::transform() const {
    // Report the transform in points: without the device scale.
    return deviceTransform().concatenated(AffineTransform::scale(1 / m_scale, 1 / m_scale));
}

AffineTransform Context::deviceTransform() const {
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Context::clipToRect(const Rect& rect) {
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(m_cr);
}

void Context::roundedRectPath(const Rect& r, double radius) {
    const Rect rect = r.standardized();
    radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    const double left = rect.minX(), right = rect.maxX(), top = rect.minY(), bottom = rect.maxY();
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, right - radius, top + radius, radius, -M_PI / 2, 0);
    cairo_arc(m_cr, right - radius, bottom - radius, radius, 0, M_PI / 2);
    cairo_arc(m_cr, left + radius, bottom - radius, radius, M_PI / 2, M_PI);
    cairo_arc(m_cr, left + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void Context::clipToRoundedRect(const Rect& rect, double radius) {
    roundedRectPath(rect, radius);
    cairo_clip(m_cr);
}

Rect Context::clipBounds() const {
    double x1, y1, x2, y2;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1)
        return Rect::null();
    return Rect(x1, y1, x2 - x1, y2 - y1);
}

void Context::setAlpha(double alpha) {
    m_alpha.back() *= std::clamp(alpha, 0.0, 1.0);
}

void Context::beginTransparencyLayer(double alpha, const std::optional<Rect>& reach) {
    // Saved here and restored once the layer is composited, with the clip to the reach: a layer
    // is as large as the clip, and clearing and composing a whole target for a small view is
    // most of the cost of a faded rule.
    cairo_save(m_cr);
    if (reach) {
        cairo_matrix_t m;
        cairo_get_matrix(m_cr, &m);
        const AffineTransform device{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
        const Rect box = device.apply(*reach);
        // Whole pixels, so that the pixels inside are drawn exactly as without the clip.
        const double left = std::floor(box.minX()), top = std::floor(box.minY());
        const double right = std::ceil(box.maxX()), bottom = std::ceil(box.maxY());
        cairo_identity_matrix(m_cr);
        cairo_rectangle(m_cr, left, top, right - left, bottom - top);
        cairo_set_matrix(m_cr, &m);
        cairo_clip(m_cr);
    }
    m_layerAlpha.push_back(std::clamp(alpha, 0.0, 1.0));
    m_alpha.push_back(1.0); // the layer's alpha is applied once, when it is composited
    // The layer holds the whole device pixels of the clip, in pixels of its own (reused from an
    // earlier layer of the same size), drawn through a context of its own with the same mapping.
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    const DeviceBox clip = deviceClipBox(m_cr);
    const int left = static_cast<int>(std::floor(clip.left)), top = static_cast<int>(std::floor(clip.top));
    const int width = static_cast<int>(std::ceil(clip.right)) - left;
    const int height = static_cast<int>(std::ceil(clip.bottom)) - top;
    if (width <= 0 || height <= 0) {
        cairo_push_group(m_cr); // nothing shows: Cairo's own empty group
        return;
    }
    g_layerPixels += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    cairo_surface_t* pixels = spareLayers().take(width, height);
    // The device pixels of the target, shifted to the layer's corner.
    cairo_surface_set_device_offset(pixels, -left, -top);
    cairo_t* layer = cairo_create(pixels);
    // Reused pixels may be larger: the layer is its corner alone.
    cairo_rectangle(layer, left, top, width, height);
    cairo_clip(layer);
    cairo_set_matrix(layer, &m);
    cairo_set_user_data(layer, &g_layerTargetKey, new LayerTarget{m_cr, pixels, left, top, width, height},
                        [](void* target) { delete static_cast<LayerTarget*>(target); });
    m_cr = layer;
}

void Context::endTransparencyLayer() {
    if (m_layerAlpha.empty())
        return;
    const double layerAlpha = m_layerAlpha.back();
    m_layerAlpha.pop_back();
    m_alpha.pop_back();
    const auto* target = static_cast<const LayerTarget*>(cairo_get_user_data(m_cr, &g_layerTargetKey));
    if (!target) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, layerAlpha * alpha());
        cairo_restore(m_cr);
        return;
    }
    const LayerTarget layer = *target;
    cairo_destroy(m_cr); // and the target's record with it
    m_cr = layer.outer;
    cairo_surface_set_device_offset(layer.pixels, 0, 0);
    cairo_identity_matrix(m_cr);
    cairo_set_source_surface(m_cr, layer.pixels, layer.left, layer.top);
    cairo_rectangle(m_cr, layer.left, layer.top, layer.width, layer.height);
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, layerAlpha * alpha());
    cairo_restore(m_cr); // the matrix, the source and the clip to the reach
    spareLayers().giveBack(layer.pixels);
}

void Context::setColor(const Color& color) {
    cairo_set_source_rgba(m_cr, color.red, color.green, color.blue,
                          std::clamp(color.alpha, 0.0, 1.0) * alpha());
}

void Context::clearAll() {
    cairo_save(m_cr);
    cairo_reset_clip(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

void Context::fillRect(const Rect& rect, const Color& color) {
    if (rect.isNull())
        return;
    const Rect r = rect.standardized();
    cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
    setColor(color);
    cairo_fill(m_cr);
}

void Context::fillRoundedRect(const Rect& rect, double radius, const Color& color) {
    if (rect.isNull())
        return;
    roundedRectPath(rect, radius);
    setColor(color);
    cairo_fill(m_cr);
}

void Context::fillEllipse(const Rect& rect, const Color& color) {
    if (rect.isEmpty())
        return;
    const Rect r = rect.standardized();
    cairo_save(m_cr);
    cairo_translate(m_cr, r.midX(), r.midY());
    cairo_scale(m_cr, r.width() / 2, r.height() / 2);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(m_cr);
    setColor(color);
    cairo_fill(m_cr);
}

void Context::fillPolygon(const std::vector<Point>& points, const Color& color) {
    if (points.size() < 3)
        return;
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_close_path(m_cr);
    setColor(color);
    cairo_fill(m_cr);
}

void Context::fillLinearGradient(const Rect& rect, Point from, Point to, const Color& start,
                                 const Color& end) {
    if (rect.isEmpty())
        return;
    cairo_pattern_t* gradient = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    cairo_pattern_add_color_stop_rgba(gradient, 0, start.red, start.green, start.blue, start.alpha * alpha());
    cairo_pattern_add_color_stop_rgba(gradient, 1, end.red, end.green, end.blue, end.alpha * alpha());
    const Rect r = rect.standardized();
    cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
    cairo_set_source(m_cr, gradient);
    cairo_fill(m_cr);
    cairo_pattern_destroy(gradient);
}

double Context::snap(double device, double deviceWidth) const {
    const long pixels = std::lround(deviceWidth);
    if (pixels % 2 == 1)
        return std::floor(device) + 0.5;
    return std::round(device);
}

void Context::strokeLine(Point from, Point to, const Color& color, double width) {
    if (width <= 0)
        return;
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    const double deviceWidth = width * std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    double x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
    cairo_user_to_device(m_cr, &x1, &y1);
    cairo_user_to_device(m_cr, &x2, &y2);
    if (std::abs(y1 - y2) < 1e-9) {
        y1 = y2 = snap(y1, deviceWidth);
    } else if (std::abs(x1 - x2) < 1e-9) {
        x1 = x2 = snap(x1, deviceWidth);
    }
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_move_to(m_cr, x1, y1);
    cairo_line_to(m_cr, x2, y2);
    cairo_set_line_width(m_cr, deviceWidth);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    setColor(color);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void Context::strokeRectInside(const Rect& rect, const Color& color, double width, double cornerRadius) {
    if (width <= 0 || rect.isEmpty())
        return;
    const Rect inner = rect.standardized().insetBy(width / 2, width / 2);
    if (inner.isNull())
        return fillRoundedRect(rect, cornerRadius, color);
    roundedRectPath(inner, std::max(0.0, cornerRadius - width / 2));
    cairo_set_line_width(m_cr, width);
    setColor(color);
    cairo_stroke(m_cr);
}

namespace {

// Shrinking more than this, Cairo's good filter averages every stored pixel a device pixel covers
// (a convolution, many times the bilinear filter's work); below it, it is the bilinear filter.
constexpr double kConvolvedShrink = 4.0 / 3.0;
// In motion, a picture is drawn from the largest of its halved copies shrunk no more than this.
constexpr double kMostShrinkInMotion = 2.0;

// How many stored pixels (along each side, on average) one device pixel shows when the source
// part is stretched to the destination under the context's transform.
double shrinkOf(cairo_t* cr, const Rect& source, const Rect& destination) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double deviceArea = std::abs(m.xx * m.yy - m.xy * m.yx) * destination.width() * destination.height();
    return deviceArea > 0 ? std::sqrt(source.width() * source.height() / deviceArea) : 1.0;
}

// The source part of the image stretched to the destination, drawn within the clip: painted, or
// as a mask of the tint (already set as the source, with its alpha) when tinted.
void paintImagePart(cairo_t* cr, const Image& image, const Rect& source, const Rect& destination,
                    const Rect& clip, double alpha, bool tinted, bool inMotion) {
    if (source.isEmpty() || destination.isEmpty() || clip.isEmpty())
        return;
    // A sub-surface keeps the edge pixels of other parts out of the filter's reach. The whole
    // picture needs none, and Cairo copies a sub-surface's pixels afresh at every paint whose
    // filter reaches its edge: a camera photograph's at every frame of a zoom.
    const bool whole = source.x() == 0 && source.y() == 0 && source.width() == image.pixelWidth() &&
                       source.height() == image.pixelHeight();
    // In motion, a whole picture shrunk so far that the good filter would convolve is drawn from
    // a halved copy, bilinearly: a few times quicker; a zoom's frame at rest draws it as ever.
    const Image* drawn = &image;
    double levelScale = 1;
    cairo_filter_t filter = CAIRO_FILTER_GOOD;
    if (inMotion && whole) {
        double shrink = shrinkOf(cr, source, destination);
        if (shrink > kConvolvedShrink) {
            filter = CAIRO_FILTER_BILINEAR;
            while (shrink > kMostShrinkInMotion) {
                const auto& half = drawn->halved();
                if (!half)
                    break;
                levelScale /= 2; // each of its pixels is two by two stored ones, from the corner
                drawn = half.get();
                shrink /= 2;
            }
        }
    }
    cairo_surface_t* part = whole ? cairo_surface_reference(drawn->surface())
                                  : cairo_surface_create_for_rectangle(image.surface(), source.x(), source.y(),
                                                                       source.width(), source.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, levelScale * source.width() / destination.width(),
                            levelScale * source.height() / destination.height());
    cairo_matrix_translate(&m, -destination.x(), -destination.y());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filter);

    cairo_save(cr);
    cairo_rectangle(cr, clip.x(), clip.y(), clip.width(), clip.height());
    cairo_clip(cr);
    if (tinted) {
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
}

} // namespace

void Context::drawImagePart(const Image& image, const Rect& source, const Rect& destination, double alpha,
                            const std::optional<Color>& tint) {
    if (tint)
        setColor(tint->withAlpha(tint->alpha * alpha));
    paintImagePart(m_cr, image, source, destination, destination, alpha * this->alpha(), tint.has_value(),
                   m_picturesInMotion);
}

void Context::drawImage(const Image& image, const Rect& rect, double alpha, std::optional<Color> tint) {
    if (rect.isEmpty() || image.pixelWidth() == 0 || image.pixelHeight() == 0)
        return;
    if (image.orientation() != ImageOrientation::Up && image.isStretchable()) {
        drawImage(*image.upright(), rect, alpha, tint);
        return;
    }
    const Rect dst = rect.standardized();
    const double pw = image.pixelWidth(), ph = image.pixelHeight();
    if (image.orientation() != ImageOrientation::Up) {
        // The stored pixels turned upright into the rectangle.
        const bool swap = swapsSides(image.orientation());
        const AffineTransform turn = orientationTransform(image.orientation(), {pw, ph});
        const cairo_matrix_t matrix{turn.a, turn.b, turn.c, turn.d, turn.tx, turn.ty};
        cairo_save(m_cr);
        cairo_translate(m_cr, dst.x(), dst.y());
        cairo_scale(m_cr, dst.width() / (swap ? ph : pw), dst.height() / (swap ? pw : ph));
        cairo_transform(m_cr, &matrix);
        drawImagePart(image, Rect(0, 0, pw, ph), Rect(0, 0, pw, ph), alpha, tint);
        cairo_restore(m_cr);
        return;
    }
    if (!image.isStretchable()) {
        drawImagePart(image, Rect(0, 0, pw, ph), dst, alpha, tint);
        return;
    }
    // Nine parts: the caps keep their size (shrunk in proportion when the rectangle is smaller
    // than both caps together), the middle row and column stretch.
    const EdgeInsets caps = image.capInsets();
    const double s = image.scale();
    auto split = [](double capA, double capB, double destination) {
        const double total = capA + capB;
        const double factor = total > destination && total > 0 ? destination / total : 1.0;
        return std::pair(capA * factor, capB * factor);
    };
    const auto [left, right] = split(caps.left, caps.right, dst.width());
    const auto [top, bottom] = split(caps.top, caps.bottom, dst.height());
    const double sx[4] = {0, caps.left * s, pw - caps.right * s, pw};
    const double sy[4] = {0, caps.top * s, ph - caps.bottom * s, ph};
    const double dx[4] = {dst.minX(), dst.minX() + left, dst.maxX() - right, dst.maxX()};
    const double dy[4] = {dst.minY(), dst.minY() + top, dst.maxY() - bottom, dst.maxY()};
    // Where one part's pixels end and the next one's begin: on whole device pixels, each pixel
    // drawn by one part. Two parts cut within a pixel would each cover part of it, and what lies
    // under the image would show through as a faint line. The parts keep their places and sizes;
    // the one before the cut reaches to it with its edge pixels.
    double cx[4] = {dx[0], dx[1], dx[2], dx[3]};
    double cy[4] = {dy[0], dy[1], dy[2], dy[3]};
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    // Each axis of the picture runs along a device axis, unturned or turned by quarters (a card on
    // a turned tablet): a device pixel line at scale `scale` and offset `offset` along it. A turn's
    // sine and cosine are not exactly 0.
    auto nearZero = [](double v) { return std::abs(v) < 1e-9; };
    struct DeviceAxis {
        double scale;
        double offset;
    };
    std::optional<DeviceAxis> alongX, alongY;
    if (nearZero(m.xy) && nearZero(m.yx) && !nearZero(m.xx) && !nearZero(m.yy)) {
        alongX = DeviceAxis{m.xx, m.x0};
        alongY = DeviceAxis{m.yy, m.y0};
    } else if (nearZero(m.xx) && nearZero(m.yy) && !nearZero(m.xy) && !nearZero(m.yx)) {
        alongX = DeviceAxis{m.yx, m.y0};
        alongY = DeviceAxis{m.xy, m.x0};
    }
    if (alongX && alongY) {
        // A cut next to an empty part stays: no part would reach over to it.
        auto snap = [](double* cuts, const double* edges, DeviceAxis axis) {
            for (int i = 1; i <= 2; ++i) {
                if (!(edges[i - 1] < edges[i] && edges[i] < edges[i + 1]))
                    continue;
                const double device = edges[i] * axis.scale + axis.offset;
                const double pixel = axis.scale > 0 ? std::ceil(device - 1e-9) : std::floor(device + 1e-9);
                cuts[i] = std::clamp((pixel - axis.offset) / axis.scale, cuts[i - 1], edges[i + 1]);
            }
        };
        snap(cx, dx, *alongX);
        snap(cy, dy, *alongY);
    }
    if (tint)
        setColor(tint->withAlpha(tint->alpha * alpha));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            paintImagePart(m_cr, image,
                           Rect(sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]),
                           Rect(dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]),
                           Rect(cx[column], cy[row], cx[column + 1] - cx[column], cy[row + 1] - cy[row]),
                           alpha * this->alpha(), tint.has_value(), false);
}

void Context::drawImageTiled(const Image& image, const Rect& rect) {
    if (rect.isEmpty() || image.pixelWidth() == 0)
        return;
    if (image.orientation() != ImageOrientation::Up) {
        drawImageTiled(*image.upright(), rect);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, image.scale(), image.scale());
    cairo_matrix_translate(&m, -rect.x(), -rect.y());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_save(m_cr);
    const Rect r = rect.standardized();
    cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
    cairo_clip(m_cr);
    const auto period = devicePeriod(m_cr, m, image.pixelWidth(), image.pixelHeight());
    // Worth it where one period is smaller than what is drawn.
    const double drawn = deviceClipBox(m_cr).area();
    const bool filtered = !isPlainCopy(m_cr, m);
    if (filtered && period && static_cast<double>(period->width) * period->height < drawn) {
        g_repeatPixelsFiltered += static_cast<std::uint64_t>(period->width) * static_cast<std::uint64_t>(period->height);
        const OwnedSurface tile = periodDrawn(m_cr, pattern, *period);
        cairo_identity_matrix(m_cr);
        cairo_set_source_surface(m_cr, tile.get(), period->left, period->top);
        cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    } else {
        if (filtered)
            g_repeatPixelsFiltered += static_cast<std::uint64_t>(std::max(0.0, drawn));
        cairo_set_source(m_cr, pattern);
    }
    cairo_paint_with_alpha(m_cr, alpha());
    cairo_restore(m_cr);
    cairo_pattern_destroy(pattern);
}

void Context::drawText(const TextLayout& layout, Point origin) {
    if (alpha() >= 1) {
        layout.draw(m_cr, origin);
        return;
    }
    cairo_push_group(m_cr);
    layout.draw(m_cr, origin);
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, alpha());
}

Size Context::drawText(const AttributedString& text, const Rect& rect, TextLayoutOptions options) {
    options.width = rect.width();
    options.height = rect.height();
    TextLayout layout(text, options);
    drawText(layout, rect.origin);
    return layout.size();
}

Size Context::drawString(std::string_view text, const Rect& rect, const Font& font, const Color& color,
                         TextAlignment alignment, LineBreakMode mode) {
    TextLayoutOptions options;
    options.defaultFont = font;
    options.defaultColor = color;
    options.alignment = alignment;
    options.lineBreakMode = mode;
    return drawText(AttributedString(std::string(text)), rect, options);
}

void Context::drawStringAtBaseline(std::string_view text, Point baseline, const Font& font,
                                   const Color& color) {
    TextLayoutOptions options;
    options.defaultFont = font;
    options.defaultColor = color;
    TextLayout layout(AttributedString(std::string(text)), options);
    drawText(layout, Point{baseline.x, baseline.y - layout.firstBaseline()});
}

} // namespace gfx
