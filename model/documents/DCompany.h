/*
 * Holds an organisation's contact details as optional texts that can be stored, hashed and
 * compared as one value. The accessors work on the members directly, while the stored form is
 * described by a list of key and member pairs. A new field therefore needs both a member and a
 * pair in that list.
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

// An organisation named on a document, such as an insurer.
class DCompany final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DCompany> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DCompany& a, const DCompany& b);

    const std::optional<std::string>& address() const { return m_address; }
    void setAddress(std::optional<std::string> value) { m_address = std::move(value); }
    const std::optional<std::string>& agent() const { return m_agent; }
    void setAgent(std::optional<std::string> value) { m_agent = std::move(value); }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> value) { m_name = std::move(value); }
    const std::optional<std::string>& phone() const { return m_phone; }
    void setPhone(std::optional<std::string> value) { m_phone = std::move(value); }

private:
    friend struct StoredAccess;
    // Changing a key here would cut the member off from data already stored under the old key.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::address, &DCompany::m_address),
            storedField(PKey::agent, &DCompany::m_agent),
            storedField(PKey::name, &DCompany::m_name),
            storedField(PKey::phone, &DCompany::m_phone),
        };
    }

    // An optional keeps "not given" apart from a text; setting std::nullopt clears the field.
    std::optional<std::string> m_address;
    std::optional<std::string> m_agent;
    std::optional<std::string> m_name;
    std::optional<std::string> m_phone;
    StoredExtras m_storedExtras;
};

} // namespace model

// Lets a DCompany key the standard unordered containers, which need equal values to have equal
// hashes.
template <> struct std::hash<model::DCompany> : model::ValueHasher<model::DCompany> {};
