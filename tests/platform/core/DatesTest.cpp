/*
 * Checks parsing, formatting and splitting of dates against known instants, with the time zone and
 * locale given by name or left to the device. Most cases sit in tables around 5 March 2010,
 * midnight GMT, because that instant falls on different days and hours in different zones. Tests
 * that pass no zone use the device zone, which a scoped override can replace.
 */
#include "platform/core/Dates.h"

#include "platform/core/Locale.h"

#include <gtest/gtest.h>

namespace {

using core::Date;

// 14673 whole days of 86400 seconds after 1 January 1970. A multiple of 86400 is midnight GMT.
constexpr double k5March2010 = 1267747200;     // 2010-03-05 00:00 GMT
// 15399 whole days after 1 January 1970, on a leap day, so it also tests the length of February.
constexpr double k29February2012 = 1330473600; // 2012-02-29 00:00 GMT
const std::string kGmt = "GMT";
const std::string kPosix = core::locale::kPosixLocale;

TEST(DateParse, ReadsTheWholeTextStrictly) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* locale;
        std::optional<double> expected;
    };
    // A row without an expected value must be refused outright, not repaired: "31.02.2010" may not
    // become 3 March. Month names are matched in the given locale only, so the Russian name fails
    // under both "en_US_POSIX" and "uk".
    const Case cases[] = {
        {"05.03.2010", "dd.MM.yyyy", "en_US_POSIX", k5March2010},
        {"29.02.2012", "dd.MM.yyyy", "ru", k29February2012},
        {"05 марта 2010", "dd MMMM yyyy", "ru", k5March2010},
        {"05 березня 2010", "dd MMMM yyyy", "uk", k5March2010},
        {"2010-03-05", "yyyy-MM-dd", "en_US_POSIX", k5March2010},
        {"2010-03-05", "dd.MM.yyyy", "en_US_POSIX", std::nullopt},  // another layout
        {"05.03.2010 ", "dd.MM.yyyy", "en_US_POSIX", std::nullopt}, // trailing text
        {"05.03.20x0", "dd.MM.yyyy", "en_US_POSIX", std::nullopt},
        {"31.02.2010", "dd.MM.yyyy", "en_US_POSIX", std::nullopt}, // no such day
        {"05.13.2010", "dd.MM.yyyy", "en_US_POSIX", std::nullopt},
        {"", "dd.MM.yyyy", "en_US_POSIX", std::nullopt},
        {"05 марта 2010", "dd MMMM yyyy", "en_US_POSIX", std::nullopt}, // names of another language
        {"05 марта 2010", "dd MMMM yyyy", "uk", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = core::parseDate(c.text, c.pattern, kGmt, std::string(c.locale));
        // Stops the test when only one side has a value; otherwise the comparison below could read
        // an empty expected value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text << " / " << c.pattern;
        if (parsed) {
            EXPECT_EQ(parsed->secondsSince1970(), *c.expected) << c.text;
        }
    }
}

