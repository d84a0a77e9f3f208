#pragma once

#include "platform/core/Dates.h"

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

} // namespace templates::page_values
