#pragma once

#include "legacy/core/LegacyPasswords.h"

#include <optional>
#include <span>
#include <string_view>

namespace legacy {

// The entities of the older release's data model: the parent "Document" and the twelve document
// entities below it, each with its attributes and their kinds, as a table. The model resource
// itself (which transformer served which attribute) is not known; the store reader finds the
// encoding of each stored value by trying (see CoreDataStoreReader).
enum class AttributeKind { text, date, image, number };

struct AttributeInfo {
    std::string_view name;
    AttributeKind kind;
};

struct EntityInfo {
    std::string_view name;
    std::span<const AttributeInfo> attributes; // its own, after the four of "Document"
    // The date attributes the version 1.1 repair touches, in its order (empty: no repair).
    std::span<const std::string_view> repairedDates;
    // The password of the entity's own transformer classes; nullopt: only the empty one.
    std::optional<PasswordFamily> password;
};

class LegacyEntities final {
public:
    LegacyEntities() = delete;

    static constexpr std::string_view kDocumentEntity{"Document"};
    // "name" (text), "position" (number), "timestamp" (number), "synchronized" (number, a flag).
    static std::span<const AttributeInfo> documentAttributes();
    // The twelve, in the order of the table of the older release's model.
    static std::span<const EntityInfo> entities();
    static const EntityInfo* find(std::string_view entityName);
    // The attribute of the entity or of "Document"; nullptr when it has none of that name.
    static const AttributeInfo* attribute(const EntityInfo& entity, std::string_view attributeName);
};

} // namespace legacy
