#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>

namespace ui {

class TableView;
class TableViewCell;

// Where a table view gets its sections, rows and cells.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    // Dequeue the cell with TableView::dequeueReusableCell and fill it.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath path) = 0;
};

} // namespace ui
