/*
 * Passes drawing and taps on to blocks the owner sets. A tap recognizer exists only while a tap
 * block is set, and its callbacks hold the view weakly, because the view keeps the recognizer and
 * a strong capture would make a cycle.
 */
#include "foundation/ui/ZTView.h"

#include "platform/ui/WeakSelf.h"

void ZTView::setZt_drawRect(DrawBlock block) {
    m_draw = std::move(block);
    setNeedsDisplay();
}

void ZTView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    // The local copy keeps the running block alive if it calls setZt_drawRect.
    if (const auto draw = m_draw)
        draw(*this, context, rect);
}

void ZTView::zt_setTap(TapBlock block, bool ignoreSubviews) {
    m_tapBlock = std::move(block);
    m_ignoreTapSubviews = ignoreSubviews;
    if (m_tap) {
        removeGestureRecognizer(*m_tap);
        m_tap = nullptr;
    }
    if (!m_tapBlock)
        return;
    const auto weak = ui::weakSelf(this);
    m_tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
        auto self = weak.lock();
        if (!self || !self->m_tapBlock)
            return;
        const auto block = self->m_tapBlock; // the block may replace itself
        block(*self, r.locationInView(self.get()));
    });
    m_tap->shouldReceiveTouch = [weak](ui::GestureRecognizer&, const ui::Touch& touch) {
        auto self = weak.lock();
        return self && self->shouldReceiveTouch(touch);
    };
    addGestureRecognizer(m_tap);
}

bool ZTView::shouldReceiveTouch(const ui::Touch& touch) {
    if (!m_ignoreTapSubviews)
        return true;
    // Over a subview the hit test answers that subview, so the touch is refused.
    return hitTest(touch.locationIn(this)).get() == this;
}
