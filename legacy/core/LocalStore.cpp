/*
 * Places the local store's file below the documents directory; loading, repair and removal all
 * come from Store.
 */
#include "legacy/core/LocalStore.h"

namespace legacy {

LocalStore::LocalStore(core::files::Path documentsDirectory, LegacyPasswords passwords,
                       std::shared_ptr<core::Defaults> defaults)
    : Store(std::move(passwords), std::move(defaults)), m_documentsDirectory(std::move(documentsDirectory)) {}

std::optional<core::files::Path> LocalStore::url() const {
    return applicationSandboxStoresDirectory(m_documentsDirectory) / kFileName;
}

} // namespace legacy
