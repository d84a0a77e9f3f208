#include "legacy/core/ICloudStore.h"

#include "platform/core/Text.h"

namespace legacy {

ICloudStore::ICloudStore(core::files::Path documentsDirectory, LegacyPasswords passwords,
                         std::shared_ptr<core::Defaults> defaults, services::CloudContainer& container,
                         std::string systemVersion)
    : Store(std::move(passwords), std::move(defaults)),
      m_storesDirectory(applicationSandboxStoresDirectory(documentsDirectory)), m_container(container),
      m_systemVersion(std::move(systemVersion)), m_map(m_storesDirectory) {}

bool ICloudStore::beforeSix() const {
    return core::text::compareNumeric(m_systemVersion, "6.0") == std::weak_ordering::less;
}

std::optional<core::files::Path> ICloudStore::url() const {
    if (!iCloudAvailable())
        return std::nullopt;
    return beforeSix() ? beforeIOS6Url() : afterIOS6Url();
}

std::optional<core::files::Path> ICloudStore::existingURL() const {
    if (!iCloudAvailable())
        return std::nullopt;
    if (beforeSix())
        return beforeIOS6Url();
    const auto token = m_container.ubiquityIdentityToken();
    if (!token)
        return std::nullopt;
    const auto folder = m_map.existingFolder(*token);
    if (!folder)
        return std::nullopt;
    return m_storesDirectory / *folder / kFileName;
}

std::optional<core::files::Path> ICloudStore::beforeIOS6Url() const {
    return m_storesDirectory / kFileName;
}

std::optional<core::files::Path> ICloudStore::afterIOS6Url() const {
    const auto token = m_container.ubiquityIdentityToken();
    if (!token)
        return std::nullopt;
    auto folder = folderForUbiquityToken(*token);
    if (!folder)
        return std::nullopt;
    const auto directory = m_storesDirectory / *folder;
    if (!core::files::isDirectory(directory))
        if (auto made = core::files::createDirectories(directory); !made)
            return std::nullopt;
    return directory / kFileName;
}

core::Result<std::string> ICloudStore::folderForUbiquityToken(const std::string& token) const {
    const auto before = m_map.setAsideFiles().size();
    auto folder = m_map.folderForUbiquityToken(token);
    const auto aside = m_map.setAsideFiles();
    const std::lock_guard lock(m_placeMutex);
    for (auto i = before; i < aside.size(); ++i)
        m_placeProblems.push_back("the iCloud store folder map was damaged and is kept as " +
                                  aside[i].filename().string() +
                                  "; the iCloud documents it led to could not be found");
    if (!folder)
        m_placeProblems.push_back("the iCloud store's folder cannot be made: " + folder.error().describe());
    return folder;
}

std::vector<std::string> ICloudStore::placeProblems() const {
    const std::lock_guard lock(m_placeMutex);
    return m_placeProblems;
}

} // namespace legacy
