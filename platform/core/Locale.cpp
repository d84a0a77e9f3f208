/*
 * Works out the user's languages, locale and time zone from overrides, the process environment and
 * the system's zone settings. The getters look first at one mutex-guarded set of overrides and
 * read the environment when these do not settle the answer; nothing read is cached here. The
 * setters for language and locale notify the string tables once the lock is released. The scoped
 * classes swap an override in and later put the earlier value back, so nested scopes must end in
 * reverse order.
 */
#include "platform/core/Locale.h"

#include "platform/core/FileLimits.h"
#include "platform/core/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unicode/timezone.h>
#include <utility>

namespace core::locale {
namespace {

// In each field nullopt means "not overridden". An empty languages list is still an override: it
// hides the environment.
struct Overrides {
    std::mutex mutex;
    std::optional<std::string> language;
    std::optional<std::string> timeZone;
    std::optional<std::string> locale;
    std::optional<std::vector<std::string>> languages;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
Overrides& overrides() {
    static Overrides instance;
    return instance;
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    // A variable set to nothing gives an empty string, which is distinct from nullopt. The text is
    // copied because later changes to the environment may overwrite getenv's storage.
    return std::string(value);
}

bool isPosixLocaleName(std::string_view name) {
    // The encoding and modifier are cut off first, so "C.UTF-8" counts as "C".
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    return base.empty() || base == "C" || base == "POSIX";
}

// The locale gettext would use for messages: LC_ALL when set, else LANG.
std::optional<std::string> effectiveLocale(const Environment& environment) {
    if (environment.lcAll && !environment.lcAll->empty())
        return environment.lcAll;
    if (environment.lang && !environment.lang->empty())
        return environment.lang;
    return std::nullopt;
}

bool isKnownZone(const std::string& name) {
    // ICU returns a zone object even for a name it does not know, giving it the unknown-zone ID,
    // so the ID is what tells the two apart.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    icu::UnicodeString id;
    zone->getID(id);
    return id != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}

// Both ":Europe/Kyiv" and "/usr/share/zoneinfo/Europe/Kyiv" become "Europe/Kyiv"; 9 is the length
// of "zoneinfo/". Other text passes through unchecked, so callers test the result with
// isKnownZone.
std::string zoneFromTzVariable(std::string value) {
    if (!value.empty() && value.front() == ':')
        value.erase(0, 1);
    // An absolute or relative path into the zoneinfo tree names the zone after "zoneinfo/".
    if (const auto at = value.find("zoneinfo/"); at != std::string::npos)
        value.erase(0, at + 9);
    return value;
}

std::optional<std::string> readFirstLine(const char* path) {
    const auto bytes = files::readRegularFile(path, files::kSystemFileLimit);
    if (!bytes || bytes->empty())
        return std::nullopt;
    const std::string text(bytes->begin(), bytes->end());
    // Without a line break, find gives npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
}

// The system's zone: /etc/localtime's link into the zoneinfo tree, else /etc/timezone, else what
// ICU detects, else GMT. ICU's own detection is not asked first because it trusts a TZ it cannot
// resolve and answers with that name.
std::string hostZone() {
    // The error_code form keeps a missing file, or one that is not a link, from throwing; the next
    // source is tried instead.
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string name = zoneFromTzVariable(link.string());
        if (isKnownZone(name))
            return name;
    }
    if (const auto name = readFirstLine("/etc/timezone"); name && isKnownZone(*name))
        return *name;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    zone->getID(id);
    std::string name;
    id.toUTF8String(name);
    return isKnownZone(name) ? name : std::string("GMT");
}

// The first occurrence keeps its place, so earlier sources rank higher. Empty values, which
// normalizeLanguage gives for names it refuses, are dropped here.
void appendUnique(std::vector<std::string>& list, std::string value) {
    if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(std::move(value));
}

} // namespace

Environment Environment::fromProcess() {
    return {environmentValue("LANGUAGE"), environmentValue("LC_ALL"), environmentValue("LANG")};
}

std::string normalizeLanguage(std::string_view posixLocale) {
    if (isPosixLocaleName(posixLocale))
        return {};
    const std::string_view base = posixLocale.substr(0, posixLocale.find_first_of(".@_-"));
    std::string language;
    for (const char c : base) {
        // Explicit ranges keep the test independent of the C locale. One other character, as in
        // "r1", refuses the whole name.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return {};
        // Setting bit 0x20 lowers an ASCII letter: 'R' (0x52) becomes 'r' (0x72).
        language.push_back(static_cast<char>(c | 0x20));
    }
    return language;
}

std::vector<std::string> languagesFrom(const Environment& environment) {
    std::vector<std::string> languages;
    const std::optional<std::string> effective = effectiveLocale(environment);
    // With LANGUAGE "uk::ru" and LANG "ru_RU.UTF-8" the result is {"uk", "ru"}: the blank entry
    // and the second "ru" are dropped. With LANG "C" and no LC_ALL it is empty.
    if (environment.language && effective && !isPosixLocaleName(*effective)) {
        std::string_view list = *environment.language;
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            appendUnique(languages, normalizeLanguage(list.substr(0, colon)));
            // The last entry needs its own case, since npos + 1 wraps to 0 and the loop would
            // never end.
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    // LC_ALL does not hide LANG here: "uk_UA" and "ru_RU" give {"uk", "ru"}.
    if (environment.lcAll)
        appendUnique(languages, normalizeLanguage(*environment.lcAll));
    if (environment.lang)
        appendUnique(languages, normalizeLanguage(*environment.lang));
    return languages;
}

std::string deviceTimeZoneName() {
    {
        // The inner block releases the lock before the environment and system files are read. An
        // override is returned as given, without asking ICU.
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        if (o.timeZone)
            return *o.timeZone;
    }
    if (const auto tz = environmentValue("TZ"); tz && !tz->empty()) {
        const std::string name = zoneFromTzVariable(*tz);
        if (isKnownZone(name))
            return name;
    }
    return hostZone();
}

std::string deviceLocaleIdentifier() {
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        // The locale override outranks the language one and is returned unnormalised, so it may
        // carry a region.
        if (o.locale)
            return *o.locale;
        if (o.language)
            return *o.language;
    }
    const std::vector<std::string> languages = languagesFrom(Environment::fromProcess());
    return languages.empty() ? std::string(kPosixLocale) : languages.front();
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        // This list replaces everything, the language override included.
        if (o.languages)
            return *o.languages;
        if (o.language)
            languages.push_back(*o.language);
    }
    // With the override "uk" and an environment of {"ru", "uk"}, the result is {"uk", "ru"}.
    for (std::string& language : languagesFrom(Environment::fromProcess()))
        appendUnique(languages, std::move(language));
    return languages;
}

