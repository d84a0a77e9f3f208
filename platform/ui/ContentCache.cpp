#include "platform/ui/ContentCache.h"

#include "platform/ui/MadeBeside.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace ui {

namespace {

// The smallest box of pixels that holds everything the image holds (premultiplied: a pixel with
// all bits zero holds nothing), or none for a blank image.
std::optional<gfx::Rect> inkBox(gfx::Image& image) {
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = image.pixelWidth();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    auto pixel = [](const unsigned char* row, int x) {
        std::uint32_t value;
        std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
        return value;
    };
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        if (row[0] == 0 && std::memcmp(row, row + 1, rowBytes - 1) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only the columns outside the box found so far need a look.
        int x = 0;
        while (x < left && pixel(row, x) == 0)
            ++x;
        left = std::min(left, x);
        int end = width - 1;
        while (end > right && pixel(row, end) == 0)
            --end;
        right = std::max(right, end);
    }
    if (top < 0)
        return std::nullopt;
    return gfx::Rect(left, top, right - left + 1, bottom - top + 1);
}

struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Frames of the window begun, and drawings made beside them.
std::atomic<std::uint64_t> framesBegun{0};
std::atomic<std::uint64_t> madeBeside{0};

// Draws into `pixels`, whose first pixel is `corner` of a drawing of `bounds` whose whole-pixel
// corner the device transform `m` places at the pixels' origin, within `box` of them (cleared first
// when `clear`), cut by the clip radius: the same pixels wherever and on whichever thread.
void paintBox(gfx::Image& pixels, const gfx::AffineTransform& m, double scale, const gfx::Rect& bounds,
              std::optional<double> clipRadius, gfx::Point corner, const gfx::Rect& box, bool clear,
              const std::function<void(gfx::Context&)>& draw) {
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(pixels.surface()));
    if (box.width() < pixels.pixelWidth() || box.height() < pixels.pixelHeight()) {
        cairo_rectangle(cr.get(), box.x(), box.y(), box.width(), box.height());
        cairo_clip(cr.get());
    }
    if (clear) {
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    }
    // The same mapping as the target's, shifted by whole pixels to the pixels' corner.
    const double pixelLeft = std::floor(m.a * bounds.x() + m.tx) + corner.x;
    const double pixelTop = std::floor(m.d * bounds.y() + m.ty) + corner.y;
    const cairo_matrix_t shifted{m.a, m.b, m.c, m.d, m.tx - pixelLeft, m.ty - pixelTop};
    cairo_set_matrix(cr.get(), &shifted);
    gfx::Context drawing(cr.get(), scale);
    if (clipRadius)
        drawing.clipToRoundedRect(bounds, *clipRadius);
    draw(drawing);
}

} // namespace

struct ContentCache::Beside {
    using Making = MadeBeside<std::shared_ptr<gfx::Image>>;

    Beside(std::shared_ptr<Making> making, const Key& key, const gfx::Rect& part, const Source& source,
           std::shared_ptr<std::atomic<std::uint64_t>> asked)
        : making(std::move(making)), key(key), part(part), image(source.image), where(source.where),
          asked(std::move(asked)) {}
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    ~Beside() { making->drop(); }

    std::shared_ptr<Making> making;
    Key key;
    gfx::Rect part;
    std::weak_ptr<const gfx::Image> image;
    gfx::Rect where;
    // The last frame that drew the view, read by the pictures' thread as its turn comes.
    std::shared_ptr<std::atomic<std::uint64_t>> asked;

    bool isOf(const Key& other, const gfx::Rect& otherPart, const Source& source) const {
        return key == other && part == otherPart && where == source.where && image.lock() == source.image;
    }
};

void ContentCache::frameBegins() {
    ++framesBegun;
}

std::uint64_t ContentCache::drawingsMadeBeside() {
    return madeBeside.load();
}

bool ContentCache::canKeep(const gfx::Context& context) {
    const gfx::AffineTransform m = context.deviceTransform();
    return m.c == 0 && m.b == 0 && m.a > 0 && m.d > 0;
}

void ContentCache::draw(View& view, gfx::Context& context, const gfx::Rect& bounds,
                        std::optional<double> clipRadius, bool stale) {
    update(view, context, bounds, clipRadius, stale);
    compose(context, bounds);
}

