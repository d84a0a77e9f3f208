/*
 * Keeps a chosen object, its icon and text, and the row of a wheel in step. A choice on the wheel
 * arrives through the picker's delegate call, is stored and shown, and is then reported. Picking
 * the current row takes the same path without the report. init() has to run before a picker is
 * set, because it creates the wheel.
 */
#include "foundation/IconPickerTextField.h"

void IconPickerTextField::init() {
    AbsPickerTextField::init();
    m_pickerView = ui::PickerView::create(gfx::Rect(0, 0, 320, ui::PickerView::kDefaultHeight));
    setInputView(m_pickerView);
}

void IconPickerTextField::setPicker(std::shared_ptr<IconTextPicker> picker) {
    m_picker = std::move(picker);
    if (!m_picker)
        return;
    // shared_from_this() needs a shared_ptr that already owns the field.
    m_picker->setDelegate(std::static_pointer_cast<IconPickerTextField>(shared_from_this()));
    m_pickerView->setDataSource(m_picker);
    m_pickerView->setDelegate(m_picker);
}

void IconPickerTextField::setIconObject(Object object) {
    m_object = std::move(object);
    setSelectedObject(m_object);
    // Without a picker the object is still stored, but icon and text stay as they were.
    if (!m_picker)
        return;
    setLeftImage(m_picker->iconForObject(m_object));
    setText(m_transformText ? m_transformText(m_object)
                            : m_picker->titleForObject(m_object).value_or(std::string()));
}

PickerValue IconPickerTextField::object() const {
    return m_object ? PickerValue(m_object) : PickerValue();
}

void IconPickerTextField::setObject(const PickerValue& value) {
    setIconObject(value.enumObject());
}

void IconPickerTextField::setSelectedObject(const Object& object) {
    if (!object || !m_picker)
        return;
    const int row = m_picker->indexOfObject(object);
    if (row >= 0 && row < m_pickerView->numberOfRows(0))
        m_pickerView->selectRow(row, 0, false);
}

void IconPickerTextField::pickSelectedRow() {
    if (!m_picker)
        return;
    const auto objects = m_picker->objects();
    const int row = m_pickerView->selectedRow(0);
    // An empty list fails this test for every row, so the current object stays.
    if (row >= 0 && row < static_cast<int>(objects.size()))
        setIconObject(objects[static_cast<std::size_t>(row)]);
}

void IconPickerTextField::forgetValue() {
    m_object.reset();
    setLeftImage(nullptr);
}

void IconPickerTextField::pickerViewDidSelectObject(ui::PickerView&, const Object& object, int) {
    setIconObject(object);
    reportPick(object ? PickerValue(object) : PickerValue());
}
