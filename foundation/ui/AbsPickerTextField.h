#pragma once

#include "foundation/ui/EditTextField.h"
#include "foundation/ui/PickerFieldProxy.h"

#include <memory>
#include <utility>

// The base of the fields whose value is picked, not typed (on a wheel of values or of icons, on a
// date picker): no edit menu, and a delegate of their own (PickerFieldProxy) in front of the
// screen's, which is set as the outer delegate.
class AbsPickerTextField : public EditTextField {
public:
    void init() override;

    // A composition from an input method never shows: nothing typed goes into the field.
    bool setMarkedText(const std::string& text, std::size_t cursor) override;

    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) {
        m_proxy->setOuterDelegate(std::move(outer));
    }
    // The next start of editing picks nothing into the field (reached by previous/next).
    bool nextTimeDisablePickValueOnBeginEdit() const { return m_skipPick; }
    void setNextTimeDisablePickValueOnBeginEdit(bool skip) { m_skipPick = skip; }

protected:
    using EditTextField::EditTextField;

    // Editing began: tells the outer delegate, then picks the picker's value into the field
    // unless this start was to pick nothing.
    virtual void editingBegan(ui::TextField& field);
    // The picker's value put into the field without telling anyone.
    virtual void pickSelectedRow() {}
    // A clear was allowed: the value goes (the clear itself empties the text).
    virtual void forgetValue() = 0;

    // The outer delegate hears of a pick.
    void reportPick(const PickerValue& value) { m_proxy->pickerTextFieldDidPickObject(*this, value); }
    std::shared_ptr<ui::TextFieldDelegate> outerDelegate() const { return m_proxy->outerDelegate(); }
    // Answers whether this start of editing was to pick nothing, and forgets it.
    bool takeSkipPick() { return std::exchange(m_skipPick, false); }

private:
    friend class PickerFieldProxy;

    std::shared_ptr<PickerFieldProxy> m_proxy;
    bool m_skipPick{false};
};

// Gives the keyboard to a control reached with the keyboard bar's previous / next arrows (or the
// return key). A picked field reached so stays empty until the user turns its wheel: a value the
// user never chose is not written into the document.
void becomeFirstResponderFromBar(ui::View& control);