void ContentCache::update(View& view, const gfx::Context& context, const gfx::Rect& bounds,
                          std::optional<double> clipRadius, bool stale) {
    const gfx::AffineTransform m = context.deviceTransform();
    const double left = m.a * bounds.x() + m.tx;
    const double top = m.d * bounds.y() + m.ty;
    const double pixelLeft = std::floor(left);
    const double pixelTop = std::floor(top);
    const Key key{bounds, m.a, m.d, left - pixelLeft, top - pixelTop, clipRadius};
    const int width = static_cast<int>(std::ceil(left + m.a * bounds.width() - pixelLeft));
    const int height = static_cast<int>(std::ceil(top + m.d * bounds.height() - pixelTop));

    bool redraw = stale || !m_valid;
    if (!redraw && !(key == m_key)) {
        // An empty drawing stays empty wherever it lands within a pixel; anything else is drawn
        // again at its new place so that it keeps the look of drawing in place.
        const bool movedOnly = key.bounds == m_key.bounds && key.scaleX == m_key.scaleX &&
                               key.scaleY == m_key.scaleY && key.clipRadius == m_key.clipRadius;
        redraw = !(movedOnly && !m_shown && !m_cut);
    }
    // A picture kept where it showed is drawn again once more of it shows.
    if (!redraw && m_cut)
        redraw = !m_part.contains(keptPart(context, key, width, height));
    if (!redraw)
        return;
    static std::atomic<std::uint64_t> drawings{0};
    m_generation = ++drawings;
    m_key = key;
    m_valid = true;
    m_shown.reset();
    m_cut = false;
    if (stale)
        forgetDrawings();
    if (width <= 0 || height <= 0) {
        m_drawn = {};
        return;
    }
    const auto sole = view.soleImage(bounds);
    const std::optional<Source> source =
        sole && sole->image ? std::optional(Source{sole->image, sole->where}) : std::nullopt;
    if (showSoleImage(source, key, width, height)) {
        m_drawn = {};
        m_before = {};
        m_spare.reset();
        m_beside.reset();
        return;
    }
    const gfx::Rect whole(0, 0, width, height);
    m_part = source ? keptPart(context, key, width, height) : whole;
    m_cut = !(m_part == whole);
    if (m_part.isEmpty())
        return; // nothing shows; what was drawn stays for a part that does
    if (source && view.drawsAtRestBeside() && !holdsPixelsOf(key, m_part, source)) {
        if (!takeDrawingBeside(view, m, context.scale(), key, m_part, *source)) {
            m_valid = false; // until it is made
            return;
        }
    } else {
        m_beside.reset();
        drawPart(view, m, context.scale(), key, m_part, source);
    }
    m_origin = {m_part.x(), m_part.y()};
    if (const auto ink = inkBox(*m_drawn.pixels)) {
        m_ink = ink->offsetBy(m_part.x(), m_part.y());
        m_shown = m_drawn.pixels;
    } else {
        m_drawn = {};
    }
}

gfx::Rect ContentCache::keptPart(const gfx::Context& context, const Key& key, int width, int height) {
    const gfx::Rect whole(0, 0, width, height);
    cairo_surface_t* target = cairo_get_group_target(context.cairo());
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return whole;
    // Up to the target's own number of pixels, a picture is kept whole: a list scrolled or a page
    // slid by shows more of it at every frame.
    const double targetPixels =
        static_cast<double>(cairo_image_surface_get_width(target)) * cairo_image_surface_get_height(target);
    if (static_cast<double>(width) * height <= targetPixels)
        return whole;
    const gfx::Rect clip = context.clipBounds();
    if (clip.isNull())
        return gfx::Rect(0, 0, 0, 0);
    const gfx::AffineTransform m = context.deviceTransform();
    const gfx::Rect device = m.apply(clip);
    const double cornerX = std::floor(m.a * key.bounds.x() + m.tx);
    const double cornerY = std::floor(m.d * key.bounds.y() + m.ty);
    // Edges within a millionth of a pixel of a whole one are on it.
    constexpr double kTolerance = 1e-6;
    const double left = std::max(0.0, std::floor(device.minX() - cornerX + kTolerance));
    const double top = std::max(0.0, std::floor(device.minY() - cornerY + kTolerance));
    const double right = std::min<double>(width, std::ceil(device.maxX() - cornerX - kTolerance));
    const double bottom = std::min<double>(height, std::ceil(device.maxY() - cornerY - kTolerance));
    if (right <= left || bottom <= top)
        return gfx::Rect(0, 0, 0, 0);
    return gfx::Rect(left, top, right - left, bottom - top);
}

