/*
 * Keeps a drawn picture of a view subtree with the signature it was drawn from, and paints it
 * again while that signature still matches. The first kPlacementValues entries of a signature are
 * doubles stored as bits and compared with a tolerance; the rest must be equal. compose copies the
 * pixels unscaled, while composeScaled fits them to the context's current transform.
 */
#include "platform/ui/SubtreePicture.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <cmath>

namespace ui {

void SubtreePicture::clear() {
    m_image.reset();
    m_signature.clear();
    m_lastSeen.clear();
}

bool SubtreePicture::seenAgain(const Signature& signature) {
    // Compared exactly, placement included, and only with the signature of the call before.
    const bool again = signature == m_lastSeen;
    if (!again)
        m_lastSeen = signature;
    return again;
}

bool SubtreePicture::holds(const Signature& signature) const {
    constexpr double kTolerance = 1e-6;
    // Also makes sure both signatures are long enough for the loop to index.
    if (!holdsSubtree(signature))
        return false;
    for (std::size_t i = 0; i < kPlacementValues; ++i)
        if (std::abs(std::bit_cast<double>(signature[i]) - std::bit_cast<double>(m_signature[i])) >
            kTolerance)
            return false;
    return true;
}

bool SubtreePicture::holdsSubtree(const Signature& signature) const {
    // The sizes are checked first, since the iterators below skip kPlacementValues entries.
    return m_image && signature.size() == m_signature.size() && signature.size() >= kPlacementValues &&
           std::equal(signature.begin() + kPlacementValues, signature.end(),
                      m_signature.begin() + kPlacementValues);
}

void SubtreePicture::keep(std::shared_ptr<gfx::Image> image, int dx, int dy,
                          const gfx::AffineTransform& drawnAt, Signature signature) {
    m_image = std::move(image);
    m_dx = dx;
    m_dy = dy;
    m_drawnAt = drawnAt;
    m_signature = std::move(signature);
    ++m_kept;
}

void SubtreePicture::compose(gfx::Context& context) const {
    if (!m_image)
        return;
    ++m_composed;
    const gfx::AffineTransform m = context.deviceTransform();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // With the identity matrix the pixels land one to one on whole device pixels: tx 10.7 and m_dx
    // -2 put the left edge at 8.
    cairo_set_source_surface(cr, m_image->surface(), std::floor(m.tx) + m_dx, std::floor(m.ty) + m_dy);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
}

void SubtreePicture::composeScaled(gfx::Context& context) const {
    // Both scales are divided by below, so neither may be zero.
    if (!m_image || m_drawnAt.a <= 0 || m_drawnAt.d <= 0)
        return;
    ++m_composed;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // The picture's corner in the view's coordinates as it was drawn, then its pixels at the size
    // of the device pixels they were drawn for.
    const gfx::AffineTransform& m = m_drawnAt;
    // With a = 2, tx = 10.5 and m_dx = -4 the left edge is (10 - 4 - 10.5) / 2 = -2.25 in view
    // units.
    cairo_translate(cr, (std::floor(m.tx) + m_dx - m.tx) / m.a, (std::floor(m.ty) + m_dy - m.ty) / m.d);
    cairo_scale(cr, 1 / m.a, 1 / m.d);
    cairo_set_source_surface(cr, m_image->surface(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
}

} // namespace ui
