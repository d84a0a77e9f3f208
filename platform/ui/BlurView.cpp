#include "platform/ui/BlurView.h"

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/MadeBeside.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace ui {

namespace {

// A division by the box's width, as a multiply and a shift: exact for every sum a box of up to
// kMaximumBox pixels of one byte each can reach (sum * width < 2^24).
constexpr int kMaximumBox = 255;

class BoxDivider {
public:
    explicit BoxDivider(std::uint32_t width) : m_multiplier(((1u << 24) + width - 1) / width) {}
    std::uint32_t operator()(std::uint32_t sum) const { return (sum * m_multiplier) >> 24; }

private:
    std::uint32_t m_multiplier;
};

// Premultiplied ARGB32 pixels as bytes: a picture's rows, `stride` bytes apart.
struct Pixels {
    std::uint8_t* data;
    int width;
    int height;
    int stride;
    std::uint8_t* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

// One pass of a box blur of the given half-width along the rows, each channel on its own; the
// picture's edge pixels stand for those beyond it. Each row is copied into a line that holds
// those edge pixels beyond both ends, so that the running sums read it without bounds to check.
void boxPassAlongRows(const Pixels& pixels, int radius, std::vector<std::uint8_t>& line) {
    const int width = pixels.width;
    const BoxDivider divide(static_cast<std::uint32_t>(2 * radius + 1));
    const std::ptrdiff_t pad = static_cast<std::ptrdiff_t>(radius + 1) * 4;
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
    line.resize(static_cast<std::size_t>(rowBytes + 2 * pad));
    for (int y = 0; y < pixels.height; ++y) {
        std::uint8_t* const row = pixels.row(y);
        std::uint8_t* const inner = line.data() + pad;
        std::copy(row, row + rowBytes, inner);
        for (std::ptrdiff_t i = 0; i < pad; i += 4) {
            std::copy(row, row + 4, line.data() + i);
            std::copy(row + rowBytes - 4, row + rowBytes, inner + rowBytes + i);
        }
        std::uint32_t sums[4] = {0, 0, 0, 0};
        for (int x = -radius; x <= radius; ++x)
            for (int c = 0; c < 4; ++c)
                sums[c] += inner[x * 4 + c];
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* const entering = inner + static_cast<std::ptrdiff_t>(x + radius + 1) * 4;
            const std::uint8_t* const leaving = inner + static_cast<std::ptrdiff_t>(x - radius) * 4;
            std::uint8_t* const out = row + static_cast<std::ptrdiff_t>(x) * 4;
            for (int c = 0; c < 4; ++c) {
                out[c] = static_cast<std::uint8_t>(divide(sums[c]));
                sums[c] += entering[c];
                sums[c] -= leaving[c];
            }
        }
    }
}

// The same along the columns, walking the rows in memory order with a running sum per column.
void boxPassAlongColumns(const Pixels& pixels, int radius, std::vector<std::uint8_t>& copy,
                         std::vector<std::uint32_t>& sums) {
    const int height = pixels.height;
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
    const BoxDivider divide(static_cast<std::uint32_t>(2 * radius + 1));
    copy.resize(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::copy(pixels.row(y), pixels.row(y) + rowBytes,
                  copy.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    const auto source = [&](int y) {
        return copy.data() + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * rowBytes;
    };
    sums.assign(rowBytes, 0);
    for (int y = -radius; y <= radius; ++y) {
        const std::uint8_t* const row = source(y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            sums[i] += row[i];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* const out = pixels.row(y);
        const std::uint8_t* const entering = source(y + radius + 1);
        const std::uint8_t* const leaving = source(y - radius);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            out[i] = static_cast<std::uint8_t>(divide(sums[i]));
            sums[i] += entering[i];
            sums[i] -= leaving[i];
        }
    }
}

Pixels pixelsOf(gfx::Image& image) {
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
}

// Keeps `image` when it has the size and scale, else makes it anew: the blur's pictures are
// reused from frame to frame instead of being taken from the system and given back each time.
void reuseOrCreate(std::shared_ptr<gfx::Image>& image, int width, int height, double scale) {
    if (!image || image->pixelWidth() != width || image->pixelHeight() != height || image->scale() != scale)
        image = gfx::Image::create(width, height, scale);
}

// Three box passes each way, of the given half-width, come close to a Gaussian.
void boxBlur(gfx::Image& image, int box) {
    const Pixels pixels = pixelsOf(image);
    if (pixels.width == 0 || pixels.height == 0)
        return;
    std::vector<std::uint8_t> scratch;
    std::vector<std::uint32_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        boxPassAlongRows(pixels, box, scratch);
        boxPassAlongColumns(pixels, box, scratch, sums);
    }
    cairo_surface_mark_dirty(image.surface());
}

// The half-width of the box passes that blur as far as the radius (in pixels).
int boxForRadius(double radiusInPixels) {
    return std::clamp(static_cast<int>(std::lround(radiusInPixels / 3)), 1, (kMaximumBox - 1) / 2);
}

// Each `factor` x `factor` block of the picture averaged into one pixel (the blocks along the
// right and bottom edges may be smaller). A block's rows are summed column by column first, a
// plain pass over each row, then each block's columns.
void shrinkInto(gfx::Image& image, int factor, std::shared_ptr<gfx::Image>& small) {
    const Pixels from = pixelsOf(image);
    reuseOrCreate(small, (from.width + factor - 1) / factor, (from.height + factor - 1) / factor, 1);
    const Pixels to = pixelsOf(*small);
    const std::size_t rowBytes = static_cast<std::size_t>(from.width) * 4;
    std::vector<std::uint32_t> columns(rowBytes);
    // A block's sum over its pixel count, as a multiply and a shift (a division for each channel
    // of each block took most of the shrink's time): indexed by the count, at most factor².
    std::vector<BoxDivider> divide;
    for (int count = 0; count <= factor * factor; ++count)
        divide.emplace_back(static_cast<std::uint32_t>(std::max(count, 1)));
    for (int ty = 0; ty < to.height; ++ty) {
        std::fill(columns.begin(), columns.end(), 0);
        const int y0 = ty * factor, y1 = std::min(from.height, y0 + factor);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* const row = from.row(y);
            for (std::size_t i = 0; i < rowBytes; ++i)
                columns[i] += row[i];
        }
        std::uint8_t* const out = to.row(ty);
        for (int tx = 0; tx < to.width; ++tx) {
            const int x0 = tx * factor, x1 = std::min(from.width, x0 + factor);
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 4; ++c)
                    sum[c] += columns[static_cast<std::size_t>(x) * 4 + c];
            const BoxDivider& byCount = divide[static_cast<std::size_t>((x1 - x0) * (y1 - y0))];
            for (int c = 0; c < 4; ++c)
                out[tx * 4 + c] = static_cast<std::uint8_t>(byCount(sum[c]));
        }
    }
    cairo_surface_mark_dirty(small->surface());
}

// Where output pixel `i` samples a picture `factor` times smaller: the two source pixels either
// side of its centre and the weight (of 256) of the second.
struct Tap {
    int first;
    int second;
    std::uint32_t weight;
};

std::vector<Tap> taps(int length, int factor, int sourceLength) {
    std::vector<Tap> result(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double at = std::clamp((i + 0.5) / factor - 0.5, 0.0, static_cast<double>(sourceLength - 1));
        const int first = static_cast<int>(at);
        result[static_cast<std::size_t>(i)] = {first, std::min(first + 1, sourceLength - 1),
                                               static_cast<std::uint32_t>(std::lround((at - first) * 256))};
    }
    return result;
}

// A row of the small picture stretched across `taps` (of 256, not yet rounded): the products
// that a bilinear sample takes from the row.
void stretchRow(const std::uint8_t* row, const std::vector<Tap>& taps,
                std::vector<std::uint32_t>& stretched) {
    stretched.resize(taps.size() * 4);
    for (std::size_t x = 0; x < taps.size(); ++x) {
        const Tap& h = taps[x];
        const std::uint8_t* const first = row + static_cast<std::ptrdiff_t>(h.first) * 4;
        const std::uint8_t* const second = row + static_cast<std::ptrdiff_t>(h.second) * 4;
        for (int c = 0; c < 4; ++c)
            stretched[x * 4 + static_cast<std::size_t>(c)] =
                first[c] * (256 - h.weight) + second[c] * h.weight;
    }
}

// An output row of the stretch: the blend of two stretched rows by their weights (of 256 in all),
// rounded once at the end (the sum of the four products, as a sample of the four pixels gives).
[[gnu::always_inline]] inline void blendRowsInto(std::uint8_t* out, const std::uint32_t* upper,
                                                 const std::uint32_t* lower, std::uint32_t above,
                                                 std::uint32_t below, std::size_t values) {
    for (std::size_t i = 0; i < values; ++i)
        out[i] = static_cast<std::uint8_t>((upper[i] * above + lower[i] * below + (1u << 15)) >> 16);
}

// The blend, a multiply of 32-bit values for every byte of the picture, is also made for processors
// with AVX2: half the time of the plain build's.
[[gnu::target("avx2")]] void blendRowsWithAvx2(std::uint8_t* out, const std::uint32_t* upper,
                                               const std::uint32_t* lower, std::uint32_t above,
                                               std::uint32_t below, std::size_t values) {
    blendRowsInto(out, upper, lower, above, below, values);
}

void blendRowsPlain(std::uint8_t* out, const std::uint32_t* upper, const std::uint32_t* lower,
                    std::uint32_t above, std::uint32_t below, std::size_t values) {
    blendRowsInto(out, upper, lower, above, below, values);
}

using BlendRows = void (*)(std::uint8_t*, const std::uint32_t*, const std::uint32_t*, std::uint32_t,
                           std::uint32_t, std::size_t);

// Chosen at the first stretch, not by an indirect function the loader resolves as the program
// starts: that resolver runs before a sanitizer's runtime is set up, and its instrumented code
// crashed every program linking the toolkit in the thread sanitizer's build.
BlendRows blendRows() {
    static const BlendRows chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? &blendRowsWithAvx2 : &blendRowsPlain;
    }();
    return chosen;
}

