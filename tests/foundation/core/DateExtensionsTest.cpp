/*
 * Verifies date parsing, formatting and day arithmetic that must give the same GMT day whatever
 * zone or locale the device uses. The parameterised tests repeat under several device zones, with
 * an override held by the fixture, and the plain tests override the device locale or name a zone
 * and locale explicitly. Expected moments are either fixed epoch seconds or built by gmtDay.
 * PrintTo sits in namespace core so that GoogleTest finds it by argument-dependent lookup and
 * prints failures as readable GMT times.
 */
#include "foundation/core/DateExtensions.h"

#include "platform/core/Locale.h"

#include <gtest/gtest.h>

namespace core {
// Readable failures: the GMT day and time of a moment.
inline void PrintTo(const Date& date, std::ostream* out) {
    *out << formatDate(date, "yyyy-MM-dd HH:mm:ss 'GMT'", std::string("GMT"), std::string("en_US_POSIX"));
}
} // namespace core

namespace {

using core::Date;
namespace loc = core::locale;

constexpr double kDay = 86400;
// Written as epoch seconds so that the expectation does not depend on the calendar code under
// test: 14673 days after 1 January 1970, times 86400, is 1267747200.
const Date k5March2010(1267747200);
const Date k29February2012(1330473600);

// Leaves the time of day unset, which gives midnight GMT.
Date gmtDay(int year, int month, int day) {
    return core::dateFromComponents({year, month, day}, std::string("GMT"));
}

// Device zones the day rules must hold in; an empty name keeps the zone the process runs under.
const char* const kDeviceZones[] = {"", "America/Los_Angeles", "Asia/Vladivostok", "Pacific/Honolulu",
                                    "Pacific/Kiritimati"};

// Holds the device zone override for the length of a test. GoogleTest builds a new fixture for
// each test and parameter, so the override ends when the optional member is destroyed.
class DateExtensionsInZones : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The empty name means no override at all; the scoped object is not even created.
        if (*GetParam() != '\0')
            m_zone.emplace(GetParam());
    }

private:
    std::optional<loc::ScopedDeviceTimeZone> m_zone;
};

TEST_P(DateExtensionsInZones, ProtocolTextIsTheGmtDay) {
    // A case without a day is text that must be refused.
    struct Case {
        const char* text;
        std::optional<Date> day;
    };
    // The refused texts cover another layout, a day that does not exist (April has 30 days) and
    // empty input. 1900 checks a moment before the epoch, where the seconds are negative.
    const Case cases[] = {
        {"05.03.2010", k5March2010},
        {"29.02.2012", k29February2012},
        {"01.01.1900", gmtDay(1900, 1, 1)},
        {"2010-03-05", std::nullopt}, // ten characters in another layout: no fallback to the long form
        {"31.04.2010", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dates::gmtDateFromString(std::string(c.text)), c.day) << c.text;
        // For accepted text the trip is checked both ways: the strict parser must agree, and both
        // formatters must write the original text back.
        if (c.day) {
            EXPECT_EQ(dates::gmtDateFromStringWithProtocolFormat(std::string(c.text)), c.day);
            EXPECT_EQ(dates::gmtStringWithProtocolFormat(*c.day), c.text);
            EXPECT_EQ(dates::gmtStringWithDefaultFormat(*c.day), c.text);
        }
    }
    // Missing text is passed through as a missing date, not treated as an error.
    EXPECT_EQ(dates::gmtDateFromString(std::nullopt), std::nullopt);
    EXPECT_EQ(dates::gmtDateFromStringWithProtocolFormat(std::nullopt), std::nullopt);
}

