#pragma once

#include "foundation/core/LocalizedStrings.h"
#include "platform/core/Dates.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace model {
class DDocument;
class DPerson;
} // namespace model

// Small helpers the templates share when they turn a document's fields into description values.
namespace templates::describe {

using OptionalString = std::optional<std::string>;

// The date as "dd.MM.yyyy" in GMT; none for no date.
OptionalString defaultDate(const std::optional<core::Date>& date);
// The date in the pattern, GMT, Russian names; none for no date.
OptionalString dateWithFormat(const std::optional<core::Date>& date, std::string_view pattern);
// The decimal text; none for no number.
OptionalString decimal(const std::optional<long long>& number);
// The name of an enumeration value; none for no value.
template <typename Pointer> OptionalString nameOf(const Pointer& value) {
    if (!value)
        return std::nullopt;
    return value->name();
}

// The document's holder, or none.
const model::DPerson* holder(const model::DDocument& document);

// The document as the template's own kind. A document of another kind reads as an empty one of
// the kind, so every field is none, as it would be for a fresh document.
template <typename Kind> const Kind& as(const model::DDocument& document) {
    if (const auto* kind = dynamic_cast<const Kind*>(&document))
        return *kind;
    static const Kind empty;
    return empty;
}

// Looks titles up in one string table.
class Titles final {
public:
    explicit Titles(std::shared_ptr<ZTLocalizedStrings> strings) : m_strings(std::move(strings)) {}
    std::string operator()(std::string_view key) const { return m_strings->stringWithKey(key); }
    const ZTLocalizedStrings& strings() const { return *m_strings; }

private:
    std::shared_ptr<ZTLocalizedStrings> m_strings;
};

} // namespace templates::describe
