/*
 * Paints an optional picture in tiles over the background the base view draws, asking for a redraw
 * when a different picture is set.
 */
#include "platform/ui/PatternView.h"

#include "platform/gfx/Context.h"

namespace ui {

void PatternView::setPattern(std::shared_ptr<const gfx::Image> pattern) {
    if (pattern == m_pattern)
        return;
    m_pattern = std::move(pattern);
    setNeedsDisplay();
}

void PatternView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    View::drawRect(context, rect);
    if (m_pattern)
        context.drawImageTiled(*m_pattern, bounds());
}

} // namespace ui