TEST_P(DateExtensionsInZones, GmtPartsOfADay) {
    EXPECT_EQ(dates::gmtDayNumber(k5March2010), "05");
    EXPECT_EQ(dates::gmtMonthNumber(k5March2010), "03");
    EXPECT_EQ(dates::gmtYear(k5March2010), "2010");
    // The year is padded to four digits, so 987 reads "0987".
    EXPECT_EQ(dates::gmtYear(gmtDay(987, 6, 1)), "0987");
    EXPECT_EQ(dates::gmtMonthNameGenitive(k5March2010), "марта");
    // With no locale given, the month names are Russian. MMMM gives the genitive form used beside
    // a day number.
    EXPECT_EQ(dates::gmtStringWithFormat(k5March2010, "dd MMMM yyyy"), "05 марта 2010");
    EXPECT_EQ(dates::gmtStringWithFormat(k5March2010, "dd MMMM yyyy", "uk"), "05 березня 2010");
    // LLLL is the standalone form, so Ukrainian gives "березень" where MMMM gave "березня".
    EXPECT_EQ(dates::gmtStringWithFormat(k5March2010, "LLLL yyyy", "uk"), "березень 2010");
}

TEST_P(DateExtensionsInZones, AddingYearsKeepsTheGmtDay) {
    struct Case {
        Date from;
        int years;
        Date expected;
    };
    // 29 February moves to 1 March, not 28 February, when the target year is not a leap year, in
    // both directions. A time of day is dropped: 23:30 GMT on 5 March 2010 plus one year gives 5
    // March 2011 at 00:00.
    const Case cases[] = {
        {k29February2012, 1, gmtDay(2013, 3, 1)},
        {k29February2012, 0, k29February2012},
        {k29February2012, 4, gmtDay(2016, 2, 29)},
        {k29February2012, -1, gmtDay(2011, 3, 1)},
        {k5March2010, 10, gmtDay(2020, 3, 5)},
        {gmtDay(2010, 12, 31), 1, gmtDay(2011, 12, 31)},
        {gmtDay(2010, 1, 1), -18, gmtDay(1992, 1, 1)},
        {k5March2010.addingSeconds(23.5 * 3600), 1, gmtDay(2011, 3, 5)}, // the result is midnight
    };
    for (const Case& c : cases)
        EXPECT_EQ(dates::gmtDateByAddingYears(c.from, c.years), c.expected)
            << dates::gmtStringWithProtocolFormat(c.from) << " + " << c.years;
}

TEST_P(DateExtensionsInZones, MovesADayBetweenTheDeviceZoneAndGmt) {
    // No zone is passed, so these are wall-clock times in the device zone. In Los Angeles, 23:30
    // on 5 March is already 07:30 on 6 March in GMT, so simply cutting the moment to a GMT day
    // would give the wrong date.
    const Date lateEvening = core::dateFromComponents({2010, 3, 5, 23, 30, 0});
    const Date earlyMorning = core::dateFromComponents({2010, 3, 5, 0, 1, 0});
    EXPECT_EQ(dates::dateByChangeLocalTimeZoneToTimeZoneNamed(lateEvening, std::string("GMT")), k5March2010);
    EXPECT_EQ(dates::dateByChangeLocalTimeZoneToTimeZoneNamed(earlyMorning, std::string("GMT")), k5March2010);
    // The opposite direction: the GMT day becomes midnight of the same calendar day in the device
    // zone, and converting that back must return the starting moment.
    const Date deviceMidnight = dates::dateByChangeTimeZoneToLocal(k5March2010, std::string("GMT"));
    EXPECT_EQ(core::dateComponents(deviceMidnight), (core::DateComponents{2010, 3, 5, 0, 0, 0}));
    EXPECT_EQ(dates::dateByChangeLocalTimeZoneToTimeZoneNamed(deviceMidnight, std::string("GMT")),
              k5March2010);
    // Without a zone argument the formatter uses the device zone, hence 00:00 in whichever zone
    // the parameter sets.
    EXPECT_EQ(dates::stringWithFormat(deviceMidnight, "dd.MM.yyyy HH:mm"), "05.03.2010 00:00");
}

INSTANTIATE_TEST_SUITE_P(DeviceZones, DateExtensionsInZones, ::testing::ValuesIn(kDeviceZones));

TEST(DateExtensions, ProtocolDatesIgnoreTheDeviceCalendar) {
    // Devices whose locale counts years in another calendar or writes other digits.
    for (const char* device : {"th_TH", "ar_SA", "fa_IR", "ru", "uk", "en_US_POSIX"}) {
        // Declared inside the loop so that one locale is undone before the next is applied.
        const loc::ScopedDeviceLocale scoped(device);
        EXPECT_EQ(dates::gmtDateFromStringWithProtocolFormat(std::string("05.03.2010")), k5March2010)
            << device;
        EXPECT_EQ(dates::gmtDateFromString(std::string("05.03.2010")), k5March2010) << device;
        EXPECT_EQ(dates::gmtStringWithProtocolFormat(k5March2010), "05.03.2010") << device;
    }
}

