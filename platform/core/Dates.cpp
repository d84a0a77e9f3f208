/*
 * Formats, parses and takes apart moments through ICU. Each call builds its own formatter or
 * calendar, so calls share no ICU object and need no lock. ICU counts milliseconds where Date
 * counts seconds, so values are scaled by 1000 on the way in and out. When an ICU object cannot be
 * made, the caller gets an empty or default result, or the skeleton itself for a pattern, and no
 * error.
 */
#include "platform/core/Dates.h"

#include "platform/core/Clock.h"
#include "platform/core/Locale.h"

#include <memory>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace core {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::unique_ptr<icu::TimeZone> zoneOf(const ZoneName& zone) {
    const std::string name = zone ? *zone : locale::deviceTimeZoneName();
    // For a name it does not know, createTimeZone answers a zone that behaves as GMT, not null, so
    // the callers use the result unchecked.
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(unicodeOf(name)));
}

icu::Locale localeOf(const LocaleName& locale) {
    const std::string name = locale ? *locale : locale::deviceLocaleIdentifier();
    return icu::Locale(name.c_str());
}

// A fresh formatter for one use: pattern, locale and zone set, nothing cached.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(std::string_view pattern, const ZoneName& zone,
                                                     const LocaleName& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(unicodeOf(pattern), localeOf(locale), status);
    if (U_FAILURE(status))
        return nullptr;
    // The formatter takes ownership of the zone, hence release(); keeping the unique_ptr would
    // delete it twice.
    formatter->adoptTimeZone(zoneOf(zone).release());
    return formatter;
}

std::unique_ptr<icu::GregorianCalendar> makeCalendar(const ZoneName& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // As with the formatter, the calendar owns the zone from here on.
    auto calendar = std::make_unique<icu::GregorianCalendar>(zoneOf(zone).release(), status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

std::string utf8Of(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

Date Date::now() {
    return Date(WallClock::now());
}

std::string formatDate(Date date, std::string_view pattern, const ZoneName& zone, const LocaleName& locale) {
    const auto formatter = makeFormatter(pattern, zone, locale);
    if (!formatter)
        return {};
    icu::UnicodeString out;
    formatter->format(date.secondsSince1970() * kMillisecondsPerSecond, out);
    return utf8Of(out);
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern, const ZoneName& zone,
                              const LocaleName& locale) {
    const auto formatter = makeFormatter(pattern, zone, locale);
    if (!formatter)
        return std::nullopt;
    // ICU is lenient by default and would roll 31.02 over into March instead of refusing it.
    formatter->setLenient(false);
    const icu::UnicodeString input = unicodeOf(text);
    icu::ParsePosition position(0);
    const UDate parsed = formatter->parse(input, position);
    // The error index catches text that does not match; the end position catches text left over.
    // With "dd.MM.yyyy", "01.02.2024x" parses without error but stops at 10 of 11 characters, and
    // is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return Date(parsed / kMillisecondsPerSecond);
}

DateComponents dateComponents(Date date, const ZoneName& zone) {
    const auto calendar = makeCalendar(zone);
    if (!calendar)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date.secondsSince1970() * kMillisecondsPerSecond, status);
    const auto field = [&](UCalendarDateFields f) { return calendar->get(f, status); };
    DateComponents c;
    // The extended year runs on through zero without an era: 1 BC is 0 here, where the plain year
    // field would say 1.
    c.year = field(UCAL_EXTENDED_YEAR);
    // ICU counts months from 0, DateComponents from 1; dateFromComponents() takes the 1 off again.
    c.month = field(UCAL_MONTH) + 1;
    c.day = field(UCAL_DATE);
    c.hour = field(UCAL_HOUR_OF_DAY);
    c.minute = field(UCAL_MINUTE);
    c.second = field(UCAL_SECOND);
    return c;
}

Date dateFromComponents(const DateComponents& components, const ZoneName& zone) {
    const auto calendar = makeCalendar(zone);
    if (!calendar)
        return {};
    // Stated outright because the rolling over of out-of-range fields rests on it: 31 April
    // becomes 1 May.
    calendar->setLenient(true);
    // A new calendar holds the present moment. Without clearing, its milliseconds would stay in
    // the result and equal components would give different dates.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, components.year);
    calendar->set(UCAL_MONTH, components.month - 1);
    calendar->set(UCAL_DATE, components.day);
    calendar->set(UCAL_HOUR_OF_DAY, components.hour);
    calendar->set(UCAL_MINUTE, components.minute);
    calendar->set(UCAL_SECOND, components.second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate ms = calendar->getTime(status);
    return Date(ms / kMillisecondsPerSecond);
}

int currentYear() {
    return dateComponents(Date::now()).year;
}

std::vector<std::string> monthNames(const LocaleName& locale, MonthNameStyle style) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(localeOf(locale), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    // The array belongs to `symbols`, so the names are copied out before it goes.
    const icu::UnicodeString* names =
        symbols.getMonths(count,
                          style == MonthNameStyle::standalone ? icu::DateFormatSymbols::STANDALONE
                                                              : icu::DateFormatSymbols::FORMAT,
                          icu::DateFormatSymbols::WIDE);
    std::vector<std::string> out;
    // ICU has calendars with thirteen months, so the count is capped at the twelve callers expect.
    for (int32_t k = 0; k < count && k < 12; ++k)
        out.push_back(utf8Of(names[k]));
    return out;
}

std::string bestDatePattern(std::string_view skeleton, const LocaleName& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(localeOf(locale), status));
    // A skeleton is made of pattern letters, so as a fallback it still formats, only without
    // separators: "yMMMMd" gives "2024February1".
    if (U_FAILURE(status))
        return std::string(skeleton);
    const icu::UnicodeString pattern = generator->getBestPattern(unicodeOf(skeleton), status);
    return U_FAILURE(status) ? std::string(skeleton) : utf8Of(pattern);
}

bool isKnownTimeZone(std::string_view zoneName) {
    // An unknown name still yields a zone, but one with ICU's reserved unknown id, so the id is
    // what tells. "GMT" keeps its own id and counts as known.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicodeOf(zoneName)));
    icu::UnicodeString id;
    zone->getID(id);
    return id != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}

} // namespace core
