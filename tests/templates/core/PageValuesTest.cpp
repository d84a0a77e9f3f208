/*
 * Checks the helpers that turn dates and multi-line text into the strings drawn on document pages.
 * Dates are read in GMT, and a missing value gives empty strings for dates but stays missing for
 * text.
 */
#include "templates/core/PageValues.h"

#include "templates/DescriptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace templates::page_values;
using template_tests::gmtDate;

using Boxes = std::array<std::string, 6>;

TEST(PageValues, DateDigitBoxesHoldDayMonthAndTheYearsLastTwoDigits) {
    // Day, month and year take two boxes each, zeros kept: 05.03.2014 fills 05, 03 and 14.
    EXPECT_EQ(dateDigitBoxes(gmtDate("05.03.2014")), (Boxes{"0", "5", "0", "3", "1", "4"}));
    EXPECT_EQ(dateDigitBoxes(gmtDate("04.03.2015")), (Boxes{"0", "4", "0", "3", "1", "5"}));
    EXPECT_EQ(dateDigitBoxes(gmtDate("31.12.1999")), (Boxes{"3", "1", "1", "2", "9", "9"}));
    EXPECT_EQ(dateDigitBoxes(std::nullopt), Boxes{});
}

TEST(PageValues, SplitDatesInGmtWithGenitiveMonthsOrMonthNumbers) {
    const auto named = splitDateWithMonthName(gmtDate("07.02.2005"));
    EXPECT_EQ(named.day, "07");
    EXPECT_EQ(named.month, "февраля");
    EXPECT_EQ(named.year, "2005");
    EXPECT_EQ(splitDateWithMonthName(gmtDate("01.05.2010")).month, "мая");
    const auto numbered = splitDateWithMonthNumber(gmtDate("07.02.2005"));
    EXPECT_EQ(numbered.day, "07");
    EXPECT_EQ(numbered.month, "02");
    EXPECT_EQ(numbered.year, "2005");
    const auto none = splitDateWithMonthName(std::nullopt);
    EXPECT_EQ(none.day + none.month + none.year, "");
}

TEST(PageValues, OneLineJoinsLinesWithSpaces) {
    EXPECT_EQ(oneLine("Очки;\nAT\nтолько"), "Очки; AT только");
    // The absent value passes through, so a caller can still tell it from an empty line.
    EXPECT_EQ(oneLine(std::nullopt), std::nullopt);
}

} // namespace
