/*
 * Routes an attribute item to the block set for its kind, through double dispatch: visitItem calls
 * the item's acceptVisitor, which is handed this visitor to call back. The block's answer travels
 * back the same way as a std::any. Blocks can be set or replaced at any time before a visit, as
 * they are looked up on each call.
 */
#include "viewing/DocumentAttributeItemBlockVisitor.h"

#include "templates/core/AbsDocumentAttributeItem.h"
#include "templates/core/DocumentAttributeItem05.h"
#include "templates/core/DocumentAttributeItem1.h"
#include "templates/core/DocumentAttributeItem2.h"
#include "templates/core/DocumentAttributeItem3.h"

#include <stdexcept>

std::any DocumentAttributeItemBlockVisitor::visitItem(templates::AbsDocumentAttributeItem& item,
                                                      const std::any& context) {
    return item.acceptVisitor(*this, context);
}

std::any
DocumentAttributeItemBlockVisitor::visitDocumentAttributeItem1(templates::DocumentAttributeItem1& item,
                                                               const std::any& context) {
    // Calling an empty std::function would throw, hence the test. A caller can't tell an unset
    // block from one that returns an empty std::any.
    return visitItem1 ? visitItem1(item, context) : std::any{};
}

std::any
DocumentAttributeItemBlockVisitor::visitDocumentAttributeItem05(templates::DocumentAttributeItem05& item,
                                                                const std::any& context) {
    return visitItem05 ? visitItem05(item, context) : std::any{};
}

std::any
DocumentAttributeItemBlockVisitor::visitDocumentAttributeItem2(templates::DocumentAttributeItem2& item,
                                                               const std::any& context) {
    return visitItem2 ? visitItem2(item, context) : std::any{};
}

std::any
DocumentAttributeItemBlockVisitor::visitDocumentAttributeItem3(templates::DocumentAttributeItem3& item,
                                                               const std::any& context) {
    return visitItem3 ? visitItem3(item, context) : std::any{};
}

std::any DocumentAttributeItemBlockVisitor::visitDocumentAttributeGroup(templates::DocumentAttributeGroup&,
                                                                        const std::any&) {
    // Throwing makes the mistake visible; an empty answer would look just like an unset block.
    throw std::logic_error("a group reached a visitor of attribute rows");
}