bool ContentCache::Drawing::isOf(const std::optional<Source>& source) const {
    return pixels && source && where == source->where && image.lock() == source->image;
}

void ContentCache::drawPart(View& view, const gfx::AffineTransform& m, double scale, const Key& key,
                            const gfx::Rect& part, const std::optional<Source>& source) {
    const int width = static_cast<int>(part.width());
    const int height = static_cast<int>(part.height());
    auto fits = [&](const std::shared_ptr<gfx::Image>& pixels) {
        return pixels && pixels->pixelWidth() == width && pixels->pixelHeight() == height;
    };
    auto overlap = [&](const Drawing& drawing) { return drawing.sharedArea(key, part, source); };
    // The pixels of this drawing already at hand, most of them.
    Drawing* from = overlap(m_drawn) >= overlap(m_before) ? &m_drawn : &m_before;
    if (overlap(*from) == 0)
        from = nullptr;
    if (from && from->part == part) {
        if (from == &m_before)
            std::swap(m_drawn, m_before); // back at the scale a zoom left
        return;
    }
    Drawing drawn{nullptr, part, key, source ? source->image : nullptr, source ? source->where : gfx::Rect()};
    if (!from) {
        setAsideFor(source, width, height);
        // New pixels come blank; pixels used before are cleared where drawn.
        const bool used = fits(m_drawn.pixels) || fits(m_spare);
        drawn.pixels = fits(m_drawn.pixels) ? std::move(m_drawn.pixels)
                       : fits(m_spare)      ? std::move(m_spare)
                                            : gfx::Image::create(width, height, scale);
        drawBox(view, *drawn.pixels, m, scale, key, part.origin, gfx::Rect(0, 0, width, height), used);
        if (!fits(m_spare))
            m_spare.reset(); // of another size: not worth its memory
    } else {
        const bool used = fits(m_spare);
        drawn.pixels = used ? std::move(m_spare) : gfx::Image::create(width, height, scale);
        const gfx::Rect kept = from->part.intersection(part);
        {
            std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(drawn.pixels->surface()));
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr.get(), from->pixels->surface(), from->part.x() - part.x(),
                                     from->part.y() - part.y());
            cairo_rectangle(cr.get(), kept.x() - part.x(), kept.y() - part.y(), kept.width(), kept.height());
            cairo_fill(cr.get());
        }
        // What comes into sight: the rows above and below the moved ones, and beside them.
        const gfx::Rect moved = kept.offsetBy(-part.x(), -part.y());
        const gfx::Rect boxes[] = {
            gfx::Rect(0, 0, width, moved.minY()),
            gfx::Rect(0, moved.maxY(), width, height - moved.maxY()),
            gfx::Rect(0, moved.minY(), moved.minX(), moved.height()),
            gfx::Rect(moved.maxX(), moved.minY(), width - moved.maxX(), moved.height()),
        };
        for (const gfx::Rect& box : boxes)
            drawBox(view, *drawn.pixels, m, scale, key, part.origin, box, used);
        if (from == &m_before)
            std::swap(m_drawn, m_before); // the other scale's stays aside
        m_spare = std::move(m_drawn.pixels);
    }
    m_drawn = std::move(drawn);
}

void ContentCache::setAsideFor(const std::optional<Source>& source, int width, int height) {
    // The picture at another scale stays aside; anything else gives its pixels up.
    if (m_drawn.isOf(source)) {
        if (m_before.pixels && m_before.pixels->pixelWidth() == width && m_before.pixels->pixelHeight() == height)
            m_spare = std::move(m_before.pixels);
        m_before = std::move(m_drawn);
    } else {
        m_before = {};
    }
}

double ContentCache::Drawing::sharedArea(const Key& other, const gfx::Rect& otherPart,
                                         const std::optional<Source>& source) const {
    const gfx::Rect shared = isOf(source) && key == other ? part.intersection(otherPart) : gfx::Rect::null();
    return shared.isNull() || shared.isEmpty() ? 0.0 : shared.width() * shared.height();
}

