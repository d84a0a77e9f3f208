/*
 * Describes a vehicle's engine as a small value of optional texts that travels to and from a JSON
 * dictionary. The key table in the private part drives the storing, so the public methods need no
 * code for single fields. A vehicle holds this value inside itself.
 */
#pragma once

#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The engine of a registered vehicle.
class DRuVSEngine final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuVSEngine> initWithDictionary(const nlohmann::json& dictionary);
    // Only the forward declaration of json is included directly here, so code that uses the result
    // should include nlohmann/json.hpp itself.
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuVSEngine& a, const DRuVSEngine& b);

    const std::optional<std::string>& model() const { return m_model; }
    void setModel(std::optional<std::string> value) { m_model = std::move(value); }
    const std::optional<std::string>& number() const { return m_number; }
    void setNumber(std::optional<std::string> value) { m_number = std::move(value); }
    // Kept as text, like the capacity, so nothing here ensures that it is a number or names a
    // unit.
    const std::optional<std::string>& power() const { return m_power; }
    void setPower(std::optional<std::string> value) { m_power = std::move(value); }
    const std::optional<std::string>& capacity() const { return m_capacity; }
    void setCapacity(std::optional<std::string> value) { m_capacity = std::move(value); }

private:
    // Both the table and the members it points to are private, so the storing code needs this
    // friendship.
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::model, &DRuVSEngine::m_model),
            storedField(PKey::number, &DRuVSEngine::m_number),
            storedField(PKey::power, &DRuVSEngine::m_power),
            storedField(PKey::capacity, &DRuVSEngine::m_capacity),
        };
    }

    std::optional<std::string> m_model;
    std::optional<std::string> m_number;
    std::optional<std::string> m_power;
    std::optional<std::string> m_capacity;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuVSEngine> : model::ValueHasher<model::DRuVSEngine> {};
