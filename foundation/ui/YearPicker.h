#pragma once

#include "foundation/ui/EnumPicker.h"

#include <cstdint>

// The years of a range, oldest first; the values are the years as numbers. Titles are computed,
// so a year outside the range still has its number as title (it has no row).
class YearPicker : public EnumPicker {
public:
    struct YearRange {
        std::uint32_t location{0}; // the first year
        std::uint32_t length{0};   // the number of years
    };
    // 1913 to the current year + 99.
    YearPicker();
    explicit YearPicker(YearRange range) : m_range(range) {}

    const YearRange& yearRange() const { return m_range; }
    int yearAsIntegerAtRow(int row) const { return row + static_cast<int>(m_range.location); }
    std::string yearAsStringAtRow(int row) const;
    // Negative for a year before the range.
    int indexOfYear(long long year) const;

    int count() const override { return static_cast<int>(m_range.length); }
    PickerValue valueMappingForIndex(int index) const override;
    int indexMappingForValue(const PickerValue& value) const override;
    std::string stringMappingForValue(const PickerValue& value) const override;

private:
    YearRange m_range;
};
