#pragma once

#include <memory>

namespace ui {
class View;
}
class ZFDropDownView;

// What a drop-down shows: its rows' content views and the header's content view.
class ZFDropDownViewDataSource {
public:
    virtual ~ZFDropDownViewDataSource() = default;
    virtual int dropDownViewNumberOfRows(ZFDropDownView& dropDown) = 0;
    // The content of a row; it must not take touches (the row takes the tap).
    virtual std::shared_ptr<ui::View> dropDownViewViewForRow(ZFDropDownView& dropDown, int index) = 0;
    // The header's content: the current one (or null) is given for reuse; `isEmpty` when there are
    // no rows.
    virtual std::shared_ptr<ui::View>
    dropDownViewViewForHeader(ZFDropDownView& dropDown, std::shared_ptr<ui::View> current, bool isEmpty) = 0;
};
