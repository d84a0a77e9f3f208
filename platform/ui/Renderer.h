#pragma once

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace ui {

// Draws a view tree: each view's background (with its corner radius), its own content, its
// subviews in order and its border on top, with its alpha as one layer. A view's own content is
// what its drawRect drew last, kept between frames until the view asks for display (ContentCache).
// The window host and the picture tests use the same code.
class Renderer final {
public:
    // Draws `view` and its subviews with the view's bounds at the context's current coordinates
    // (the view's own frame position is not applied).
    static void draw(View& view, gfx::Context& context);
    // Lays the tree out if it needs it, then draws the view into a new image of its bounds' size
    // at the scale, over `background` (transparent when none).
    static std::shared_ptr<gfx::Image> render(View& view, double scale,
                                              std::optional<gfx::Color> background = std::nullopt);

private:
    static void drawSubtree(View& view, gfx::Context& context);
    static void drawContent(View& view, gfx::Context& context, const gfx::Rect& bounds);
    static void drawShadow(View& view, gfx::Context& context, const gfx::Rect& bounds);
};

} // namespace ui
