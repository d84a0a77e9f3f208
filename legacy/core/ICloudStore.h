#pragma once

#include "legacy/core/Store.h"
#include "legacy/core/TokenFolderMap.h"
#include "platform/services/CloudContainer.h"

#include <string>

namespace legacy {

// The older release's iCloud-synchronised store, "iCloudStore.sqlite". Available while the cloud
// container has an identity. On systems from "6.0" on (this one counts as such) the file lies in
// the folder of "SandboxStores" that the token folder map gives the container's current identity
// (afterIOS6Url); before "6.0" it lay in "SandboxStores" itself (beforeIOS6Url).
class ICloudStore final : public Store {
public:
    static constexpr const char* kFileName = "iCloudStore.sqlite";
    // The system version this program reports for the choice above.
    static constexpr const char* kSystemVersion = "6.0";

    ICloudStore(core::files::Path documentsDirectory, LegacyPasswords passwords,
                std::shared_ptr<core::Defaults> defaults, services::CloudContainer& container,
                std::string systemVersion = kSystemVersion);

    static bool iCloudAvailable(const services::CloudContainer& container) {
        return container.containerURL().has_value();
    }
    bool iCloudAvailable() const { return iCloudAvailable(m_container); }

    // The file of the current identity; its token folder is made (map entry and directory) when
    // missing. nullopt without an identity, or when the folder cannot be made.
    std::optional<core::files::Path> url() const override;
    // The same file when its folder is already known; makes no folder and writes no map.
    std::optional<core::files::Path> existingURL() const override;
    std::string_view className() const override { return "ICloudStore"; }

    std::optional<core::files::Path> beforeIOS6Url() const;
    std::optional<core::files::Path> afterIOS6Url() const;
    // The folder name of a token, made and stored when missing.
    core::Result<std::string> folderForUbiquityToken(const std::string& token) const;

    TokenFolderMap& tokenFolderMap() const { return m_map; }

protected:
    std::vector<std::string> placeProblems() const override;

private:
    bool beforeSix() const;

    const core::files::Path m_storesDirectory;
    services::CloudContainer& m_container;
    const std::string m_systemVersion;
    mutable TokenFolderMap m_map;
    mutable std::mutex m_placeMutex;
    mutable std::vector<std::string> m_placeProblems;
};

} // namespace legacy
