#pragma once

#include "legacy/core/LegacyEntities.h"
#include "legacy/core/LegacyValue.h"
#include "platform/core/Dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace legacy {

// One document of the older release as read from its store: the entity (one of the twelve), the
// four attributes every document has, and the entity's own attributes by name. Every value may be
// missing. A plain value: copying a document copies every attribute, `categories` included.
//
// Attribute names and kinds are those of LegacyEntities; asking for a name the entity does not
// have, or for the wrong kind, is a programmer error.
class Document final {
public:
    Document(const EntityInfo& entity, std::int64_t primaryKey);

    const EntityInfo& entity() const { return *m_entity; }
    std::string_view entityName() const { return m_entity->name; }
    // The row's Z_PK: the tie-break of the order, and a stable name in reports.
    std::int64_t primaryKey() const { return m_primaryKey; }

    std::optional<std::string> name() const { return text("name"); }
    std::optional<std::int64_t> position() const { return number("position"); }
    // Creation time in whole seconds since 1970: the document's identity and the key of its scans.
    std::optional<std::int64_t> timestamp() const { return number("timestamp"); }
    std::optional<bool> synchronized() const;

    std::optional<std::string> text(std::string_view attribute) const;
    std::optional<core::Date> date(std::string_view attribute) const;
    std::optional<std::int64_t> number(std::string_view attribute) const;
    std::optional<LegacyImage> image(std::string_view attribute) const;
    const LegacyValue* value(std::string_view attribute) const;
    // nullopt removes the value.
    void setValue(std::string_view attribute, std::optional<LegacyValue> value);
    // With the attribute's entry of the entity table (a reader's hot path: no lookup by name).
    void setValue(const AttributeInfo& attribute, LegacyValue&& value);

    // Driving licence categories: `categories` holds one mark "(X)" per category held, in any order.
    bool hasCategory(std::string_view letter) const;
    bool hasCategoryA() const { return hasCategory("A"); }
    bool hasCategoryB() const { return hasCategory("B"); }
    bool hasCategoryC() const { return hasCategory("C"); }
    bool hasCategoryD() const { return hasCategory("D"); }
    bool hasCategoryE() const { return hasCategory("E"); }
    static std::string wrapCategoryString(std::string_view letter);

    // The version 1.1 date repair, on the values in memory: each date of the entity's repair list
    // is moved to midnight GMT of the calendar day it shows in `zone` (nullopt: the device zone).
    // A date already at midnight GMT stays, so repairing twice equals repairing once and a store
    // repaired on a phone west of GMT does not move a day back.
    void fixDatesInVer1_1(const core::ZoneName& zone = std::nullopt);
    static std::optional<core::Date> repairedDate(std::optional<core::Date> date,
                                                  const core::ZoneName& zone = std::nullopt);

    friend bool operator==(const Document& a, const Document& b) {
        return a.m_entity == b.m_entity && a.m_primaryKey == b.m_primaryKey && a.m_values == b.m_values;
    }

private:
    // The slot of an attribute of the entity or of "Document"; kNoSlot for any other. Not an
    // optional: one came back through memory, flag and index stored apart and loaded as one word,
    // a stall at every value the store reader set (4 % of its time).
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t slotOf(const AttributeInfo& attribute) const;
    // The slot of a named attribute of the kind (any kind: nullopt); a programmer error otherwise.
    std::size_t checkedSlot(std::string_view attribute, std::optional<AttributeKind> kind) const;

    const EntityInfo* m_entity;
    std::int64_t m_primaryKey{0};
    std::vector<std::optional<LegacyValue>> m_values; // one slot per attribute of the entity
};

} // namespace legacy
