#pragma once

#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace model {

// The expiry month and year of a card.
class DBCValidThru final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DBCValidThru> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DBCValidThru& a, const DBCValidThru& b);

    // "MM/YY": the month as 01 to 12, the year without its first two digits; a part that is
    // unset (or a month outside 0 to 11) is left empty, so "/16" or "03/"; "" when both are unset.
    std::string toString() const;
    // The stand-alone name of the month in a language ("ru", "uk"); "" without a month or with one
    // outside 0 to 11.
    std::string monthNameWithLanguage(std::string_view language) const;

    // Month 0 is January.
    const std::optional<long long>& month() const { return m_month; }
    void setMonth(std::optional<long long> value) { m_month = std::move(value); }
    const std::optional<long long>& year() const { return m_year; }
    void setYear(std::optional<long long> value) { m_year = std::move(value); }

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::month, &DBCValidThru::m_month),
            storedField(PKey::year, &DBCValidThru::m_year),
        };
    }

    std::optional<long long> m_month;
    std::optional<long long> m_year;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DBCValidThru> : model::ValueHasher<model::DBCValidThru> {};
