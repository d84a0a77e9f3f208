/*
 * Builds, reads and writes the account header and checks a password against it. Both password
 * factories end in accountWithPasswordHash, while initWithDictionary and toDictionary convert
 * between the header and its JSON keys. Hashing and checking are left to PCryptor, so the hash is
 * handled as opaque text here.
 */
#include "model/store/PAccount.h"

#include "model/store/PCryptor.h"
#include "model/store/PProtocol.h"
#include "model/store/PSerializer.h"

#include <cstdint>

namespace model {

core::Result<PAccount> PAccount::accountWithPassword(const PPassword& password) {
    // Default settings are passed explicitly; std::nullopt would give a header without settings.
    return accountWithPassword(password, PSettings());
}

core::Result<PAccount> PAccount::accountWithPassword(const PPassword& password,
                                                     const std::optional<PSettings>& settings) {
    auto hash = PCryptor::hashForPassword(password.password());
    if (!hash)
        return hash.error();
    return accountWithPasswordHash(password, settings, std::move(*hash));
}

PAccount PAccount::accountWithPasswordHash(const PPassword& password,
                                           const std::optional<PSettings>& settings,
                                           std::string passwordHash) {
    PAccount account;
    account.m_passwordType = password.type();
    account.m_passwordHash = std::move(passwordHash);
    // An empty hint is stored as none; the header in memory says the same as the file.
    if (password.hint() && !password.hint()->empty())
        account.m_passwordHint = password.hint();
    account.m_settings = settings;
    return account;
}

core::Result<PAccount> PAccount::initWithDictionary(const nlohmann::json& dictionary) {
    PAccount account;
    const auto type =
        PSerializer::deserializeInteger(PSerializer::valueForKey(dictionary, PKey::passwordType));
    // A number beyond the field reads as none, like a missing one, instead of being cut down.
    const bool fits = type && *type >= INT32_MIN && *type <= INT32_MAX;
    // For example, 3000000000 is above INT32_MAX (2147483647) and becomes 0.
    account.m_passwordType = fits ? static_cast<std::int32_t>(*type) : 0;
    // A missing hash becomes an empty text, which yields too few salt bytes in
    // PCryptor::checkPassword and so fails every check.
    account.m_passwordHash =
        PSerializer::deserializeString(PSerializer::valueForKey(dictionary, PKey::passwordHash)).value_or("");
    account.m_passwordHint =
        PSerializer::deserializeString(PSerializer::valueForKey(dictionary, PKey::passwordHint));
    auto settings =
        PSerializer::deserializeValue<PSettings>(PSerializer::valueForKey(dictionary, PKey::settings));
    // Settings that cannot be read fail the whole header, unlike the fields above, which fall back
    // to a default or to none.
    if (!settings)
        return settings.error();
    account.m_settings = std::move(*settings);
    return account;
}

nlohmann::json PAccount::toDictionary() const {
    auto dictionary = nlohmann::json::object();
    // Written directly, so the type is present in the dictionary even when it is 0.
    dictionary[std::string(PKey::passwordType)] = m_passwordType;
    PSerializer::serializeValue(m_passwordHash, PKey::passwordHash, dictionary);
    PSerializer::serializeValue(m_passwordHint, PKey::passwordHint, dictionary);
    PSerializer::serializeValue(m_settings, PKey::settings, dictionary);
    return dictionary;
}

bool PAccount::checkPassword(std::string_view password) const {
    return PCryptor::checkPassword(password, m_passwordHash);
}

} // namespace model