// Steps 37 days at a time through 220 years, about 2170 dates. As 37 is not a multiple of 7 and is
// longer than a month, the samples drift across weekdays and days of the month. The first mismatch
// ends the test instead of printing thousands.
TEST(DateExtensions, ProtocolTextIsTheSameAsRussianText) {
    // The stored form must stay byte for byte what the "ru" locale writes.
    for (Date d = gmtDay(1890, 1, 1); d < gmtDay(2110, 1, 1); d = d.addingSeconds(37 * kDay))
        ASSERT_EQ(dates::gmtStringWithProtocolFormat(d),
                  dates::gmtStringWithFormat(d, dates::kProtocolFormat));
}

TEST(DateExtensions, LongFormIsReadInTheDeviceLocale) {
    struct Case {
        const char* device;
        const char* text;
        std::optional<Date> day;
    };
    // Month names are accepted in the device's own language: the Russian text that parses under
    // "ru" is refused under en_US_POSIX.
    const Case cases[] = {
        {"ru", "05 марта 2010", k5March2010},
        {"uk", "05 березня 2010", k5March2010},
        {"en_US_POSIX", "05 March 2010", k5March2010},
        {"en_US_POSIX", "05 марта 2010", std::nullopt},
        {"ru", "5.03.2010", std::nullopt}, // nine characters: only the long form is tried
    };
    for (const Case& c : cases) {
        const loc::ScopedDeviceLocale scoped(c.device);
        EXPECT_EQ(dates::gmtDateFromString(std::string(c.text)), c.day) << c.device << ": " << c.text;
    }
    const loc::ScopedDeviceLocale ru("ru");
    // A caller can supply its own layout, and the slashed text is then read by that instead of the
    // long form.
    EXPECT_EQ(dates::gmtDateFromString(std::string("05/03/2010"), "dd/MM/yyyy"), k5March2010);
}

TEST(DateExtensions, GeneralOperationsTakeZoneAndLocale) {
    const core::ZoneName la = std::string("America/Los_Angeles");
    const core::LocaleName uk = std::string("uk");
    // Midnight GMT on 5 March is 16:00 on 4 March in Los Angeles, eight hours behind, so the day
    // number is "04".
    EXPECT_EQ(dates::dayNumberWithTimeZoneName(k5March2010, la, uk), "04");
    EXPECT_EQ(dates::monthNumberWithTimeZoneName(k5March2010, la, uk), "03");
    // The same shift crosses a year boundary: 1 January 2011 GMT is still 31 December 2010 there.
    EXPECT_EQ(dates::yearWithTimeZoneName(gmtDay(2011, 1, 1), la, uk), "2010");
    EXPECT_EQ(dates::monthNameGenitiveWithTimeZoneName(gmtDay(2010, 11, 20), la, uk), "листопада");
    // Moscow was three hours ahead of GMT on this date, which gives 03:00.
    EXPECT_EQ(dates::stringWithFormat(k5March2010, "dd.MM.yyyy HH:mm", std::string("Europe/Moscow"), uk),
              "05.03.2010 03:00");
    EXPECT_EQ(dates::dateFromString(std::nullopt, "dd.MM.yyyy", std::string("GMT"), uk), std::nullopt);
    // Reads the Los Angeles wall time back to the same moment, the inverse of the eight-hour shift
    // above.
    EXPECT_EQ(dates::dateFromString(std::string("04.03.2010 16:00"), "dd.MM.yyyy HH:mm", la, uk),
              k5March2010);
    // The calendar day is first taken in the source zone, 4 March in Los Angeles, and then becomes
    // midnight of that day in Vladivostok.
    EXPECT_EQ(dates::dateByChangeTimeZoneNamed(k5March2010, la, std::string("Asia/Vladivostok")),
              core::dateFromComponents({2010, 3, 4}, std::string("Asia/Vladivostok")));
}

} // namespace