// The small picture stretched back over `image` (whose size it was shrunk from), bilinearly: each
// row of the small picture stretched across once, then each output row the blend of two of them.
void stretchInto(const gfx::Image& small, gfx::Image& image, int factor) {
    const Pixels from = pixelsOf(const_cast<gfx::Image&>(small));
    const Pixels to = pixelsOf(image);
    const auto across = taps(to.width, factor, from.width);
    const auto down = taps(to.height, factor, from.height);
    // The stretched rows of the small picture at hand, by their row.
    std::vector<std::uint32_t> upper, lower;
    int upperRow = -1, lowerRow = -1;
    const std::size_t values = static_cast<std::size_t>(to.width) * 4;
    const BlendRows blend = blendRows();
    for (int y = 0; y < to.height; ++y) {
        const Tap& v = down[static_cast<std::size_t>(y)];
        if (v.first != upperRow) {
            if (v.first == lowerRow) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                stretchRow(from.row(v.first), across, upper);
                upperRow = v.first;
            }
        }
        if (v.second != lowerRow) {
            stretchRow(from.row(v.second), across, lower);
            lowerRow = v.second;
        }
        blend(to.row(y), upper.data(), lower.data(), 256 - v.weight, v.weight, values);
    }
    cairo_surface_mark_dirty(image.surface());
}

