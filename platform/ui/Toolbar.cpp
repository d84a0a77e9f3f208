/*
 * Keeps the bar's item views in step with its items and places them from left to right. setItems
 * swaps both lists and asks for layout; layoutSubviews then measures every item at the current
 * height, gives the leftover width to the flexible spaces and sets the frames. The landscape flag
 * picks the bar's height and is handed on to the items, so a change of it asks for layout. Style
 * and translucency touch only drawRect, so they ask for a redraw alone.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace ui {

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
    for (const auto& view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    m_items = std::move(items);
    for (const auto& item : m_items) {
        // The item learns the bar's state before its view is asked for and placed.
        item->setLandscapePhone(m_landscapePhone);
        if (auto view = item->view()) {
            if (animated) {
                // The start value is set outside any animation, so the fade runs from 0 even when
                // the caller is inside an animation block.
                performWithoutAnimation([&] { view->setAlpha(0); });
                animate(0.25, [&] { view->setAlpha(1); });
            }
            addSubview(view);
            m_itemViews.push_back(view);
        }
    }
    setNeedsLayout();
}

void Toolbar::setBarStyle(BarStyle style) {
    if (style == m_style)
        return;
    m_style = style;
    setNeedsDisplay();
}

void Toolbar::setTranslucent(bool translucent) {
    if (translucent == m_translucent)
        return;
    m_translucent = translucent;
    setNeedsDisplay();
}

void Toolbar::setLandscapePhone(bool landscape) {
    if (landscape == m_landscapePhone)
        return;
    m_landscapePhone = landscape;
    for (const auto& item : m_items)
        item->setLandscapePhone(landscape);
    setNeedsLayout();
}

gfx::Size Toolbar::sizeThatFits(gfx::Size size) const {
    return {size.width > 0 ? size.width : bounds().width(),
            m_landscapePhone ? kLandscapePhoneHeight : kHeight};
}

void Toolbar::layoutSubviews() {
    const gfx::Rect b = bounds();
    // Widths first; the flexible spaces share what is left.
    std::vector<double> widths;
    double used = 0;
    int flexible = 0;
    std::size_t shown = 0;
    for (const auto& item : m_items) {
        const double w = item->widthInBar(b.height());
        widths.push_back(w);
        used += w;
        flexible += item->isFlexibleSpace() ? 1 : 0;
        shown += item->isSpace() ? 0 : 1;
    }
    // Only items that are not spaces count: three buttons make two gaps, 16 points.
    const double gaps = shown > 1 ? kItemSpacing * static_cast<double>(shown - 1) : 0;
    // Negative when the items are too wide together; the clamps below then give no share, and the
    // row runs past the right edge.
    const double room = b.width() - 2 * kEdgeMargin - used - gaps;
    // A 320 wide bar with two 50 point buttons around a flexible space measuring 0 has 320 - 16 -
    // 100 - 8 = 196 to give, which puts the second button at 262 to 312.
    const double share = flexible > 0 ? std::max(0.0, room) / flexible : 0;
    // An item alone in the list is centred: 100 wide in 320 leaves 204, so it starts at 8 + 102 =
    // 110.
    double x =
        kEdgeMargin + (flexible == 0 && shown == 1 && m_items.size() == 1 ? std::max(0.0, room) / 2 : 0);
    bool first = true;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        if (item->isFlexibleSpace()) {
            x += share;
            continue;
        }
        if (item->isFixedSpace()) {
            x += widths[i];
            continue;
        }
        // Spacing precedes each item but the first, even across a space, to agree with the gaps
        // counted above.
        if (!first)
            x += kItemSpacing;
        first = false;
        if (auto view = item->view()) {
            const double h = std::min(b.height(), view->sizeThatFits({widths[i], b.height()}).height);
            view->setFrame(gfx::Rect(x, (b.height() - h) / 2, widths[i], h));
        }
        x += widths[i];
    }
}

void Toolbar::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const double alpha = m_translucent ? 0.92 : 1.0;
    if (m_style == BarStyle::Black) {
        context.fillRect(rect, gfx::Color::white(0.1, alpha));
        // The line sits on the view's top edge whatever part is being redrawn; only its ends
        // follow the rect.
        context.strokeLine({rect.x(), 0}, {rect.maxX(), 0}, gfx::Color::black(), 0.5);
    } else {
        context.fillRect(rect, gfx::Color::white(0.97, alpha));
        context.strokeLine({rect.x(), 0}, {rect.maxX(), 0}, gfx::Color::black(0.3), 0.5);
    }
}

} // namespace ui
