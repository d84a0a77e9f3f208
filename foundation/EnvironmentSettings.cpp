/*
 * Loads a set of text settings from a JSON object, using a table that pairs each key with the
 * field it fills. The bundle lookup picks the path, the loader reads the bytes and the parser
 * walks the table. Errors pass upward as results until the bundle lookup, which replaces them with
 * default settings.
 */
#include "foundation/EnvironmentSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

struct Member {
    const char* key;
    std::string EnvironmentSettings::*field;
};

constexpr Member kMembers[] = {
    {"appHttpLink", &EnvironmentSettings::appHttpLink},
    {"appItemsLink", &EnvironmentSettings::appItemsLink},
    {"vkWebLink", &EnvironmentSettings::vkWebLink},
    {"vkAppLink", &EnvironmentSettings::vkAppLink},
    {"supportMailAddress", &EnvironmentSettings::supportMailAddress},
    {"analyticsTrackingId", &EnvironmentSettings::analyticsTrackingId},
    {"crashReporterAppId", &EnvironmentSettings::crashReporterAppId},
    {"usageSessionKey", &EnvironmentSettings::usageSessionKey},
};

} // namespace

core::Result<EnvironmentSettings> EnvironmentSettings::parse(std::string_view json) {
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // turns into error 1.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object())
        return core::Error(kEnvironmentSettingsErrorDomain, 1, "environment settings are not a JSON object");
    EnvironmentSettings settings;
    for (const Member& member : kMembers) {
        const auto found = root.find(member.key);
        if (found == root.end())
            continue;
        // A JSON null is present but not text, so it ends in error 2, while a missing key keeps
        // the field's default.
        if (!found->is_string())
            return core::Error(kEnvironmentSettingsErrorDomain, 2,
                               std::string("environment setting \"") + member.key + "\" is not text");
        settings.*member.field = found->get<std::string>();
    }
    return settings;
}

core::Result<EnvironmentSettings> EnvironmentSettings::load(const core::files::Path& file) {
    const auto bytes = core::files::readFile(file);
    if (!bytes)
        return bytes.error();
    // The view borrows the bytes only during the call, since parse copies each string out.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

EnvironmentSettings EnvironmentSettings::fromBundle() {
    const char* resources = std::getenv("DORVELLA_RESOURCES");
    auto settings =
        load(core::files::Path(resources && *resources ? resources : "resources") / "Environment.json");
    return settings ? *settings : EnvironmentSettings{};
}