// How much a wide blur shrinks its picture first: enough that its boxes are a few pixels wide.
int shrinkForBox(int box) {
    return std::clamp(box / 3, 1, 4);
}

// `source` shrunk by the factor (into `small`), blurred and stretched back over `target` (of the
// source's size, which may be the source itself): the look of blurring every pixel at the full
// size at a fraction of the work.
void blurShrunk(gfx::Image& source, gfx::Image& target, int box, int factor,
                std::shared_ptr<gfx::Image>& small) {
    shrinkInto(source, factor, small);
    boxBlur(*small, std::max(1, static_cast<int>(std::lround(static_cast<double>(box) / factor))));
    stretchInto(*small, target, factor);
}

// The source blurred wide into `result`. Both pictures are made only when they have no pixels of
// the size yet.
void blurCheaply(gfx::Image& source, double radiusInPixels, std::shared_ptr<gfx::Image>& result,
                 std::shared_ptr<gfx::Image>& small) {
    const Pixels from = pixelsOf(source);
    reuseOrCreate(result, from.width, from.height, source.scale());
    const int box = boxForRadius(radiusInPixels);
    const int factor = shrinkForBox(box);
    if (factor == 1) {
        const Pixels to = pixelsOf(*result);
        for (int y = 0; y < from.height; ++y)
            std::memcpy(to.row(y), from.row(y), static_cast<std::size_t>(from.width) * 4);
        boxBlur(*result, box);
        return;
    }
    blurShrunk(source, *result, box, factor, small);
}

