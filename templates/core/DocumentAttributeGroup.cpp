/*
 * Implements a titled list of items that is itself an item, so groups can nest. Measuring and
 * splitting hand the item list to the shared list functions, which call back into each item.
 */
#include "templates/core/DocumentAttributeGroup.h"

#include "templates/core/DocumentAttributeFunctions.h"
#include "templates/core/DocumentAttributeItemVisitor.h"

namespace templates {

std::shared_ptr<DocumentAttributeGroup> DocumentAttributeGroup::create(std::optional<std::string> title,
                                                                       std::vector<Pointer> items) {
    return std::shared_ptr<DocumentAttributeGroup>(
        new DocumentAttributeGroup(std::move(title), std::move(items)));
}

DocumentAttributeGroup::DocumentAttributeGroup(std::optional<std::string> title, std::vector<Pointer> items)
    : m_title(title.value_or("")), m_items(std::move(items)) {}

std::any DocumentAttributeGroup::acceptVisitor(DocumentAttributeItemVisitor& visitor,
                                               const std::any& context) {
    return visitor.visitDocumentAttributeGroup(*this, context);
}

// A title alone does not count: a group is empty when each of its items is null or empty.
bool DocumentAttributeGroup::isEmpty() const {
    return notEmptyItems().empty();
}

float DocumentAttributeGroup::maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const {
    return AttributeItemsMaxTitleWidth(m_items, block, notEmpty);
}

// Returns one new group with the same title and the split items inside, leaving this group
// unchanged.
std::vector<AbsDocumentAttributeItem::Pointer> DocumentAttributeGroup::splitItem() {
    return {DocumentAttributeGroup::create(m_title, AttributeItemsSplit(m_items))};
}

const std::vector<AbsDocumentAttributeItem::Pointer>& DocumentAttributeGroup::notEmptyItems() const {
    // Filters once, even with concurrent callers, and keeps the result; an item that becomes
    // filled or empty later is not noticed.
    std::call_once(m_notEmptyOnce, [this] { m_notEmptyItems = AttributeItemsNotEmpty(m_items); });
    return m_notEmptyItems;
}

} // namespace templates
