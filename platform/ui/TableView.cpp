/*
 * Lays out sections of rows in one column of content coordinates and keeps views only for what
 * meets the visible bounds. prepare() measures every header and row into m_sections once; the
 * height setters and reloadData() clear m_valid to make it measure again, and the geometry queries
 * and layoutSubviews call it first. Layout then recycles cells that left, asks the data source for
 * missing ones and matches header views likewise. Touches become row paths through the same
 * geometry, and m_selection turns them into highlights, selections and delegate calls.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

TableView::TableView(const gfx::Rect& frame) : ScrollView(frame) {}

void TableView::init() {
    ScrollView::init();
    setAlwaysBounceVertical(true);
}

// The source is held weakly, so its owner must keep it alive; once it is gone, the next measuring
// finds no sections.
void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& source) {
    m_dataSource = source;
    reloadData();
}

void TableView::setTableDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    m_tableDelegate = delegate;
    setDelegate(delegate);
    reloadData();
}

void TableView::setRowHeight(double height) {
    if (height == m_rowHeight)
        return;
    m_rowHeight = std::max(0.0, height);
    m_valid = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    if (height == m_headerHeight)
        return;
    m_headerHeight = std::max(0.0, height);
    m_valid = false;
    setNeedsLayout();
}

void TableView::setSeparatorColor(const gfx::Color& color) {
    if (color == m_separatorColor)
        return;
    m_separatorColor = color;
    setNeedsDisplay();
}

void TableView::setSeparatorInset(const gfx::EdgeInsets& inset) {
    if (inset == m_separatorInset)
        return;
    m_separatorInset = inset;
    setNeedsDisplay();
}

void TableView::setSeparatorsHidden(bool hidden) {
    if (hidden == m_separatorsHidden)
        return;
    m_separatorsHidden = hidden;
    setNeedsDisplay();
}

void TableView::contentOffsetDidChange() {
    ScrollView::contentOffsetDidChange();
    setNeedsLayout();
}

void TableView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    setNeedsLayout();
}

// -- cells

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    m_cells.registerCell(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    return m_cells.dequeue(identifier);
}

void TableView::reloadData() {
    m_cells.recycleAll();
    for (const auto& [section, header] : m_headers)
        header->removeFromSuperview();
    m_headers.clear();
    m_selection.clear();
    m_valid = false;
    setNeedsLayout();
}

void TableView::prepare() {
    if (m_valid)
        return;
    // Set before the source and delegate are asked: if they call back into a method that prepares,
    // it returns at once with the sections finished so far and does not start measuring again.
    m_valid = true;
    m_sections.clear();
    auto source = dataSource();
    auto delegate = tableDelegate();
    double y = 0;
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    for (int s = 0; s < sections; ++s) {
        Section section;
        section.top = y;
        section.headerHeight =
            delegate ? delegate->heightForHeader(*this, s).value_or(m_headerHeight) : m_headerHeight;
        y += section.headerHeight;
        const int rows = std::max(0, source->numberOfRows(*this, s));
        for (int r = 0; r < rows; ++r) {
            const double h =
                delegate ? delegate->heightForRow(*this, {s, r}).value_or(m_rowHeight) : m_rowHeight;
            // With a 20 point header and two 44 point rows, the tops are 20 and 64, and the next
            // section starts at 108.
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h);
            y += h;
        }
        m_sections.push_back(std::move(section));
    }
    setContentSize({bounds().width(), y});
}

int TableView::numberOfSections() {
    prepare();
    return static_cast<int>(m_sections.size());
}

int TableView::numberOfRows(int section) {
    prepare();
    return section >= 0 && section < static_cast<int>(m_sections.size())
               ? static_cast<int>(m_sections[static_cast<std::size_t>(section)].rowTops.size())
               : 0;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    return m_cells.cells();
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath path) const {
    return m_cells.at(path);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    return m_cells.pathOf(cell);
}

std::optional<gfx::Rect> TableView::rectForRow(IndexPath path) {
    prepare();
    if (path.section < 0 || path.section >= static_cast<int>(m_sections.size()))
        return std::nullopt;
    const auto& s = m_sections[static_cast<std::size_t>(path.section)];
    if (path.item < 0 || path.item >= static_cast<int>(s.rowTops.size()))
        return std::nullopt;
    const auto i = static_cast<std::size_t>(path.item);
    return gfx::Rect(0, s.rowTops[i], bounds().width(), s.rowHeights[i]);
}

std::optional<gfx::Rect> TableView::rectForHeader(int section) {
    prepare();
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return std::nullopt;
    const auto& s = m_sections[static_cast<std::size_t>(section)];
    return gfx::Rect(0, s.top, bounds().width(), s.headerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) {
    prepare();
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& section = m_sections[s];
        // Rows are sorted by their tops: find the last one starting at or above the point.
        const auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
        if (it == section.rowTops.begin())
            continue;
        // With row tops 20 and 64 and a point at 70, upper_bound gives the end, so i is 1 and the
        // point is inside while below 64 + 44 = 108. A point past the last row, such as in the
        // next section's header, fails that test and the search goes on.
        const auto i = static_cast<std::size_t>(it - section.rowTops.begin() - 1);
        if (point.y < section.rowTops[i] + section.rowHeights[i])
            return IndexPath{static_cast<int>(s), static_cast<int>(i)};
    }
    return std::nullopt;
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    prepare();
    const gfx::Rect visible = bounds();
    auto source = dataSource();
    auto delegate = tableDelegate();
    std::set<IndexPath> wanted;
    std::set<int> headers;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& section = m_sections[s];
        if (section.headerHeight > 0 &&
            gfx::Rect(0, section.top, visible.width(), section.headerHeight).intersects(visible))
            headers.insert(static_cast<int>(s));
        for (std::size_t r = 0; r < section.rowTops.size(); ++r)
            if (gfx::Rect(0, section.rowTops[r], visible.width(), section.rowHeights[r]).intersects(visible))
                wanted.insert({static_cast<int>(s), static_cast<int>(r)});
    }
    // Recycled before new cells are asked for, so that the source can dequeue a cell that has just
    // scrolled off for a row that is coming in.
    m_cells.recycleAllBut(wanted);
    auto& shown = m_cells.shown();
    for (const auto& path : wanted) {
        // Indexing adds an empty entry for a new path, which is why it has to be erased again when
        // the source gives no cell, so that no null cell stays among the shown ones.
        auto& cell = shown[path];
        if (!cell && source) {
            cell = source->cellForRow(*this, path);
            if (!cell) {
                shown.erase(path);
                continue;
            }
            // A reused cell may still look as its former row did; the selection is kept by path in
            // m_selection, so the look is set from there.
            cell->setSelected(m_selection.isSelected(path));
            // Cells go in at the bottom of the subviews and headers are added at the top, so cells
            // that arrive later stay beneath the headers.
            insertSubview(cell, 0);
        }
        if (cell)
            cell->setFrame(*rectForRow(path));
    }
    // A copy is walked because erasing from m_headers inside the loop would invalidate the
    // iterator the loop stands on.
    const auto shownHeaders = m_headers;
    for (const auto& [section, header] : shownHeaders)
        if (!headers.contains(section)) {
            header->removeFromSuperview();
            m_headers.erase(section);
        }
    for (const int section : headers) {
        auto& header = m_headers[section];
        if (!header && delegate)
            header = delegate->viewForHeader(*this, section);
        if (!header) {
            m_headers.erase(section);
            continue;
        }
        if (header->superview().get() != this)
            addSubview(header);
        header->setFrame(*rectForHeader(section));
    }
}

void TableView::drawAfterSubviews(gfx::Context& context, const gfx::Rect& rect) {
    if (!m_separatorsHidden) {
        // One device pixel: at scale 2 the line is 0.5 points wide and centred 0.25 above the
        // row's bottom edge, so it stays inside its row.
        const double width = 1.0 / std::max(1.0, context.scale());
        for (const auto& section : m_sections)
            for (std::size_t r = 0; r < section.rowTops.size(); ++r) {
                const double y = section.rowTops[r] + section.rowHeights[r] - width / 2;
                if (y < rect.y() || y > rect.maxY())
                    continue;
                context.strokeLine({rect.x() + m_separatorInset.left, y},
                                   {rect.maxX() - m_separatorInset.right, y}, m_separatorColor, width);
            }
    }
    ScrollView::drawAfterSubviews(context, rect);
}

// -- selection

CellSelection::CellLookup TableView::cellLookup() const {
    return [this](IndexPath path) { return cellForRow(path); };
}

void TableView::selectRow(IndexPath path, bool) {
    // One row at a time, as a tap selects: a row chosen from code takes the place of the one before.
    m_selection.selectOnly(path, cellLookup());
}

void TableView::deselectRow(IndexPath path, bool) {
    m_selection.deselect(path, cellLookup());
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return m_selection.selected();
}

void TableView::touchesBegan(const Touch& touch) {
    if (!allowsSelection() || isDecelerating())
        return;
    m_selection.highlight(indexPathForRowAtPoint(touch.locationIn(this)), cellLookup());
}

void TableView::touchesEnded(const Touch& touch) {
    // Read before the highlight is cleared, as the touched row is needed to tell whether the
    // finger came up on the same row.
    const auto path = m_selection.touched();
    m_selection.highlight(std::nullopt, cellLookup());
    if (!path || indexPathForRowAtPoint(touch.locationIn(this)) != path)
        return;
    // A delegate may drop the last reference to the table while it handles the tap; this one keeps
    // it alive until tap() returns.
    auto keep = shared_from_this();
    m_selection.tap(
        *path, cellLookup(),
        [this](IndexPath p) {
            if (auto d = tableDelegate())
                d->didDeselectRow(*this, p);
        },
        [this](IndexPath p) {
            if (auto d = tableDelegate())
                d->didSelectRow(*this, p);
        });
}

void TableView::touchesCancelled(const Touch&) {
    m_selection.highlight(std::nullopt, cellLookup());
}

} // namespace ui
