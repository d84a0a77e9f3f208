#pragma once

#include <memory>
#include <string>

namespace ui {

class PickerView;
class View;

// The rows of a wheel picker.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& picker) = 0;
    virtual int numberOfRows(PickerView& picker, int component) = 0;
};

// How the rows look and who hears of a pick. A row shows a custom view when viewForRow gives
// one (the reused view of a row that left the wheel is offered back), else its title.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView& /*picker*/, int /*row*/, int /*component*/) { return {}; }
    virtual std::shared_ptr<View> viewForRow(PickerView& /*picker*/, int /*row*/, int /*component*/,
                                             std::shared_ptr<View> /*reusing*/) {
        return nullptr;
    }
    virtual double rowHeight(PickerView& /*picker*/, int /*component*/) { return 32; }
    // A row that cannot be had now (the 31st of a 30-day month) is drawn faint; the wheel still
    // passes over it, and what a pick of it means is the delegate's to say.
    virtual bool isRowEnabled(PickerView& /*picker*/, int /*row*/, int /*component*/) { return true; }
    // 0 shares the width evenly with the other components that answer 0.
    virtual double componentWidth(PickerView& /*picker*/, int /*component*/) { return 0; }
    // A user's pick settled on the row (never for selectRow from code).
    virtual void didSelectRow(PickerView& /*picker*/, int /*row*/, int /*component*/) {}
};

} // namespace ui
