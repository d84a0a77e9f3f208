/*
 * Null-preserving wrappers over the text and date helpers: nullopt comes back as nullopt without
 * reaching the helper, while a present but empty string is still converted and stays present.
 * Callers can therefore chain them over missing fields.
 */
#include "templates/PageValues.h"

#include "foundation/DateExtensions.h"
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

} // namespace templates::page_values
