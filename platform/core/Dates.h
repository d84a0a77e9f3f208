#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A moment in time: seconds since 1970-01-01 00:00 GMT.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : m_seconds(secondsSince1970) {}

    // "Now" from the wall clock (which tests may fix).
    static Date now();

    constexpr double secondsSince1970() const { return m_seconds; }
    constexpr Date addingSeconds(double seconds) const { return Date(m_seconds + seconds); }
    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    double m_seconds{0.0};
};

// Time zones are named as ICU knows them: "GMT", any Olson name ("Europe/Moscow"); nullopt means
// the device zone (core::locale). An unknown name behaves as GMT.
// Locales are identifiers such as "ru", "uk", "en_US_POSIX"; nullopt means the device locale.
using ZoneName = std::optional<std::string>;
using LocaleName = std::optional<std::string>;

inline constexpr const char* kGmtZoneName = "GMT";

// The moment formatted with an ICU pattern ("dd.MM.yyyy", "dd MMMM yyyy", ...). In "MMMM" next to
// a day, Russian and Ukrainian give the genitive month name; "LLLL" gives the stand-alone one.
std::string formatDate(Date date, std::string_view pattern, const ZoneName& zone = std::nullopt,
                       const LocaleName& locale = std::nullopt);

// Strict parse: the whole text must match the pattern, fields in range (no 31.02), else nullopt.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern,
                              const ZoneName& zone = std::nullopt, const LocaleName& locale = std::nullopt);

// Gregorian calendar fields of a moment in a zone.
struct DateComponents {
    int year{1970};
    int month{1}; // 1-12
    int day{1};
    int hour{0};
    int minute{0};
    int second{0};
    friend constexpr bool operator==(const DateComponents&, const DateComponents&) = default;
};

DateComponents dateComponents(Date date, const ZoneName& zone = std::nullopt);
// The moment of the components in a zone; out-of-range fields roll over as the calendar does
// (29 February of a common year is 1 March, month 13 is January of the next year).
Date dateFromComponents(const DateComponents& components, const ZoneName& zone = std::nullopt);

// The year of today in the device zone.
int currentYear();

enum class MonthNameStyle {
    standalone, // nominative in ru and uk, as a picker or a heading shows it
    format,     // the form used next to a day: genitive in ru and uk
};
// The twelve wide month names of a locale, January first.
std::vector<std::string> monthNames(const LocaleName& locale, MonthNameStyle style);

// The locale's pattern for a skeleton of fields ("yMMMMd" gives "d MMMM y 'г'." in ru and
// "MMMM d, y" in en), as ICU's pattern generator answers it; the skeleton itself on failure.
std::string bestDatePattern(std::string_view skeleton, const LocaleName& locale = std::nullopt);

// Whether ICU knows the zone name.
bool isKnownTimeZone(std::string_view zoneName);

} // namespace core
