/*
 * Pairs the two optional texts that identify a vehicle's passport and makes them storable,
 * comparable and hashable as one value. Either text may be set without the other; no check ties
 * them together.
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

// The serial and number of a vehicle's passport.
class DRuVSPassport final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuVSPassport> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuVSPassport& a, const DRuVSPassport& b);

    // The reference points into this object, so it must not outlive it, and a later setSerial()
    // changes what it shows.
    const std::optional<std::string>& serial() const { return m_serial; }
    void setSerial(std::optional<std::string> value) { m_serial = std::move(value); }
    const std::optional<std::string>& number() const { return m_number; }
    void setNumber(std::optional<std::string> value) { m_number = std::move(value); }

private:
    friend struct StoredAccess;
    // The keys are what stored dictionaries contain, so pointing one at another member would
    // change how existing data is read.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::serial, &DRuVSPassport::m_serial),
            storedField(PKey::number, &DRuVSPassport::m_number),
        };
    }

    std::optional<std::string> m_serial;
    std::optional<std::string> m_number;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuVSPassport> : model::ValueHasher<model::DRuVSPassport> {};
