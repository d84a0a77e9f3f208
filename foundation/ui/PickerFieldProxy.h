#pragma once

#include "foundation/ui/PickerTextFieldDelegate.h"

#include <memory>
#include <string>

class AbsPickerTextField;

// A picked field's own delegate: passes every question to the screen's delegate (the outer one),
// lets the field act when editing begins, makes the field forget its value on a clear the screen
// allows, and refuses every change of the text by keyboard or paste.
class PickerFieldProxy final : public PickerTextFieldDelegate {
public:
    explicit PickerFieldProxy(AbsPickerTextField& field) : m_field(field) {}
    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) { m_outer = std::move(outer); }
    std::shared_ptr<ui::TextFieldDelegate> outerDelegate() const { return m_outer.lock(); }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    // Tells the outer delegate, when it listens for picks, with the picked field.
    void pickerTextFieldDidPickObject(ui::TextField& field, const PickerValue& value) override;

private:
    AbsPickerTextField& m_field; // the field owns its delegate
    std::weak_ptr<ui::TextFieldDelegate> m_outer;
};
