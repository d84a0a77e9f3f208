/*
 * Supplies the fallback handlers, which pass the item and context unchanged to the handler of the
 * item's direct base class and return its answer.
 */
#include "templates/core/DocumentAttributeItemVisitor.h"

#include "templates/core/DocumentAttributeItem3.h"

namespace templates {

std::any DocumentAttributeItemVisitor::visitDocumentAttributeItem05(DocumentAttributeItem05& item,
                                                                    const std::any& context) {
    return visitDocumentAttributeItem1(item, context);
}

std::any DocumentAttributeItemVisitor::visitDocumentAttributeItem2(DocumentAttributeItem2& item,
                                                                   const std::any& context) {
    return visitDocumentAttributeItem05(item, context);
}

// The call is virtual, so a visitor that overrides only the 05 handler receives this item there,
// still with its own isEmpty and splitItem.
std::any DocumentAttributeItemVisitor::visitDocumentAttributeItem3(DocumentAttributeItem3& item,
                                                                   const std::any& context) {
    return visitDocumentAttributeItem2(item, context);
}

} // namespace templates
