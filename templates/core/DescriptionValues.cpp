/*
 * Turns optional dates, numbers and the document's person into values for descriptions. Absence
 * passes through as none, so callers need no check of their own before formatting.
 */
#include "templates/core/DescriptionValues.h"

#include "foundation/core/DateExtensions.h"
#include "model/documents/DDocument.h"

namespace templates::describe {

OptionalString defaultDate(const std::optional<core::Date>& date) {
    if (!date)
        return std::nullopt;
    return dates::gmtStringWithDefaultFormat(*date);
}

OptionalString dateWithFormat(const std::optional<core::Date>& date, std::string_view pattern) {
    if (!date)
        return std::nullopt;
    return dates::gmtStringWithFormat(*date, pattern);
}

OptionalString decimal(const std::optional<long long>& number) {
    if (!number)
        return std::nullopt;
    return std::to_string(*number);
}

// The pointer does not own the person, so use it only while the document keeps that person.
const model::DPerson* holder(const model::DDocument& document) {
    return document.person().get();
}

} // namespace templates::describe