TEST(DateFormat, WritesPatternsInZonesAndLocales) {
    struct Case {
        const char* pattern;
        const char* zone;
        const char* locale;
        const char* expected;
    };
    // The one instant is written in zones on both sides of GMT. Los Angeles is eight hours behind
    // in early March, so the day there is still the 4th; Vladivostok is ten hours ahead and shows
    // 10:00 on the 5th. Text in single quotes within a pattern is copied as it stands, as with
    // 'г.'.
    const Case cases[] = {
        {"dd.MM.yyyy", "GMT", "en_US_POSIX", "05.03.2010"},
        {"dd.MM.yyyy", "America/Los_Angeles", "ru", "04.03.2010"},
        {"dd.MM.yyyy HH:mm", "Asia/Vladivostok", "ru", "05.03.2010 10:00"},
        {"HH:mm", "Europe/Moscow", "ru", "03:00"},
        {"dd MMMM yyyy", "GMT", "ru", "05 марта 2010"}, // genitive after a day
        {"dd MMMM yyyy", "GMT", "uk", "05 березня 2010"},
        {"LLLL", "GMT", "ru", "март"}, // stand-alone nominative
        {"LLLL", "GMT", "uk", "березень"},
        {"dd", "GMT", "ru", "05"},
        {"MM", "GMT", "ru", "03"},
        {"yyyy", "GMT", "ru", "2010"},
        {"dd MMMM yyyy 'г.'", "GMT", "ru", "05 марта 2010 г."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::formatDate(Date(k5March2010), c.pattern, std::string(c.zone), std::string(c.locale)),
                  c.expected)
            << c.pattern << " in " << c.zone;
}

TEST(DateFormat, GivesMonthNamesInBothForms) {
    const auto ruStandalone = core::monthNames("ru", core::MonthNameStyle::standalone);
    const auto ruFormat = core::monthNames("ru", core::MonthNameStyle::format);
    const auto ukStandalone = core::monthNames("uk", core::MonthNameStyle::standalone);
    const auto ukFormat = core::monthNames("uk", core::MonthNameStyle::format);
    // The sizes are asserted before the indexing below, which reaches up to element 10. Lists
    // start at January, so index 4 is May and index 10 is November.
    for (const auto* names : {&ruStandalone, &ruFormat, &ukStandalone, &ukFormat})
        ASSERT_EQ(names->size(), 12u);
    EXPECT_EQ(ruStandalone[0], "январь");
    EXPECT_EQ(ruFormat[0], "января");
    EXPECT_EQ(ruStandalone[4], "май");
    EXPECT_EQ(ruFormat[4], "мая");
    EXPECT_EQ(ukStandalone[0], "січень");
    EXPECT_EQ(ukFormat[0], "січня");
    EXPECT_EQ(ukStandalone[10], "листопад");
    EXPECT_EQ(ukFormat[10], "листопада");
}

TEST(DateComponents, ReadsGregorianFieldsInAZone) {
    struct Case {
        const char* zone;
        core::DateComponents expected;
    };
    // Kolkata is five and a half hours ahead, so it catches code that treats zone offsets as whole
    // hours.
    const Case cases[] = {
        {"GMT", {2010, 3, 5, 0, 0, 0}},
        {"America/Los_Angeles", {2010, 3, 4, 16, 0, 0}},
        {"Asia/Vladivostok", {2010, 3, 5, 10, 0, 0}},
        {"Asia/Kolkata", {2010, 3, 5, 5, 30, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::dateComponents(Date(k5March2010), std::string(c.zone)), c.expected) << c.zone;
        // The way back must reach the same instant, so each row tests both conversions.
        EXPECT_EQ(core::dateFromComponents(c.expected, std::string(c.zone)).secondsSince1970(), k5March2010)
            << c.zone;
    }
}

TEST(DateComponents, RollsOverFieldsOutOfRange) {
    // Leaves the time fields out; they count as midnight, as the comparison with k29February2012
    // shows.
    const auto gmtDay = [](int y, int m, int d) { return core::dateFromComponents({y, m, d}, kGmt); };
    // 2013 is no leap year, so day 29 of February runs on into 1 March.
    EXPECT_EQ(gmtDay(2013, 2, 29), gmtDay(2013, 3, 1));
    EXPECT_EQ(gmtDay(2012, 2, 29).secondsSince1970(), k29February2012);
    EXPECT_EQ(gmtDay(2010, 13, 1), gmtDay(2011, 1, 1));
    // Day 0 is the day before the first, here the last day of February. Month 13 above carries
    // into the next year in the same way.
    EXPECT_EQ(gmtDay(2010, 3, 0), gmtDay(2010, 2, 28));
}

TEST(DateDeviceZone, RoundTripsADayInTheDeviceZone) {
    // Whatever TZ the suite runs under, a day parsed in the device zone is midnight there.
    const auto day = core::parseDate("2010-03-05", "yyyy-MM-dd", std::nullopt, kPosix);
    ASSERT_TRUE(day.has_value());
    // With no zone given, both this call and the parse above use the device zone, so the offset
    // cancels out.
    EXPECT_EQ(core::dateComponents(*day), (core::DateComponents{2010, 3, 5, 0, 0, 0}));
    EXPECT_EQ(core::formatDate(*day, "yyyy-MM-dd", std::nullopt, kPosix), "2010-03-05");
}

TEST(DateDeviceZone, FollowsTheOverriddenDeviceZone) {
    const core::locale::ScopedDeviceTimeZone tokyo("Asia/Tokyo");
    // Midnight GMT is 09:00 in Tokyo on the same day.
    EXPECT_EQ(core::formatDate(Date(k5March2010), "dd.MM HH:mm", std::nullopt, kPosix), "05.03 09:00");
    EXPECT_EQ(core::dateComponents(Date(k5March2010)).hour, 9);
    // The second override takes effect while the first is still alive. They are destroyed in
    // reverse order, Los Angeles before Tokyo.
    const core::locale::ScopedDeviceTimeZone la("America/Los_Angeles");
    EXPECT_EQ(core::formatDate(Date(k5March2010), "dd.MM HH:mm", std::nullopt, kPosix), "04.03 16:00");
}

TEST(DateTimeZones, KnowsOlsonNames) {
    for (const char* zone :
         {"GMT", "UTC", "Europe/Moscow", "Europe/Kiev", "America/Los_Angeles", "Asia/Vladivostok"})
        EXPECT_TRUE(core::isKnownTimeZone(zone)) << zone;
    // An invented zone, an empty name and a city without its region must all be refused, not read
    // as GMT.
    for (const char* zone : {"Mars/Olympus", "", "Moscow"})
        EXPECT_FALSE(core::isKnownTimeZone(zone)) << zone;
}

} // namespace
