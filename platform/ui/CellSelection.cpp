/*
 * Keeps the set of selected paths and the one touched path, and passes selection and highlight
 * changes on to the cell the caller's lookup finds. The set is changed before the cell is looked
 * up, so an off-screen item is recorded all the same. Only tap() reports to the caller, and
 * remap() leaves cells alone.
 */
#include "platform/ui/CellSelection.h"

namespace ui {

void CellSelection::select(IndexPath path, const CellLookup& cellAt) {
    m_selected.insert(path);
    if (auto cell = cellAt(path))
        cell->setSelected(true);
}

void CellSelection::selectOnly(IndexPath path, const CellLookup& cellAt) {
    // deselect() erases from m_selected, so the loop needs a copy.
    const auto previous = m_selected;
    for (const auto& p : previous)
        if (p != path)
            deselect(p, cellAt);
    select(path, cellAt);
}

void CellSelection::deselect(IndexPath path, const CellLookup& cellAt) {
    m_selected.erase(path);
    if (auto cell = cellAt(path))
        cell->setSelected(false);
}

void CellSelection::remap(const std::map<IndexPath, IndexPath>& moves) {
    std::set<IndexPath> selected;
    for (const auto& path : m_selected)
        if (const auto to = moves.find(path); to != moves.end())
            selected.insert(to->second);
    m_selected = std::move(selected);
}

void CellSelection::highlight(std::optional<IndexPath> path, const CellLookup& cellAt) {
    if (m_touched && m_touched != path)
        if (auto cell = cellAt(*m_touched))
            cell->setHighlighted(false);
    m_touched = path;
    if (path)
        if (auto cell = cellAt(*path))
            cell->setHighlighted(true);
}

void CellSelection::tap(IndexPath path, const CellLookup& cellAt, const Report& didDeselect,
                        const Report& didSelect) {
    // A report may change the selection: walk a copy.
    const auto previous = m_selected;
    for (const auto& p : previous)
        if (p != path) {
            deselect(p, cellAt);
            didDeselect(p);
        }
    // An item already selected is selected and reported again.
    select(path, cellAt);
    didSelect(path);
}

} // namespace ui
