#pragma once

#include "foundation/ui/IconTextPicker.h"
#include "foundation/ui/WheelPickerTextField.h"

#include <functional>
#include <memory>

// A field whose value is chosen on a wheel of icons (card colours, payment systems): the text is
// the object's title and its icon stands at the left. No edit menu.
class IconPickerTextField : public WheelPickerTextField<IconTextPicker, IconTextPickerDelegate> {
public:
    using Object = IconTextPicker::Object;

    static std::shared_ptr<IconPickerTextField> create(const gfx::Rect& frame = {}) {
        return ui::make<IconPickerTextField>(frame);
    }

    const Object& iconObject() const { return m_object; }
    // Stores the object (none too), turns the wheel to it, shows its icon and its text.
    void setIconObject(Object object);
    // The value as an enumeration value; anything else counts as none.
    PickerValue object() const override;
    void setObject(const PickerValue& value) override;
    // Turns the wheel to the object's row; none, or an object not in the list, turns nothing.
    void setSelectedObject(const Object& object);

    void setTransformTextFieldText(std::function<std::string(const Object&)> transform) {
        m_transformText = std::move(transform);
    }

    void pickerViewDidSelectObject(ui::PickerView& picker, const Object& object, int index) override;

protected:
    using WheelPickerTextField::WheelPickerTextField;
    // The wheel's row.
    void pickSelectedRow() override;
    // The icon goes with the value.
    void forgetValue() override;

private:
    Object m_object;
    std::function<std::string(const Object&)> m_transformText;
};
