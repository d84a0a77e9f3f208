#pragma once

#include "foundation/core/LegacySettings.h"
#include "platform/core/Defaults.h"
#include "platform/services/Keychain.h"

#include <memory>
#include <optional>
#include <string>

namespace legacy {

// The two settings of the older release that the start and the conversion use: its password,
// read once from the keychain when the object is made, and whether iCloud was on, read from the
// defaults at every ask.
class Settings final : public LegacySettings {
public:
    static constexpr const char* kPasswordKey = "password";
    static constexpr const char* kEnableICloudKey = "enableiCloud";

    // The keychain service of a key: the bundle identifier, a dot and the key.
    static std::string serviceForKey(const std::string& bundleIdentifier, const std::string& key);

    // A keychain that cannot be read counts as no password.
    Settings(std::shared_ptr<services::Keychain> keychain, std::string bundleIdentifier,
             std::shared_ptr<core::Defaults> defaults);

    std::optional<std::string> password() const override { return m_password; }
    bool enableiCloud() const;

    // Deletes the old password's keychain item (after a finished conversion). The object keeps
    // the text it read.
    core::Status removePassword() const;

private:
    const std::shared_ptr<services::Keychain> m_keychain;
    const std::string m_service;
    const std::shared_ptr<core::Defaults> m_defaults;
    std::optional<std::string> m_password;
};

} // namespace legacy
