/*
 * Gathers what a registration certificate says about a vehicle: plain texts, a numeric year, a
 * category from a fixed table, and nested passport and engine values. The private key table covers
 * all of these kinds, and the storing code reads it through StoredAccess. The nested values have
 * key tables of their own, so a change to one of them is made in its own class. Nothing here
 * checks one field against another.
 */
#pragma once

#include "model/documents/DRuVSCategory.h"
#include "model/documents/DRuVSEngine.h"
#include "model/documents/DRuVSPassport.h"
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

// The vehicle that a registration certificate describes.
class DRuVSVehicle final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuVSVehicle> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuVSVehicle& a, const DRuVSVehicle& b);

    // A free text about the vehicle, unrelated to the static type() of the document classes, which
    // gives a DDocumentType.
    const std::optional<std::string>& type() const { return m_type; }
    void setType(std::optional<std::string> value) { m_type = std::move(value); }
    // Null when no category is set, so check it before use. The object is const because copies of
    // the vehicle share it; to change the category, set another pointer.
    const std::shared_ptr<const DRuVSCategory>& category() const { return m_category; }
    void setCategory(std::shared_ptr<const DRuVSCategory> value) { m_category = std::move(value); }
    const std::optional<std::string>& body() const { return m_body; }
    void setBody(std::optional<std::string> value) { m_body = std::move(value); }
    const std::optional<std::string>& chassis() const { return m_chassis; }
    void setChassis(std::optional<std::string> value) { m_chassis = std::move(value); }
    const std::optional<std::string>& makeAndModel() const { return m_makeAndModel; }
    void setMakeAndModel(std::optional<std::string> value) { m_makeAndModel = std::move(value); }
    const std::optional<std::string>& sign() const { return m_sign; }
    void setSign(std::optional<std::string> value) { m_sign = std::move(value); }
    const std::optional<std::string>& vin() const { return m_vin; }
    void setVin(std::optional<std::string> value) { m_vin = std::move(value); }
    const std::optional<long long>& year() const { return m_year; }
    void setYear(std::optional<long long> value) { m_year = std::move(value); }
    const std::optional<std::string>& color() const { return m_color; }
    void setColor(std::optional<std::string> value) { m_color = std::move(value); }
    // Gives a const view of the nested value. To change one of its fields, copy it, edit the copy
    // and hand that to setPassport(); the engine works the same way.
    const std::optional<DRuVSPassport>& passport() const { return m_passport; }
    void setPassport(std::optional<DRuVSPassport> value) { m_passport = std::move(value); }
    const std::optional<DRuVSEngine>& engine() const { return m_engine; }
    void setEngine(std::optional<DRuVSEngine> value) { m_engine = std::move(value); }

private:
    friend struct StoredAccess;
    // A tuple is used because the entries point to members of different types, which an array
    // could not hold.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::type, &DRuVSVehicle::m_type),
            storedField(PKey::categoryCode, &DRuVSVehicle::m_category),
            storedField(PKey::body, &DRuVSVehicle::m_body),
            storedField(PKey::chassis, &DRuVSVehicle::m_chassis),
            storedField(PKey::makeAndModel, &DRuVSVehicle::m_makeAndModel),
            storedField(PKey::sign, &DRuVSVehicle::m_sign),
            storedField(PKey::vin, &DRuVSVehicle::m_vin),
            storedField(PKey::year, &DRuVSVehicle::m_year),
            storedField(PKey::color, &DRuVSVehicle::m_color),
            storedField(PKey::passport, &DRuVSVehicle::m_passport),
            storedField(PKey::engine, &DRuVSVehicle::m_engine),
        };
    }

    std::optional<std::string> m_type;
    // Stored under PKey::categoryCode, the one key here whose name differs from its member.
    std::shared_ptr<const DRuVSCategory> m_category;
    std::optional<std::string> m_body;
    std::optional<std::string> m_chassis;
    std::optional<std::string> m_makeAndModel;
    std::optional<std::string> m_sign;
    std::optional<std::string> m_vin;
    // The only number among the fields. Unset is distinct from 0, and no range is enforced.
    std::optional<long long> m_year;
    std::optional<std::string> m_color;
    // Held by value, so copying a vehicle copies its passport and engine too. This is also why
    // their full headers are included: std::optional needs a complete type.
    std::optional<DRuVSPassport> m_passport;
    std::optional<DRuVSEngine> m_engine;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuVSVehicle> : model::ValueHasher<model::DRuVSVehicle> {};
