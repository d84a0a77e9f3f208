#include "platform/ui/Renderer.h"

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
    const gfx::Color background = view.presentationBackgroundColor();
    if (!background.isClear())
        context.fillRoundedRect(bounds, radius, background);
    {
        gfx::Context::SavedState saved(context);
        if (view.clipsToBounds())
            context.clipToRoundedRect(bounds, radius);
        {
            gfx::Context::SavedState own(context);
            view.drawRect(context, bounds);
        }
        const gfx::Rect visible = context.clipBounds();
        const auto children = view.subviews();
        for (const auto& child : children) {
            // Subviews wholly outside the clip are skipped when nothing of theirs can reach into it.
            const bool contained = child->clipsToBounds() || child->subviews().empty();
            const gfx::Rect drawn = child->presentationFrame();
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
