#pragma once

#include "app/LegacyAccess.h"
#include "legacy/core/ConversionRecord.h"
#include "legacy/core/LegacyPasswords.h"
#include "legacy/core/Settings.h"
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/services/Keychain.h"

#include <functional>
#include <memory>

namespace model {
class DAccount;
}

namespace legacy {

// Fills the start screens' slots of LegacyAccess from this layer: whether old data exists, the old
// settings, the conversion screen, and the conversion record that the start sequence writes and
// asks about.
class LegacyWiring final {
public:
    struct Inputs {
        core::files::Path documentsDirectory;
        std::shared_ptr<core::Defaults> defaults;
        std::shared_ptr<services::Keychain> keychain;
        std::string bundleIdentifier;
        ConversionRecord record;
        // The signed-in account the conversion fills.
        std::function<std::shared_ptr<model::DAccount>()> signedInAccount;
    };

    LegacyWiring() = delete;

    static void install(LegacyAccess& access, Inputs inputs);
    // The program's: the data directory, the standard defaults and keychain, the main bundle's
    // identifier and the shared registry's signed-in account.
    static void installForProgram();
};

} // namespace legacy
