#include "platform/ui/BlurView.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {

namespace {

// One pass of a box blur of the given half-width along rows (or columns) of premultiplied ARGB.
void boxPass(std::uint8_t* data, int width, int height, int stride, int radius, bool horizontal) {
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> std::uint32_t* {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = *at(i);
        std::uint32_t sums[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            const std::uint32_t p = line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
            for (int c = 0; c < 4; ++c)
                sums[c] += static_cast<std::uint32_t>(sign) * ((p >> (8 * c)) & 0xFF);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        const std::uint32_t count = static_cast<std::uint32_t>(2 * radius + 1);
        for (int i = 0; i < length; ++i) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((sums[c] / count) & 0xFF) << (8 * c);
            *at(i) = out;
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
    }
}

// Three box passes each way come close to a Gaussian of the radius.
void blur(gfx::Image& image, double radiusInPixels) {
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int box = std::max(1, static_cast<int>(std::lround(radiusInPixels / 3)));
    if (width == 0 || height == 0)
        return;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, width, height, stride, box, true);
        boxPass(data, width, height, stride, box, false);
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace

void blurDrawnBackdrop(gfx::Context& context, const gfx::Rect& rect, double radius) {
    cairo_t* cr = context.cairo();
    double x0 = rect.x(), y0 = rect.y(), x1 = rect.x() + rect.width(), y1 = rect.y() + rect.height();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const double left = std::floor(std::min(x0, x1)), top = std::floor(std::min(y0, y1));
    const int width = static_cast<int>(std::ceil(std::max(x0, x1)) - left);
    const int height = static_cast<int>(std::ceil(std::max(y0, y1)) - top);
    if (width <= 0 || height <= 0)
        return;
    // The device pixels under the rectangle, copied out, blurred and put back.
    auto copy = gfx::Image::create(width, height, context.scale());
    {
        cairo_t* out = cairo_create(copy->surface());
        cairo_set_source_surface(out, cairo_get_group_target(cr), -left, -top);
        cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
        cairo_paint(out);
        cairo_destroy(out);
    }
    blur(*copy, radius * context.scale());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, left, top, width, height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy->surface(), left, top);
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
    setNeedsDisplay();
}

void BlurView::didMoveToWindow() {
    View::didMoveToWindow();
    if (window())
        updateSnapshot();
}

void BlurView::updateAsynchronously() {
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().post([weak] {
        if (const auto self = std::static_pointer_cast<BlurView>(weak.lock()))
            self->updateSnapshot();
    });
}

void BlurView::updateSnapshot() {
    const auto parent = superview();
    const gfx::Rect b = bounds();
    if (!parent || b.isEmpty()) {
        m_snapshot.reset();
        setNeedsDisplay();
        return;
    }
    const double scale = Screen::main().scale();
    auto image = gfx::Image::create(static_cast<int>(std::lround(b.width() * scale)),
                                    static_cast<int>(std::lround(b.height() * scale)), scale);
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
            Renderer::draw(*sibling, context);
            context.restore();
        }
    }
    blur(*image, m_radius * scale);
    m_snapshot = image;
    setNeedsDisplay();
}

void BlurView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    View::drawRect(context, rect);
    if (m_snapshot)
        context.drawImage(*m_snapshot, gfx::Rect({0, 0}, bounds().size));
    if (m_tint)
        context.fillRect(
            gfx::Rect({0, 0}, bounds().size),
            gfx::Color::rgb(m_tint->red, m_tint->green, m_tint->blue, m_tint->alpha * kTintStrength));
}

} // namespace ui
