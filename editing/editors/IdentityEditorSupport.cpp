/*
 * Small adjustments to form fields that tolerate absent controls or values by doing nothing.
 */
#include "editing/editors/IdentityEditorSupport.h"

#include "foundation/core/DateExtensions.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DCountry.h"

namespace identityediting {

void capitalizeAll(std::initializer_list<const TextEditControl*> slots) {
    for (const auto* slot : slots)
        if (slot && slot->control())
            slot->control()->setCapitalization(ui::Capitalization::AllCharacters);
}

void preselectCountry(const PickerEditControl& slot, const std::string& name) {
    // The cast gives null both when the slot has no field yet and when its field is not a picker.
    const auto field = std::dynamic_pointer_cast<PickerTextField>(slot.control());
    if (!field)
        return;
    if (const auto country = model::DCountry::objectForName(name))
        field->setSelectedObject(PickerValue(country));
}

// With years 10, a source of 5 March 2015 fills an empty dependent with 5 March 2025.
void setDateYearsAfter(const DateEditControl& source, DateEditControl& dependent, int years) {
    const auto from = source.value();
    if (!from || dependent.value())
        return;
    dependent.setValue(dates::gmtDateByAddingYears(*from, years));
}

} // namespace identityediting
