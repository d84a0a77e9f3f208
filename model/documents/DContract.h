/*
 * Holds a contract's cost, date, number and period as one value that can be stored, hashed and
 * compared. The period is a value type of its own, nested under a single key, so its parts are not
 * listed here. The list of key and member pairs describes the stored form, and a new field needs a
 * pair there as well as a member.
 */
#pragma once

#include "model/documents/DPeriod.h"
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

// A contract with its period.
class DContract final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DContract> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DContract& a, const DContract& b);

    const std::optional<std::string>& cost() const { return m_cost; }
    void setCost(std::optional<std::string> value) { m_cost = std::move(value); }
    const std::optional<core::Date>& date() const { return m_date; }
    void setDate(std::optional<core::Date> value) { m_date = std::move(value); }
    const std::optional<std::string>& number() const { return m_number; }
    void setNumber(std::optional<std::string> value) { m_number = std::move(value); }
    const std::optional<DPeriod>& period() const { return m_period; }
    void setPeriod(std::optional<DPeriod> value) { m_period = std::move(value); }

private:
    friend struct StoredAccess;
    // Each pair binds a stored key to the member of the matching type; renaming a key would orphan
    // data stored under the old one.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::cost, &DContract::m_cost),
            storedField(PKey::date, &DContract::m_date),
            storedField(PKey::number, &DContract::m_number),
            storedField(PKey::period, &DContract::m_period),
        };
    }

    // The cost is text like the number, so nothing here adds it up or rounds it.
    std::optional<std::string> m_cost;
    std::optional<core::Date> m_date;
    std::optional<std::string> m_number;
    std::optional<DPeriod> m_period;
    StoredExtras m_storedExtras;
};

} // namespace model

// Equal contracts must hash alike for the standard unordered containers to find them.
template <> struct std::hash<model::DContract> : model::ValueHasher<model::DContract> {};
