/*
 * Reads information values from the main bundle.
 */
#include "foundation/core/BundleExtensions.h"

#include "platform/core/Bundle.h"

#include <nlohmann/json.hpp>

namespace bundle {

nlohmann::json infoDictionaryObjectForKey(std::string_view key) {
    const auto main = core::Bundle::main();
    const nlohmann::json* value = main->infoDictionaryObjectForKey(key);
    // The value is copied out, so callers hold no pointer into the bundle's dictionary; a missing
    // key becomes JSON null.
    return value ? *value : nlohmann::json(nullptr);
}

std::optional<std::string> productDisplayVersion() {
    return core::Bundle::main()->productDisplayVersion();
}

std::optional<std::string> productDisplayName() {
    return core::Bundle::main()->productDisplayName();
}

} // namespace bundle
