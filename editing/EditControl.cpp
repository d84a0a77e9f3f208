/*
 * Gives each kind of form control a matching pair of functions, one reading its value and one
 * writing it. EditControl picks the pair by the control's type and compares what is read after a
 * fill with what is read later. Emptiness therefore has to read back the same way each time, as no
 * value.
 */
#include "editing/EditControl.h"

#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/SettingsButton.h"

namespace editcontrols {

namespace {
std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty())
        return std::nullopt;
    return text;
}
} // namespace

std::optional<std::string> readValue(const InputMaskTextField& field) {
    return nonEmpty(field.textWithoutMask());
}

void writeValue(InputMaskTextField& field, const std::optional<std::string>& value) {
    field.setText(value.value_or(std::string()));
}

std::optional<std::string> readValue(const EditTextView& view) {
    return nonEmpty(view.text());
}

void writeValue(EditTextView& view, const std::optional<std::string>& value) {
    view.setText(value.value_or(std::string()));
}

std::optional<core::Date> readValue(const DatePickerTextField& field) {
    return field.date();
}

void writeValue(DatePickerTextField& field, const std::optional<core::Date>& value) {
    if (value) {
        field.setDate(value);
        return;
    }
    // Forgetting the date leaves the text; the form shows no date.
    field.setDate(std::nullopt);
    // The qualified call runs EditTextField's own setText, even where a subclass overrides it.
    field.EditTextField::setText(std::string());
}

std::optional<PickerValue> readValue(const EditTextField& field) {
    auto value = field.object();
    if (value.isNone())
        return std::nullopt;
    return value;
}

void writeValue(EditTextField& field, const std::optional<PickerValue>& value) {
    // A present value that holds nothing counts as no value, matching readValue.
    if (value && !value->isNone()) {
        field.setObject(*value);
        return;
    }
    field.setObject(PickerValue());
    field.EditTextField::setText(std::string());
}

std::optional<bool> readValue(const SettingsButton& row) {
    return row.isSwitchOn();
}

void writeValue(SettingsButton& row, const std::optional<bool>& value) {
    // No value reads back as false, so a fill remembers false and an untouched row counts as
    // unchanged.
    row.setSwitchOn(value.value_or(false));
}

} // namespace editcontrols
