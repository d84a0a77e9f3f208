#pragma once

#include "platform/core/Dates.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// How drawn pages turn a document's fields into the texts of their slots.
namespace templates::page_values {

using OptionalString = std::optional<std::string>;

// The text in upper case (Cyrillic included); none stays none.
OptionalString upper(const OptionalString& text);
// The date in the pattern, GMT, with the month names of the language ("ru" or "uk", genitive for
// "MMMM"); none for no date.
OptionalString gmtDate(const std::optional<core::Date>& date, std::string_view pattern,
                       std::string_view language = "ru");
// "dd.MM.yyyy" in GMT; none for no date.
OptionalString gmtDefaultDate(const std::optional<core::Date>& date);

using OptionalDate = std::optional<core::Date>;

// The value, or an empty one for none, so a page reads a missing part's fields as missing too.
template <typename T> const T& orEmpty(const std::optional<T>& value) {
    static const T empty{};
    return value ? *value : empty;
}
template <typename T> const T& orEmpty(const T* value) {
    static const T empty{};
    return value ? *value : empty;
}

// The text with every line break replaced by one space, so a form line reads it as one run; none
// stays none.
OptionalString oneLine(const OptionalString& value);

// A date in three labels: day "dd", month and year "yyyy".
struct SplitDate {
    std::string day;
    std::string month;
    std::string year;
};
// The month as its genitive name ("февраля").
SplitDate splitDateWithMonthName(const OptionalDate& date);
// The month as two digits ("02").
SplitDate splitDateWithMonthNumber(const OptionalDate& date);

// The six printed boxes of a date: two day digits, two month digits, the year's last two digits.
std::array<std::string, 6> dateDigitBoxes(const OptionalDate& date);

} // namespace templates::page_values
