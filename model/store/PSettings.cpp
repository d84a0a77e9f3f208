/*
 * Turns the security settings into members of the store's plain header and back, using the same
 * two keys in both directions.
 */
#include "model/store/PSettings.h"

#include "model/store/PProtocol.h"
#include "model/store/PSerializer.h"

namespace model {

core::Result<PSettings> PSettings::initWithDictionary(const nlohmann::json& dictionary) {
    PSettings settings;
    const auto interval =
        PSerializer::deserializeInteger(PSerializer::valueForKey(dictionary, PKey::passwordGuardInterval));
    // Without an integer, empty replaces the member's default of 0, so a header lacking the
    // interval is not mistaken for one that says 0 minutes.
    settings.m_passwordGuardInterval =
        interval ? std::optional<std::int64_t>(static_cast<std::int64_t>(*interval)) : std::nullopt;
    settings.m_selfDestructionEnabled =
        PSerializer::deserializeBool(PSerializer::valueForKey(dictionary, PKey::selfDestructionEnabled));
    return settings;
}

nlohmann::json PSettings::toDictionary() const {
    auto dictionary = nlohmann::json::object();
    PSerializer::serializeValue(m_passwordGuardInterval, PKey::passwordGuardInterval, dictionary);
    dictionary[std::string(PKey::selfDestructionEnabled)] = m_selfDestructionEnabled;
    return dictionary;
}

} // namespace model
