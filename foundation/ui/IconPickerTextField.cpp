/*
 * Keeps a chosen object in step with the wheel row, the left icon and the text. Setting a value
 * from code, picking the current row and turning the wheel all pass through one setter, so the
 * parts change together.
 */
#include "foundation/ui/IconPickerTextField.h"

void IconPickerTextField::setIconObject(Object object) {
    m_object = std::move(object);
    setSelectedObject(m_object);
    // Without a picker the object is still stored, but icon and text stay as they were.
    if (!picker())
        return;
    setLeftImage(picker()->iconForObject(m_object));
    setText(m_transformText ? m_transformText(m_object)
                            : picker()->titleForObject(m_object).value_or(std::string()));
}

PickerValue IconPickerTextField::object() const {
    return m_object ? PickerValue(m_object) : PickerValue();
}

void IconPickerTextField::setObject(const PickerValue& value) {
    setIconObject(value.enumObject());
}

void IconPickerTextField::setSelectedObject(const Object& object) {
    if (object && picker())
        turnWheelTo(picker()->indexOfObject(object));
}

void IconPickerTextField::pickSelectedRow() {
    if (!picker())
        return;
    const auto objects = picker()->objects();
    const int row = wheelRow();
    // The range check also covers an empty list, where no row is valid.
    if (row >= 0 && row < static_cast<int>(objects.size()))
        setIconObject(objects[static_cast<std::size_t>(row)]);
}

void IconPickerTextField::forgetValue() {
    m_object.reset();
    setLeftImage(nullptr);
}

void IconPickerTextField::pickerViewDidSelectObject(ui::PickerView&, const Object& object, int) {
    setIconObject(object);
    // Reported last, when the field already holds the new object.
    reportPick(object ? PickerValue(object) : PickerValue());
}