bool ContentCache::holdsPixelsOf(const Key& key, const gfx::Rect& part, const std::optional<Source>& source) const {
    return m_drawn.sharedArea(key, part, source) > 0 || m_before.sharedArea(key, part, source) > 0;
}

bool ContentCache::takeDrawingBeside(View& view, const gfx::AffineTransform& m, double scale, const Key& key,
                                     const gfx::Rect& part, const Source& source) {
    if (m_beside && m_beside->isOf(key, part, source)) {
        m_beside->asked->store(framesBegun.load());
        if (!m_beside->making->isMade())
            return false;
        auto pixels = m_beside->making->take();
        m_beside.reset();
        if (pixels) {
            setAsideFor(source, static_cast<int>(part.width()), static_cast<int>(part.height()));
            m_drawn = Drawing{std::move(pixels), part, key, source.image, source.where};
            return true;
        }
        // Not made: its turn came after frames that did not draw the view. Asked again.
    }
    const int width = static_cast<int>(part.width());
    const int height = static_cast<int>(part.height());
    // Spare pixels of its size go with it, cleared there; the thread's drawing is its own.
    std::shared_ptr<gfx::Image> pixels;
    if (m_spare && m_spare->pixelWidth() == width && m_spare->pixelHeight() == height)
        pixels = std::move(m_spare);
    auto asked = std::make_shared<std::atomic<std::uint64_t>>(framesBegun.load());
    auto draw = [pixels = std::move(pixels), picture = gfx::Image::readableElsewhere(source.image),
                 where = source.where, m, scale, key, corner = part.origin, width, height,
                 asked]() mutable -> std::shared_ptr<gfx::Image> {
        // A whole frame began and ended since the last that drew the view: it no longer shows.
        if (asked->load() + 2 <= framesBegun.load())
            return nullptr;
        const bool clear = pixels != nullptr;
        if (!pixels)
            pixels = gfx::Image::create(width, height, scale);
        paintBox(*pixels, m, scale, key.bounds, key.clipRadius, corner, gfx::Rect(0, 0, width, height), clear,
                 [&](gfx::Context& context) { context.drawImage(*picture, where); });
        ++madeBeside;
        return std::move(pixels);
    };
    // Its frame, drawn in place meanwhile, asks for the next one once it is made.
    auto made = [weak = view.weak_from_this()](const auto&) {
        if (const auto shown = weak.lock(); shown && shown->window())
            shown->window()->setNeedsRedraw();
    };
    m_beside = std::make_shared<Beside>(Beside::Making::start(std::move(draw), std::move(made)), key, part, source,
                                        std::move(asked));
    return false;
}

void ContentCache::drawBox(View& view, gfx::Image& pixels, const gfx::AffineTransform& m, double scale,
                           const Key& key, gfx::Point corner, const gfx::Rect& box, bool clear) {
    if (box.isEmpty())
        return;
    paintBox(pixels, m, scale, key.bounds, key.clipRadius, corner, box, clear,
             [&](gfx::Context& context) { view.drawRect(context, key.bounds); });
    m_pixelsDrawn += static_cast<std::uint64_t>(box.width() * box.height());
}

void ContentCache::forgetDrawings() {
    m_drawn.image.reset();
    m_before = {};
    m_spare.reset();
    m_beside.reset();
}

bool ContentCache::rescalesPicture(const View& view, const gfx::Context& context, const gfx::Rect& bounds,
                                   std::optional<double> clipRadius, bool stale) {
    if (stale)
        forgetDrawings();
    const gfx::AffineTransform m = context.deviceTransform();
    const bool rescaled = (m_valid || m_inPlace || m_beside) && bounds == m_key.bounds && clipRadius == m_key.clipRadius &&
                          (m.a != m_key.scaleX || m.d != m_key.scaleY);
    const auto sole = rescaled ? view.soleImage(bounds) : std::nullopt;
    m_inPlace = sole && sole->image;
    if (!m_inPlace)
        return false;
    m_key.scaleX = m.a;
    m_key.scaleY = m.d;
    m_beside.reset(); // a drawing at rest of the scale left
    ++m_rescaledFrames;
    m_valid = false; // drawn anew once the scale holds
    m_shown.reset(); // its pixels stay for a zoom that comes back to their scale
    return true;
}

