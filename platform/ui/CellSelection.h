#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace ui {

// Which items of a table or collection are selected, and which one a finger rests on. The cells on
// screen show it: every change reaches the cell that `cellAt` finds for a path (none when the item
// is off screen; a cell made later asks isSelected).
class CellSelection {
public:
    using CellLookup = std::function<std::shared_ptr<CollectionViewCell>(IndexPath)>;
    using Report = std::function<void(IndexPath)>;

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    bool isSelected(IndexPath path) const { return m_selected.contains(path); }
    std::vector<IndexPath> selected() const { return {m_selected.begin(), m_selected.end()}; }
    void select(IndexPath path, const CellLookup& cellAt);
    // Selects `path` alone: every other selected item is deselected, with nobody told.
    void selectOnly(IndexPath path, const CellLookup& cellAt);
    void deselect(IndexPath path, const CellLookup& cellAt);
    // Forgets every selection without touching cells (they are going away).
    void clear() { m_selected.clear(); }
    // The items moved: the selected ones keep their selection at their new places, the others lose it.
    void remap(const std::map<IndexPath, IndexPath>& moves);

    // The item under the finger, highlighted; none lifts the highlight.
    std::optional<IndexPath> touched() const { return m_touched; }
    void highlight(std::optional<IndexPath> path, const CellLookup& cellAt);

    // A tap on `path`: every other selected item is deselected and reported, then `path` is
    // selected and reported.
    void tap(IndexPath path, const CellLookup& cellAt, const Report& didDeselect, const Report& didSelect);

private:
    std::set<IndexPath> m_selected;
    std::optional<IndexPath> m_touched;
    bool m_allowsSelection{true};
};

} // namespace ui
