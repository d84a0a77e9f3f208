#pragma once

#include "foundation/ui/AbsPickerTextField.h"
#include "platform/ui/PickerView.h"

#include <memory>

// The plumbing of a picked field whose values stand on a wheel (a PickerView as its input view):
// the wheel, and the picker that fills it and tells the field, as `Delegate`, what was chosen.
// `Picker` has setDelegate(weak_ptr<Delegate>) and is the wheel's data source and delegate.
template <class Picker, class Delegate>
class WheelPickerTextField : public AbsPickerTextField, public Delegate {
public:
    void init() override {
        AbsPickerTextField::init();
        m_pickerView = ui::PickerView::create(gfx::Rect(0, 0, 320, ui::PickerView::kDefaultHeight));
        setInputView(m_pickerView);
    }

    // Wires the picker to the wheel and to this field.
    void setPicker(std::shared_ptr<Picker> picker) {
        m_picker = std::move(picker);
        if (!m_picker)
            return;
        m_picker->setDelegate(std::dynamic_pointer_cast<Delegate>(shared_from_this()));
        m_pickerView->setDataSource(m_picker);
        m_pickerView->setDelegate(m_picker);
    }
    const std::shared_ptr<Picker>& picker() const { return m_picker; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return m_pickerView; }

    void setPickerBackgroundColor(const gfx::Color& color) { m_pickerView->setBackgroundColor(color); }

protected:
    using AbsPickerTextField::AbsPickerTextField;

    // Turns the wheel to the row; a row the wheel does not have (-1: not in the list) turns nothing.
    void turnWheelTo(int row) {
        if (row >= 0 && row < m_pickerView->numberOfRows(0))
            m_pickerView->selectRow(row, 0, false);
    }
    int wheelRow() const { return m_pickerView->selectedRow(0); }

private:
    std::shared_ptr<ui::PickerView> m_pickerView;
    std::shared_ptr<Picker> m_picker;
};
