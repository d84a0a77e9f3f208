#include "foundation/IconPickerTextField.h"

// -- the proxy ---------------------------------------------------------------------------------

bool IconPickerTextFieldDelegate::textFieldShouldBeginEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldBeginEditing(field);
}

void IconPickerTextFieldDelegate::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto outer = m_outer.lock())
        outer->textFieldDidBeginEditing(field);
    if (m_field.m_skipPick) {
        m_field.m_skipPick = false;
        return;
    }
    m_field.pickSelectedRow();
}

bool IconPickerTextFieldDelegate::textFieldShouldEndEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldEndEditing(field);
}

void IconPickerTextFieldDelegate::textFieldDidEndEditing(ui::TextField& field) {
    if (auto outer = m_outer.lock())
        outer->textFieldDidEndEditing(field);
}

bool IconPickerTextFieldDelegate::textFieldShouldChangeCharacters(ui::TextField& field,
                                                                  core::text::Range range,
                                                                  const std::string& replacement) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldChangeCharacters(field, range, replacement);
}

bool IconPickerTextFieldDelegate::textFieldShouldClear(ui::TextField& field) {
    if (auto outer = m_outer.lock(); outer && !outer->textFieldShouldClear(field))
        return false;
    // The value goes with its picture: an emptied field must not keep saving the old object.
    m_field.forgetValue();
    return true;
}

bool IconPickerTextFieldDelegate::textFieldShouldReturn(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldReturn(field);
}

void IconPickerTextFieldDelegate::pickerTextFieldDidPickObject(ui::TextField&, const PickerValue& value) {
    if (auto outer = std::dynamic_pointer_cast<PickerTextFieldDelegate>(m_outer.lock()))
        outer->pickerTextFieldDidPickObject(m_field, value);
}

// -- the field ---------------------------------------------------------------------------------

void IconPickerTextField::init() {
    EditTextField::init();
    setCanPerformActionBlock([](const ZTTextField&, ui::EditAction) { return false; });
    m_pickerView = ui::PickerView::create(gfx::Rect(0, 0, 320, ui::PickerView::kDefaultHeight));
    setInputView(m_pickerView);
    m_proxy = std::make_shared<IconPickerTextFieldDelegate>(*this);
    setDelegate(m_proxy);
}

void IconPickerTextField::setPicker(std::shared_ptr<IconTextPicker> picker) {
    m_picker = std::move(picker);
    if (!m_picker)
        return;
    m_picker->setDelegate(std::static_pointer_cast<IconPickerTextField>(shared_from_this()));
    m_pickerView->setDataSource(m_picker);
    m_pickerView->setDelegate(m_picker);
}

void IconPickerTextField::setIconObject(Object object) {
    m_object = std::move(object);
    setSelectedObject(m_object);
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
    if (row >= 0 && row < static_cast<int>(objects.size()))
        setIconObject(objects[static_cast<std::size_t>(row)]);
}

void IconPickerTextField::forgetValue() {
    m_object.reset();
    setLeftImage(nullptr);
}

void IconPickerTextField::pickerViewDidSelectObject(ui::PickerView&, const Object& object, int) {
    setIconObject(object);
    m_proxy->pickerTextFieldDidPickObject(*this, object ? PickerValue(object) : PickerValue());
}
