#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <optional>
#include <string>
#include <string_view>

// The fixed outside links, the support address and the keys of the outside services, kept in the
// resource file "Environment.json" so that none of them is a literal of the program.
struct EnvironmentSettings {
    std::string appHttpLink;        // the store page, plain web form (mail footer)
    std::string appItemsLink;       // the same page in the store application's scheme (rating option)
    std::string vkWebLink;          // the product's social-network page, mobile web form
    std::string vkAppLink;          // the same page in the social-network application's scheme
    std::string supportMailAddress; // recipient of the contact mail
    std::string analyticsTrackingId;
    std::string crashReporterAppId;
    std::string usageSessionKey;
    // The Dropbox registration shipped with the program (15 lower-case letters and digits each);
    // the settings "DropboxAppKey" and "DropboxAppSecret" override them.
    std::string dropboxAppKey;
    std::string dropboxAppSecret;

    // A JSON object with the members above; members it lacks stay empty, unknown ones are ignored.
    // A member that is not text is an error, so a damaged file is noticed.
    static core::Result<EnvironmentSettings> parse(std::string_view json);
    static core::Result<EnvironmentSettings> load(const core::files::Path& file);
    // The bundle's "Environment.json"; empty settings when it is missing or damaged.
    static EnvironmentSettings fromBundle();
};

inline constexpr const char* kEnvironmentSettingsErrorDomain = "DVEnvironmentSettingsErrorDomain";
