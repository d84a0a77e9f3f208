#pragma once

#include "platform/ui/CellSelection.h"
#include "platform/ui/ReusableCells.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

// A plain table: sections of rows stacked downwards, each section under its header view. Heights
// come from the delegate before any cell is made; only rows on screen have cells, the others wait
// in a reuse pool. A tap selects its row before the delegate hears of it; rows selected from code
// tell nobody and do not scroll. Separators are drawn under each row, inset from the left.
class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    static std::shared_ptr<TableView> create(const gfx::Rect& frame = {}) { return make<TableView>(frame); }
    void init() override;

    void setDataSource(const std::shared_ptr<TableViewDataSource>& source);
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setTableDelegate(const std::shared_ptr<TableViewDelegate>& delegate);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return m_headerHeight; }
    void setSectionHeaderHeight(double height);
    const gfx::Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const gfx::Color& color);
    const gfx::EdgeInsets& separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const gfx::EdgeInsets& inset);
    // No separators at all.
    void setSeparatorsHidden(bool hidden);

    // -- cells
    // Cells made by `factory` get the identifier; dequeue hands them out again.
    void registerCell(const std::string& identifier, CellFactory factory);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    void reloadData();
    int numberOfSections();
    int numberOfRows(int section);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    // None when the row is off screen.
    std::shared_ptr<TableViewCell> cellForRow(IndexPath path) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point);
    std::optional<gfx::Rect> rectForRow(IndexPath path);
    std::optional<gfx::Rect> rectForHeader(int section);

    // -- selection
    bool allowsSelection() const { return m_selection.allowsSelection(); }
    void setAllowsSelection(bool allows) { m_selection.setAllowsSelection(allows); }
    // Selects the row in place of any other, telling the delegate nothing.
    void selectRow(IndexPath path, bool animated);
    void deselectRow(IndexPath path, bool animated);
    std::vector<IndexPath> indexPathsForSelectedRows() const;

    void layoutSubviews() override;
    void drawAfterSubviews(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    explicit TableView(const gfx::Rect& frame = {});
    void contentOffsetDidChange() override;
    void boundsSizeDidChange() override;

private:
    struct Section {
        double top{0};
        double headerHeight{0};
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
    };
    void prepare();
    CellSelection::CellLookup cellLookup() const;

    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_tableDelegate;
    double m_rowHeight{44};
    double m_headerHeight{0};
    gfx::Color m_separatorColor{gfx::Color::rgb(0.78, 0.78, 0.8)};
    gfx::EdgeInsets m_separatorInset{0, 15, 0, 0};
    bool m_separatorsHidden{false};

    bool m_valid{false};
    std::vector<Section> m_sections;
    ReusableCells<TableViewCell> m_cells;
    std::map<int, std::shared_ptr<View>> m_headers;
    CellSelection m_selection;
};

} // namespace ui
