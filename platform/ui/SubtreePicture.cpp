#include "platform/ui/SubtreePicture.h"

#include <cairo.h>
#include <cmath>

namespace ui {

void SubtreePicture::clear() {
    m_image.reset();
    m_signature.clear();
    m_lastSeen.clear();
}

bool SubtreePicture::seenAgain(const Signature& signature) {
    const bool again = signature == m_lastSeen;
    if (!again)
        m_lastSeen = signature;
    return again;
}

void SubtreePicture::keep(std::shared_ptr<gfx::Image> image, int dx, int dy, Signature signature) {
    m_image = std::move(image);
    m_dx = dx;
    m_dy = dy;
    m_signature = std::move(signature);
}

void SubtreePicture::compose(gfx::Context& context) const {
    if (!m_image)
        return;
    ++m_composed;
    const gfx::AffineTransform m = context.deviceTransform();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, m_image->surface(), std::floor(m.tx) + m_dx, std::floor(m.ty) + m_dy);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
}

} // namespace ui
