/*
 * Describes one category on a licence: its type, its dates and free notes, each of which may be
 * unset. An entry is a value that converts to and from JSON as a whole; DRuDrivingLicenseNew keeps
 * a list of them and builds its text of category names from their types.
 */
#pragma once

#include "model/documents/DDates.h"
#include "model/documents/DRuDLNCategoryType.h"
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

// One category entry of a new-format driving licence.
class DRuDLNCategory final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuDLNCategory> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuDLNCategory& a, const DRuDLNCategory& b);

    // Null while no type is set; the name list of DRuDrivingLicenseNew leaves such an entry out.
    const std::shared_ptr<const DRuDLNCategoryType>& type() const { return m_type; }
    void setType(std::shared_ptr<const DRuDLNCategoryType> value) { m_type = std::move(value); }
    const std::optional<DDates>& dates() const { return m_dates; }
    // Replaces the dates as a whole; std::nullopt clears them.
    void setDates(std::optional<DDates> value) { m_dates = std::move(value); }
    const std::optional<std::string>& notes() const { return m_notes; }
    void setNotes(std::optional<std::string> value) { m_notes = std::move(value); }

private:
    friend struct StoredAccess;
    // The type is kept under PKey::code, the same key constant that DRuDDegree uses for its kind;
    // the two do not clash as long as each object has its own dictionary.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::code, &DRuDLNCategory::m_type),
            storedField(PKey::dates, &DRuDLNCategory::m_dates),
            storedField(PKey::notes, &DRuDLNCategory::m_notes),
        };
    }

    // Shared and const, so copying an entry copies the pointer and not the type.
    std::shared_ptr<const DRuDLNCategoryType> m_type;
    std::optional<DDates> m_dates;
    std::optional<std::string> m_notes;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuDLNCategory> : model::ValueHasher<model::DRuDLNCategory> {};
