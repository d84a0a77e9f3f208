#pragma once

#include "foundation/core/PickerValue.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/core/Dates.h"

#include <memory>
#include <optional>
#include <string>

// How a form reads and writes each kind of control. Texts are read without mask literals, and an
// empty text reads as no value; writing no value empties the control.
namespace editcontrols {
std::optional<std::string> readValue(const InputMaskTextField& field);
void writeValue(InputMaskTextField& field, const std::optional<std::string>& value);
std::optional<std::string> readValue(const EditTextView& view);
void writeValue(EditTextView& view, const std::optional<std::string>& value);
std::optional<core::Date> readValue(const DatePickerTextField& field);
void writeValue(DatePickerTextField& field, const std::optional<core::Date>& value);
// Picked values (wheels of values or of icons).
std::optional<PickerValue> readValue(const EditTextField& field);
void writeValue(EditTextField& field, const std::optional<PickerValue>& value);
// A row with a switch reads as on or off, never as no value; no value turns it off.
std::optional<bool> readValue(const SettingsButton& row);
void writeValue(SettingsButton& row, const std::optional<bool>& value);
} // namespace editcontrols

// One control place of a form, whatever its kind: the editor puts the control it made here (or
// none, when its form has no such field).
class EditControlSlot {
public:
    virtual ~EditControlSlot() = default;
    virtual std::shared_ptr<ui::View> view() const = 0;
    // Takes a control of the slot's kind; a control of another kind is refused (false).
    virtual bool setView(const std::shared_ptr<ui::View>& view) = 0;
    bool exists() const { return view() != nullptr; }
    // Whether a write-back should store what the control shows: it exists and reads otherwise
    // than right after the fill (always, when it was never filled).
    virtual bool isChanged() const = 0;
};

// A slot of one control kind with its value kind. An absent control reads as no value and
// ignores writes. The fill remembers what the control reads back (a mask or a length limit may
// change a stored value on the way in), so an untouched control is never written back.
template <class Control, class Value> class EditControl final : public EditControlSlot {
public:
    using Pointer = std::shared_ptr<Control>;

    const Pointer& control() const { return m_control; }
    void setControl(Pointer control) {
        m_control = std::move(control);
        m_filled.reset();
    }
    std::shared_ptr<ui::View> view() const override { return m_control; }
    bool setView(const std::shared_ptr<ui::View>& view) override {
        auto control = std::dynamic_pointer_cast<Control>(view);
        if (view && !control)
            return false;
        setControl(std::move(control));
        return true;
    }
    // The control itself, for comparing with a control a delegate message names.
    bool is(const ui::View* view) const {
        return m_control && static_cast<const ui::View*>(m_control.get()) == view;
    }

    std::optional<Value> value() const {
        return m_control ? editcontrols::readValue(*m_control) : std::optional<Value>{};
    }
    void setValue(const std::optional<Value>& value) {
        if (m_control)
            editcontrols::writeValue(*m_control, value);
    }
    void fill(const std::optional<Value>& value) {
        if (!m_control)
            return;
        editcontrols::writeValue(*m_control, value);
        m_filled = editcontrols::readValue(*m_control);
    }
    bool isChanged() const override { return m_control && (!m_filled || value() != *m_filled); }
    // Stores the control's value through the setter only when it changed.
    template <class Setter> void writeIfChanged(Setter&& set) const {
        if (isChanged())
            set(value());
    }

private:
    Pointer m_control;
    std::optional<std::optional<Value>> m_filled;
};

using TextEditControl = EditControl<InputMaskTextField, std::string>;
using TextViewEditControl = EditControl<EditTextView, std::string>;
using DateEditControl = EditControl<DatePickerTextField, core::Date>;
// A picked value (a PickerTextField or an IconPickerTextField).
using PickerEditControl = EditControl<EditTextField, PickerValue>;
// A row with a switch.
using SwitchEditControl = EditControl<SettingsButton, bool>;
