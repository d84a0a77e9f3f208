/*
 * Holds two optional texts as a value object whose stored form, equality and hash all follow from
 * one field table.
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

// The two service numbers of a Ukrainian document.
class DUkDocumentService final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DUkDocumentService> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    // Folds the fields in table order, starting at 1: with both numbers unset it gives 31 x 1 + 0
    // = 31, then 31 x 31 + 0 = 961. The extras take no part.
    std::size_t hash() const;
    friend bool operator==(const DUkDocumentService& a, const DUkDocumentService& b);

    const std::optional<std::string>& number1() const { return m_number1; }
    void setNumber1(std::optional<std::string> value) { m_number1 = std::move(value); }
    const std::optional<std::string>& number2() const { return m_number2; }
    void setNumber2(std::optional<std::string> value) { m_number2 = std::move(value); }

private:
    friend struct StoredAccess;
    // A member without a row here is neither read, written, compared nor hashed, and its key ends
    // up among the extras. Swapping the rows changes the hash.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::number1, &DUkDocumentService::m_number1),
            storedField(PKey::number2, &DUkDocumentService::m_number2),
        };
    }

    std::optional<std::string> m_number1;
    std::optional<std::string> m_number2;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DUkDocumentService> : model::ValueHasher<model::DUkDocumentService> {};
