/*
 * Keeps a blur view and the tinted overlay above it in step for one owner view.
 * setContainBlurView() is the main switch: it builds the pair through addBlurViewInView() or takes
 * both down. The setters for alpha, frame, tint and overlay then act on whichever of the two views
 * exist, and the redraw calls pass to the blur alone. The owner is asked for through a callback at
 * each use, and a null answer is handled.
 */
#include "foundation/ui/BlurLayer.h"

#include "foundation/core/SharedGraphics.h"

gfx::Color BlurLayer::blurOverlayColor() {
    return ColorRGBA(160, 128, 64, 0.4);
}

std::shared_ptr<ui::View> BlurLayer::makeOverlay() const {
    const auto owner = m_owner ? m_owner() : nullptr;
    auto overlay = ui::View::create(owner ? owner->bounds() : gfx::Rect());
    overlay->setBackgroundColor(m_hasTint || !m_blur ? blurOverlayColor() : gfx::Color::clear());
    // The overlay covers the content, so it must let touches through to what lies beneath.
    overlay->setUserInteractionEnabled(false);
    return overlay;
}

void BlurLayer::setContainBlurView(bool contain) {
    m_contain = contain;
    m_hasTint = true;
    m_hasOverlay = true;
    if (contain && !m_blur) {
        if (const auto owner = m_owner ? m_owner() : nullptr)
            addBlurViewInView(owner);
    } else if (!contain && m_blur) {
        m_blur->removeFromSuperview();
        if (m_overlay)
            m_overlay->removeFromSuperview();
        // Dropping the pointers after removal matters: a later yes builds a new pair only while
        // m_blur is null.
        m_blur.reset();
        m_overlay.reset();
    }
}

void BlurLayer::addBlurViewInView(const std::shared_ptr<ui::View>& view) {
    // An existing blur makes a repeated call do nothing, so a second pair is never stacked on the
    // first.
    if (m_blur || !view)
        return;
    m_blur = ui::BlurView::create(view->bounds());
    m_blur->setBlurRadius(ui::BlurView::kDefaultRadius);
    m_blur->setTintColor(gfx::Color::black());
    // The blur goes in before the overlay, which puts the overlay on top.
    view->addSubview(m_blur);
    m_overlay = makeOverlay();
    m_overlay->setBackgroundColor(blurOverlayColor());
    view->addSubview(m_overlay);
    m_contain = true;
}

double BlurLayer::blurViewAlpha() const {
    return m_blur ? m_blur->alpha() : 0;
}

void BlurLayer::setBlurViewAlpha(double alpha) {
    if (m_blur)
        m_blur->setAlpha(alpha);
    if (m_overlay)
        m_overlay->setAlpha(alpha);
}

gfx::Rect BlurLayer::blurFrame() const {
    return m_blur ? m_blur->frame() : gfx::Rect();
}

void BlurLayer::setBlurFrame(const gfx::Rect& frame) {
    if (m_blur)
        m_blur->setFrame(frame);
    if (m_overlay)
        m_overlay->setFrame(frame);
}

double BlurLayer::blurRadius() const {
    return m_blur ? m_blur->blurRadius() : 0;
}

void BlurLayer::setBlurRadius(double radius) {
    if (m_blur)
        m_blur->setBlurRadius(radius);
}

void BlurLayer::setBlurHasTintColor(bool has) {
    m_hasTint = has;
    // No tint is passed as nullopt, while the overlay stays in place and merely turns clear.
    if (m_blur)
        m_blur->setTintColor(has ? std::optional(gfx::Color::black()) : std::nullopt);
    if (m_overlay)
        m_overlay->setBackgroundColor(has ? blurOverlayColor() : gfx::Color::clear());
}

void BlurLayer::setBlurHasOverlay(bool has) {
    m_hasOverlay = has;
    if (has) {
        const auto owner = m_owner ? m_owner() : nullptr;
        // An overlay is made only over a blur that already sits in a view, and not when one
        // exists; otherwise just the flag is kept.
        if (m_blur && m_blur->superview() && !m_overlay && owner) {
            m_overlay = makeOverlay();
            m_overlay->setBackgroundColor(blurOverlayColor());
            owner->addSubview(m_overlay);
        }
    } else if (m_overlay) {
        m_overlay->removeFromSuperview();
        m_overlay.reset();
    }
}

void BlurLayer::redrawAsynchronously() {
    if (m_blur)
        m_blur->setNeedsSnapshot();
}

void BlurLayer::redrawBeforeFadeIn() {
    if (m_blur)
        m_blur->updateSnapshotLaidOut(ui::BlurView::Blurring::AfterNextFrame);
}
