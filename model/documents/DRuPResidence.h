/*
 * Keeps a registration address as separate optional texts that can be read from a JSON dictionary,
 * written back, compared and hashed as one value. One private table ties each stored key to its
 * member, and the storing code reaches it through the StoredAccess friend. The setters take any
 * text unchecked. In memory an unset field differs from one set to "", although reading an empty
 * key gives an unset field.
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

// The address of a residence registration.
class DRuPResidence final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuPResidence> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuPResidence& a, const DRuPResidence& b);

    const std::optional<std::string>& region() const { return m_region; }
    void setRegion(std::optional<std::string> value) { m_region = std::move(value); }
    const std::optional<std::string>& district() const { return m_district; }
    void setDistrict(std::optional<std::string> value) { m_district = std::move(value); }
    const std::optional<std::string>& point() const { return m_point; }
    void setPoint(std::optional<std::string> value) { m_point = std::move(value); }
    const std::optional<std::string>& street() const { return m_street; }
    void setStreet(std::optional<std::string> value) { m_street = std::move(value); }
    const std::optional<std::string>& building() const { return m_building; }
    void setBuilding(std::optional<std::string> value) { m_building = std::move(value); }
    const std::optional<std::string>& corpus() const { return m_corpus; }
    void setCorpus(std::optional<std::string> value) { m_corpus = std::move(value); }
    const std::optional<std::string>& apartment() const { return m_apartment; }
    void setApartment(std::optional<std::string> value) { m_apartment = std::move(value); }

private:
    friend struct StoredAccess;
    // A new stored field needs an entry here as well as its member below. The body can name
    // members declared further down because member function bodies are compiled against the
    // complete class.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::region, &DRuPResidence::m_region),
            storedField(PKey::district, &DRuPResidence::m_district),
            storedField(PKey::point, &DRuPResidence::m_point),
            storedField(PKey::street, &DRuPResidence::m_street),
            storedField(PKey::building, &DRuPResidence::m_building),
            storedField(PKey::corpus, &DRuPResidence::m_corpus),
            storedField(PKey::apartment, &DRuPResidence::m_apartment),
        };
    }

    std::optional<std::string> m_region;
    std::optional<std::string> m_district;
    std::optional<std::string> m_point;
    std::optional<std::string> m_street;
    std::optional<std::string> m_building;
    std::optional<std::string> m_corpus;
    std::optional<std::string> m_apartment;
    // Has no entry in storedFields() and no accessor, but is copied and moved with the rest of the
    // value.
    StoredExtras m_storedExtras;
};

} // namespace model

// Lets the value be a key in the standard unordered containers. They need equal values to have
// equal hashes, so hash() and operator== must change together.
template <> struct std::hash<model::DRuPResidence> : model::ValueHasher<model::DRuPResidence> {};
