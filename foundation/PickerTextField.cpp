#include "foundation/PickerTextField.h"

// -- the proxy ---------------------------------------------------------------------------------

bool PickerTextFieldProxy::textFieldShouldBeginEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldBeginEditing(field);
}

void PickerTextFieldProxy::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto outer = m_outer.lock())
        outer->textFieldDidBeginEditing(field);
    if (m_field.m_skipPick) {
        m_field.m_skipPick = false;
        return;
    }
    m_field.pickSelectedRow();
}

bool PickerTextFieldProxy::textFieldShouldEndEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldEndEditing(field);
}

void PickerTextFieldProxy::textFieldDidEndEditing(ui::TextField& field) {
    if (auto outer = m_outer.lock())
        outer->textFieldDidEndEditing(field);
}

bool PickerTextFieldProxy::textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                                           const std::string& replacement) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldChangeCharacters(field, range, replacement);
}

bool PickerTextFieldProxy::textFieldShouldClear(ui::TextField& field) {
    if (auto outer = m_outer.lock(); outer && !outer->textFieldShouldClear(field))
        return false;
    m_field.setObject({}); // the clear operation empties the text
    return true;
}

bool PickerTextFieldProxy::textFieldShouldReturn(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldReturn(field);
}

void PickerTextFieldProxy::pickerTextFieldDidPickObject(ui::TextField&, const PickerValue& value) {
    if (auto outer = std::dynamic_pointer_cast<PickerTextFieldDelegate>(m_outer.lock()))
        outer->pickerTextFieldDidPickObject(m_field, value);
}

// -- the field ---------------------------------------------------------------------------------

void PickerTextField::init() {
    EditTextField::init();
    setCanPerformActionBlock([](const ZTTextField&, ui::EditAction) { return false; });
    m_pickerView = ui::PickerView::create(gfx::Rect(0, 0, 320, ui::PickerView::kDefaultHeight));
    setInputView(m_pickerView);
    m_proxy = std::make_shared<PickerTextFieldProxy>(*this);
    setDelegate(m_proxy);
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
    setObject(value);
    if (!value)
        setText(title); // the not-set row shows that nothing is chosen
    if (m_didPick)
        m_didPick(value);
    m_proxy->pickerTextFieldDidPickObject(*this, value);
    if (m_invalidateSuperview)
        if (auto parent = superview())
            parent->setNeedsLayout();
}
