/*
 * Checks how POSIX locale names, environment variables and overrides turn into a language, a
 * device locale and a time zone. The LocaleNames tests call conversion functions with their input
 * passed in, so they touch no shared state. The LocaleOverrides tests change process-wide
 * overrides or real environment variables, which the fixture and the scoped helpers undo
 * afterwards.
 */
#include "platform/core/Locale.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace loc = core::locale;

// TearDown runs after a failed ASSERT too, so an override set in one test can't leak into the
// next.
class LocaleOverrides : public ::testing::Test {
protected:
    void TearDown() override { loc::resetForTesting(); }
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The value is copied before setenv, which may invalidate the pointer getenv returned. An
        // unset variable leaves m_old empty, so the destructor can tell it from one set to an
        // empty string.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LocaleNames, NormalisesPosixLocaleNamesToLanguages) {
    // The language is the part before the first separator, in lower case: "ru_RU.KOI8-R" gives
    // "ru" and "RU" gives "ru". "C" and "POSIX" name no language, and "ru1" gives nothing because
    // of its digit.
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "ru"},
        {"uk_UA", "uk"},
        {"uk-UA", "uk"},
        {"RU", "ru"},
        {"ru@euro", "ru"},
        {"en_US.utf8", "en"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"ru1", ""},
        {"ru_RU.KOI8-R", "ru"},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(loc::normalizeLanguage(name), language) << name;
}

TEST(LocaleNames, ReadsLanguagesFromTheEnvironmentInOrder) {
    struct Case {
        loc::Environment environment;
        std::vector<std::string> languages;
    };
    // The colon-separated list comes first, then the locales' own languages. An empty second value
    // is passed over, and repeats are dropped: "ru_RU:ru" with "ru_RU.UTF-8" gives a single "ru".
    const Case cases[] = {
        {{"uk:ru", std::nullopt, "ru_RU.UTF-8"}, {"uk", "ru"}},
        {{std::nullopt, "uk_UA.UTF-8", "ru_RU.UTF-8"}, {"uk", "ru"}},
        {{"uk", std::nullopt, "C.UTF-8"}, {}}, // LANGUAGE counts only with a real locale
        {{"en:uk", "", "ru_RU.UTF-8"}, {"en", "uk", "ru"}},
        {{"ru_RU:ru", std::nullopt, "ru_RU.UTF-8"}, {"ru"}},
        {{std::nullopt, std::nullopt, std::nullopt}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loc::languagesFrom(c.environment), c.languages);
}

TEST_F(LocaleOverrides, LanguageOptionLeadsLocaleAndPreferredLanguages) {
    loc::setLanguageOverride("uk_UA.UTF-8");
    EXPECT_EQ(loc::deviceLocaleIdentifier(), "uk");
    ASSERT_FALSE(loc::preferredLanguages().empty());
    EXPECT_EQ(loc::preferredLanguages().front(), "uk");
    EXPECT_EQ(loc::applicationLanguage(), "uk");
    // An empty override counts as none; otherwise it would still hide the "ru" set next.
    loc::setLanguageOverride("");
    loc::setDeviceLocaleForTesting("ru");
    EXPECT_EQ(loc::deviceLocaleIdentifier(), "ru");
}

TEST_F(LocaleOverrides, ApplicationLanguageFallsBackToAShippedOne) {
    // The first preferred language that is shipped wins: "en" is skipped in {"en", "uk", "ru"},
    // giving "uk". With no match, or an empty list, the answer is "ru".
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"en", "uk", "ru"}, "uk"}, {{"ru"}, "ru"}, {{"en", "de"}, "ru"}, {{}, "ru"}};
    for (const auto& [languages, expected] : cases) {
        loc::setPreferredLanguagesForTesting(languages);
        EXPECT_EQ(loc::applicationLanguage(), expected);
    }
}

TEST_F(LocaleOverrides, DeviceLocaleComesFromTheEnvironment) {
    // LANGUAGE and LC_ALL are unset for the whole test, so the values of the machine running it
    // can't outweigh LANG.
    const ScopedEnv language("LANGUAGE", nullptr);
    const ScopedEnv all("LC_ALL", nullptr);
    {
        const ScopedEnv lang("LANG", "uk_UA.UTF-8");
        EXPECT_EQ(loc::deviceLocaleIdentifier(), "uk");
        EXPECT_EQ(loc::preferredLanguages(), std::vector<std::string>{"uk"});
    }
    {
        const ScopedEnv lang("LANG", "C.UTF-8");
        EXPECT_EQ(loc::deviceLocaleIdentifier(), loc::kPosixLocale);
        EXPECT_TRUE(loc::preferredLanguages().empty());
    }
    {
        const ScopedEnv lang("LANG", "ru_RU.UTF-8");
        // The scoped locale replaces the preferred languages as well, so "ru" from LANG doesn't
        // follow "uk".
        const loc::ScopedDeviceLocale scoped("uk");
        EXPECT_EQ(loc::deviceLocaleIdentifier(), "uk");
        EXPECT_EQ(loc::preferredLanguages(), std::vector<std::string>{"uk"});
    }
}

TEST_F(LocaleOverrides, DeviceTimeZoneComesFromTzOrTheOverride) {
    struct Case {
        const char* tz;
        const char* zone;
    };
    // A leading colon is dropped, and a path into the zoneinfo directory is cut down to the zone's
    // name below it.
    const Case cases[] = {
        {"Europe/Moscow", "Europe/Moscow"},
        {":Asia/Vladivostok", "Asia/Vladivostok"},
        {"/usr/share/zoneinfo/America/Los_Angeles", "America/Los_Angeles"},
        {"UTC", "UTC"},
    };
    for (const Case& c : cases) {
        const ScopedEnv tz("TZ", c.tz);
        EXPECT_EQ(loc::deviceTimeZoneName(), c.zone) << c.tz;
    }
    {
        const ScopedEnv tz("TZ", "Europe/Moscow");
        const loc::ScopedDeviceTimeZone scoped("Asia/Tokyo");
        EXPECT_EQ(loc::deviceTimeZoneName(), "Asia/Tokyo");
        {
            const loc::ScopedDeviceTimeZone inner("GMT");
            EXPECT_EQ(loc::deviceTimeZoneName(), "GMT");
        }
        EXPECT_EQ(loc::deviceTimeZoneName(), "Asia/Tokyo");
    }
    const ScopedEnv tz("TZ", "Not/AZone");
    EXPECT_FALSE(loc::deviceTimeZoneName().empty()); // falls back to the system's zone
    EXPECT_NE(loc::deviceTimeZoneName(), "Not/AZone");
}

} // namespace
