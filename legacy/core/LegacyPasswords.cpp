/*
 * Holds the old fixed passwords by family, read from a JSON file. One table ties each family to
 * its key in the file and its description for error texts. The path comes from the user defaults
 * through fromSettings(), load() turns the file into a set, and find() and toJson() read the set
 * back. The enum's numeric value is the index both into the table and into the stored passwords,
 * so the three must stay in step.
 */
#include "legacy/core/LegacyPasswords.h"

#include "platform/core/FileLimits.h"
#include "platform/core/Json.h"

#include <nlohmann/json.hpp>

namespace legacy {
namespace {

struct FamilyNames {
    PasswordFamily family;
    std::string_view key;
    std::string_view description;
};

// Rows stand in the order of the PasswordFamily enumerators, because the lookups below index by
// enum value and do not search. A row out of place would give one family another family's key:
// notes has value 2, so its row must be the third.
constexpr FamilyNames kFamilyNames[] = {
    {PasswordFamily::militaryID, "militaryID", "military ID"},
    {PasswordFamily::medicalInsurancePolicy, "medicalInsurancePolicy", "medical insurance policy"},
    {PasswordFamily::notes, "notes", "notes"},
    {PasswordFamily::birthSertificate, "birthSertificate", "birth certificate"},
    {PasswordFamily::drivingLicense, "drivingLicense", "driving licence"},
    {PasswordFamily::scanImage, "scanImage", "scan image"},
    {PasswordFamily::shared, "shared", "shared"},
};

std::size_t indexOf(PasswordFamily family) {
    return static_cast<std::size_t>(family);
}

} // namespace

std::string_view passwordFamilyKey(PasswordFamily family) {
    return kFamilyNames[indexOf(family)].key;
}

std::string_view passwordFamilyDescription(PasswordFamily family) {
    return kFamilyNames[indexOf(family)].description;
}

core::Result<LegacyPasswords> LegacyPasswords::load(const core::files::Path& file) {
    auto bytes = core::files::readRegularFile(file, core::files::kSettingsFileLimit);
    if (!bytes)
        return core::Error(std::string(kErrorDomain), unreadableFile,
                           "the legacy passwords file cannot be read: " + bytes.error().message);
    auto json = core::json::parse(core::ByteView(*bytes));
    if (!json || !json->is_object())
        return core::Error(std::string(kErrorDomain), malformedFile,
                           "the legacy passwords file is not a JSON object: " + file.string());
    LegacyPasswords passwords;
    for (const auto& [key, value] : json->items()) {
        const FamilyNames* names = nullptr;
        // The search goes by key text, the reverse of passwordFamilyKey(). The match is exact and
        // case-sensitive, so "Notes" is an unknown family.
        for (const auto& candidate : kFamilyNames)
            if (candidate.key == key)
                names = &candidate;
        if (!names)
            return core::Error(std::string(kErrorDomain), malformedFile,
                               "the legacy passwords file names an unknown family \"" + key + "\"");
        // The error text names the key alone, so that no password value reaches a message.
        if (!value.is_string())
            return core::Error(std::string(kErrorDomain), malformedFile,
                               "the legacy password of \"" + key + "\" is not text");
        passwords.set(names->family, value.get<std::string>());
    }
    return passwords;
}

core::Result<LegacyPasswords> LegacyPasswords::fromSettings(const core::Defaults& defaults) {
    const auto file = defaults.stringForKey(kFileSettingKey);
    // An absent or empty setting is a success with no passwords, while a path that is set but
    // fails to load is an error.
    if (!file || file->empty())
        return LegacyPasswords();
    return load(*file);
}

void LegacyPasswords::set(PasswordFamily family, std::string password) {
    m_passwords[indexOf(family)] = std::move(password);
}

std::optional<std::string_view> LegacyPasswords::find(PasswordFamily family) const {
    // An empty string that was set counts as present; only a family never set gives nullopt. The
    // view returned points into this object and ends with it, or with the next set() of that
    // family.
    const auto& password = m_passwords[indexOf(family)];
    if (!password)
        return std::nullopt;
    return std::string_view(*password);
}

std::string LegacyPasswords::toJson() const {
    nlohmann::json object = nlohmann::json::object();
    // Missing families are left out and not written as null, which load() would refuse as not
    // text.
    for (const auto family : kPasswordFamilies)
        if (const auto password = find(family))
            object[std::string(passwordFamilyKey(family))] = std::string(*password);
    return object.dump(2);
}

} // namespace legacy
