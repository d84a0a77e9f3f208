#include "foundation/ui/PickerFieldProxy.h"

#include "foundation/ui/AbsPickerTextField.h"

bool PickerFieldProxy::textFieldShouldBeginEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldBeginEditing(field);
}

void PickerFieldProxy::textFieldDidBeginEditing(ui::TextField& field) {
    m_field.editingBegan(field);
}

bool PickerFieldProxy::textFieldShouldEndEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldEndEditing(field);
}

void PickerFieldProxy::textFieldDidEndEditing(ui::TextField& field) {
    if (auto outer = m_outer.lock())
        outer->textFieldDidEndEditing(field);
}

bool PickerFieldProxy::textFieldShouldChangeCharacters(ui::TextField&, core::text::Range,
                                                       const std::string&) {
    // The text is the picked value's: typed keys, pastes and deletions would make it say
    // something the value does not. Only the wheel (and the clear button) change it.
    return false;
}

bool PickerFieldProxy::textFieldShouldClear(ui::TextField& field) {
    if (auto outer = m_outer.lock(); outer && !outer->textFieldShouldClear(field))
        return false;
    // The value goes with the text: an emptied field must not keep saving the old one.
    m_field.forgetValue();
    return true;
}

bool PickerFieldProxy::textFieldShouldReturn(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldReturn(field);
}

void PickerFieldProxy::pickerTextFieldDidPickObject(ui::TextField&, const PickerValue& value) {
    if (auto outer = std::dynamic_pointer_cast<PickerTextFieldDelegate>(m_outer.lock()))
        outer->pickerTextFieldDidPickObject(m_field, value);
}
