/*
 * Converts dates to and from text and moves calendar days between time zones, with the parsing,
 * formatting and calendar arithmetic left to the core date functions. The general functions pass
 * the caller's pattern, zone and locale straight through, and the gmt functions fill these in from
 * the constants below. Stored text is written and read with the same pattern, zone and locale, so
 * that a day survives the round trip. Nothing here keeps state between calls.
 */
#include "foundation/core/DateExtensions.h"

#include "platform/core/Locale.h"
#include "platform/core/Text.h"

namespace dates {
namespace {

const core::ZoneName kGmt = std::string(core::kGmtZoneName);
// The stored form is machine text: a fixed Gregorian locale with ASCII digits writes it exactly as
// "ru" does and reads it back the same on every device, whatever calendar the device uses.
const core::LocaleName kProtocolLocale = std::string(core::locale::kPosixLocale);
const core::LocaleName kRussian = std::string(kDisplayLocale);
// Two digits, a dot, two digits, a dot and four digits make 2+1+2+1+4 = 10. The number has to
// follow kProtocolFormat, because gmtDateFromString picks its pattern by it.
constexpr std::size_t kProtocolTextLength = 10;

} // namespace

std::optional<core::Date> dateFromString(const std::optional<std::string>& text, std::string_view format,
                                         const core::ZoneName& timeZoneName,
                                         const core::LocaleName& localeIdentifier) {
    // Only a missing text stops here; an empty one still goes to the parser.
    if (!text)
        return std::nullopt;
    return core::parseDate(*text, format, timeZoneName, localeIdentifier);
}

std::string stringWithFormat(core::Date date, std::string_view format, const core::ZoneName& timeZoneName,
                             const core::LocaleName& localeIdentifier) {
    return core::formatDate(date, format, timeZoneName, localeIdentifier);
}

std::string dayNumberWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                      const core::LocaleName& localeIdentifier) {
    return core::formatDate(date, "dd", timeZoneName, localeIdentifier);
}

std::string monthNumberWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                        const core::LocaleName& localeIdentifier) {
    return core::formatDate(date, "MM", timeZoneName, localeIdentifier);
}

std::string yearWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                 const core::LocaleName& localeIdentifier) {
    return core::formatDate(date, "yyyy", timeZoneName, localeIdentifier);
}

std::string monthNameGenitiveWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                              const core::LocaleName& localeIdentifier) {
    return core::formatDate(date, "MMMM", timeZoneName, localeIdentifier);
}

core::Date dateByChangeTimeZoneNamed(core::Date date, const core::ZoneName& sourceZone,
                                     const core::ZoneName& targetZone) {
    // The calendar day in the source zone, as its Gregorian fields rather than as "yyyy-MM-dd"
    // text: the same day, without a detour through the device locale's calendar.
    const core::DateComponents day = core::dateComponents(date, sourceZone);
    // Only year, month and day are passed on, so the time of day is dropped. For example, 10 March
    // 22:30 GMT is 11 March 01:30 in a source zone three hours ahead, and with GMT as the target
    // the result is 11 March 00:00 GMT.
    return core::dateFromComponents({day.year, day.month, day.day}, targetZone);
}

core::Date dateByChangeLocalTimeZoneToTimeZoneNamed(core::Date date, const core::ZoneName& targetZone) {
    return dateByChangeTimeZoneNamed(date, std::nullopt, targetZone);
}

core::Date dateByChangeTimeZoneToLocal(core::Date date, const core::ZoneName& sourceZone) {
    return dateByChangeTimeZoneNamed(date, sourceZone, std::nullopt);
}

std::optional<core::Date> gmtDateFromString(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    // The length alone picks the pattern, and a text that fails with one pattern is not tried with
    // the other. "01.02.2020" has ten characters and takes the protocol path.
    if (core::text::length(*text) == kProtocolTextLength)
        return gmtDateFromStringWithProtocolFormat(text);
    // The month is a word here, so the result depends on the device's locale, unlike the protocol
    // path.
    return core::parseDate(*text, kLongFormat, kGmt, std::nullopt);
}

std::optional<core::Date> gmtDateFromStringWithProtocolFormat(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return core::parseDate(*text, kProtocolFormat, kGmt, kProtocolLocale);
}

std::optional<core::Date> gmtDateFromString(const std::optional<std::string>& text, std::string_view format) {
    return dateFromString(text, format, kGmt, std::nullopt);
}

std::string gmtStringWithFormat(core::Date date, std::string_view format) {
    // The fixed locale keeps month names Russian whatever language the device uses.
    return core::formatDate(date, format, kGmt, kRussian);
}

std::string gmtStringWithFormat(core::Date date, std::string_view format, std::string_view language) {
    return core::formatDate(date, format, kGmt, std::string(language));
}

std::string gmtStringWithDefaultFormat(core::Date date) {
    // The default pattern has the same text as the protocol one but goes through the display
    // locale, so stored values belong to gmtStringWithProtocolFormat.
    return gmtStringWithFormat(date, kDefaultFormat);
}

std::string gmtStringWithProtocolFormat(core::Date date) {
    return core::formatDate(date, kProtocolFormat, kGmt, kProtocolLocale);
}

std::string gmtDayNumber(core::Date date) {
    return dayNumberWithTimeZoneName(date, kGmt, kRussian);
}

std::string gmtMonthNumber(core::Date date) {
    return monthNumberWithTimeZoneName(date, kGmt, kRussian);
}

std::string gmtYear(core::Date date) {
    return yearWithTimeZoneName(date, kGmt, kRussian);
}

std::string gmtMonthNameGenitive(core::Date date) {
    return monthNameGenitiveWithTimeZoneName(date, kGmt, kRussian);
}

core::Date gmtDateByAddingYears(core::Date date, int years) {
    const core::DateComponents day = core::dateComponents(date, kGmt);
    // The day is taken apart and rebuilt in the same zone, so only the year changes. 29 February
    // 2024 plus 1 gives the fields 2025, 2, 29, which dateFromComponents carries over to 1 March
    // 2025.
    return core::dateFromComponents({day.year + years, day.month, day.day}, kGmt);
}

std::string stringWithFormat(core::Date date, std::string_view format) {
    // With the device's zone, a date kept as midnight GMT can show another day: 1 May 00:00 GMT is
    // 30 April 19:00 in a zone five hours behind.
    return core::formatDate(date, format, std::nullopt, kRussian);
}

} // namespace dates
