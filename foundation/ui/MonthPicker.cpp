/*
 * Loads the month names once, at construction, numbers them, and maps between picker rows, values
 * and titles. Row and value are the same number, so the mappings come down to range checks.
 */
#include "foundation/ui/MonthPicker.h"

#include "platform/core/Dates.h"
#include "platform/core/Locale.h"

MonthPicker::MonthPicker(const std::string& localeIdentifier)
    : m_months(core::monthNames(localeIdentifier, core::MonthNameStyle::standalone)) {
    addMonthNumbers();
}

MonthPicker::MonthPicker()
    : MonthPicker(core::locale::preferredLanguages().empty() ? std::string("ru")
                                                             : core::locale::preferredLanguages().front()) {}

void MonthPicker::addMonthNumbers() {
    for (std::size_t i = 0; i < m_months.size(); ++i)
        m_months[i] = m_months[i] + " (" + std::to_string(i + 1) + ")";
}

PickerValue MonthPicker::valueMappingForIndex(int index) const {
    return index >= 0 && index < count() ? PickerValue(index) : PickerValue();
}

// A value without a number, or outside 0 to count() - 1, gives -1. The check runs on the long
// long, before the cast could cut it to a valid row.
int MonthPicker::indexMappingForValue(const PickerValue& value) const {
    const long long* month = value.number();
    return month && *month >= 0 && *month < count() ? static_cast<int>(*month) : -1;
}

std::string MonthPicker::stringMappingForValue(const PickerValue& value) const {
    const int index = indexMappingForValue(value);
    return index >= 0 ? m_months[index] : std::string();
}
