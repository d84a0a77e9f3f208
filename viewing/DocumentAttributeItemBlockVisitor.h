#pragma once

#include "templates/core/DocumentAttributeItemVisitor.h"

#include <any>
#include <functional>
#include <memory>

namespace templates {
class AbsDocumentAttributeItem;
}

// A visitor of text-description items made of one block per item kind. An item is always handled
// by the block of its exact kind: an unset block answers nothing rather than passing the item to
// the block of a more general kind.
class DocumentAttributeItemBlockVisitor final : public templates::DocumentAttributeItemVisitor {
public:
    template <typename Item> using Block = std::function<std::any(Item& item, const std::any& context)>;

    Block<templates::DocumentAttributeItem05> visitItem05;
    Block<templates::DocumentAttributeItem1> visitItem1;
    Block<templates::DocumentAttributeItem2> visitItem2;
    Block<templates::DocumentAttributeItem3> visitItem3;

    // The item's own block's answer (nothing when unset).
    std::any visitItem(templates::AbsDocumentAttributeItem& item, const std::any& context);

    std::any visitDocumentAttributeItem1(templates::DocumentAttributeItem1& item,
                                         const std::any& context) override;
    std::any visitDocumentAttributeItem05(templates::DocumentAttributeItem05& item,
                                          const std::any& context) override;
    std::any visitDocumentAttributeItem2(templates::DocumentAttributeItem2& item,
                                         const std::any& context) override;
    std::any visitDocumentAttributeItem3(templates::DocumentAttributeItem3& item,
                                         const std::any& context) override;
    // Groups are not rows: a programming error when one reaches a row visitor.
    std::any visitDocumentAttributeGroup(templates::DocumentAttributeGroup& group,
                                         const std::any& context) override;
};
