#include "platform/ui/EditMenuView.h"

#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ui {

namespace {

const gfx::Font kItemFont("HelveticaNeue", 14);
const gfx::Color kBubble = gfx::Color::black(0.88);
constexpr double kItemPadding = 12;

} // namespace

void EditMenuView::configure(std::vector<Item> items, const gfx::Rect& target, const gfx::Rect& within) {
    m_items = std::move(items);
    m_widths.clear();
    for (const auto& item : m_items)
        m_widths.push_back(std::ceil(gfx::TextMeasurer::shared().singleLineWidth(item.title, kItemFont)) +
                           2 * kItemPadding);
    const double width = std::accumulate(m_widths.begin(), m_widths.end(), 0.0);
    const double height = kBubbleHeight + kArrow;
    const double centre = target.x() + target.width() / 2;
    const double x = std::clamp(centre - width / 2, within.x() + 4,
                                std::max(within.x() + 4, within.x() + within.width() - width - 4));
    m_arrowUp = target.y() - height < within.y() + 20; // no room above: under the target
    const double y = m_arrowUp ? target.y() + target.height() : target.y() - height;
    setFrame({x, y, width, height});
    m_arrowX = std::clamp(centre - x, 12.0, std::max(12.0, width - 12));
    setNeedsDisplay();
}

gfx::Rect EditMenuView::itemRect(std::size_t index) const {
    double x = 0;
    for (std::size_t i = 0; i < index && i < m_widths.size(); ++i)
        x += m_widths[i];
    const double y = m_arrowUp ? kArrow : 0;
    return {x, y, index < m_widths.size() ? m_widths[index] : 0, kBubbleHeight};
}

void EditMenuView::drawRect(gfx::Context& context, const gfx::Rect& /*rect*/) {
    const double w = bounds().width();
    const double top = m_arrowUp ? kArrow : 0;
    context.fillRoundedRect({0, top, w, kBubbleHeight}, 7, kBubble);
    if (m_arrowUp)
        context.fillPolygon({{m_arrowX - kArrow, kArrow}, {m_arrowX, 0}, {m_arrowX + kArrow, kArrow}},
                            kBubble);
    else
        context.fillPolygon({{m_arrowX - kArrow, kBubbleHeight},
                             {m_arrowX, kBubbleHeight + kArrow},
                             {m_arrowX + kArrow, kBubbleHeight}},
                            kBubble);
    const double lineHeight = std::ceil(kItemFont.lineHeight());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const gfx::Rect item = itemRect(i);
        context.drawString(m_items[i].title,
                           {item.x(), item.y() + (item.height() - lineHeight) / 2, item.width(), lineHeight},
                           kItemFont, gfx::Color::white(), gfx::TextAlignment::Center);
        if (i + 1 < m_items.size())
            context.fillRect({item.x() + item.width() - 0.5, item.y(), 0.5, item.height()},
                             gfx::Color::white(0.5, 0.6));
    }
}

void EditMenuView::touchesEnded(const Touch& touch) {
    const gfx::Point point = touch.locationIn(this);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (itemRect(i).contains(point)) {
            if (onChoose)
                onChoose(m_items[i].action);
            return;
        }
}

} // namespace ui
