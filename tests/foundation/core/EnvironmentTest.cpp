/*
 * Tests the environment object, which combines stored flags, bundle facts, configured links, the
 * device idiom, background timing and reachability. The fixture gives each test its own temporary
 * defaults file, a bundle over the source resources and a manual clock. Opening a second store
 * over the same file stands for restarting the program, which is how persistence is checked.
 * Static functions such as appRunAfterUpdateFromVersionBelow and IsIpad work through the shared
 * instance, so tests install one first and TearDown removes it. The last tests parse settings text
 * and check the shipped settings file.
 */
#include "foundation/core/Environment.h"

#include "foundation/core/LocalizedStrings.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Paths.h"
#include "platform/services/Reachability.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace files = core::files;

const files::Path kResources = files::Path(DV_SOURCE_DIR) / "resources";

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto dir = files::makeTemporaryDirectory("environment");
        // A fatal failure here also skips the test body, so no test runs without its directory.
        ASSERT_TRUE(dir.ok());
        m_dir = *dir;
        m_bundle = std::make_shared<core::Bundle>(kResources);
    }
    void TearDown() override {
        // Shared instances are process-wide, and the test for a missing environment relies on
        // finding none.
        Environment::setSharedEnvironment(nullptr);
        services::Reachability::setShared(nullptr);
        (void)files::removeAll(m_dir);
    }

    // A store over the test's defaults file, as a fresh start of the program would open it.
    std::shared_ptr<core::Defaults> reopenDefaults() const {
        return std::make_shared<core::Defaults>(m_dir / "defaults.json");
    }

    // Opens a new store on each call, so two environments made in one test share the file but not
    // the store object. By default there is no idiom query and the settings are empty.
    std::shared_ptr<Environment> makeEnvironment(Environment::IdiomQuery idiom = nullptr,
                                                 EnvironmentSettings settings = {}) {
        return std::make_shared<Environment>(reopenDefaults(), m_bundle, std::move(settings),
                                             std::move(idiom), m_clock);
    }

    files::Path m_dir;
    std::shared_ptr<const core::Bundle> m_bundle;
    // The environment is given this same clock, so moving it in a test moves the time the
    // environment sees.
    std::shared_ptr<core::ManualClock> m_clock = std::make_shared<core::ManualClock>();
};

TEST_F(EnvironmentTest, FlagsNeverWrittenReadNoOrNothing) {
    const auto environment = makeEnvironment();
    EXPECT_FALSE(environment->isBackupReminderActionCompleted());
    EXPECT_FALSE(environment->iCloudSyncOn());
    // The package type and run version report "never written" as nullopt, whereas the two yes/no
    // flags cannot be told apart from an explicit no.
    EXPECT_EQ(environment->lastSelectedDocumentPackageType(), std::nullopt);
    EXPECT_EQ(environment->lastRunAppVersion(), std::nullopt);
}

