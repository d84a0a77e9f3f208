/*
 * Groups a document's dates into one value that can be stored, hashed and compared. Each date is
 * optional on its own, and no order between them is checked, so an expiry before the issue date is
 * accepted. The list of key and member pairs describes the stored form.
 */
#pragma once

#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Dates.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <utility>

namespace model {

// The three dates of a document: entry, issue and expiry.
class DDates final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DDates> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DDates& a, const DDates& b);

    const std::optional<core::Date>& entry() const { return m_entry; }
    void setEntry(std::optional<core::Date> value) { m_entry = std::move(value); }
    const std::optional<core::Date>& delivery() const { return m_delivery; }
    void setDelivery(std::optional<core::Date> value) { m_delivery = std::move(value); }
    const std::optional<core::Date>& expiration() const { return m_expiration; }
    void setExpiration(std::optional<core::Date> value) { m_expiration = std::move(value); }

private:
    friend struct StoredAccess;
    // A date added to the class needs a pair here too; changing an existing key would lose sight
    // of dates already stored under it.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::entry, &DDates::m_entry),
            storedField(PKey::delivery, &DDates::m_delivery),
            storedField(PKey::expiration, &DDates::m_expiration),
        };
    }

    std::optional<core::Date> m_entry;
    std::optional<core::Date> m_delivery;
    std::optional<core::Date> m_expiration;
    StoredExtras m_storedExtras;
};

} // namespace model

// Needed for use as a key in the standard unordered containers; equal values must give equal
// hashes.
template <> struct std::hash<model::DDates> : model::ValueHasher<model::DDates> {};