// The device pixels of the context's target under `rect`, in whole pixels.
struct DeviceArea {
    double left;
    double top;
    int width;
    int height;
};

DeviceArea deviceArea(cairo_t* cr, const gfx::Rect& rect) {
    double x0 = rect.x(), y0 = rect.y(), x1 = rect.x() + rect.width(), y1 = rect.y() + rect.height();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const double left = std::floor(std::min(x0, x1)), top = std::floor(std::min(y0, y1));
    return {left, top, static_cast<int>(std::ceil(std::max(x0, x1)) - left),
            static_cast<int>(std::ceil(std::max(y0, y1)) - top)};
}

// The tint as it is laid over the blurred picture.
gfx::Color tintOverPicture(const gfx::Color& tint) {
    return gfx::Color::rgb(tint.red, tint.green, tint.blue, tint.alpha * BlurView::kTintStrength);
}

std::shared_ptr<gfx::Image> copyOf(const gfx::Image& image) {
    auto copy = gfx::Image::create(image.pixelWidth(), image.pixelHeight(), image.scale());
    const Pixels from = pixelsOf(const_cast<gfx::Image&>(image));
    const Pixels to = pixelsOf(*copy);
    for (int y = 0; y < from.height; ++y)
        std::memcpy(to.row(y), from.row(y), static_cast<std::size_t>(from.width) * 4);
    cairo_surface_mark_dirty(copy->surface());
    return copy;
}

// The blurred picture as shown: tinted, at the device's pixels. A picture blurred at a fraction of
// them is tinted at that size (the tint is the same blend of every pixel, which the stretch's blends
// keep), then stretched over the device's pixels once; one at the device's pixels without a tint is
// shown as it is.
std::shared_ptr<const gfx::Image> shownPicture(const std::shared_ptr<const gfx::Image>& snapshot,
                                               const std::optional<gfx::Color>& tint, int reduction,
                                               int width, int height) {
    if (reduction == 1) {
        if (!tint)
            return snapshot;
        auto image = gfx::Image::create(width, height, snapshot->scale());
        gfx::Context context(*image);
        const gfx::Rect all({0, 0}, snapshot->size());
        context.drawImage(*snapshot, all);
        context.fillRect(all, tintOverPicture(*tint));
        return image;
    }
    std::shared_ptr<gfx::Image> small = copyOf(*snapshot);
    if (tint) {
        gfx::Context context(*small);
        context.fillRect(gfx::Rect({0, 0}, small->size()), tintOverPicture(*tint));
    }
    // The stretch writes every pixel: they need no clearing first.
    auto image = gfx::Image::adopt(
        gfx::createImageSurface(CAIRO_FORMAT_ARGB32, width, height, gfx::NewPixels::Overwritten),
        snapshot->scale() * reduction);
    stretchInto(*small, *image, reduction);
    return image;
}

bool samePixels(gfx::Image& a, gfx::Image& b) {
    const Pixels pa = pixelsOf(a), pb = pixelsOf(b);
    if (pa.width != pb.width || pa.height != pb.height)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(pa.width) * 4;
    for (int y = 0; y < pa.height; ++y)
        if (std::memcmp(pa.row(y), pb.row(y), rowBytes) != 0)
            return false;
    return true;
}

} // namespace

