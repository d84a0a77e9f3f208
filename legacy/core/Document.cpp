/*
 * Keeps one document's values in a flat vector of optional slots, addressed through the entity's
 * attribute tables. Access by name looks the attribute up, checks its kind and turns its table
 * entry into a slot; a caller holding the entry itself skips the lookup. Both setters refuse a
 * value of another kind before storing it, and the typed getters rely on that. The category test
 * and the date repair are built on these accessors.
 */
#include "legacy/core/Document.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace legacy {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Ties each attribute kind to the one variant alternative it may hold; this is what lets the typed
// getters call std::get without testing the type again.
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

// Only the address of the entity is kept, so the entity must outlive the document. All slots start
// empty, meaning every value is missing.
Document::Document(const EntityInfo& entity, std::int64_t primaryKey)
    : m_entity(&entity), m_primaryKey(primaryKey),
      m_values(LegacyEntities::documentAttributes().size() + entity.attributes.size()) {}

// Slots: the attributes of "Document" first, then the entity's, in table order.
std::size_t Document::slotOf(const AttributeInfo& attribute) const {
    // The entry is found by its address, not its name, so it must be a reference into the tables
    // themselves; a copy of an entry gives kNoSlot. With four shared attributes, the entity's
    // third own attribute gets slot 4 + 2 = 6.
    const auto base = LegacyEntities::documentAttributes();
    if (&attribute >= base.data() && &attribute < base.data() + base.size())
        return static_cast<std::size_t>(&attribute - base.data());
    const auto own = m_entity->attributes;
    if (!own.empty() && &attribute >= own.data() && &attribute < own.data() + own.size())
        return base.size() + static_cast<std::size_t>(&attribute - own.data());
    return kNoSlot;
}

// Throws std::logic_error for an unknown name or another kind, so callers can index m_values with
// the result unchecked.
std::size_t Document::checkedSlot(std::string_view attribute, std::optional<AttributeKind> kind) const {
    const AttributeInfo* info = LegacyEntities::attribute(*m_entity, attribute);
    if (!info || (kind && info->kind != *kind))
        throw std::logic_error("\"" + std::string(attribute) + "\" is no attribute of that kind in " +
                               std::string(m_entity->name));
    return slotOf(*info);
}

// Unlike the typed getters, this gives nullptr for an unknown name as well as for a missing value.
// The pointer leads into m_values and must not be used after that attribute is set again or the
// document is gone.
const LegacyValue* Document::value(std::string_view attribute) const {
    const AttributeInfo* info = LegacyEntities::attribute(*m_entity, attribute);
    if (!info)
        return nullptr;
    const auto& slot = m_values[slotOf(*info)];
    return slot ? &*slot : nullptr;
}

std::optional<std::string> Document::text(std::string_view attribute) const {
    const auto& slot = m_values[checkedSlot(attribute, AttributeKind::text)];
    return slot ? std::optional(std::get<std::string>(*slot)) : std::nullopt;
}

std::optional<core::Date> Document::date(std::string_view attribute) const {
    const auto& slot = m_values[checkedSlot(attribute, AttributeKind::date)];
    return slot ? std::optional(std::get<core::Date>(*slot)) : std::nullopt;
}

std::optional<std::int64_t> Document::number(std::string_view attribute) const {
    const auto& slot = m_values[checkedSlot(attribute, AttributeKind::number)];
    return slot ? std::optional(std::get<std::int64_t>(*slot)) : std::nullopt;
}

std::optional<LegacyImage> Document::image(std::string_view attribute) const {
    const auto& slot = m_values[checkedSlot(attribute, AttributeKind::image)];
    return slot ? std::optional(std::get<LegacyImage>(*slot)) : std::nullopt;
}

std::optional<bool> Document::synchronized() const {
    const auto flag = number("synchronized");
    return flag ? std::optional(*flag != 0) : std::nullopt;
}

void Document::setValue(std::string_view attribute, std::optional<LegacyValue> value) {
    const std::size_t slot = checkedSlot(attribute, std::nullopt);
    // The lookup can be dereferenced here because checkedSlot has already thrown for an unknown
    // name.
    if (value && !fitsKind(*value, LegacyEntities::attribute(*m_entity, attribute)->kind))
        throw std::logic_error("a value of another kind for \"" + std::string(attribute) + "\"");
    m_values[slot] = std::move(value);
}

// Both checks come before the assignment, so a throw leaves the stored value as it was.
void Document::setValue(const AttributeInfo& attribute, LegacyValue&& value) {
    const std::size_t slot = slotOf(attribute);
    if (slot == kNoSlot)
        throw std::logic_error("\"" + std::string(attribute.name) + "\" is no attribute of " +
                               std::string(m_entity->name));
    if (!fitsKind(value, attribute.kind))
        throw std::logic_error("a value of another kind for \"" + std::string(attribute.name) + "\"");
    m_values[slot] = std::move(value);
}

std::string Document::wrapCategoryString(std::string_view letter) {
    return "(" + std::string(letter) + ")";
}

bool Document::hasCategory(std::string_view letter) const {
    // The parentheses are part of the search, so "A" is found in "(A)(B)" but not in "(A1)(B)".
    // Missing categories count as not held.
    const auto categories = text("categories");
    return categories && categories->find(wrapCategoryString(letter)) != std::string::npos;
}

std::optional<core::Date> Document::repairedDate(std::optional<core::Date> date, const core::ZoneName& zone) {
    if (!date)
        return std::nullopt;
    // Without this early return, 86400 (2 January 1970, midnight GMT) seen five hours west of GMT
    // would show 1 January and be moved back to 0.
    if (std::fmod(date->secondsSince1970(), kSecondsPerDay) == 0.0)
        return date;
    // The day, month and year the device showed, taken as that day in GMT.
    const core::DateComponents shown = core::dateComponents(*date, zone);
    // For example, 79200 is 22:00 GMT on 1 January 1970; two hours east of GMT it shows 2 January,
    // so the result is 86400.
    return core::dateFromComponents({shown.year, shown.month, shown.day, 0, 0, 0},
                                    std::string(core::kGmtZoneName));
}

void Document::fixDatesInVer1_1(const core::ZoneName& zone) {
    // Each name in the list must be a date attribute, or date() throws. A missing date stays
    // missing.
    for (const auto attribute : m_entity->repairedDates)
        setValue(attribute, [&]() -> std::optional<LegacyValue> {
            const auto repaired = repairedDate(date(attribute), zone);
            return repaired ? std::optional<LegacyValue>(*repaired) : std::nullopt;
        }());
}

} // namespace legacy
