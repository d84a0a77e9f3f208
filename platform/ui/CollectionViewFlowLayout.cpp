/*
 * Computes the frame of every item in one pass and then answers lookups from the stored frames.
 * prepare walks the sections with a running y, fills each row greedily, and fixes the row's gap
 * and height before it places the items. The queries read only what the last prepare stored, so it
 * has to run again after a change of width, counts or metrics.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// How many items of the width a row holds at the spacing (at least one).
std::size_t fullRowCount(double width, double spacing, double room) {
    // Items without width or spacing would divide by zero below.
    if (width + spacing <= 0)
        return 1;
    // n items need n widths and n - 1 spacings, hence the spacing added to the room: width 50,
    // spacing 10 and room 300 give 310 / 60, so 5. The small addend keeps an exact fit from being
    // rounded down.
    return static_cast<std::size_t>(std::max(1.0, std::floor((room + spacing) / (width + spacing) + 1e-9)));
}

} // namespace

void CollectionViewFlowLayout::prepare(double width, const std::vector<int>& itemCounts,
                                       const Metrics& metrics) {
    m_frames.assign(itemCounts.size(), {});
    double y = 0;
    for (std::size_t s = 0; s < itemCounts.size(); ++s) {
        const int section = static_cast<int>(s);
        const gfx::EdgeInsets inset = metrics.sectionInset ? metrics.sectionInset(section) : sectionInset;
        const double spacing = metrics.minimumInteritemSpacing ? metrics.minimumInteritemSpacing(section)
                                                               : minimumInteritemSpacing;
        const double lineSpacing =
            metrics.minimumLineSpacing ? metrics.minimumLineSpacing(section) : minimumLineSpacing;
        const double left = inset.left, room = std::max(0.0, width - inset.left - inset.right);
        y += inset.top;
        auto& frames = m_frames[s];
        // A negative count is laid out as an empty section, which still takes up its top and
        // bottom insets.
        frames.resize(static_cast<std::size_t>(std::max(0, itemCounts[s])));
        std::size_t rowStart = 0;
        bool firstRow = true;
        std::optional<double> fullRowGap;
        while (rowStart < frames.size()) {
            // Fill a row with as many items as fit at the minimum spacing.
            std::vector<gfx::Size> sizes;
            double used = 0;
            std::size_t end = rowStart;
            while (end < frames.size()) {
                // An item that does not fit is asked for again when the next row starts, so
                // itemSize can be called twice for it.
                const gfx::Size size =
                    metrics.itemSize ? metrics.itemSize({section, static_cast<int>(end)}) : itemSize;
                const double next = used + (sizes.empty() ? 0 : spacing) + size.width;
                // The first item is taken even when wider than the room; otherwise the row would
                // stay empty and the outer loop would never advance.
                if (!sizes.empty() && next > room + 1e-9)
                    break;
                sizes.push_back(size);
                used = next;
                ++end;
            }
            if (!firstRow)
                y += lineSpacing;
            firstRow = false;
            double rowHeight = 0;
            for (const auto& size : sizes)
                rowHeight = std::max(rowHeight, size.height);
            // Zero for a lone item wider than the room, which then starts at the left inset and
            // runs over on the right.
            const double spare = std::max(0.0, room - used);
            double x = left;
            double gap = spacing;
            // The section's last row, which another item would still fit, keeps to the columns of
            // the rows above: spread out, its few items would stand apart from them.
            const std::size_t fitting = fullRowCount(sizes.front().width, spacing, room);
            // The division is safe, as fitting is at least 2 here. With room 300, width 50 and
            // spacing 10, five fit, and the gap is 10 + (300 - 250 - 40) / 4 = 12.5, the same as a
            // full row of five gets below.
            if (end == frames.size() && sizes.size() < fitting)
                gap =
                    fullRowGap.value_or(spacing + (room - static_cast<double>(fitting) * sizes.front().width -
                                                   static_cast<double>(fitting - 1) * spacing) /
                                                      static_cast<double>(fitting - 1));
            else if (sizes.size() == 1)
                x = left + spare / 2;
            else
                gap = spacing + spare / static_cast<double>(sizes.size() - 1);
            // Kept for the section's last row; it starts out empty in each section.
            if (end != frames.size())
                fullRowGap = gap;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                frames[rowStart + i] =
                    gfx::Rect(x, y + (rowHeight - sizes[i].height) / 2, sizes[i].width, sizes[i].height);
                x += sizes[i].width + gap;
            }
            y += rowHeight;
            rowStart = end;
        }
        y += inset.bottom;
    }
    m_contentSize = {width, y};
}

std::optional<gfx::Rect> CollectionViewFlowLayout::frameOf(IndexPath path) const {
    // Negative values are turned away before the cast to an unsigned index, where they would
    // become huge.
    if (path.section < 0 || path.section >= static_cast<int>(m_frames.size()))
        return std::nullopt;
    const auto& frames = m_frames[static_cast<std::size_t>(path.section)];
    if (path.item < 0 || path.item >= static_cast<int>(frames.size()))
        return std::nullopt;
    return frames[static_cast<std::size_t>(path.item)];
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsIn(const gfx::Rect& rect) const {
    std::vector<IndexPath> found;
    // Tests every frame, so the cost grows with all items, not just those found.
    for (std::size_t s = 0; s < m_frames.size(); ++s)
        for (std::size_t i = 0; i < m_frames[s].size(); ++i)
            if (m_frames[s][i].intersects(rect))
                found.push_back({static_cast<int>(s), static_cast<int>(i)});
    return found;
}

std::optional<IndexPath> CollectionViewFlowLayout::itemAt(gfx::Point point) const {
    for (std::size_t s = 0; s < m_frames.size(); ++s)
        for (std::size_t i = 0; i < m_frames[s].size(); ++i)
            if (m_frames[s][i].contains(point))
                return IndexPath{static_cast<int>(s), static_cast<int>(i)};
    return std::nullopt;
}

std::optional<IndexPath> CollectionViewFlowLayout::nearestItem(gfx::Point point) const {
    std::optional<IndexPath> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s < m_frames.size(); ++s)
        for (std::size_t i = 0; i < m_frames[s].size(); ++i) {
            const gfx::Point c = m_frames[s][i].center();
            const double d = std::hypot(c.x - point.x, c.y - point.y);
            // Strictly less, so of two items equally near the earlier one wins.
            if (d < bestDistance) {
                bestDistance = d;
                best = IndexPath{static_cast<int>(s), static_cast<int>(i)};
            }
        }
    return best;
}

} // namespace ui
