#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::locale {

// The device's time zone and locale as the phone would report them, read from the process
// environment (TZ, LANGUAGE, LC_ALL, LANG) and the `--language` option. Tests override each of
// them; every function here is safe to call from any thread.

// The locale used for machine-readable dates: fixed Gregorian calendar and ASCII digits whatever
// the device says.
inline constexpr const char* kPosixLocale = "en_US_POSIX";

// The languages the program ships string tables for, in order of preference; the first is the
// fallback.
inline constexpr const char* kShippedLanguages[] = {"ru", "uk"};

// The environment variables the device locale is read from; unset is nullopt.
struct Environment {
    std::optional<std::string> language; // LANGUAGE: a colon-separated list
    std::optional<std::string> lcAll;    // LC_ALL
    std::optional<std::string> lang;     // LANG

    static Environment fromProcess();
};

// "ru_RU.UTF-8" -> "ru", "uk-UA" -> "uk", "ru@euro" -> "ru"; "C", "POSIX" and empty give "".
std::string normalizeLanguage(std::string_view posixLocale);

// The languages of an environment in order: each entry of LANGUAGE, then LC_ALL, then LANG,
// normalised, without repeats or blanks. LANGUAGE is ignored when the locale is "C" or "POSIX",
// as gettext does.
std::vector<std::string> languagesFrom(const Environment& environment);

// The device time zone: the Olson name in TZ (without a leading ':' or zoneinfo path) when ICU
// knows it, else the system's zone.
std::string deviceTimeZoneName();

// The device locale as a language identifier ("ru"): the `--language` override, else the first
// language of the environment, else kPosixLocale.
std::string deviceLocaleIdentifier();

// The user's languages, most preferred first: the `--language` override, then the environment's.
std::vector<std::string> preferredLanguages();

// The first preferred language the program ships, else the first shipped language.
std::string applicationLanguage();

// `--language ru|uk`: overrides the device locale and heads the preferred languages. An empty
// text removes the override.
void setLanguageOverride(std::string_view language);

// Test hooks; nullopt returns to what the environment says.
void setDeviceTimeZoneForTesting(std::optional<std::string> zoneName);
void setDeviceLocaleForTesting(std::optional<std::string> localeIdentifier);
void setPreferredLanguagesForTesting(std::optional<std::vector<std::string>> languages);
void resetForTesting();

// Sets a device time zone for the life of a scope, then puts the previous setting back.
class ScopedDeviceTimeZone {
public:
    explicit ScopedDeviceTimeZone(std::string zoneName);
    ~ScopedDeviceTimeZone();
    ScopedDeviceTimeZone(const ScopedDeviceTimeZone&) = delete;
    ScopedDeviceTimeZone& operator=(const ScopedDeviceTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

// Sets a device locale (and with it the preferred languages) for the life of a scope.
class ScopedDeviceLocale {
public:
    explicit ScopedDeviceLocale(std::string localeIdentifier);
    ~ScopedDeviceLocale();
    ScopedDeviceLocale(const ScopedDeviceLocale&) = delete;
    ScopedDeviceLocale& operator=(const ScopedDeviceLocale&) = delete;

private:
    std::optional<std::string> m_previousLocale;
    std::optional<std::vector<std::string>> m_previousLanguages;
};

} // namespace core::locale
