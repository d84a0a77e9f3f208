#pragma once

#include <compare>

namespace ui {

// A place in a sectioned list: the section and the item (or row) within it.
struct IndexPath {
    int section{0};
    int item{0};

    int row() const { return item; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui
