/*
 * Keeps the town and the name of an institution as two independent optional texts, with JSON
 * conversion, hashing and comparison for the pair. DRuDiploma embeds it by value under one key of
 * its own.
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

// The institution that issued a diploma.
class DRuDEducationalInstitution final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuDEducationalInstitution> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuDEducationalInstitution& a, const DRuDEducationalInstitution& b);

    // An unset town differs from an empty one: the first is std::nullopt, the second a string of
    // length zero.
    const std::optional<std::string>& town() const { return m_town; }
    void setTown(std::optional<std::string> value) { m_town = std::move(value); }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> value) { m_name = std::move(value); }

private:
    friend struct StoredAccess;
    // A new member needs an entry here to get a key of its own.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::town, &DRuDEducationalInstitution::m_town),
            storedField(PKey::name, &DRuDEducationalInstitution::m_name),
        };
    }

    std::optional<std::string> m_town;
    std::optional<std::string> m_name;
    StoredExtras m_storedExtras;
};

} // namespace model

// Must be visible before the first use of std::hash for this type, which is why it sits right
// after the class.
template <>
struct std::hash<model::DRuDEducationalInstitution> : model::ValueHasher<model::DRuDEducationalInstitution> {
};
