#pragma once

#include "foundation/ui/EnumPicker.h"

#include <string>
#include <vector>

// The twelve months, January first, each shown as its nominative name and its number in
// brackets ("январь (1)"); the values are the month indexes 0 to 11.
class MonthPicker : public EnumPicker {
public:
    // The months of the locale ("ru", "uk"); without one, of the user's first language.
    explicit MonthPicker(const std::string& localeIdentifier);
    MonthPicker();

    const std::vector<std::string>& months() const { return m_months; }

    int count() const override { return static_cast<int>(m_months.size()); }
    PickerValue valueMappingForIndex(int index) const override;
    int indexMappingForValue(const PickerValue& value) const override;
    std::string stringMappingForValue(const PickerValue& value) const override;

private:
    void addMonthNumbers();
    std::vector<std::string> m_months;
};
