#pragma once

#include "foundation/ui/EnumPicker.h"
#include "foundation/ui/WheelPickerTextField.h"

#include <functional>
#include <memory>

// A field whose value is chosen on a wheel from a value list (an EnumPicker): the text is the
// value's title (or what transformTextFieldText makes of it). No edit menu.
class PickerTextField : public WheelPickerTextField<EnumPicker, EnumPickerDelegate> {
public:
    static std::shared_ptr<PickerTextField> create(const gfx::Rect& frame = {}) {
        return ui::make<PickerTextField>(frame);
    }

    PickerValue object() const override { return m_object; }
    // Stores the value; a value also turns the wheel to it and shows its text; none keeps both.
    void setObject(const PickerValue& value) override;
    // Turns the wheel to the value's row; none, or a value without a row, turns nothing.
    void setSelectedObject(const PickerValue& value);

    void setInvalidateSuperviewLayoutOnChange(bool invalidate) { m_invalidateSuperview = invalidate; }
    void setTransformTextFieldText(std::function<std::string(const PickerValue&)> transform) {
        m_transformText = std::move(transform);
    }
    void setDidPickObject(std::function<void(const PickerValue&)> didPick) { m_didPick = std::move(didPick); }

    void pickerViewDidSelectRow(ui::PickerView& picker, int row, const std::string& title,
                                const PickerValue& value) override;

protected:
    using WheelPickerTextField::WheelPickerTextField;
    // The wheel's row.
    void pickSelectedRow() override;
    void forgetValue() override { setObject({}); }

private:
    PickerValue m_object;
    bool m_invalidateSuperview{false};
    std::function<std::string(const PickerValue&)> m_transformText;
    std::function<void(const PickerValue&)> m_didPick;
};