void BackdropBlur::apply(gfx::Context& context, const gfx::Rect& rect, double radius) {
    cairo_t* cr = context.cairo();
    const DeviceArea area = deviceArea(cr, rect);
    if (area.width <= 0 || area.height <= 0)
        return;
    // The device pixels under the rectangle, copied out; blurred again only when they changed.
    reuseOrCreate(m_copied, area.width, area.height, context.scale());
    {
        cairo_t* out = cairo_create(m_copied->surface());
        cairo_set_source_surface(out, cairo_get_group_target(cr), -area.left, -area.top);
        cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
        cairo_paint(out);
        cairo_destroy(out);
    }
    const double radiusInPixels = radius * context.scale();
    if (!m_blurred || radiusInPixels != m_radiusInPixels || !samePixels(*m_copied, *m_under)) {
        blurCheaply(*m_copied, radiusInPixels, m_blurred, m_shrunk);
        // What was blurred is kept to compare with; the old pixels take the next frame's copy.
        std::swap(m_copied, m_under);
        m_radiusInPixels = radiusInPixels;
        ++m_blurs;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, area.left, area.top, area.width, area.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, m_blurred->surface(), area.left, area.top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}

void BlurView::init() {
    View::init();
    setUserInteractionEnabled(true);
}

void BlurView::setBlurRadius(double radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    updateSnapshot();
}

void BlurView::setTintColor(std::optional<gfx::Color> color) {
    if (color == m_tint)
        return;
    m_tint = color;
    updateShown();
}

void BlurView::updateShown() {
    if (m_unblurred || m_making)
        finishBlur();
    else
        makeShown();
    setNeedsDisplay();
}

void BlurView::makeShown() const {
    // The picture it replaces goes first: its pixels, kept for the next surface of their size, are
    // the new one's (pixels never touched cost a fault a page, about 50 ms for a tablet's window).
    m_shown.reset();
    if (m_snapshot)
        m_shown = shownPicture(m_snapshot, m_tint, m_reduction, m_shownWidth, m_shownHeight);
}

void BlurView::finishBlur() const {
    if (m_making) {
        const auto making = std::exchange(m_making, nullptr);
        const Made made = making->take();
        ++m_blurs;
        if (making->wasMadeHere())
            ++m_blursOnTheMainThread;
        m_snapshot = made.snapshot;
        if (made.tint == m_tint)
            m_shown = made.shown;
        else
            makeShown(); // the tint changed while it was made
        return;
    }
    if (!m_unblurred)
        return;
    const auto image = std::exchange(m_unblurred, nullptr);
    boxBlur(*image, m_unblurredBox);
    ++m_blurs;
    ++m_blursOnTheMainThread;
    m_snapshot = image;
    makeShown();
}

void BlurView::startMakingElsewhere() {
    if (!m_unblurred)
        return;
    // Every use of the pictures takes the new one first: the old ones' pixels serve the new.
    m_snapshot.reset();
    m_shown.reset();
    // The pixels it is made from go with the making: they become the snapshot.
    m_making = MadeBeside<Made>::start(
        [unblurred = std::exchange(m_unblurred, nullptr), box = m_unblurredBox, tint = m_tint,
         reduction = m_reduction, width = m_shownWidth, height = m_shownHeight]() mutable {
            boxBlur(*unblurred, box);
            Made made{std::exchange(unblurred, nullptr), nullptr, tint};
            made.shown = shownPicture(made.snapshot, tint, reduction, width, height);
            return made;
        },
        // Taken at once when made, so that the pictures being made never outlast their use.
        [weak = weak_from_this()](const std::shared_ptr<MadeBeside<Made>>& making) {
            const auto self = std::static_pointer_cast<BlurView>(weak.lock());
            if (self && self->m_making == making)
                self->finishBlur();
        });
}

int BlurView::blurCount() const {
    if (m_making)
        finishBlur();
    return m_blurs;
}

BlurView::~BlurView() {
    if (m_making)
        m_making->drop();
}

const std::shared_ptr<const gfx::Image>& BlurView::snapshot() const {
    finishBlur();
    return m_snapshot;
}

void BlurView::didMoveToWindow() {
    View::didMoveToWindow();
    // What lies under it may not be laid out yet (a list reloaded while it was out of the window).
    m_snapshotPending = false;
    setNeedsSnapshot();
}

void BlurView::boundsSizeDidChange() {
    View::boundsSizeDidChange();
    setNeedsSnapshot();
}

void BlurView::setNeedsSnapshot() {
    Window* const shownIn = window();
    if (m_snapshotPending || !shownIn)
        return;
    m_snapshotPending = true;
    std::weak_ptr<View> weak = weak_from_this();
    shownIn->afterNextLayoutPass([weak] {
        const auto self = std::static_pointer_cast<BlurView>(weak.lock());
        if (!self || !self->m_snapshotPending)
            return;
        self->m_snapshotPending = false;
        // Blurred once the picture is first shown (or after the next frame): one taken again
        // before any frame shows it (a turn lays the screen out, then its animation asks again)
        // is never blurred, a window's worth of pixels stretched for nothing.
        if (self->window())
            self->takeSnapshot(Blurring::AfterNextFrame);
    });
}

void BlurView::updateSnapshotLaidOut(Blurring blurring) {
    if (const auto parent = superview())
        parent->layoutIfNeeded();
    m_snapshotPending = false;
    takeSnapshot(blurring);
}

void BlurView::updateSnapshot() {
    takeSnapshot(Blurring::Now);
}

void BlurView::takeSnapshot(Blurring blurring) {
    const auto parent = superview();
    const gfx::Rect b = bounds();
    m_unblurred.reset();
    if (m_making)
        std::exchange(m_making, nullptr)->drop();
    if (!parent || b.isEmpty()) {
        m_snapshot.reset();
        updateShown();
        return;
    }
    const double scale = gfx::Screen::main().scale();
    const double radiusInPixels = m_radius * scale;
    const int box = boxForRadius(radiusInPixels);
    // A wide blur is made at a fraction of the device's pixels, and what lies under it is drawn
    // at that fraction at once: drawing it at the device's size to shrink it took as long as
    // the rest of the blur.
    m_reduction = shrinkForBox(box);
    m_shownWidth = static_cast<int>(std::lround(b.width() * scale));
    m_shownHeight = static_cast<int>(std::lround(b.height() * scale));
    const double drawnScale = scale / m_reduction;
    auto image = gfx::Image::create((m_shownWidth + m_reduction - 1) / m_reduction,
                                    (m_shownHeight + m_reduction - 1) / m_reduction, drawnScale);
    {
        gfx::Context context(*image);
        // From the parent's coordinates into this view's.
        context.concat(transformToSuperview().inverted());
        context.fillRect(parent->bounds(), parent->backgroundColor());
        for (const auto& sibling : parent->subviews()) {
            if (sibling.get() == this)
                break;
            if (sibling->isHidden())
                continue;
            context.save();
            context.concat(sibling->transformToSuperview());
            if (m_reduction > 1)
                Renderer::drawReduced(*sibling, context);
            else
                Renderer::draw(*sibling, context);
            context.restore();
        }
    }
    ++m_snapshots;
    m_unblurred = std::move(image);
    m_unblurredBox = std::max(1, static_cast<int>(std::lround(static_cast<double>(box) / m_reduction)));
    Window* const shownIn = window();
    if (blurring == Blurring::Now || !shownIn) {
        updateShown();
        return;
    }
    setNeedsDisplay();
    std::weak_ptr<View> weak = weak_from_this();
    shownIn->afterNextRedraw([weak] {
        if (const auto self = std::static_pointer_cast<BlurView>(weak.lock()))
            self->startMakingElsewhere();
    });
}

bool BlurView::isOpaqueOverBounds() const {
    finishBlur();
    // The picture is drawn from the origin at the size of the bounds set, which the bounds shown
    // may not be while they change.
    return View::isOpaqueOverBounds() ||
           (m_shown && cornerRadius() <= 0 && presentationBounds() == gfx::Rect({0, 0}, bounds().size) &&
            m_shown->isOpaque());
}

std::optional<View::SoleImage> BlurView::soleImage(const gfx::Rect& /*bounds*/) const {
    finishBlur();
    if (!m_shown)
        return std::nullopt;
    return SoleImage{m_shown, gfx::Rect({0, 0}, bounds().size)};
}

void BlurView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    View::drawRect(context, rect);
    finishBlur();
    if (m_shown)
        context.drawImage(*m_shown, gfx::Rect({0, 0}, bounds().size));
}

} // namespace ui
