/*
 * Draws the pattern over the base view's own drawing, tiled across the whole bounds.
 */
#include "app/PatternView.h"

#include "platform/gfx/Context.h"

void PatternView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    View::drawRect(context, rect);
    if (m_pattern)
        context.drawImageTiled(*m_pattern, bounds());
}
