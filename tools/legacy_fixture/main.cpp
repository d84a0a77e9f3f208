// dorvella-legacy-fixture: writes an older release's documents directory, with test passwords,
// for trying the reader and the conversion by hand.
//
//   dorvella-legacy-fixture --out DIR [--seed N] [--numbering forward|reverse]
//                           [--passwords FILE] [--manifest FILE]
//                           [--whole-scans] [--old-password TEXT --bundle-id ID] [--install]
//                           [--icloud]
//
// --whole-scans leaves out the missing and undecodable scans, so the tree converts whole.
// --old-password seeds the older release's keychain item (service ID.password, key "password") in
// DIR/Keychain.json; ID is the program's bundle identifier (resources/Info.json).
// --install makes DIR a data directory the program converts from: it records the passwords file
// in DIR/defaults.json under "LegacyPasswordsFile" (and, with --icloud, "enableiCloud" YES).
// --icloud also writes the iCloud side into the program's container folder DIR/iCloud: the iCloud
// store in the token folder of that container's identity, a second identity's folder, and iCloud
// scans, one of which was never downloaded (the container's placeholder; the program asks for it
// and waits for it while the conversion screen is up).
//
// Without --passwords, test passwords drawn from the seed are used and written to
// DIR/../legacy-passwords.json (never the real ones). The manifest goes to --manifest, else to
// DIR/../legacy-manifest.json, so the documents directory holds only what the older release kept.

#include "legacy/core/Settings.h"
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/Keychain.h"
#include "tools/legacy_fixture/LegacyFixtureMaker.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: dorvella-legacy-fixture --out DIR [--seed N] [--numbering forward|reverse] "
                         "[--passwords FILE] [--manifest FILE] [--whole-scans] "
                         "[--old-password TEXT --bundle-id ID] [--install] [--icloud]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out, passwordsFile, manifestFile, oldPassword, bundleIdentifier;
    bool install = false;
    bool withICloud = false;
    legacy_fixture::LegacyFixtureMaker::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--whole-scans") {
            options.damagedScans = false;
            continue;
        }
        if (option == "--install") {
            install = true;
            continue;
        }
        if (option == "--icloud") {
            withICloud = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (option == "--out")
            out = value;
        else if (option == "--seed")
            options.seed = std::stoull(value);
        else if (option == "--numbering" && (value == "forward" || value == "reverse"))
            options.numbering = value == "forward" ? legacy_fixture::LegacyFixtureMaker::Numbering::forward
                                                   : legacy_fixture::LegacyFixtureMaker::Numbering::reverse;
        else if (option == "--passwords")
            passwordsFile = value;
        else if (option == "--manifest")
            manifestFile = value;
        else if (option == "--old-password")
            oldPassword = value;
        else if (option == "--bundle-id")
            bundleIdentifier = value;
        else
            return usage();
    }
    if (out.empty() || (!oldPassword.empty() && bundleIdentifier.empty()))
        return usage();
    const core::files::Path directory = std::filesystem::absolute(out);
    if (auto status = core::files::createDirectories(directory); !status) {
        std::fprintf(stderr, "%s\n", status.error().describe().c_str());
        return 1;
    }
    if (!passwordsFile.empty()) {
        auto loaded = legacy::LegacyPasswords::load(passwordsFile);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().describe().c_str());
            return 1;
        }
        options.passwords = std::move(*loaded);
    } else {
        options.passwords = legacy_fixture::LegacyFixtureMaker::testPasswords(options.seed);
        const auto written = directory.parent_path() / "legacy-passwords.json";
        if (auto status = core::files::writeFileAtomically(written, options.passwords.toJson()); !status) {
            std::fprintf(stderr, "%s\n", status.error().describe().c_str());
            return 1;
        }
        std::printf("test passwords: %s\n", written.c_str());
    }
    if (withICloud) {
        // The identity the program's container will have over DIR/iCloud.
        services::CloudContainer container;
        container.setFolder(directory / services::CloudContainer::kDefaultFolderName);
        if (auto status = core::files::createDirectories(container.folder()); !status) {
            std::fprintf(stderr, "%s\n", status.error().describe().c_str());
            return 1;
        }
        options.iCloud = legacy_fixture::LegacyFixtureMaker::Options::ICloud{
            container.folder(), container.ubiquityIdentityToken().value_or(""), "another-icloud-account"};
    }
    auto manifest = legacy_fixture::LegacyFixtureMaker::write(directory, options);
    if (!manifest) {
        std::fprintf(stderr, "%s\n", manifest.error().describe().c_str());
        return 1;
    }
    const core::files::Path manifestPath = manifestFile.empty()
                                               ? directory.parent_path() / "legacy-manifest.json"
                                               : core::files::Path(manifestFile);
    if (auto status = core::files::writeFileAtomically(manifestPath, manifest->dump(2)); !status) {
        std::fprintf(stderr, "%s\n", status.error().describe().c_str());
        return 1;
    }
    std::printf("documents directory: %s\nmanifest: %s\n", directory.c_str(), manifestPath.c_str());
    if (!oldPassword.empty()) {
        services::Keychain keychain(directory / services::Keychain::kFileName);
        const auto service =
            legacy::Settings::serviceForKey(bundleIdentifier, legacy::Settings::kPasswordKey);
        if (auto status = keychain.setString(oldPassword, service, legacy::Settings::kPasswordKey); !status) {
            std::fprintf(stderr, "%s\n", status.error().describe().c_str());
            return 1;
        }
        std::printf("old password in the keychain: %s\n", keychain.file().c_str());
    }
    if (install) {
        const auto passwords = passwordsFile.empty() ? directory.parent_path() / "legacy-passwords.json"
                                                     : std::filesystem::absolute(passwordsFile);
        core::Defaults defaults(directory / core::Defaults::kFileName);
        defaults.setString(passwords.string(), legacy::LegacyPasswords::kFileSettingKey);
        if (withICloud)
            defaults.setBool(true, legacy::Settings::kEnableICloudKey);
        if (auto status = defaults.synchronize(); !status) {
            std::fprintf(stderr, "%s\n", status.error().describe().c_str());
            return 1;
        }
        std::printf("passwords file recorded in %s\n", defaults.file().c_str());
    }
    return 0;
}
