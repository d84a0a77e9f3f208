/*
 * Defines a value type for the reserve group, category and staff text. Group and category are
 * shared pointers to constant enum objects, while staff is an optional string, so "unset" takes
 * two forms here: a null pointer and an empty optional. storedFields() lists all three under their
 * keys, and DRuMilitaryID carries the whole as one optional field.
 */
#pragma once

#include "model/documents/DRuMilitaryIDEnums.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The reserve data of a military ID.
class DRuMIReserve final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuMIReserve> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuMIReserve& a, const DRuMIReserve& b);

    // Null when no group is set, so test it before dereferencing; the same goes for category().
    const std::shared_ptr<const DRuMIReserveGroup>& group() const { return m_group; }
    void setGroup(std::shared_ptr<const DRuMIReserveGroup> value) { m_group = std::move(value); }
    const std::shared_ptr<const DRuMIReserveCategory>& category() const { return m_category; }
    void setCategory(std::shared_ptr<const DRuMIReserveCategory> value) { m_category = std::move(value); }
    const std::optional<std::string>& staff() const { return m_staff; }
    void setStaff(std::optional<std::string> value) { m_staff = std::move(value); }

private:
    friend struct StoredAccess;
    // Codes are separate for each enum: code 1 names "ВМФ" in the group table but "2" in the
    // category table.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::groupCode, &DRuMIReserve::m_group),
            storedField(PKey::categoryCode, &DRuMIReserve::m_category),
            storedField(PKey::staff, &DRuMIReserve::m_staff),
        };
    }

    std::shared_ptr<const DRuMIReserveGroup> m_group;
    std::shared_ptr<const DRuMIReserveCategory> m_category;
    std::optional<std::string> m_staff;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuMIReserve> : model::ValueHasher<model::DRuMIReserve> {};
