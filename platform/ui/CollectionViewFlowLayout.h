#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <optional>
#include <vector>

namespace ui {

// Places items in rows that fill from left to right and stack downwards (vertical scrolling).
// Sizes, section insets and spacings come from the collection view's delegate, or the layout's
// own values. A row with several items spreads its spare width evenly between them; a row with
// one item centres it; a section's last row with room for more items starts at the left, its items
// as far apart as in a full row (the row above, or one its items would fill), so that they stand
// in the grid's columns; items sit centred on their row's line.
class CollectionViewFlowLayout final {
public:
    struct Metrics {
        std::function<gfx::Size(IndexPath)> itemSize;
        std::function<gfx::EdgeInsets(int section)> sectionInset;
        std::function<double(int section)> minimumInteritemSpacing;
        std::function<double(int section)> minimumLineSpacing;
    };

    gfx::Size itemSize{50, 50};
    gfx::EdgeInsets sectionInset;
    double minimumInteritemSpacing{10};
    double minimumLineSpacing{10};

    // Lays out the items of every section (counts per section) in a view of `width`.
    void prepare(double width, const std::vector<int>& itemCounts, const Metrics& metrics);
    gfx::Size contentSize() const { return m_contentSize; }
    // The frame of an item, or none past the counts.
    std::optional<gfx::Rect> frameOf(IndexPath path) const;
    // The items whose frames meet the rectangle, in order.
    std::vector<IndexPath> itemsIn(const gfx::Rect& rect) const;
    // The item whose frame holds the point, if any.
    std::optional<IndexPath> itemAt(gfx::Point point) const;
    // The item whose frame's centre is nearest to the point, if there are items.
    std::optional<IndexPath> nearestItem(gfx::Point point) const;

private:
    std::vector<std::vector<gfx::Rect>> m_frames;
    gfx::Size m_contentSize;
};

} // namespace ui
