/*
 * Fills the function slots of a LegacyAccess with lambdas that lead to the conversion classes.
 * They share one heap copy of the inputs, and the settings slot and the conversion screen share
 * one Settings object made on first use. installForProgram() supplies the running program's own
 * directories, defaults, keychain and account.
 */
#include "legacy/ui/LegacyWiring.h"

#include "legacy/core/AppDocumentList.h"
#include "legacy/core/ConversionJob.h"
#include "legacy/ui/ConvertViewController.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace legacy {

void LegacyWiring::install(LegacyAccess& access, Inputs inputs) {
    // The lambdas outlive this call, so they share ownership of the inputs instead of referring to
    // the parameter.
    const auto shared = std::make_shared<Inputs>(std::move(inputs));
    // Made once, at the first ask (launch): the old password is read then.
    const auto settings = std::make_shared<std::shared_ptr<Settings>>();
    // A std::once_flag can be neither copied nor moved. Behind a shared pointer, every copy of the
    // lambda below uses the same flag and the same settings.
    const auto settingsOnce = std::make_shared<std::once_flag>();
    const auto legacySettings = [shared, settings, settingsOnce] {
        std::call_once(*settingsOnce, [&] {
            *settings =
                std::make_shared<Settings>(shared->keychain, shared->bundleIdentifier, shared->defaults);
        });
        return *settings;
    };
    access.dataExists = [shared] { return AppDocumentList::dataExists(shared->documentsDirectory); };
    access.makeSettings = [legacySettings]() -> std::shared_ptr<LegacySettings> { return legacySettings(); };
    access.makeConvertScreen = [shared, legacySettings]() -> std::shared_ptr<DorvellaViewController> {
        ConvertViewController::Parts parts;
        // Runs when the screen first appears, not when it is made, so the passwords are read only
        // then.
        parts.makeOldData = [shared] {
            // Having no defaults is not an error here: it gives empty passwords without a log
            // line.
            auto passwords = shared->defaults ? LegacyPasswords::fromSettings(*shared->defaults)
                                              : core::Result<LegacyPasswords>(LegacyPasswords());
            if (!passwords) {
                // Without the passwords the encrypted values do not read; the conversion says so.
                core::logLine("legacy passwords: " + passwords.error().describe());
                passwords = LegacyPasswords();
            }
            return AppDocumentList::create(shared->documentsDirectory, *passwords, shared->defaults);
        };
        parts.settings = legacySettings();
        // Asked anew for each screen, so it is the account signed in at that moment.
        parts.account = shared->signedInAccount ? shared->signedInAccount() : nullptr;
        parts.record = shared->record;
        return ConvertViewController::create(std::move(parts));
    };
    access.conversionSignedUp = [shared](const std::shared_ptr<model::DAccount>& account) {
        if (!account)
            return;
        // A failed write is only logged; the caller is not told.
        if (auto written = ConversionJob::recordSignUp(shared->record, *account); !written)
            core::logLine("conversion record: " + written.error().describe());
    };
    access.conversionPending = [shared](const std::shared_ptr<model::DAccount>& account) {
        return account && ConversionJob::isPending(shared->record, *account);
    };
}

void LegacyWiring::installForProgram() {
    // The values are matched to the fields of Inputs by position, so their order counts. The
    // account is passed as a function because it is looked up later, at each use.
    Inputs inputs{
        core::paths::dataDirectory(),        core::Defaults::standard(),
        services::Keychain::shared(),        core::Bundle::main()->bundleIdentifier().value_or(std::string()),
        ConversionRecord::inDataDirectory(), [] { return model::Domain::sharedDomain()->signedInAccount(); }};
    install(LegacyAccess::shared(), std::move(inputs));
}

} // namespace legacy
