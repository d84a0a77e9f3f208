/*
 * Keeps the stored value, the wheel's row and the shown text in step. A selected row and
 * pickSelectedRow() both end in setObject(), which turns the wheel and then sets the text.
 */
#include "foundation/ui/PickerTextField.h"

void PickerTextField::setObject(const PickerValue& value) {
    m_object = value;
    if (!value || !picker())
        return;
    setSelectedObject(value);
    setText(m_transformText ? m_transformText(value)
                            : picker()->titleForValue(value).value_or(std::string()));
}

void PickerTextField::setSelectedObject(const PickerValue& value) {
    if (value && picker())
        turnWheelTo(picker()->indexOfValue(value));
}

void PickerTextField::pickSelectedRow() {
    if (picker())
        setObject(picker()->valueAtIndex(wheelRow()));
}

void PickerTextField::pickerViewDidSelectRow(ui::PickerView&, int, const std::string& title,
                                             const PickerValue& value) {
    setObject(value);
    if (!value)
        setText(title); // the not-set row shows that nothing is chosen
    // Called after the value and text are set, so the callback can already read the new ones from
    // the field.
    if (m_didPick)
        m_didPick(value);
    reportPick(value);
    if (m_invalidateSuperview)
        if (auto parent = superview())
            parent->setNeedsLayout();
}
