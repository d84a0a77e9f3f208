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
// The bubble keeps this far from the edges of its bounds.
constexpr double kBubbleMargin = 4;

// The items' widths split into pages no wider than `room`, each page but the first led by a
// previous arrow and each but the last ended by a next arrow; at least one item a page.
std::vector<std::vector<std::size_t>> pagesOfWidths(const std::vector<double>& widths, double room,
                                                    double arrow) {
    std::vector<std::vector<std::size_t>> pages;
    std::size_t next = 0;
    do {
        const double lead = pages.empty() ? 0 : arrow;
        std::vector<std::size_t> page;
        if (lead + std::accumulate(widths.begin() + static_cast<std::ptrdiff_t>(next), widths.end(), 0.0) <=
            room) {
            for (; next < widths.size(); ++next)
                page.push_back(next);
        } else {
            for (double used = lead + arrow;
                 next < widths.size() && (page.empty() || used + widths[next] <= room); ++next) {
                used += widths[next];
                page.push_back(next);
            }
        }
        pages.push_back(std::move(page));
    } while (next < widths.size());
    return pages;
}

} // namespace

void EditMenuView::configure(std::vector<Item> items, const gfx::Rect& target, const gfx::Rect& within) {
    m_items = std::move(items);
    m_widths.clear();
    for (const auto& item : m_items)
        m_widths.push_back(std::ceil(gfx::TextMeasurer::shared().singleLineWidth(item.title, kItemFont)) +
                           2 * kItemPadding);
    m_pages = pagesOfWidths(m_widths, within.width() - 2 * kBubbleMargin, kPageArrowWidth);
    m_page = 0;
    // As wide as the widest page, so that the band stands still while its pages turn.
    double width = 0;
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        double pageWidth = (p > 0 ? kPageArrowWidth : 0) + (p + 1 < m_pages.size() ? kPageArrowWidth : 0);
        for (const std::size_t item : m_pages[p])
            pageWidth += m_widths[item];
        width = std::max(width, pageWidth);
    }
    const double height = kBubbleHeight + kArrow;
    const double centre = target.x() + target.width() / 2;
    const double x =
        std::clamp(centre - width / 2, within.x() + kBubbleMargin,
                   std::max(within.x() + kBubbleMargin, within.x() + within.width() - width - kBubbleMargin));
    const double top = within.y() + 20;
    const bool roomAbove = target.y() - height >= top;
    m_arrowUp = !roomAbove; // no room above: under the target
    double y = roomAbove ? target.y() - height : target.maxY();
    // A target taller than the room around it (all of a long note selected): the bubble stands at
    // the top of the target's shown part rather than out of sight under it.
    if (!roomAbove && y + height > within.maxY())
        y = std::clamp(target.y(), top, std::max(top, within.maxY() - height));
    setFrame({x, y, width, height});
    m_arrowX = std::clamp(centre - x, 12.0, std::max(12.0, width - 12));
    layOutPage();
}

void EditMenuView::layOutPage() {
    m_cells.clear();
    if (m_page > 0)
        m_cells.push_back({0, -1, 0, kPageArrowWidth});
    for (const std::size_t item : m_pages.at(m_page))
        m_cells.push_back({item, 0, 0, m_widths[item]});
    if (m_page + 1 < m_pages.size())
        m_cells.push_back({0, 1, 0, kPageArrowWidth});
    // A page narrower than the band gives its items the rest.
    double used = 0;
    for (const auto& cell : m_cells)
        used += cell.width;
    const auto itemCount = static_cast<double>(m_pages[m_page].size());
    const double extra = itemCount > 0 ? std::max(0.0, bounds().width() - used) / itemCount : 0;
    double x = 0;
    for (auto& cell : m_cells) {
        if (cell.turn == 0)
            cell.width += extra;
        cell.x = x;
        x += cell.width;
    }
    setNeedsDisplay();
}

gfx::Rect EditMenuView::cellRect(const Cell& cell) const {
    return {cell.x, m_arrowUp ? kArrow : 0, cell.width, kBubbleHeight};
}

gfx::Rect EditMenuView::itemRect(std::size_t index) const {
    for (const auto& cell : m_cells)
        if (cell.turn == 0 && cell.item == index)
            return cellRect(cell);
    return {};
}

gfx::Rect EditMenuView::nextPageRect() const {
    for (const auto& cell : m_cells)
        if (cell.turn > 0)
            return cellRect(cell);
    return {};
}

gfx::Rect EditMenuView::previousPageRect() const {
    for (const auto& cell : m_cells)
        if (cell.turn < 0)
            return cellRect(cell);
    return {};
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
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const gfx::Rect cell = cellRect(m_cells[i]);
        if (const int turn = m_cells[i].turn; turn != 0) {
            // A small triangle pointing the way the page turns.
            const gfx::Point c = cell.center();
            const double half = 5;
            context.fillPolygon({{c.x - turn * half * 0.8, c.y - half},
                                 {c.x + turn * half * 0.8, c.y},
                                 {c.x - turn * half * 0.8, c.y + half}},
                                gfx::Color::white());
        } else {
            context.drawString(
                m_items[m_cells[i].item].title,
                {cell.x(), cell.y() + (cell.height() - lineHeight) / 2, cell.width(), lineHeight}, kItemFont,
                gfx::Color::white(), gfx::TextAlignment::Center);
        }
        if (i + 1 < m_cells.size())
            context.fillRect({cell.x() + cell.width() - 0.5, cell.y(), 0.5, cell.height()},
                             gfx::Color::white(0.5, 0.6));
    }
}

void EditMenuView::touchesEnded(const Touch& touch) {
    const gfx::Point point = touch.locationIn(this);
    for (const auto& cell : m_cells) {
        if (!cellRect(cell).contains(point))
            continue;
        if (cell.turn != 0) {
            m_page = static_cast<std::size_t>(static_cast<long>(m_page) + cell.turn);
            layOutPage();
        } else if (onChoose) {
            onChoose(m_items[cell.item].action);
        }
        return;
    }
}

} // namespace ui