TEST_F(EnvironmentTest, EveryFlagIsOnDiskWhenItsSetterReturns) {
    // Pairs a setter with the check of its getter. The key is kept as well, so that presence on
    // disk is tested separately from the value read back.
    struct Case {
        const char* name;
        std::function<void(Environment&)> set;
        std::function<void(const Environment&)> check;
        const char* key;
    };
    // The cases share one file and run in order. Package type 0 replaces the 1 stored just before
    // it, so reading 0 shows that zero is saved as a real value and not taken for "missing".
    const Case cases[] = {
        {"backup reminder", [](Environment& e) { e.setBackupReminderActionCompleted(true); },
         [](const Environment& e) { EXPECT_TRUE(e.isBackupReminderActionCompleted()); },
         Environment::kBackupReminderActionKey},
        {"iCloud sync", [](Environment& e) { e.setICloudSyncOn(true); },
         [](const Environment& e) { EXPECT_TRUE(e.iCloudSyncOn()); }, Environment::kICloudSyncOnKey},
        {"package type", [](Environment& e) { e.setLastSelectedDocumentPackageType(1); },
         [](const Environment& e) { EXPECT_EQ(e.lastSelectedDocumentPackageType(), 1); },
         Environment::kLastSelectedDocumentPackageTypeKey},
        {"package type 0", [](Environment& e) { e.setLastSelectedDocumentPackageType(0); },
         [](const Environment& e) { EXPECT_EQ(e.lastSelectedDocumentPackageType(), 0); },
         Environment::kLastSelectedDocumentPackageTypeKey},
        {"run version", [](Environment& e) { e.setLastRunAppVersion("1.4.1"); },
         [](const Environment& e) { EXPECT_EQ(e.lastRunAppVersion(), "1.4.1"); },
         Environment::kLastRunAppVersionKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto environment = makeEnvironment();
        // Nothing is flushed after this call. A setter that left its change in memory would not be
        // visible to the store opened next.
        c.set(*environment);
        // A new store over the same file: what the next run of the program sees.
        const auto reopened = reopenDefaults();
        // Needed besides the getter check, since a getter could return a default for an absent
        // key.
        EXPECT_TRUE(reopened->objectExistsForKey(c.key));
        c.check(Environment(reopened, m_bundle, {}, nullptr, m_clock));
    }
}

TEST_F(EnvironmentTest, FlagsCanBeSwitchedOffAndCleared) {
    auto environment = makeEnvironment();
    environment->setICloudSyncOn(true);
    environment->setBackupReminderActionCompleted(true);
    // Starts from 0 so that clearing has to remove a stored zero, which must then read as nullopt.
    environment->setLastSelectedDocumentPackageType(0);
    environment->setLastRunAppVersion("1.5");

    environment->setICloudSyncOn(false);
    environment->setBackupReminderActionCompleted(false);
    // Clearing an optional flag means storing nullopt, while the two switches above are turned off
    // with false.
    environment->setLastSelectedDocumentPackageType(std::nullopt);
    environment->setLastRunAppVersion(std::nullopt);

    // Checked through a reopened store, so the cleared state must have reached the disk too.
    const Environment restarted(reopenDefaults(), m_bundle, {}, nullptr, m_clock);
    EXPECT_FALSE(restarted.iCloudSyncOn());
    EXPECT_FALSE(restarted.isBackupReminderActionCompleted());
    EXPECT_EQ(restarted.lastSelectedDocumentPackageType(), std::nullopt);
    EXPECT_EQ(restarted.lastRunAppVersion(), std::nullopt);
}

TEST_F(EnvironmentTest, UpdateFromVersionBelowComparesNumerically) {
    // Versions compare part by part as numbers. "1.10" is not below "1.4" because 10 is more than
    // 4, though a text comparison would say otherwise. "1.4.0" equals "1.4", and a run with no
    // recorded version counts as below.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true}, {"1.3.9", true},  {"1.3", true},   {"0.9", true},  {"1.4", false},
        {"1.4.0", false},     {"1.4.1", false}, {"1.10", false}, {"2.0", false},
    };
    const auto environment = makeEnvironment();
    // The static check looks at the shared instance. It is the same object the loop changes, so
    // one installation is enough.
    Environment::setSharedEnvironment(environment);
    for (const auto& [recorded, expected] : cases) {
        environment->setLastRunAppVersion(recorded);
        EXPECT_EQ(Environment::appRunAfterUpdateFromVersionBelow("1.4"), expected)
            << recorded.value_or("none");
    }
}

TEST_F(EnvironmentTest, RecordedRunVersionIsTheBundleVersion) {
    const auto environment = makeEnvironment();
    Environment::setSharedEnvironment(environment);
    ASSERT_EQ(environment->version(), m_bundle->productDisplayVersion().value_or("?"));
    ASSERT_FALSE(environment->version().empty());
    // Nothing has been recorded yet, so even the program's own version counts as an update from
    // below.
    EXPECT_TRUE(Environment::appRunAfterUpdateFromVersionBelow(environment->version()));

    // Copies the bundle version into the stored flag; the next line confirms it on disk through a
    // separate store.
    Environment::synchronizeAppRunVersion();
    EXPECT_EQ(reopenDefaults()->stringForKey(Environment::kLastRunAppVersionKey), environment->version());
    // An equal version is not below: the comparison is strict.
    EXPECT_FALSE(Environment::appRunAfterUpdateFromVersionBelow(environment->version()));
    EXPECT_FALSE(Environment::appRunAfterUpdateFromVersionBelow("1.4"));
    // An extra part makes the threshold higher, as "1.5" is below "1.5.1".
    EXPECT_TRUE(Environment::appRunAfterUpdateFromVersionBelow(environment->version() + ".1"));
}

TEST_F(EnvironmentTest, WithoutASharedInstanceEveryRunCountsAsFresh) {
    EXPECT_EQ(Environment::sharedEnvironment(), nullptr);
    // With no shared instance there is no recorded version to consult, and the answer is the one
    // for a first run.
    EXPECT_TRUE(Environment::appRunAfterUpdateFromVersionBelow("1.4"));
    // Must do nothing, and not fail, when no instance is installed.
    Environment::synchronizeAppRunVersion();
    EXPECT_FALSE(reopenDefaults()->objectExistsForKey(Environment::kLastRunAppVersionKey));
    EXPECT_FALSE(IsIpad());
}

