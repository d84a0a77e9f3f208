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

// The military occupational specialty.
class DRuMIVus final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuMIVus> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuMIVus& a, const DRuMIVus& b);

    // The input mask of the specialty code: seven places, a hyphen and one place.
    static std::string maskForCode() { return "nnnnnnn-n"; }
    // The code laid into its mask; "" without a code.
    std::string codeWithMask() const;

    const std::optional<std::string>& code() const { return m_code; }
    void setCode(std::optional<std::string> value) { m_code = std::move(value); }
    const std::optional<std::string>& number() const { return m_number; }
    void setNumber(std::optional<std::string> value) { m_number = std::move(value); }

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::code, &DRuMIVus::m_code),
            storedField(PKey::number, &DRuMIVus::m_number),
        };
    }

    std::optional<std::string> m_code;
    std::optional<std::string> m_number;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuMIVus> : model::ValueHasher<model::DRuMIVus> {};
