/*
 * Draws one dot per page and lets a tap step to a neighbouring page. The page setters keep
 * m_current within the page count and redraw on a change; endTracking goes through setCurrentPage
 * and then sends the event itself, so changes from code stay silent.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(int pages) {
    pages = std::max(0, pages);
    if (pages == m_pages)
        return;
    m_pages = pages;
    // Going from 5 pages to 2 with page 4 current moves to page 1. With no pages the inner max
    // keeps the upper bound at 0, since clamp needs it no lower than the lower one.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, m_pages - 1));
    if (page == m_current)
        return;
    m_current = page;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    if (hides == m_hidesForSinglePage)
        return;
    m_hidesForSinglePage = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const gfx::Color& color) {
    m_dotColor = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const gfx::Color& color) {
    m_currentColor = color;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) {
    if (pages <= 0)
        return {0, kHeight};
    // There is one gap fewer than dots: 3 pages take 3 * 7 + 2 * 9 = 39.
    return {pages * kDotDiameter + (pages - 1) * kDotSpacing, kHeight};
}

gfx::Size PageControl::sizeThatFits(gfx::Size) const {
    return sizeForNumberOfPages(m_pages);
}

void PageControl::endTracking(const Touch& touch) {
    const gfx::Point at = touch.locationIn(this);
    if (!bounds().contains(at) || m_pages < 2)
        return;
    // Stepping left from the first page or right from the last clamps back to the same page, which
    // then sends nothing.
    const int page = std::clamp(m_current + (at.x < bounds().midX() ? -1 : 1), 0, m_pages - 1);
    if (page == m_current)
        return;
    setCurrentPage(page);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage))
        return;
    const gfx::Size size = sizeForNumberOfPages(m_pages);
    double x = rect.midX() - size.width / 2;
    const double y = rect.midY() - kDotDiameter / 2;
    for (int i = 0; i < m_pages; ++i) {
        context.fillEllipse(gfx::Rect(x, y, kDotDiameter, kDotDiameter),
                            i == m_current ? m_currentColor : m_dotColor);
        x += kDotDiameter + kDotSpacing;
    }
}

} // namespace ui
