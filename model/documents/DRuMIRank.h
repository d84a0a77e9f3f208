/*
 * Defines a value type for a rank, the text of who awarded it and the order behind it. The order
 * is itself a value type with its own field list, so a rank nests one such type inside another.
 * DRuMilitaryID in turn holds a rank as an optional field.
 */
#pragma once

#include "model/documents/DRuMIOrder.h"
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

// A military rank with who conferred it and the order.
class DRuMIRank final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuMIRank> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuMIRank& a, const DRuMIRank& b);

    const std::optional<std::string>& rank() const { return m_rank; }
    void setRank(std::optional<std::string> value) { m_rank = std::move(value); }
    const std::optional<std::string>& awardedBy() const { return m_awardedBy; }
    void setAwardedBy(std::optional<std::string> value) { m_awardedBy = std::move(value); }
    const std::optional<DRuMIOrder>& order() const { return m_order; }
    void setOrder(std::optional<DRuMIOrder> value) { m_order = std::move(value); }

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::rank, &DRuMIRank::m_rank),
            storedField(PKey::awardedBy, &DRuMIRank::m_awardedBy),
            storedField(PKey::order, &DRuMIRank::m_order),
        };
    }

    std::optional<std::string> m_rank;
    std::optional<std::string> m_awardedBy;
    // Unset means there is no order at all, which is a different state from an order that is
    // present with both its date and its number unset.
    std::optional<DRuMIOrder> m_order;
    StoredExtras m_storedExtras;
};

} // namespace model

// Lets the standard unordered containers key on a rank; they also use operator==, so ranks that
// compare equal must hash equal.
template <> struct std::hash<model::DRuMIRank> : model::ValueHasher<model::DRuMIRank> {};
