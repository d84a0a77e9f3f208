/*
 * Holds an act's date and record number as optional values and lists them in one private key
 * table, which StoredAccess reaches as a friend.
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

// A civil-registration act record.
class DAct final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DAct> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DAct& a, const DAct& b);

    // An unset field is nullopt, which differs from a set but empty value; setting nullopt clears
    // it.
    const std::optional<core::Date>& date() const { return m_date; }
    void setDate(std::optional<core::Date> value) { m_date = std::move(value); }
    const std::optional<std::string>& recordNumber() const { return m_recordNumber; }
    void setRecordNumber(std::optional<std::string> value) { m_recordNumber = std::move(value); }

private:
    friend struct StoredAccess;
    // Pairs each key with its member. A new field needs its own pair here besides the member.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::date, &DAct::m_date),
            storedField(PKey::recordNumber, &DAct::m_recordNumber),
        };
    }

    std::optional<core::Date> m_date;
    std::optional<std::string> m_recordNumber;
    StoredExtras m_storedExtras;
};

} // namespace model

// Lets unordered containers use the record as a key, together with operator==.
template <> struct std::hash<model::DAct> : model::ValueHasher<model::DAct> {};
