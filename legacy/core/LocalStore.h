#pragma once

#include "legacy/core/Store.h"

namespace legacy {

// The store on the device: "fallbackStore.sqlite" in "SandboxStores" of the documents directory
// (the data directory here).
class LocalStore final : public Store {
public:
    static constexpr const char* kFileName = "fallbackStore.sqlite";

    // `defaults` holds the repair flag; none means the repair runs.
    LocalStore(core::files::Path documentsDirectory, LegacyPasswords passwords,
               std::shared_ptr<core::Defaults> defaults);

    std::optional<core::files::Path> url() const override;
    std::string_view className() const override { return "LocalStore"; }

private:
    const core::files::Path m_documentsDirectory;
};

} // namespace legacy
