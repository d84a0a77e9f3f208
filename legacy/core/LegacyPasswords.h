#pragma once

#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace legacy {

// The fixed passwords of the older release's value transformers. They are configuration, never
// part of the program: a JSON file (an object of family key -> password text) whose path is the
// user-defaults setting kFileSettingKey. The values are never written to a log or an error text.
enum class PasswordFamily {
    militaryID,
    medicalInsurancePolicy,
    notes,
    birthSertificate,
    drivingLicense,
    scanImage,
    shared, // the one password of the Base64 family and of the archived-image cipher
};

inline constexpr std::array kPasswordFamilies{
    PasswordFamily::militaryID,       PasswordFamily::medicalInsurancePolicy, PasswordFamily::notes,
    PasswordFamily::birthSertificate, PasswordFamily::drivingLicense,         PasswordFamily::scanImage,
    PasswordFamily::shared,
};

// The key of the family in the passwords file: "militaryID", "medicalInsurancePolicy", "notes",
// "birthSertificate", "drivingLicense", "scanImage", "shared".
std::string_view passwordFamilyKey(PasswordFamily family);
// For error texts: "military ID", "medical insurance policy", ...
std::string_view passwordFamilyDescription(PasswordFamily family);

class LegacyPasswords final {
public:
    static constexpr std::string_view kErrorDomain{"LegacyPasswordsErrorDomain"};
    enum ErrorCode : long {
        unreadableFile = 1,
        malformedFile = 2,
    };
    // The user-defaults key naming the passwords file.
    static constexpr const char* kFileSettingKey = "LegacyPasswordsFile";

    // An empty set: every family missing.
    LegacyPasswords() = default;

    // Reads the file. Unknown keys are an error (a misspelt family would otherwise go unnoticed);
    // a family left out is missing.
    static core::Result<LegacyPasswords> load(const core::files::Path& file);
    // The file named by the setting; no setting gives the empty set.
    static core::Result<LegacyPasswords> fromSettings(const core::Defaults& defaults);

    void set(PasswordFamily family, std::string password);
    // The password, or nullopt when the family is missing.
    std::optional<std::string_view> find(PasswordFamily family) const;
    bool has(PasswordFamily family) const { return find(family).has_value(); }

    // The file form of the set, for fixtures and tools.
    std::string toJson() const;

private:
    std::array<std::optional<std::string>, kPasswordFamilies.size()> m_passwords;
};

} // namespace legacy
