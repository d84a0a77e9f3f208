/*
 * Ties a field's stored value and text to a wheel of values. A value set by a caller or chosen on
 * the wheel goes through the same setter, and only a choice on the wheel is announced afterwards.
 */
#include "foundation/PickerTextField.h"

void PickerTextField::init() {
    AbsPickerTextField::init();
    m_pickerView = ui::PickerView::create(gfx::Rect(0, 0, 320, ui::PickerView::kDefaultHeight));
    setInputView(m_pickerView);
}

void PickerTextField::setPicker(std::shared_ptr<EnumPicker> picker) {
    m_picker = std::move(picker);
    if (!m_picker)
        return;
    m_picker->setDelegate(std::static_pointer_cast<PickerTextField>(shared_from_this()));
    m_pickerView->setDataSource(m_picker);
    m_pickerView->setDelegate(m_picker);
}

void PickerTextField::setObject(const PickerValue& value) {
    m_object = value;
    if (!value || !m_picker)
        return;
    setSelectedObject(value);
    // A transform takes the place of the title; without one, a value that has no title gives empty
    // text.
    setText(m_transformText ? m_transformText(value)
                            : m_picker->titleForValue(value).value_or(std::string()));
}

void PickerTextField::setSelectedObject(const PickerValue& value) {
    if (!value || !m_picker)
        return;
    const int row = m_picker->indexOfValue(value);
    if (row >= 0 && row < m_pickerView->numberOfRows(0))
        m_pickerView->selectRow(row, 0, false);
}

void PickerTextField::pickSelectedRow() {
    if (m_picker)
        setObject(m_picker->valueAtIndex(m_pickerView->selectedRow(0)));
}

void PickerTextField::pickerViewDidSelectRow(ui::PickerView&, int, const std::string& title,
                                             const PickerValue& value) {
    // The value is stored before the callback and the report, so a listener that reads the field
    // back gets the new one.
    setObject(value);
    if (!value)
        setText(title); // the not-set row shows that nothing is chosen
    if (m_didPick)
        m_didPick(value);
    reportPick(value);
    if (m_invalidateSuperview)
        if (auto parent = superview())
            parent->setNeedsLayout();
}