std::string applicationLanguage() {
    // The user's order decides, not the shipped one: {"en", "uk", "ru"} gives "uk".
    for (const std::string& language : preferredLanguages()) {
        for (const char* shipped : kShippedLanguages) {
            if (language == shipped)
                return language;
        }
    }
    return kShippedLanguages[0];
}

void setLanguageOverride(std::string_view language) {
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        const std::string normalized = normalizeLanguage(language);
        // Text that normalises to nothing, such as "C", removes the override just as empty text
        // does.
        o.language = normalized.empty() ? std::nullopt : std::optional<std::string>(normalized);
    }
    // Called after the block has released the mutex, which is not recursive: a getter reached from
    // here would otherwise deadlock.
    string_tables::languageSettingsDidChange();
}

void setDeviceTimeZoneForTesting(std::optional<std::string> zoneName) {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    o.timeZone = std::move(zoneName);
}

void setDeviceLocaleForTesting(std::optional<std::string> localeIdentifier) {
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        o.locale = std::move(localeIdentifier);
    }
    string_tables::languageSettingsDidChange();
}

void setPreferredLanguagesForTesting(std::optional<std::vector<std::string>> languages) {
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        o.languages = std::move(languages);
    }
    string_tables::languageSettingsDidChange();
}

void resetForTesting() {
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        o.language.reset();
        o.timeZone.reset();
        o.locale.reset();
        o.languages.reset();
    }
    string_tables::languageSettingsDidChange();
}

ScopedDeviceTimeZone::ScopedDeviceTimeZone(std::string zoneName) {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    // The exchange stores the new zone and saves the old setting in one step under the lock. A
    // saved nullopt restores "no override".
    m_previous = std::exchange(o.timeZone, std::move(zoneName));
}

ScopedDeviceTimeZone::~ScopedDeviceTimeZone() {
    setDeviceTimeZoneForTesting(std::move(m_previous));
}

ScopedDeviceLocale::ScopedDeviceLocale(std::string localeIdentifier) {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    std::vector<std::string> languages;
    // The language has to be derived before localeIdentifier is moved from below. "uk_UA" sets the
    // locale "uk_UA" and the languages {"uk"}; "C" leaves an empty list, so applicationLanguage
    // falls back to the first shipped language.
    appendUnique(languages, normalizeLanguage(localeIdentifier));
    m_previousLocale = std::exchange(o.locale, std::move(localeIdentifier));
    m_previousLanguages = std::exchange(o.languages, std::move(languages));
}

ScopedDeviceLocale::~ScopedDeviceLocale() {
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    o.locale = std::move(m_previousLocale);
    o.languages = std::move(m_previousLanguages);
}

} // namespace core::locale
