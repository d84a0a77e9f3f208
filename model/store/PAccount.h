#pragma once

#include "model/store/PPassword.h"
#include "model/store/PSettings.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// The plain header of a store file: password kind, salted password hash, hint and settings.
// Readable without the password, so accounts can be listed and passwords checked.
class PAccount final {
public:
    PAccount() = default;
    // A header for the password with a fresh salted hash and new default settings.
    static core::Result<PAccount> accountWithPassword(const PPassword& password);
    static core::Result<PAccount> accountWithPassword(const PPassword& password,
                                                      const std::optional<PSettings>& settings);
    // A header with an existing hash of the same password (a store reuses the one it made).
    static PAccount accountWithPasswordHash(const PPassword& password,
                                            const std::optional<PSettings>& settings,
                                            std::string passwordHash);
    // Requires no key: a missing type reads as 0, a missing hash matches no password.
    static core::Result<PAccount> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;

    // The password against the stored hash; a wrong password is simply false.
    bool checkPassword(std::string_view password) const;

    std::int32_t passwordType() const { return m_passwordType; }
    const std::string& passwordHash() const { return m_passwordHash; }
    const std::optional<std::string>& passwordHint() const { return m_passwordHint; }
    // The header's own record: account settings change it in place and hand the header back.
    std::optional<PSettings>& settings() { return m_settings; }
    const std::optional<PSettings>& settings() const { return m_settings; }
    void setSettings(std::optional<PSettings> settings) { m_settings = std::move(settings); }

    bool operator==(const PAccount&) const = default;

private:
    std::int32_t m_passwordType{0};
    std::string m_passwordHash;
    std::optional<std::string> m_passwordHint;
    std::optional<PSettings> m_settings;
};

} // namespace model
