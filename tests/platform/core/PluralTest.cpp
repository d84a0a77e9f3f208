/*
 * Checks which plural category a count gets and how the category is built into a translation key.
 * The categories are compared with a separate statement of the East Slavic rule below, so an error
 * in one of them shows as a difference. The last test sets process-wide preferred languages and
 * resets them itself.
 */
#include "platform/core/Plural.h"

#include "platform/core/Format.h"
#include "platform/core/Locale.h"

#include <gtest/gtest.h>

namespace {

// The rule for Russian and Ukrainian, written out: 11-14 at the end are "many", else by the last
// digit 1 "one", 2-4 "few", the rest "many".
std::string eastSlavicCategory(long long n) {
    // The last two digits are tested first: 112 ends in 12 and is "many", though its last digit
    // alone would make it "few".
    const long long lastTwo = n % 100;
    const long long last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return "many";
    if (last == 1)
        return "one";
    if (last >= 2 && last <= 4)
        return "few";
    return "many";
}

TEST(Plural, RussianAndUkrainianCategoriesFollowTheLastDigits) {
    for (const char* language : {"ru", "uk"}) {
        // Up to 250 every two-digit ending occurs at least twice, including 11 to 14 after a
        // hundred.
        for (long long n = 0; n <= 250; ++n)
            EXPECT_EQ(core::pluralCategory(n, language), eastSlavicCategory(n)) << language << " " << n;
        // The largest value doesn't fit in 32 bits, so a narrowed count could give the wrong
        // category; it ends in 21, which is "one".
        for (long long n : {1001LL, 1011LL, 1000000LL, 2000000002LL, 10000000000021LL})
            EXPECT_EQ(core::pluralCategory(n, language), eastSlavicCategory(n)) << language << " " << n;
    }
    EXPECT_EQ(core::pluralCategory(1, "en"), "one");
    EXPECT_EQ(core::pluralCategory(2, "en"), "other");
}

TEST(Plural, KeyKeepsTheCountPlaceholder) {
    struct Case {
        long long count;
        const char* language;
        const char* key;
    };
    const Case cases[] = {
        {21, "ru", "%d документ (plural rule: one)"},
        {3, "ru", "%d документ (plural rule: few)"},
        {12, "uk", "%d документ (plural rule: many)"},
        {5, "uk", "%d документ (plural rule: many)"},
    };
    for (const Case& c : cases) {
        const std::string key = core::pluralKey(c.count, "документ", std::string(c.language));
        EXPECT_EQ(key, c.key);
        const auto filled = core::formatString(key, {c.count});
        ASSERT_TRUE(filled.ok());
        // Takes the count's digits and one more character: for 21 the first three must be "21 ",
        // which shows that %d was filled in.
        EXPECT_EQ(filled.value().substr(0, std::to_string(c.count).size() + 1),
                  std::to_string(c.count) + " ");
    }
}

TEST(Plural, KeyUsesTheApplicationLanguageByDefault) {
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"uk"});
    EXPECT_EQ(core::pluralKey(2, "скан"), "%d скан (plural rule: few)");
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"en"}); // not shipped: ru rules
    EXPECT_EQ(core::pluralKey(1, "скан"), "%d скан (plural rule: one)");
    EXPECT_EQ(core::pluralKey(2, "скан"), "%d скан (plural rule: few)");
    // A plain TEST has no TearDown, so the reset is done here. The checks above are EXPECTs, which
    // don't leave the function when they fail.
    core::locale::resetForTesting();
}

} // namespace
