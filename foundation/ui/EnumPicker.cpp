/*
 * Converts between wheel rows, values and titles on top of overridable hooks, so a subclass that
 * computes its values keeps the same row arithmetic. Reading a row takes the not-set row off
 * before asking a hook, and looking up a value adds it back. The title lookups and the wheel
 * callbacks go through these conversions, so they agree on what a row means.
 */
#include "foundation/ui/EnumPicker.h"

#include "foundation/core/InputMask.h"

EnumPicker::EnumPicker(std::vector<PickerValue> objects) : m_objects(std::move(objects)) {}

int EnumPicker::count() const {
    return static_cast<int>(m_objects.size());
}

PickerValue EnumPicker::valueMappingForIndex(int index) const {
    return index >= 0 && index < static_cast<int>(m_objects.size()) ? m_objects[index] : PickerValue();
}

int EnumPicker::indexMappingForValue(const PickerValue& value) const {
    // With duplicates the first match wins, so a later equal entry is never reported.
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i] == value)
            return static_cast<int>(i);
    return -1;
}

std::string EnumPicker::stringMappingForValue(const PickerValue& value) const {
    if (const auto object = value.enumObject())
        return object->name();
    if (const auto* text = value.string())
        return *text;
    if (const auto* number = value.number())
        return strings::stringWithLongLong(*number);
    return {};
}

bool EnumPicker::isNotSetRow(int row) const {
    return row == 0 && m_notSetTitle.has_value();
}

PickerValue EnumPicker::valueAtIndex(int row) const {
    // Negative rows stop here because an overriding hook may accept indexes outside the list, and
    // lookups pass -1 for "not found". With a not-set title, row 3 reads index 2; without one,
    // index 3.
    if (row < 0 || isNotSetRow(row))
        return {};
    // The hook decides about rows past the list: a list has no value there, the year picker
    // still names a year.
    return valueMappingForIndex(m_notSetTitle ? row - 1 : row);
}

std::optional<std::string> EnumPicker::titleAtIndex(int row) const {
    const PickerValue value = valueAtIndex(row);
    if (value)
        return stringMappingForValue(value);
    return m_notSetTitle;
}

int EnumPicker::indexOfValue(const PickerValue& value) const {
    if (!value)
        return m_notSetTitle ? 0 : -1;
    const int index = indexMappingForValue(value);
    // The miss has to be caught before the shift: -1 plus 1 would be 0, the not-set row.
    if (index < 0)
        return -1; // not in the list, or a year before the range
    return m_notSetTitle ? index + 1 : index;
}

int EnumPicker::indexOfTitle(const std::string& title) const {
    // Tested first, so a value that has the same title as the not-set row can't be found by that
    // title.
    if (m_notSetTitle && *m_notSetTitle == title)
        return 0;
    // With three values and a not-set title the loop covers rows 1 to 3; without the title, rows 0
    // to 2.
    const int first = m_notSetTitle ? 1 : 0;
    const int rows = count() + first;
    for (int row = first; row < rows; ++row)
        if (titleAtIndex(row) == title)
            return row;
    return -1;
}

PickerValue EnumPicker::valueForTitle(const std::string& title) const {
    // An unknown title becomes row -1 and so gives no value, the same answer as the not-set title.
    return valueAtIndex(indexOfTitle(title));
}

std::optional<std::string> EnumPicker::titleForValue(const PickerValue& value) const {
    return titleAtIndex(indexOfValue(value));
}

int EnumPicker::numberOfComponents(ui::PickerView&) {
    return 1;
}

int EnumPicker::numberOfRows(ui::PickerView&, int) {
    return count() + (m_notSetTitle ? 1 : 0);
}

std::string EnumPicker::titleForRow(ui::PickerView&, int row, int) {
    // The not-set row has no value to hand to the transform, so it keeps its own title.
    if (m_transformTitles && !isNotSetRow(row))
        return m_transformTitles(valueAtIndex(row));
    return titleAtIndex(row).value_or(std::string());
}

void EnumPicker::didSelectRow(ui::PickerView& picker, int row, int) {
    if (auto delegate = m_delegate.lock())
        delegate->pickerViewDidSelectRow(picker, row, titleAtIndex(row).value_or(std::string()),
                                         valueAtIndex(row));
}
