/*
 * Keeps the attribute values of one legacy record, typed by its entity's attribute specs. setValue
 * stores a value only if it fits the attribute's kind, so the typed getters can unpack it once
 * checkedAttribute has confirmed that kind. An unset attribute has no map entry and reads as
 * nullopt. The date repair goes through the same getter and setter.
 */
#include "legacy/Document.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace legacy {
namespace {

constexpr double kSecondsPerDay = 86400.0;

bool fitsKind(const LegacyValue& value, AttributeKind kind) {
    switch (kind) {
    case AttributeKind::text:
        return std::holds_alternative<std::string>(value);
    case AttributeKind::date:
        return std::holds_alternative<core::Date>(value);
    case AttributeKind::number:
        return std::holds_alternative<std::int64_t>(value);
    case AttributeKind::image:
        return std::holds_alternative<LegacyImage>(value);
    }
    return false;
}

} // namespace

// Keeps a pointer to the entity, which must outlive the document.
Document::Document(const EntitySpec& entity, std::int64_t primaryKey)
    : m_entity(&entity), m_primaryKey(primaryKey) {}

// Throws for an unknown name as well as for another kind, so a misspelt attribute fails even when
// nothing is stored under it.
const AttributeSpec& Document::checkedAttribute(std::string_view attribute, AttributeKind kind) const {
    const AttributeSpec* spec = LegacyEntities::attribute(*m_entity, attribute);
    if (!spec || spec->kind != kind)
        throw std::logic_error("\"" + std::string(attribute) + "\" is no attribute of that kind in " +
                               std::string(m_entity->name));
    return *spec;
}

// Unlike the typed getters this checks no name: an unknown attribute gives null, like an unset
// one. The pointer leads into m_values, so use it before the next setValue.
const LegacyValue* Document::value(std::string_view attribute) const {
    const auto found = m_values.find(attribute);
    return found == m_values.end() ? nullptr : &found->second;
}

std::optional<std::string> Document::text(std::string_view attribute) const {
    checkedAttribute(attribute, AttributeKind::text);
    const LegacyValue* found = value(attribute);
    return found ? std::optional(std::get<std::string>(*found)) : std::nullopt;
}

std::optional<core::Date> Document::date(std::string_view attribute) const {
    checkedAttribute(attribute, AttributeKind::date);
    const LegacyValue* found = value(attribute);
    return found ? std::optional(std::get<core::Date>(*found)) : std::nullopt;
}

std::optional<std::int64_t> Document::number(std::string_view attribute) const {
    checkedAttribute(attribute, AttributeKind::number);
    const LegacyValue* found = value(attribute);
    return found ? std::optional(std::get<std::int64_t>(*found)) : std::nullopt;
}

std::optional<LegacyImage> Document::image(std::string_view attribute) const {
    checkedAttribute(attribute, AttributeKind::image);
    const LegacyValue* found = value(attribute);
    return found ? std::optional(std::get<LegacyImage>(*found)) : std::nullopt;
}

// Unset stays distinct from false: nullopt without a value, false for 0, true for any other
// number.
std::optional<bool> Document::synchronized() const {
    const auto flag = number("synchronized");
    return flag ? std::optional(*flag != 0) : std::nullopt;
}

void Document::setValue(std::string_view attribute, std::optional<LegacyValue> value) {
    const AttributeSpec* spec = LegacyEntities::attribute(*m_entity, attribute);
    if (!spec)
        throw std::logic_error("\"" + std::string(attribute) + "\" is no attribute of " +
                               std::string(m_entity->name));
    // Clearing comes after the name check, so an unknown name throws here too.
    if (!value) {
        m_values.erase(std::string(attribute));
        return;
    }
    if (!fitsKind(*value, spec->kind))
        throw std::logic_error("a value of another kind for \"" + std::string(attribute) + "\"");
    m_values.insert_or_assign(std::string(attribute), std::move(*value));
}

// The parentheses mark where a category ends: a search for "(A)" does not match inside "(AB)", as
// a bare "A" would.
std::string Document::wrapCategoryString(std::string_view letter) {
    return "(" + std::string(letter) + ")";
}

bool Document::hasCategory(std::string_view letter) const {
    const auto categories = text("categories");
    return categories && categories->find(wrapCategoryString(letter)) != std::string::npos;
}

std::optional<core::Date> Document::repairedDate(std::optional<core::Date> date, const core::ZoneName& zone) {
    if (!date)
        return std::nullopt;
    // A whole number of days since 1970 is already midnight GMT, so a repaired date passes through
    // unchanged and the repair can run twice.
    if (std::fmod(date->secondsSince1970(), kSecondsPerDay) == 0.0)
        return date;
    // The day, month and year the device showed, taken as that day in GMT.
    const core::DateComponents shown = core::dateComponents(*date, zone);
    // With a zone three hours ahead of GMT, 75600 (21:00 GMT on 1 January 1970) shows as 2 January
    // and becomes 86400.
    return core::dateFromComponents({shown.year, shown.month, shown.day, 0, 0, 0},
                                    std::string(core::kGmtZoneName));
}

void Document::fixDatesInVer1_1(const core::ZoneName& zone) {
    for (const auto attribute : m_entity->repairedDates)
        setValue(attribute, [&]() -> std::optional<LegacyValue> {
            // An unset date comes back as nullopt and stays unset.
            const auto repaired = repairedDate(date(attribute), zone);
            return repaired ? std::optional<LegacyValue>(*repaired) : std::nullopt;
        }());
}

} // namespace legacy