TEST_F(EnvironmentTest, IdiomIsAskedOnceAndKeptForTheRun) {
    const std::pair<std::optional<UserInterfaceIdiom>, bool> cases[] = {
        {std::nullopt, true}, // a device that cannot tell is a phone
        {UserInterfaceIdiom::Phone, true},
        {UserInterfaceIdiom::Pad, false},
    };
    for (const auto& [first, iphone] : cases) {
        // Captured by reference, so changing it later changes what the device would report if it
        // were asked again.
        std::optional<UserInterfaceIdiom> reported = first;
        int questions = 0;
        const auto environment = makeEnvironment([&] {
            ++questions;
            return reported;
        });
        EXPECT_EQ(environment->isUserInterfaceIdiomIphone(), iphone);
        EXPECT_EQ(environment->isUserInterfaceIdiomIpad(), !iphone);
        // Flips the report to the opposite idiom. The unchanged answer on the next line shows that
        // the first one was kept.
        reported = iphone ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
        EXPECT_EQ(environment->isUserInterfaceIdiomIphone(), iphone);
        // Three questions to the environment cost one to the device. This holds for the nullopt
        // row as well, so the fallback to phone is remembered and not asked for again.
        EXPECT_EQ(questions, 1);

        Environment::setSharedEnvironment(environment);
        // The free function takes its answer from the shared environment.
        EXPECT_EQ(IsIpad(), !iphone);
    }
}

TEST_F(EnvironmentTest, IdiomOptionReachesTheDefaultEnvironment) {
    // Matching is case-sensitive: "ipad" is accepted, "iPad" is not.
    const std::pair<const char*, std::optional<UserInterfaceIdiom>> options[] = {
        {"iphone", UserInterfaceIdiom::Phone},
        {"ipad", UserInterfaceIdiom::Pad},
        {"iPad", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, idiom] : options)
        EXPECT_EQ(parseIdiomOption(text), idiom) << text;

    // A default-constructed Environment is given no store or bundle, so the data directory and the
    // main bundle are redirected before one is made.
    core::paths::ScopedDataDirectoryForTesting data;
    core::Bundle::setMainResourcesDirectory(kResources);
    setDeviceIdiomSetting(UserInterfaceIdiom::Pad);
    const Environment tablet;
    // This question has to come before the setting is cleared. It is what fixes the idiom, and the
    // later check on the same object depends on it.
    EXPECT_TRUE(tablet.isUserInterfaceIdiomIpad());
    setDeviceIdiomSetting(std::nullopt);
    const Environment phone;
    EXPECT_TRUE(phone.isUserInterfaceIdiomIphone());
    EXPECT_TRUE(tablet.isUserInterfaceIdiomIpad()); // fixed at its first question
    EXPECT_EQ(phone.appName(), m_bundle->productDisplayName());
    // TearDown does not restore the main bundle directory, so the test does it itself.
    core::Bundle::setMainResourcesDirectory(std::nullopt);
}

TEST_F(EnvironmentTest, LinksAndSupportAddressComeFromTheSettings) {
    // The values all differ, so a getter returning a neighbouring field would be caught.
    EnvironmentSettings settings;
    settings.appHttpLink = "https://store.example/app/id1";
    settings.appItemsLink = "store://app/id1";
    settings.vkWebLink = "https://m.social.example/page";
    settings.vkAppLink = "social://page";
    settings.supportMailAddress = "help@example.org";
    const auto environment = makeEnvironment(nullptr, settings);
    EXPECT_EQ(environment->appHttpLink(), settings.appHttpLink);
    EXPECT_EQ(environment->appItemsLink(), settings.appItemsLink);
    EXPECT_EQ(environment->vkWebLink(), settings.vkWebLink);
    EXPECT_EQ(environment->vkAppLink(), settings.vkAppLink);
    EXPECT_EQ(environment->supportMailAddress(), settings.supportMailAddress);
}

