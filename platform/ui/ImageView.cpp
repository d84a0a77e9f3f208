/*
 * Chooses between the normal and the highlighted image, places it by the content mode, and offers
 * it for display in two ways: soleImage answers a picture with its rectangle, possibly a shared
 * drawing from the cache, while drawRect paints the image into a context. Both rely on placement,
 * as do the opacity test and the drawing ahead, so a change there moves them all together. Setters
 * that change what is shown ask for a redraw.
 */
#include "platform/ui/ImageView.h"

#include "platform/gfx/Screen.h"
#include "platform/gfx/StretchedImageCache.h"

#include <algorithm>

namespace ui {

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

// The frame takes the image's size at the origin, or is empty for null. The base is initialised
// before m_image, so `image` is read there before it is moved from.
ImageView::ImageView(std::shared_ptr<const gfx::Image> image)
    : View(image ? gfx::Rect({0, 0}, image->size()) : gfx::Rect()), m_image(std::move(image)) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(std::shared_ptr<const gfx::Image> image) {
    // Compares pointers, not pixels: setting the same object again does not redraw. The frame is
    // left as it is when the image changes.
    if (image == m_image)
        return;
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<const gfx::Image> image) {
    if (image == m_highlightedImage)
        return;
    m_highlightedImage = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

// A highlighted view without a highlighted image keeps showing the normal one. The result may be
// null, and it refers to a member, so it follows later calls of the setters.
const std::shared_ptr<const gfx::Image>& ImageView::shownImage() const {
    return m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    const auto& image = shownImage();
    return image ? image->size() : gfx::Size{0, 0};
}

gfx::Rect ImageView::placement(ContentMode mode, gfx::Size size, const gfx::Rect& b) {
    // An empty size would divide by zero below.
    if (size.isEmpty())
        return b;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Fit takes the smaller factor and fill the larger. A 200 by 100 image in 100 by 100
        // bounds has sx 0.5 and sy 1: fit gives 100 by 50 at y 25, fill gives 200 by 100 at x -50,
        // overhanging both sides equally.
        const double sx = b.width() / size.width, sy = b.height() / size.height;
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const double w = size.width * s, h = size.height * s;
        return gfx::Rect(b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h);
    }
    default:
        break;
    }
    // The modes that do not scale place the image by an edge or the centre.
    double x = b.x() + (b.width() - size.width) / 2;
    double y = b.y() + (b.height() - size.height) / 2;
    // Both axes start centred, and each test moves one axis to an edge; a corner mode passes two
    // of them. A 20 by 10 image at BottomRight of 100 by 100 bounds lands at x 80, y 90.
    if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft)
        x = b.x();
    if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
        x = b.maxX() - size.width;
    if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
        y = b.y();
    if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight)
        y = b.maxY() - size.height;
    return gfx::Rect(x, y, size.width, size.height);
}

std::optional<View::SoleImage> ImageView::soleImage(const gfx::Rect& bounds) const {
    const auto& image = shownImage();
    // A template image needs the tint that drawRect applies, so it cannot be handed over as it is.
    if (!image || image->renderingMode() == gfx::ImageRenderingMode::AlwaysTemplate)
        return std::nullopt;
    const double scale = gfx::Screen::main().scale();
    if (!image->isStretchable()) {
        const gfx::Rect where = placement(contentMode(), image->size(), bounds);
        if (!m_sharesScaledDrawing || !isScaled(*image, where))
            return SoleImage{image, where};
        // Scaled into the bounds once for every view that shows it there (a screen's background at
        // each screen's first frame); a box not on whole device pixels keeps the picture itself.
        auto scaled = gfx::StretchedImageCache::shared().placedDrawing(
            image, bounds.size, where.offsetBy(-bounds.x(), -bounds.y()), scale);
        // Without a shared drawing the image itself still serves, scaled into its place.
        if (!scaled)
            return SoleImage{image, where};
        // The drawing was made for the whole bounds with the image already placed inside, so it
        // goes at `bounds` and not at `where`.
        return SoleImage{std::move(scaled), bounds};
    }
    // Stretched at the window's scale once for every view that shows it at this size (a page's
    // paper at every open); at another size of pixels it is drawn.
    auto stretched = gfx::StretchedImageCache::shared().drawing(image, bounds.size, scale);
    // No fallback to the plain image here, unlike above: a stretchable one is left to drawRect.
    if (!stretched)
        return std::nullopt;
    return SoleImage{std::move(stretched), bounds};
}

bool ImageView::isScaled(const gfx::Image& image, const gfx::Rect& where) {
    // Only the size counts. An image that is merely moved, or that overhangs the bounds in a
    // centred mode, is not scaled.
    return where.size != image.size();
}

void ImageView::drawSharedScaledDrawingAhead(const std::shared_ptr<const gfx::Image>& image, ContentMode mode,
                                             gfx::Size size) {
    // These conditions mirror soleImage, so that nothing is drawn ahead that it would not ask for.
    // The bounds start at the origin because soleImage also passes its placement relative to the
    // bounds' corner.
    if (!image || image->isStretchable() || image->renderingMode() == gfx::ImageRenderingMode::AlwaysTemplate)
        return;
    const gfx::Rect where = placement(mode, image->size(), gfx::Rect(0, 0, size.width, size.height));
    if (isScaled(*image, where))
        gfx::StretchedImageCache::shared().drawAhead(image, size, where, gfx::Screen::main().scale());
}

bool ImageView::drawsAtRestBeside() const {
    // Its drawRect then draws the image where soleImage places it, and nothing else.
    const auto& image = shownImage();
    // A view that shares scaled drawings is left out because its soleImage may answer the cached
    // drawing over the whole bounds instead of the image at its own place.
    return m_drawsAtRestBeside && !m_sharesScaledDrawing && image && !image->isStretchable() &&
           image->renderingMode() != gfx::ImageRenderingMode::AlwaysTemplate;
}

void ImageView::setSharesScaledDrawing(bool shares) {
    if (m_sharesScaledDrawing == shares)
        return;
    m_sharesScaledDrawing = shares;
    setNeedsDisplay();
}

bool ImageView::isOpaqueOverBounds() const {
    if (View::isOpaqueOverBounds())
        return true;
    const auto& image = shownImage();
    // Rounded corners leave parts of the bounds uncovered, and a template image is drawn tinted,
    // so neither counts as opaque.
    if (!image || cornerRadius() > 0 || image->renderingMode() == gfx::ImageRenderingMode::AlwaysTemplate)
        return false;
    const gfx::Rect b = presentationBounds();
    const gfx::Rect where = image->isStretchable() ? b : placement(contentMode(), image->size(), b);
    // An opaque image is not enough: fitted 200 by 100 into 100 by 100 bounds, it leaves bands
    // above and below, while filling covers everything.
    return where.contains(b) && image->isOpaque();
}

void ImageView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const auto& image = shownImage();
    if (!image)
        return;
    // A stretchable image fills the bounds whatever the mode: it is made to be stretched.
    const gfx::Rect where = image->isStretchable() ? rect : placement(contentMode(), image->size(), rect);
    // Stays empty for other images, which keep their own colours.
    std::optional<gfx::Color> tint;
    if (image->renderingMode() == gfx::ImageRenderingMode::AlwaysTemplate)
        tint = tintColor();
    context.drawImage(*image, where, 1.0, tint);
}

} // namespace ui
