/*
 * Turns optional fields into slot texts without a failure path: a missing value gives none, or
 * empty strings where the result is a struct or an array. Dates are read in GMT throughout, so the
 * device's time zone can't shift a printed day.
 */
#include "templates/core/PageValues.h"

#include "foundation/core/DateExtensions.h"
#include "foundation/core/StringExtensions.h"
#include "platform/core/Text.h"

namespace templates::page_values {

OptionalString upper(const OptionalString& text) {
    if (!text)
        return std::nullopt;
    return core::text::uppercase(*text);
}

OptionalString gmtDate(const std::optional<core::Date>& date, std::string_view pattern,
                       std::string_view language) {
    if (!date)
        return std::nullopt;
    return dates::gmtStringWithFormat(*date, pattern, language);
}

OptionalString gmtDefaultDate(const std::optional<core::Date>& date) {
    if (!date)
        return std::nullopt;
    return dates::gmtStringWithDefaultFormat(*date);
}

// Each line break becomes its own space, so two in a row leave two spaces and the length is
// unchanged. Going byte by byte is fine for UTF-8, where the newline byte never occurs inside a
// longer character.
OptionalString oneLine(const OptionalString& value) {
    if (!value)
        return std::nullopt;
    std::string result = *value;
    for (char& c : result)
        if (c == '\n')
            c = ' ';
    return result;
}

SplitDate splitDateWithMonthName(const OptionalDate& date) {
    if (!date)
        return {};
    return {dates::gmtDayNumber(*date), dates::gmtMonthNameGenitive(*date), dates::gmtYear(*date)};
}

SplitDate splitDateWithMonthNumber(const OptionalDate& date) {
    if (!date)
        return {};
    return {dates::gmtDayNumber(*date), dates::gmtMonthNumber(*date), dates::gmtYear(*date)};
}

// For 7 February 2024 the texts are 07, 02 and 2024, and the boxes 0, 7, 0, 2, 2, 4. No date gives
// six empty boxes.
std::array<std::string, 6> dateDigitBoxes(const OptionalDate& date) {
    if (!date)
        return {};
    const std::string day = dates::gmtDayNumber(*date);
    const std::string month = dates::gmtMonthNumber(*date);
    const std::string year = dates::gmtYear(*date);
    // A character past the end of a short text is an empty box.
    const auto at = [](const std::string& digits, std::size_t index) {
        return index < core::text::length(digits)
                   ? strings::safeSubstringForCharacterWithLocation(digits, index)
                   : std::string();
    };
    return {at(day, 0), at(day, 1), at(month, 0), at(month, 1), at(year, 2), at(year, 3)};
}

} // namespace templates::page_values
