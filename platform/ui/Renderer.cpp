#include "platform/ui/Renderer.h"

#include "platform/ui/ContentCache.h"

#include <cmath>

namespace ui {

void Renderer::drawSubtree(View& view, gfx::Context& context) {
    const double alpha = view.presentationAlpha();
    if (view.isHidden() || alpha < 0.01)
        return;
    const bool layer = alpha < 1.0;
    if (layer)
        context.beginTransparencyLayer(alpha);
    const gfx::Rect bounds = view.presentationBounds();
    const double radius = view.cornerRadius();
    if (view.shadowOpacity() > 0)
        drawShadow(view, context, bounds);
    const gfx::Color background = view.presentationBackgroundColor();
    if (!background.isClear())
        context.fillRoundedRect(bounds, radius, background);
    {
        gfx::Context::SavedState own(context);
        drawContent(view, context, bounds);
    }
    {
        gfx::Context::SavedState saved(context);
        if (view.clipsToBounds())
            context.clipToRoundedRect(bounds, radius);
        const gfx::Rect visible = context.clipBounds();
        const auto children = view.subviews();
        for (const auto& child : children) {
            // Subviews wholly outside the clip are skipped when nothing of theirs can reach into it.
            const bool contained = child->clipsToBounds() || child->subviews().empty();
            // A shadow reaches past the frame, so it counts.
            const gfx::Rect drawn = child->presentationFrameWithShadow();
            if (contained && !visible.isNull() && !drawn.isEmpty() && !visible.intersects(drawn))
                continue;
            gfx::Context::SavedState placed(context);
            context.concat(child->presentationTransformToSuperview());
            drawSubtree(*child, context);
        }
        gfx::Context::SavedState over(context);
        view.drawAfterSubviews(context, bounds);
    }
    if (view.borderWidth() > 0)
        context.strokeRectInside(bounds, view.borderColor(), view.borderWidth(), radius);
    if (layer)
        context.endTransparencyLayer();
}

void Renderer::drawContent(View& view, gfx::Context& context, const gfx::Rect& bounds) {
    const bool stale = view.m_needsDisplay;
    view.m_needsDisplay = false;
    // The view's own clip goes where its content is drawn, so that an edge is cut once.
    const std::optional<double> clip =
        view.clipsToBounds() ? std::optional(view.cornerRadius()) : std::nullopt;
    if (!view.keepsDrawnContent() || !ContentCache::canKeep(context)) {
        view.m_drawnContent.reset();
        if (clip)
            context.clipToRoundedRect(bounds, *clip);
        view.drawRect(context, bounds);
        return;
    }
    if (!view.m_drawnContent)
        view.m_drawnContent = std::make_unique<ContentCache>();
    view.m_drawnContent->draw(view, context, bounds, clip, stale);
}

void Renderer::drawShadow(View& view, gfx::Context& context, const gfx::Rect& bounds) {
    const auto& path = view.shadowPath();
    const gfx::Rect shape =
        (path ? path->rect : bounds).offsetBy(view.shadowOffset().width, view.shadowOffset().height);
    const double corner = path ? path->cornerRadius : view.cornerRadius();
    const double radius = view.shadowRadius();
    const gfx::Color colour = view.shadowColor();
    const double opacity = view.shadowOpacity() * colour.alpha;
    if (radius <= 0) {
        context.fillRoundedRect(shape, corner, colour.withAlpha(opacity));
        return;
    }
    // A blur of the shape, built from rings that fade outwards: the core at full strength, then
    // steps out to the radius, each adding a little.
    constexpr int kSteps = 16;
    // Where all the rings overlap (the core) the shadow has its full opacity.
    const double ringAlpha = 1.0 - std::pow(1.0 - std::min(opacity, 0.999), 1.0 / kSteps);
    context.beginTransparencyLayer(1.0);
    for (int i = kSteps; i >= 1; --i) {
        const double grow = radius * (static_cast<double>(i) / kSteps) - radius / 2;
        const gfx::Rect ring = shape.insetBy(-grow, -grow);
        if (ring.isEmpty())
            continue;
        context.fillRoundedRect(ring, std::max(0.0, corner + grow), colour.withAlpha(ringAlpha));
    }
    context.endTransparencyLayer();
}

void Renderer::draw(View& view, gfx::Context& context) {
    gfx::Context::SavedState saved(context);
    const gfx::Rect bounds = view.presentationBounds();
    context.translate(-bounds.x(), -bounds.y());
    drawSubtree(view, context);
}

std::shared_ptr<gfx::Image> Renderer::render(View& view, double scale, std::optional<gfx::Color> background) {
    // A layout may ask for more layout (a parent resizing its children); a few rounds settle it.
    for (int round = 0; round < 8 && view.needsLayoutInSubtree(); ++round)
        view.layoutIfNeeded();
    const gfx::Size size = view.bounds().size;
    auto image = gfx::Image::create(static_cast<int>(std::lround(size.width * scale)),
                                    static_cast<int>(std::lround(size.height * scale)), scale);
    gfx::Context context(*image);
    if (background)
        context.fillRect(gfx::Rect({0, 0}, size), *background);
    draw(view, context);
    return image;
}

} // namespace ui
