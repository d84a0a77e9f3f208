/*
 * Puts a PickerFieldProxy in front of the screen's delegate and decides at the start of editing
 * whether a value is picked.
 */
#include "foundation/ui/AbsPickerTextField.h"

void AbsPickerTextField::init() {
    EditTextField::init();
    setCanPerformActionBlock([](const ZTTextField&, ui::EditAction) { return false; });
    // The outer delegate's accessors and reportPick() use m_proxy unchecked, so init() has to run
    // before them.
    m_proxy = std::make_shared<PickerFieldProxy>(*this);
    setDelegate(m_proxy);
}

void AbsPickerTextField::editingBegan(ui::TextField& field) {
    if (auto outer = outerDelegate())
        outer->textFieldDidBeginEditing(field);
    if (!takeSkipPick())
        pickSelectedRow();
}

bool AbsPickerTextField::setMarkedText(const std::string&, std::size_t) {
    return false;
}

void becomeFirstResponderFromBar(ui::View& control) {
    // The flag is set before focus moves, because editingBegan() reads and clears it.
    if (auto* picker = dynamic_cast<AbsPickerTextField*>(&control))
        picker->setNextTimeDisablePickValueOnBeginEdit(true);
    control.becomeFirstResponder();
}
