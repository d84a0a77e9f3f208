#pragma once

#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ui {

class View;

// What one view's drawRect drew, kept in pixels between frames. A frame then composes the kept
// pixels and calls drawRect only for a view marked with setNeedsDisplay, or whose bounds, scale
// or place within a device pixel changed. The pixels are drawn at the sub-pixel place where they
// are shown, so a kept content looks exactly as if it had been drawn in place.
class ContentCache final {
public:
    // Whether content can be kept for the context's current transform: only a scale with a
    // translation (a turned or mirrored view is drawn in place every frame).
    static bool canKeep(const gfx::Context& context);

    // Draws the view's content (its drawRect for `bounds`, the view's own coordinates being the
    // context's current ones), cut by the view's own rounded clip when it has one: from the kept
    // pixels while they fit, else by drawing anew. The same as update, then compose.
    void draw(View& view, gfx::Context& context, const gfx::Rect& bounds, std::optional<double> clipRadius,
              bool stale);
    // Draws the content anew into the kept pixels when they do not fit the context's transform or
    // are stale; draws nothing into the context.
    void update(View& view, const gfx::Context& context, const gfx::Rect& bounds,
                std::optional<double> clipRadius, bool stale);
    // Composes the kept pixels at the context's place for `bounds`, with the context's alpha.
    void compose(gfx::Context& context, const gfx::Rect& bounds) const;

    // The last drawing left no pixel (nothing to compose).
    bool isEmpty() const { return m_valid && !m_image; }
    // Changes whenever the content is drawn anew; no two drawings of any caches share one.
    std::uint64_t generation() const { return m_generation; }

    // A box of whole pixels of the kept image.
    struct PixelBox {
        int x{0};
        int y{0};
        int width{0};
        int height{0};
    };

private:
    struct Key {
        gfx::Rect bounds;
        double scaleX{0};
        double scaleY{0};
        double fractionX{0};
        double fractionY{0};
        std::optional<double> clipRadius;
        friend bool operator==(const Key&, const Key&) = default;
    };

    std::shared_ptr<gfx::Image> m_image;
    // Where the kept image holds ink; set whenever m_image is.
    std::optional<PixelBox> m_ink;
    Key m_key;
    bool m_valid{false};
    std::uint64_t m_generation{0};
};

} // namespace ui
