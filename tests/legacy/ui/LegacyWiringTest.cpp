// The start screens' slots as the program fills them.

#include "legacy/ui/LegacyWiring.h"

#include "legacy/core/ConversionTestSupport.h"
#include "legacy/ui/ConvertViewController.h"

namespace {

using namespace conversion_testing;

using LegacyWiringTest = ConversionTest;

// Installs the slots into an empty LegacyAccess and calls each as the start screens would, with
// real files and the fixture's keychain behind them.
TEST_F(LegacyWiringTest, TheSlotsAnswerForTheOldDataTheOldPasswordAndTheRecord) {
    LegacyAccess access;
    auto defaults = std::make_shared<core::Defaults>(scratch.path() / "defaults.json");
    // The record has its own file, apart from the fixture's, so no sign-up is noted in it at
    // first.
    legacy::LegacyWiring::install(access, {oldDocuments(), defaults, keychain, kBundleIdentifier,
                                           legacy::ConversionRecord(scratch.path() / "other-record.json"),
                                           [this] { return account; }});
    ASSERT_TRUE(access.dataExists && access.makeSettings && access.makeConvertScreen &&
                access.conversionSignedUp && access.conversionPending);
    EXPECT_TRUE(access.dataExists());

    // One settings object for the process; it read the password when it was made.
    const auto settings = access.makeSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->password(), std::optional<std::string>(kOldPassword));
    // With the password gone from the keychain, a newly made settings object could not read it.
    // Getting the same pointer and the same password afterwards shows that the first object is
    // reused.
    ASSERT_TRUE(
        keychain
            ->removeStringForKey(legacy::Settings::serviceForKey(kBundleIdentifier, "password"), "password")
            .ok());
    EXPECT_EQ(access.makeSettings(), settings);
    EXPECT_EQ(access.makeSettings()->password(), std::optional<std::string>(kOldPassword));

    // Pending turns true only after the sign-up is noted for this account; a null account is never
    // pending.
    EXPECT_FALSE(access.conversionPending(account));
    access.conversionSignedUp(account);
    EXPECT_TRUE(access.conversionPending(account));
    EXPECT_FALSE(access.conversionPending(nullptr));

    EXPECT_TRUE(std::dynamic_pointer_cast<legacy::ConvertViewController>(access.makeConvertScreen()));

    // The slot looks at the disk on each call: the answer changes once the stores are removed,
    // without a new install.
    ASSERT_TRUE(core::files::removeAll(oldDocuments() / "SandboxStores").ok());
    EXPECT_FALSE(access.dataExists());
}

} // namespace