TEST_F(EnvironmentTest, BackgroundStayIsMeasuredByTheMonotonicClock) {
    auto environment = makeEnvironment();
    // Before the first move to the background there is no date and no duration, as opposed to a
    // duration of zero.
    EXPECT_EQ(environment->lastBackgroundDate(), std::nullopt);
    EXPECT_EQ(environment->secondsSinceLastBackground(), std::nullopt);

    m_clock->set(500);
    // Setting the wall date also stamps the monotonic clock, here 500. The two numbers are
    // unrelated, and just the second is used for measuring.
    environment->setLastBackgroundDate(1'700'000'000.0);
    EXPECT_EQ(environment->lastBackgroundDate(), 1'700'000'000.0);
    EXPECT_EQ(environment->lastBackgroundMonotonicTime(), 500.0);
    m_clock->advance(150);
    // Whatever the wall clock says now (it may have been set back), the stay is 150 s.
    EXPECT_DOUBLE_EQ(*environment->secondsSinceLastBackground(), 150.0);

    m_clock->advance(10);
    // A new date restarts the measurement: stamped at 660 and read at 690, it gives 30 s and not
    // the time since the first stamp.
    environment->setLastBackgroundDate(1'700'000'100.0);
    m_clock->advance(30);
    EXPECT_DOUBLE_EQ(*environment->secondsSinceLastBackground(), 30.0);

    // Clearing the date clears the monotonic stamp with it, so no stale duration can be computed.
    environment->setLastBackgroundDate(std::nullopt);
    EXPECT_EQ(environment->lastBackgroundMonotonicTime(), std::nullopt);
    EXPECT_EQ(environment->secondsSinceLastBackground(), std::nullopt);
}

TEST_F(EnvironmentTest, ReachabilityFollowsTheSharedAnswerer) {
    auto fake = std::make_shared<services::FakeReachability>(false);
    services::Reachability::setShared(fake);
    EXPECT_FALSE(Environment::isReachable());
    EXPECT_TRUE(Environment::isNotReachable());
    // The answer changes on the same object with nothing reinstalled, so the environment must ask
    // again instead of keeping an earlier reply.
    fake->setReachable(true);
    EXPECT_TRUE(Environment::isReachable());
    EXPECT_FALSE(Environment::isNotReachable());
}

TEST(EnvironmentSettings, ReadsKnownMembersAndRejectsDamage) {
    // "somethingNew" is ignored and the absent vkAppLink reads as an empty string, so files with
    // extra or fewer members still load.
    const auto full = EnvironmentSettings::parse(R"({"appHttpLink": "https://a", "supportMailAddress": "s@x",
                                                     "analyticsTrackingId": "t", "somethingNew": 3})");
    ASSERT_TRUE(full.ok()) << full.error().describe();
    EXPECT_EQ(full->appHttpLink, "https://a");
    EXPECT_EQ(full->supportMailAddress, "s@x");
    EXPECT_EQ(full->analyticsTrackingId, "t");
    EXPECT_EQ(full->vkAppLink, "");

    // Refused are empty text, a top level that is not an object, a number or null where a string
    // belongs, and cut-off JSON. An explicit null is an error, while leaving the member out is
    // not.
    for (const char* damaged : {"", "[]", R"({"vkWebLink": 5})", R"({"appItemsLink": null})", "{"})
        EXPECT_FALSE(EnvironmentSettings::parse(damaged).ok()) << damaged;
}

TEST(EnvironmentSettings, ShippedFileNamesEveryLink) {
    const auto settings = EnvironmentSettings::load(kResources / "Environment.json");
    ASSERT_TRUE(settings.ok()) << settings.error().describe();
    // The rating link is opened without a check, so it must be one the desktop opens.
    for (const auto* link : {&settings->appHttpLink, &settings->vkWebLink, &settings->appItemsLink})
        EXPECT_EQ(link->rfind("https://", 0), 0u) << *link;
    // The app link may use a scheme of its own, so the check asks merely for "://" somewhere in
    // it.
    EXPECT_NE(settings->vkAppLink.find("://"), std::string::npos) << settings->vkAppLink;
    EXPECT_NE(settings->supportMailAddress.find('@'), std::string::npos);
    EXPECT_FALSE(settings->analyticsTrackingId.empty());
    EXPECT_FALSE(settings->crashReporterAppId.empty());
    EXPECT_FALSE(settings->usageSessionKey.empty());
    // The Dropbox registration has the service's form: 15 lower-case letters and digits each.
    for (const auto* value : {&settings->dropboxAppKey, &settings->dropboxAppSecret}) {
        EXPECT_EQ(value->size(), 15u) << *value;
        // An explicit range test does not depend on the C locale, unlike islower or isalnum, so
        // accented letters cannot pass.
        EXPECT_TRUE(std::all_of(value->begin(), value->end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        })) << *value;
    }
    // Catches the same value pasted into both fields, which the form check above would accept.
    EXPECT_NE(settings->dropboxAppKey, settings->dropboxAppSecret);
}

} // namespace
