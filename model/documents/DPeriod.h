/*
 * Holds an optional begin date and an optional end date as a plain value that can be stored,
 * compared and hashed. The setters accept either date alone and do not compare the two.
 */
#pragma once

#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Dates.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <tuple>
#include <utility>

namespace model {

// A span of two dates.
class DPeriod final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DPeriod> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DPeriod& a, const DPeriod& b);

    const std::optional<core::Date>& begin() const { return m_begin; }
    void setBegin(std::optional<core::Date> value) { m_begin = std::move(value); }
    const std::optional<core::Date>& end() const { return m_end; }
    void setEnd(std::optional<core::Date> value) { m_end = std::move(value); }

private:
    friend struct StoredAccess;
    // Pairs each key with its member for the shared helpers. A new date has to be listed here to
    // take part in reading and writing.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::begin, &DPeriod::m_begin),
            storedField(PKey::end, &DPeriod::m_end),
        };
    }

    std::optional<core::Date> m_begin;
    std::optional<core::Date> m_end;
    // Members of the stored form that were not read into a field, kept with the value.
    StoredExtras m_storedExtras;
};

} // namespace model

// Lets a period serve as a key in the unordered standard containers.
template <> struct std::hash<model::DPeriod> : model::ValueHasher<model::DPeriod> {};
