/*
 * Fills a struct of strings from a JSON resource. A constant table pairs each JSON key with the
 * struct field it goes to, so one loop does the checking and the copying. Control runs from
 * fromBundle to load to parse: load and parse hand a failure up as a result, while fromBundle logs
 * it and falls back to empty settings.
 */
#include "foundation/core/EnvironmentSettings.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

struct Member {
    // The pointer to member names a field without an object, so the table can be constant and
    // parse applies it to the settings it is filling.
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
    {"dropboxAppKey", &EnvironmentSettings::dropboxAppKey},
    {"dropboxAppSecret", &EnvironmentSettings::dropboxAppSecret},
};

} // namespace

core::Result<EnvironmentSettings> EnvironmentSettings::parse(std::string_view json) {
    auto parsed = core::json::parse(json);
    if (!parsed || !parsed->is_object())
        return core::Error(kEnvironmentSettingsErrorDomain, 1, "environment settings are not a JSON object");
    const nlohmann::json& root = *parsed;
    EnvironmentSettings settings;
    for (const Member& member : kMembers) {
        const auto found = root.find(member.key);
        if (found == root.end())
            continue;
        // An absent key is skipped above, but a present one must hold a string: {"vkWebLink":
        // null} is refused with code 2, and the fields filled before it are dropped with the local
        // settings.
        if (!found->is_string())
            return core::Error(kEnvironmentSettingsErrorDomain, 2,
                               std::string("environment setting \"") + member.key + "\" is not text");
        settings.*member.field = found->get<std::string>();
    }
    return settings;
}

core::Result<EnvironmentSettings> EnvironmentSettings::load(const core::files::Path& file) {
    const auto bytes = core::files::readRegularFile(file, core::files::kSettingsFileLimit);
    if (!bytes)
        return bytes.error();
    // The view only borrows the bytes; that is enough because parse copies each string into the
    // settings before the buffer goes.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

EnvironmentSettings EnvironmentSettings::fromBundle() {
    const auto path = core::Bundle::main()->pathForResource("Environment", "json");
    if (!path)
        return {};
    auto settings = load(*path);
    if (!settings) {
        core::logLine("Environment settings not read: " + settings.error().describe());
        return {};
    }
    return std::move(settings).value();
}
