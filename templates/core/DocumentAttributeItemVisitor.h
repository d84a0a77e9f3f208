#pragma once

#include <any>

namespace templates {

class DocumentAttributeItem1;
class DocumentAttributeItem05;
class DocumentAttributeItem2;
class DocumentAttributeItem3;
class DocumentAttributeGroup;

// Dispatches on the class of a text-description item (AbsDocumentAttributeItem::acceptVisitor).
// Every item class has its own handler; one not overridden hands the item to the handler of its
// nearest base class (3 -> 2 -> 05 -> 1), so a visitor that handles single values and groups
// handles every item.
class DocumentAttributeItemVisitor {
public:
    virtual ~DocumentAttributeItemVisitor() = default;

    virtual std::any visitDocumentAttributeItem1(DocumentAttributeItem1& item, const std::any& context) = 0;
    virtual std::any visitDocumentAttributeItem05(DocumentAttributeItem05& item, const std::any& context);
    virtual std::any visitDocumentAttributeItem2(DocumentAttributeItem2& item, const std::any& context);
    virtual std::any visitDocumentAttributeItem3(DocumentAttributeItem3& item, const std::any& context);
    virtual std::any visitDocumentAttributeGroup(DocumentAttributeGroup& group, const std::any& context) = 0;
};

} // namespace templates
