#pragma once

#include "foundation/core/EnvironmentSettings.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace core {
class Bundle;
class Clock;
class Defaults;
} // namespace core

enum class UserInterfaceIdiom { Phone, Pad };

// "iphone" or "ipad", as the program's --idiom option spells them; nullopt for anything else.
std::optional<UserInterfaceIdiom> parseIdiomOption(std::string_view text);
// The idiom the program was started in (its --idiom option); none when it was not given, which
// counts as a phone. Safe from any thread.
void setDeviceIdiomSetting(std::optional<UserInterfaceIdiom> idiom);
std::optional<UserInterfaceIdiom> deviceIdiomSetting();

// The one process-wide object that answers questions about the running installation: the flags
// kept in the user defaults between runs, reachability, version and display name, the idiom, the
// outside links, and when the program last went to the background. Made once at launch and
// installed as the shared instance; used on the main thread, except the reachability questions,
// which any thread may ask.
class Environment final {
public:
    static constexpr const char* kBackupReminderActionKey = "BackupReminderActionKey";
    static constexpr const char* kICloudSyncOnKey = "ICloudSyncOn";
    static constexpr const char* kLastSelectedDocumentPackageTypeKey = "LastSelectedDocumentPackageTypeKey";
    static constexpr const char* kLastRunAppVersionKey = "LastRunAppVersion";

    using IdiomQuery = std::function<std::optional<UserInterfaceIdiom>()>;

    // -- the shared instance
    static void setSharedEnvironment(std::shared_ptr<Environment> environment);
    static std::shared_ptr<Environment> sharedEnvironment();

    // -- class questions
    static bool isReachable();
    static bool isNotReachable();
    // The shared environment's idiom; without one (screens tested alone) the main screen's.
    static bool isPhoneIdiom();
    // Yes when no run has been recorded, or when `version` orders strictly after the recorded one
    // under numeric comparison ("1.10" is above "1.4", "1.4" below "1.4.1").
    static bool appRunAfterUpdateFromVersionBelow(std::string_view version);
    // Records the current version as the version of the last run.
    static void synchronizeAppRunVersion();

    // The standard defaults, the main bundle, the bundle's environment settings, the --idiom
    // setting and the steady clock.
    Environment();
    // `idiom` answers once, at the first idiom question; none means the device cannot tell (a
    // phone). `clock` is monotonic and measures the stay in the background.
    Environment(std::shared_ptr<core::Defaults> defaults, std::shared_ptr<const core::Bundle> bundle,
                EnvironmentSettings settings, IdiomQuery idiom, std::shared_ptr<const core::Clock> clock);

    // -- installation
    // The bundle's short version and display name; empty when the bundle lacks them.
    std::string version() const;
    std::string appName() const;

    // The environment resource's settings, read once when the environment was made.
    const EnvironmentSettings& settings() const { return m_settings; }
    const std::string& appHttpLink() const { return m_settings.appHttpLink; }
    const std::string& appItemsLink() const { return m_settings.appItemsLink; }
    const std::string& vkWebLink() const { return m_settings.vkWebLink; }
    const std::string& vkAppLink() const { return m_settings.vkAppLink; }
    const std::string& supportMailAddress() const { return m_settings.supportMailAddress; }

    // -- flags in the user defaults; every setter writes the file before it returns
    bool isBackupReminderActionCompleted() const;
    void setBackupReminderActionCompleted(bool completed);
    bool iCloudSyncOn() const;
    void setICloudSyncOn(bool on);
    // 0 Russian, 1 Ukrainian; none when never chosen. Setting none removes the flag.
    std::optional<long> lastSelectedDocumentPackageType() const;
    void setLastSelectedDocumentPackageType(std::optional<long> packageType);
    std::optional<std::string> lastRunAppVersion() const;
    void setLastRunAppVersion(std::optional<std::string> version);

    // -- idiom, fixed at the first question for the life of the object
    bool isUserInterfaceIdiomIphone() const;
    bool isUserInterfaceIdiomIpad() const { return !isUserInterfaceIdiomIphone(); }

    // -- background
    // Wall-clock seconds since 1970 when the program last entered the background; none before the
    // first time. Setting it also notes the monotonic time, which the guard interval goes by, so
    // that setting the system clock back cannot shorten the stay in the background.
    std::optional<double> lastBackgroundDate() const { return m_lastBackgroundDate; }
    void setLastBackgroundDate(std::optional<double> date);
    // The monotonic time noted with the last background date.
    std::optional<double> lastBackgroundMonotonicTime() const { return m_lastBackgroundMonotonicTime; }
    // Seconds spent since the program last entered the background, by the monotonic clock.
    std::optional<double> secondsSinceLastBackground() const;

private:
    void synchronizeDefaults() const;

    std::shared_ptr<core::Defaults> m_defaults;
    std::shared_ptr<const core::Bundle> m_bundle;
    EnvironmentSettings m_settings;
    IdiomQuery m_idiomQuery;
    std::shared_ptr<const core::Clock> m_clock;

    mutable std::once_flag m_idiomOnce;
    mutable bool m_userInterfaceIdiomIphone{true};
    std::optional<double> m_lastBackgroundDate;
    std::optional<double> m_lastBackgroundMonotonicTime;
};
