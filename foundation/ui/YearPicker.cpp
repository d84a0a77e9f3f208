/*
 * Maps rows to years by adding the first year of the range and back by subtracting it, so no list
 * of years is stored.
 */
#include "foundation/ui/YearPicker.h"

#include "foundation/core/InputMask.h"
#include "platform/core/Dates.h"

#include <limits>

// In 2024 the length is 211, which makes 2123 the last year.
YearPicker::YearPicker() : m_range{1913, static_cast<std::uint32_t>(core::currentYear() - 1813)} {}

std::string YearPicker::yearAsStringAtRow(int row) const {
    return strings::stringWithLongLong(yearAsIntegerAtRow(row));
}

int YearPicker::indexOfYear(long long year) const {
    const long long index = year - static_cast<long long>(m_range.location);
    // Checked in 64 bits before narrowing, since a huge year could otherwise wrap into a
    // valid-looking row. The range's length is not checked here.
    if (index < std::numeric_limits<int>::min() || index > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(index);
}

PickerValue YearPicker::valueMappingForIndex(int index) const {
    return PickerValue(static_cast<long long>(yearAsIntegerAtRow(index)));
}

int YearPicker::indexMappingForValue(const PickerValue& value) const {
    const long long* year = value.number();
    return year ? indexOfYear(*year) : -1;
}

std::string YearPicker::stringMappingForValue(const PickerValue& value) const {
    const long long* year = value.number();
    return year ? strings::stringWithLongLong(*year) : std::string();
}
