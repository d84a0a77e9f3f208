/*
 * Reads the old password from the keychain once, at construction, and answers later questions from
 * that copy, while the iCloud flag is looked up in the defaults at each call.
 */
#include "legacy/core/Settings.h"

namespace legacy {

std::string Settings::serviceForKey(const std::string& bundleIdentifier, const std::string& key) {
    return bundleIdentifier + "." + key;
}

Settings::Settings(std::shared_ptr<services::Keychain> keychain, std::string bundleIdentifier,
                   std::shared_ptr<core::Defaults> defaults)
    : m_keychain(std::move(keychain)), m_service(serviceForKey(bundleIdentifier, kPasswordKey)),
      m_defaults(std::move(defaults)) {
    // A null keychain is allowed: the password stays empty and removePassword() succeeds with
    // nothing to do.
    if (!m_keychain)
        return;
    if (auto password = m_keychain->stringForKey(m_service, kPasswordKey))
        m_password = std::move(*password);
}

bool Settings::enableiCloud() const {
    return m_defaults && m_defaults->boolForKey(kEnableICloudKey);
}

core::Status Settings::removePassword() const {
    if (!m_keychain)
        return core::success();
    return m_keychain->removeStringForKey(m_service, kPasswordKey);
}

} // namespace legacy
