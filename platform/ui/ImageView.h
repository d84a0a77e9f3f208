#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

// Shows an image in its bounds by the content mode (scale to fill by default); the highlighted
// image takes its place while the view is highlighted. Takes no touches unless told to. Template
// images are drawn in the tint colour.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(std::shared_ptr<const gfx::Image> image = nullptr) {
        return make<ImageView>(std::move(image));
    }

    const std::shared_ptr<const gfx::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(std::shared_ptr<const gfx::Image> image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Whether an image scaled by the content mode is drawn once at the window's scale for every
    // view that shows it at the same size (gfx::StretchedImageCache), rather than into each view's
    // own kept pixels: for a picture that many screens show at the window's size, their background.
    bool sharesScaledDrawing() const { return m_sharesScaledDrawing; }
    void setSharesScaledDrawing(bool shares);
    // Starts, off the calling thread, the drawing that such a view shows for `image` in bounds of
    // `size` at the window's scale (gfx::StretchedImageCache::drawAhead): the first screen that
    // shows it finds it drawn. Nothing where such a view would show the image itself.
    static void drawSharedScaledDrawingAhead(const std::shared_ptr<const gfx::Image>& image, ContentMode mode,
                                             gfx::Size size);

    // Whether a picture's drawing at rest is made beside the frames (View::drawsAtRestBeside): for
    // a photograph shown fitted or zoomed, which the good filter takes longer than a frame to draw.
    void setDrawsAtRestBeside(bool beside) { m_drawsAtRestBeside = beside; }
    bool drawsAtRestBeside() const override;

    // The point size of the image shown.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    // The image shown, untinted; a stretchable one as drawn stretched to the bounds at the window's
    // scale, kept for every view that shows it at that size (gfx::StretchedImageCache), and so a
    // scaled one when the view shares scaled drawings. A subclass
    // that draws more than the image in drawRect answers none.
    std::optional<SoleImage> soleImage(const gfx::Rect& bounds) const override;
    // Also when an opaque image, untinted, covers the bounds by the content mode (a background
    // picture filling the screen).
    bool isOpaqueOverBounds() const override;

    // Where an image of `imageSize` goes in `bounds` for the content mode.
    static gfx::Rect placement(ContentMode mode, gfx::Size imageSize, const gfx::Rect& bounds);

protected:
    explicit ImageView(const gfx::Rect& frame = {});
    explicit ImageView(std::shared_ptr<const gfx::Image> image);

private:
    const std::shared_ptr<const gfx::Image>& shownImage() const;
    // Whether the image placed at `where` is drawn at another size than its own.
    static bool isScaled(const gfx::Image& image, const gfx::Rect& where);

    std::shared_ptr<const gfx::Image> m_image;
    std::shared_ptr<const gfx::Image> m_highlightedImage;
    bool m_highlighted{false};
    bool m_sharesScaledDrawing{false};
    bool m_drawsAtRestBeside{false};
};

} // namespace ui