bool ContentCache::showSoleImage(const std::optional<Source>& sole, const Key& key, int width, int height) {
    if (!sole)
        return false;
    const gfx::Image& image = *sole->image;
    // The image's pixels are the device's when its box is at its own size, only moved: by whole
    // pixels they are copied, by a fraction filtered as drawing would. Anything else is drawn.
    const double x = (sole->where.x() - key.bounds.x()) * key.scaleX + key.fractionX;
    const double y = (sole->where.y() - key.bounds.y()) * key.scaleY + key.fractionY;
    const double shownWidth = sole->where.width() * key.scaleX;
    const double shownHeight = sole->where.height() * key.scaleY;
    constexpr double kTolerance = 1e-6;
    auto whole = [](double value) { return std::abs(value - std::round(value)) < kTolerance; };
    if (image.orientation() != gfx::ImageOrientation::Up ||
        std::abs(shownWidth - image.pixelWidth()) > kTolerance ||
        std::abs(shownHeight - image.pixelHeight()) > kTolerance)
        return false;
    // Drawn content is cut to the pixels of the bounds; a clip of the bounds cuts the same only
    // where their edges fall on whole pixels, and a rounded one never does.
    if (key.clipRadius) {
        const double right = key.fractionX + key.bounds.width() * key.scaleX;
        const double bottom = key.fractionY + key.bounds.height() * key.scaleY;
        if (*key.clipRadius > 0 || !whole(key.fractionX) || !whole(key.fractionY) || !whole(right) ||
            !whole(bottom))
            return false;
    }
    m_origin = {whole(x) ? std::round(x) : x, whole(y) ? std::round(y) : y};
    const double left = std::max(0.0, m_origin.x), top = std::max(0.0, m_origin.y);
    const double right = std::min<double>(width, m_origin.x + image.pixelWidth());
    const double bottom = std::min<double>(height, m_origin.y + image.pixelHeight());
    if (right > left && bottom > top) {
        m_shown = sole->image;
        m_ink = gfx::Rect(left, top, right - left, bottom - top);
    }
    return true;
}

void ContentCache::compose(gfx::Context& context, const gfx::Rect& bounds) const {
    if (!m_shown)
        return;
    const gfx::AffineTransform m = context.deviceTransform();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Kept pixels are placed by the whole-pixel corner of where they are shown now. Only the box
    // that holds ink is composed: the blank pixels around it would leave the target as it is.
    const double x = std::floor(m.a * bounds.x() + m.tx);
    const double y = std::floor(m.d * bounds.y() + m.ty);
    cairo_rectangle(cr, x + m_ink.x(), y + m_ink.y(), m_ink.width(), m_ink.height());
    cairo_clip(cr);
    const double originX = x + m_origin.x, originY = y + m_origin.y;
    if (originX == std::floor(originX) && originY == std::floor(originY)) {
        cairo_set_source_surface(cr, m_shown->surface(), originX, originY);
    } else {
        // Between device pixels: filtered, its edges padded, as an image drawn there is.
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(m_shown->surface());
        cairo_matrix_t place;
        cairo_matrix_init_translate(&place, -originX, -originY);
        cairo_pattern_set_matrix(pattern, &place);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
    }
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
}

bool ContentCache::composeScaled(gfx::Context& context, const gfx::Rect& bounds,
                                 std::optional<double> clipRadius) const {
    if (!m_valid || !(m_key.bounds == bounds) || m_key.clipRadius != clipRadius)
        return false;
    if (!m_shown)
        return true;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // From the bounds' corner to the whole device pixel the kept pixels start at, in those pixels.
    cairo_translate(cr, bounds.x() - m_key.fractionX / m_key.scaleX,
                    bounds.y() - m_key.fractionY / m_key.scaleY);
    cairo_scale(cr, 1 / m_key.scaleX, 1 / m_key.scaleY);
    cairo_rectangle(cr, m_ink.x(), m_ink.y(), m_ink.width(), m_ink.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, m_shown->surface(), m_origin.x, m_origin.y);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
    return true;
}

} // namespace ui
