#pragma once

#include "platform/core/Dates.h"

#include <optional>
#include <string>
#include <string_view>

// Dates of documents are calendar days kept as midnight GMT and stored as "dd.MM.yyyy" text, so
// that a day never shifts with the device's time zone. The general operations take an explicit
// pattern, zone and locale (nullopt: the device's); the gmt... operations are the fixed forms the
// rest of the program calls. Every call makes its own formatter.
namespace dates {

// Protocol format of every stored date, and the default display format.
inline constexpr const char* kProtocolFormat = "dd.MM.yyyy";
inline constexpr const char* kDefaultFormat = "dd.MM.yyyy";
// The long form accepted on input.
inline constexpr const char* kLongFormat = "dd MMMM yyyy";
// The display locale when no document language is given.
inline constexpr const char* kDisplayLocale = "ru";

// --- General operations ----------------------------------------------------------------------

// Parsed strictly; nullopt for a missing text or one that does not match.
std::optional<core::Date> dateFromString(const std::optional<std::string>& text, std::string_view format,
                                         const core::ZoneName& timeZoneName,
                                         const core::LocaleName& localeIdentifier);
std::string stringWithFormat(core::Date date, std::string_view format, const core::ZoneName& timeZoneName,
                             const core::LocaleName& localeIdentifier);

// "dd", "MM", "yyyy" and "MMMM" (the genitive month name in ru and uk) as text.
std::string dayNumberWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                      const core::LocaleName& localeIdentifier);
std::string monthNumberWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                        const core::LocaleName& localeIdentifier);
std::string yearWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                 const core::LocaleName& localeIdentifier);
std::string monthNameGenitiveWithTimeZoneName(core::Date date, const core::ZoneName& timeZoneName,
                                              const core::LocaleName& localeIdentifier);

// Midnight, in the target zone, of the calendar day the date falls on in the source zone
// (nullopt: the device zone).
core::Date dateByChangeTimeZoneNamed(core::Date date, const core::ZoneName& sourceZone,
                                     const core::ZoneName& targetZone);
core::Date dateByChangeLocalTimeZoneToTimeZoneNamed(core::Date date, const core::ZoneName& targetZone);
core::Date dateByChangeTimeZoneToLocal(core::Date date, const core::ZoneName& sourceZone);

// --- Fixed GMT forms -------------------------------------------------------------------------

// nullopt for a missing or empty text; a text of exactly 10 characters is read as the protocol
// format, any other as "dd MMMM yyyy" in the device's locale; GMT.
std::optional<core::Date> gmtDateFromString(const std::optional<std::string>& text);
// The protocol format, in GMT, read with the same fixed Gregorian locale it is written with.
std::optional<core::Date> gmtDateFromStringWithProtocolFormat(const std::optional<std::string>& text);
// Any format in GMT, the device's locale.
std::optional<core::Date> gmtDateFromString(const std::optional<std::string>& text, std::string_view format);

// In GMT, locale "ru" or the document language.
std::string gmtStringWithFormat(core::Date date, std::string_view format);
std::string gmtStringWithFormat(core::Date date, std::string_view format, std::string_view language);
std::string gmtStringWithDefaultFormat(core::Date date);
// The stored form "dd.MM.yyyy" in GMT.
std::string gmtStringWithProtocolFormat(core::Date date);
std::string gmtDayNumber(core::Date date);
std::string gmtMonthNumber(core::Date date);
std::string gmtYear(core::Date date);
std::string gmtMonthNameGenitive(core::Date date);

// Midnight GMT of the date's GMT day, `years` later (or earlier); 29 February rolls to 1 March in
// a common year. The day is read in GMT, so a device west of GMT does not get the day before.
core::Date gmtDateByAddingYears(core::Date date, int years);

// In the device's zone, locale "ru".
std::string stringWithFormat(core::Date date, std::string_view format);

} // namespace dates
