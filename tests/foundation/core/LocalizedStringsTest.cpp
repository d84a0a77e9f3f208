/*
 * Checks how a language is matched to a string table and what a lookup answers when the table or
 * the key is missing. The fixture writes small Russian and Ukrainian tables; the tests then ask
 * for a named language, which gets no substitute table, or for the preferred one, which falls back
 * along the list of languages. LocalizedStringForKey follows the preferred choice. That choice
 * depends on shared state, the list of preferred languages and the standard defaults, which the
 * tests change as they go.
 */
#include "foundation/core/LocalizedStrings.h"

#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "support/OwnStringTables.h"

#include <gtest/gtest.h>

namespace {

// Members are constructed in the order declared and destroyed in reverse, so the data directory
// exists before the tables are made and outlives them.
class LocalizedStringsTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body. The same keys get
    // different words in the two tables, so an answer shows which table it came from.
    void SetUp() override {
        ASSERT_TRUE(m_tables.made());
        m_tables.write("ru", R"({"option.ok": "Готово", "document.attribute.person.name.last.1": "Фамилия"})");
        m_tables.write("uk", R"({"option.ok": "Гаразд", "document.attribute.person.name.last.1": "Прізвище"})");
    }

    core::paths::ScopedDataDirectoryForTesting m_data; // the standard defaults live here
    testing_support::OwnStringTables m_tables{"localized-strings"};
};

// Both tables are held at once, and neither request changes what the main lookup answers.
TEST_F(LocalizedStringsTest, DocumentTableIsIndependentOfTheDeviceLanguage) {
    const auto uk = ZTLocalizedStrings::localizedStringsForLanguage("uk");
    const auto ru = ZTLocalizedStrings::localizedStringsForLanguage("ru");
    EXPECT_EQ(uk->language(), "uk");
    EXPECT_EQ(uk->stringWithKey("document.attribute.person.name.last.1"), "Прізвище");
    EXPECT_EQ(ru->stringWithKey("document.attribute.person.name.last.1"), "Фамилия");
    EXPECT_EQ(LocalizedStringForKey("option.ok"), "Готово"); // the device language is Russian
}

TEST_F(LocalizedStringsTest, EveryRequestGivesAFreshObjectThatAnswersAlike) {
    const auto first = ZTLocalizedStrings::localizedStringsForLanguage("uk");
    const auto second = ZTLocalizedStrings::localizedStringsForLanguage("uk");
    // These are pointers, so the comparison is of addresses: callers can't rely on identity and
    // have to compare the language or the texts.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->language(), second->language());
    EXPECT_EQ(first->stringWithKey("option.ok"), second->stringWithKey("option.ok"));

    // No language behaves as the table of the first preferred language.
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"uk", "ru"});
    // With "uk" ahead of "ru" in the list, a request without a language and the plain preferred
    // request both end at the Ukrainian table.
    const auto none = ZTLocalizedStrings::localizedStringsForLanguage(std::nullopt);
    const auto preferred = ZTLocalizedStrings::localizedStrings();
    EXPECT_NE(none, preferred);
    EXPECT_EQ(none->language(), "uk");
    EXPECT_EQ(preferred->language(), "uk");
    EXPECT_EQ(none->stringWithKey("option.ok"), "Гаразд");
    EXPECT_EQ(preferred->stringWithKey("option.ok"), "Гаразд");
}

// A missing text shows up as its key and not as an empty string, and this holds for a table object
// as well as for the main lookup. The empty key therefore gives empty text.
TEST_F(LocalizedStringsTest, MissingKeysComeBackAsThemselves) {
    EXPECT_EQ(ZTLocalizedStrings::localizedStringsForLanguage("ru")->stringWithKey("no.such.key"),
              "no.such.key");
    EXPECT_EQ(LocalizedStringForKey("no.such.key"), "no.such.key");
    EXPECT_EQ(LocalizedStringForKey(""), "");
}

// The object reports the language exactly as it was asked for, while the table is found by the
// language part: "uk_UA.UTF-8" reads the uk table. A named language without a table, such as "en",
// answers with keys and does not fall back. "../uk" is refused although a uk table exists, so the
// name can't serve as a path.
TEST_F(LocalizedStringsTest, RegionQualifiedLanguagesFindTheirTables) {
    struct Case {
        const char* language;
        bool hasTable;
        const char* ok;
    };
    const Case cases[] = {
        {"ru_RU", true, "Готово"},     {"ru-RU", true, "Готово"},       {"uk-UA", true, "Гаразд"},
        {"uk_UA", true, "Гаразд"},     {"uk_UA.UTF-8", true, "Гаразд"}, {"en", false, "option.ok"},
        {"../uk", false, "option.ok"},
    };
    for (const auto& c : cases) {
        const auto strings = ZTLocalizedStrings::localizedStringsForLanguage(c.language);
        EXPECT_EQ(strings->language(), c.language);
        EXPECT_EQ(strings->hasTable(), c.hasTable) << c.language;
        EXPECT_EQ(strings->stringWithKey("option.ok"), c.ok) << c.language;
    }
}

// The list is walked until a language has a table: "en-US" has none, so {"en-US", "uk"} ends at
// Ukrainian, and "en-US" alone ends at Russian. The reported language is still the first in the
// list, so it can differ from the language of the texts.
TEST_F(LocalizedStringsTest, PreferredLanguageWithoutATableFallsBackToAShippedOne) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"uk-UA"}, "Гаразд"},
        {{"ru-RU", "uk"}, "Готово"},
        {{"en-US"}, "Готово"},
        {{"en-US", "uk"}, "Гаразд"},
    };
    for (const auto& [languages, ok] : cases) {
        core::locale::setPreferredLanguagesForTesting(languages);
        const auto strings = ZTLocalizedStrings::localizedStrings();
        EXPECT_EQ(strings->language(), languages.front());
        EXPECT_TRUE(strings->hasTable()) << languages.front();
        EXPECT_EQ(strings->stringWithKey("option.ok"), ok) << languages.front();
        EXPECT_EQ(LocalizedStringForKey("option.ok"), ok) << languages.front();
    }
}

TEST_F(LocalizedStringsTest, LanguagesStoredInTheDefaultsLeadTheChoice) {
    const auto defaults = core::Defaults::standard();
    // The stored list takes precedence over the device's Russian as long as the key is present.
    defaults->setStringArray({"uk-UA", "ru"}, core::Defaults::kPreferredLanguagesKey);
    const auto strings = ZTLocalizedStrings::localizedStrings();
    EXPECT_EQ(strings->language(), "uk-UA");
    EXPECT_EQ(strings->stringWithKey("option.ok"), "Гаразд");
    EXPECT_EQ(LocalizedStringForKey("option.ok"), "Гаразд");
    // Removing the key brings Russian back at the next lookup, so the earlier choice must not be
    // cached past a change of the defaults.
    defaults->removeObjectForKey(core::Defaults::kPreferredLanguagesKey);
    EXPECT_EQ(LocalizedStringForKey("option.ok"), "Готово");
}

} // namespace
