/*
 * Defines a value type for a registration: the department, the date and the residence, each
 * optional. The residence is a full DRuPResidence held by value, so copying a registration copies
 * it too. storedFields() pairs each of the three with its key and is private, opened to
 * StoredAccess by friendship.
 */
#pragma once

#include "model/documents/DRuPResidence.h"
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

// The residence registration stamped in a passport.
class DRuPRegistration final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuPRegistration> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuPRegistration& a, const DRuPRegistration& b);

    const std::optional<std::string>& department() const { return m_department; }
    void setDepartment(std::optional<std::string> value) { m_department = std::move(value); }
    const std::optional<core::Date>& date() const { return m_date; }
    void setDate(std::optional<core::Date> value) { m_date = std::move(value); }
    const std::optional<DRuPResidence>& residence() const { return m_residence; }
    void setResidence(std::optional<DRuPResidence> value) { m_residence = std::move(value); }

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::department, &DRuPRegistration::m_department),
            storedField(PKey::date, &DRuPRegistration::m_date),
            storedField(PKey::residence, &DRuPRegistration::m_residence),
        };
    }

    std::optional<std::string> m_department;
    std::optional<core::Date> m_date;
    // Held by value in an optional, so DRuPResidence must be a complete type here and a forward
    // declaration would not do.
    std::optional<DRuPResidence> m_residence;
    StoredExtras m_storedExtras;
};

} // namespace model

// Placed after namespace model closes, since a std template cannot be specialised from inside it;
// the behaviour is inherited from ValueHasher.
template <> struct std::hash<model::DRuPRegistration> : model::ValueHasher<model::DRuPRegistration> {};
