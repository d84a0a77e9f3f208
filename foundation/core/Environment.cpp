/*
 * Answers questions about the running installation from the user defaults, the bundle, the given
 * settings and a clock. The static functions reach the installed instance through one shared slot
 * and have an answer ready when it is empty, while reachability bypasses the slot. Flag setters
 * change the defaults and then synchronize them; the background times live in memory only. At
 * launch the idiom setting has to be stored before the first idiom question, and questions about
 * an update come before synchronizeAppRunVersion overwrites the recorded version.
 */
#include "foundation/core/Environment.h"

#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/gfx/Screen.h"
#include "platform/services/Reachability.h"

#include <atomic>

namespace {

// 0: not given, 1: phone, 2: tablet.
std::atomic<int> g_deviceIdiom{0};

std::shared_ptr<Environment>& environmentSlot() {
    static std::shared_ptr<Environment> shared;
    return shared;
}

} // namespace

std::optional<UserInterfaceIdiom> parseIdiomOption(std::string_view text) {
    // The match is exact and case-sensitive, so "iPad" gives nullopt.
    if (text == "iphone")
        return UserInterfaceIdiom::Phone;
    if (text == "ipad")
        return UserInterfaceIdiom::Pad;
    return std::nullopt;
}

void setDeviceIdiomSetting(std::optional<UserInterfaceIdiom> idiom) {
    // The optional is packed into one int so that a single atomic store publishes it;
    // deviceIdiomSetting unpacks the same codes.
    g_deviceIdiom.store(!idiom ? 0 : *idiom == UserInterfaceIdiom::Phone ? 1 : 2);
}

std::optional<UserInterfaceIdiom> deviceIdiomSetting() {
    switch (g_deviceIdiom.load()) {
    case 1:
        return UserInterfaceIdiom::Phone;
    case 2:
        return UserInterfaceIdiom::Pad;
    default:
        return std::nullopt;
    }
}

void Environment::setSharedEnvironment(std::shared_ptr<Environment> environment) {
    environmentSlot() = std::move(environment);
}

std::shared_ptr<Environment> Environment::sharedEnvironment() {
    return environmentSlot();
}

bool Environment::isPhoneIdiom() {
    // The local shared_ptr keeps the instance alive through the call even if the slot is replaced
    // meanwhile.
    const auto environment = sharedEnvironment();
    return environment ? environment->isUserInterfaceIdiomIphone()
                       : gfx::Screen::main().idiom() == gfx::Idiom::Phone;
}

bool Environment::isReachable() {
    // This does not touch the shared slot, which has no lock, so the question does not depend on
    // the main thread.
    return services::Reachability::shared()->isReachable();
}

bool Environment::isNotReachable() {
    return !isReachable();
}

bool Environment::appRunAfterUpdateFromVersionBelow(std::string_view version) {
    const auto environment = sharedEnvironment();
    // A missing shared instance counts like a missing record, and both answer yes.
    const auto recorded = environment ? environment->lastRunAppVersion() : std::nullopt;
    if (!recorded)
        return true;
    // With "1.4" recorded, asking about "1.5" gives yes, while "1.4" and "1.3" give no.
    return core::text::compareNumeric(version, *recorded) > 0;
}

void Environment::synchronizeAppRunVersion() {
    const auto environment = sharedEnvironment();
    if (!environment)
        return;
    const std::string version = environment->version();
    // An empty version removes the record instead of storing an empty string, so the next update
    // question answers yes.
    environment->setLastRunAppVersion(version.empty() ? std::nullopt : std::optional<std::string>(version));
}

Environment::Environment()
    : Environment(core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
                  deviceIdiomSetting, std::make_shared<core::SteadyClock>()) {}

Environment::Environment(std::shared_ptr<core::Defaults> defaults, std::shared_ptr<const core::Bundle> bundle,
                         EnvironmentSettings settings, IdiomQuery idiom,
                         std::shared_ptr<const core::Clock> clock)
    : m_defaults(std::move(defaults)), m_bundle(std::move(bundle)), m_settings(std::move(settings)),
      m_idiomQuery(std::move(idiom)), m_clock(std::move(clock)) {}

std::string Environment::version() const {
    return m_bundle ? m_bundle->productDisplayVersion().value_or("") : std::string();
}

std::string Environment::appName() const {
    return m_bundle ? m_bundle->productDisplayName().value_or("") : std::string();
}

bool Environment::isBackupReminderActionCompleted() const {
    return m_defaults->boolForKey(kBackupReminderActionKey);
}

void Environment::setBackupReminderActionCompleted(bool completed) {
    m_defaults->setBool(completed, kBackupReminderActionKey);
    synchronizeDefaults();
}

bool Environment::iCloudSyncOn() const {
    return m_defaults->boolForKey(kICloudSyncOnKey);
}

void Environment::setICloudSyncOn(bool on) {
    m_defaults->setBool(on, kICloudSyncOnKey);
    synchronizeDefaults();
}

std::optional<long> Environment::lastSelectedDocumentPackageType() const {
    const auto number = m_defaults->numberForKey(kLastSelectedDocumentPackageTypeKey);
    // Zero is a real package type, so a missing number has to stay apart from it.
    if (!number)
        return std::nullopt;
    return static_cast<long>(number->integerValue());
}

void Environment::setLastSelectedDocumentPackageType(std::optional<long> packageType) {
    if (packageType)
        m_defaults->setNumber(core::Number(*packageType), kLastSelectedDocumentPackageTypeKey);
    else
        m_defaults->removeObjectForKey(kLastSelectedDocumentPackageTypeKey);
    synchronizeDefaults();
}

std::optional<std::string> Environment::lastRunAppVersion() const {
    return m_defaults->stringForKey(kLastRunAppVersionKey);
}

void Environment::setLastRunAppVersion(std::optional<std::string> version) {
    if (version)
        m_defaults->setString(std::move(*version), kLastRunAppVersionKey);
    else
        m_defaults->removeObjectForKey(kLastRunAppVersionKey);
    synchronizeDefaults();
}

bool Environment::isUserInterfaceIdiomIphone() const {
    // The query runs once and its answer is kept, so a later setDeviceIdiomSetting does not change
    // this object. An empty query function counts as no answer. The once flag also makes the first
    // call fit for const use, with the cached member mutable.
    std::call_once(m_idiomOnce, [this] {
        const auto idiom = m_idiomQuery ? m_idiomQuery() : std::nullopt;
        // A device that cannot tell its idiom is a phone.
        m_userInterfaceIdiomIphone = !idiom || *idiom == UserInterfaceIdiom::Phone;
    });
    return m_userInterfaceIdiomIphone;
}

void Environment::setLastBackgroundDate(std::optional<double> date) {
    m_lastBackgroundDate = date;
    // Both times are set or cleared together. The given date is not used for measuring; the clock
    // is read at the moment of this call.
    m_lastBackgroundMonotonicTime = date ? std::optional<double>(m_clock->now()) : std::nullopt;
}

std::optional<double> Environment::secondsSinceLastBackground() const {
    if (!m_lastBackgroundMonotonicTime)
        return std::nullopt;
    // If the clock read 100.0 when the date was set and reads 130.5 now, the answer is 30.5
    // seconds.
    return m_clock->now() - *m_lastBackgroundMonotonicTime;
}

void Environment::synchronizeDefaults() const {
    // The flags have no error path for their callers; a failed write is at least logged.
    if (const auto written = m_defaults->synchronize(); !written)
        core::logLine("Environment: the user defaults were not written: " + written.error().describe());
}
