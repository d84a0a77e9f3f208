/*
 * Converts a card's month and year to and from stored JSON and turns them into display text.
 * Storing, hashing and comparing go through the shared stored helpers, which are given the whole
 * object, while the two text methods work on the fields directly. Both text methods rely on one
 * range check, so a stored month outside the year comes out blank instead of as a wrong month.
 */
#include "model/documents/DBCValidThru.h"

#include "model/documents/StoredFields.h"
#include "platform/core/Dates.h"

namespace model {

core::Result<DBCValidThru> DBCValidThru::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DBCValidThru>(dictionary);
}

nlohmann::json DBCValidThru::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DBCValidThru::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DBCValidThru& a, const DBCValidThru& b) {
    return stored::equalValues(a, b);
}

namespace {

constexpr long long kMonthsInYear = 12;

// Months count from zero: 0 and 11 pass, -1 and 12 fail. An unset month fails too, so callers may
// dereference after a true result.
bool isMonth(const std::optional<long long>& month) {
    return month && *month >= 0 && *month < kMonthsInYear;
}

} // namespace

std::string DBCValidThru::toString() const {
    if (!m_month && !m_year)
        return {};
    std::string monthPart;
    if (isMonth(m_month)) {
        // Month 2 becomes "3" here, then "03".
        monthPart = std::to_string(*m_month + 1);
        if (monthPart.size() == 1)
            monthPart.insert(0, "0");
    }
    // The first two digits go; a year of two digits or fewer leaves nothing rather than failing.
    std::string yearPart;
    if (m_year) {
        // 2016 gives "16".
        const std::string digits = std::to_string(*m_year);
        if (digits.size() > 2)
            yearPart = digits.substr(2);
    }
    return monthPart + "/" + yearPart;
}

std::string DBCValidThru::monthNameWithLanguage(std::string_view language) const {
    if (!isMonth(m_month))
        return {};
    const auto names = core::monthNames(std::string(language), core::MonthNameStyle::standalone);
    const auto index = static_cast<std::size_t>(*m_month);
    return index < names.size() ? names[index] : std::string();
}

} // namespace model
