/*
 * Defines a small value type holding a date and a number, each optional. It can be built from a
 * JSON dictionary, turned back into one, compared and hashed, and DRuMIRank embeds it as its
 * order. The header only forward-declares the JSON type, so a caller of toDictionary() must
 * include the full nlohmann header.
 */
#pragma once

#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Dates.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The order that conferred a military rank.
class DRuMIOrder final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuMIOrder> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuMIOrder& a, const DRuMIOrder& b);

    const std::optional<core::Date>& date() const { return m_date; }
    void setDate(std::optional<core::Date> value) { m_date = std::move(value); }
    const std::optional<std::string>& number() const { return m_number; }
    void setNumber(std::optional<std::string> value) { m_number = std::move(value); }

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::date, &DRuMIOrder::m_date),
            storedField(PKey::number, &DRuMIOrder::m_number),
        };
    }

    std::optional<core::Date> m_date;
    std::optional<std::string> m_number;
    // Not listed in storedFields() and given no accessor; outside the class only the friends
    // StoredAccess and operator== can reach it.
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuMIOrder> : model::ValueHasher<model::DRuMIOrder> {};
