#pragma once

#include "templates/core/DocumentAttributeGroup.h"
#include "templates/core/DocumentAttributeItem3.h"

#include <optional>
#include <string>
#include <vector>

class ZTLocalizedStrings;
namespace model {
class DPerson;
}

// The functions with which templates build and query text descriptions.
namespace templates {

using ItemPointer = AbsDocumentAttributeItem::Pointer;
using GroupPointer = std::shared_ptr<DocumentAttributeGroup>;
using OptionalString = std::optional<std::string>;

// The makers: a missing text becomes the empty string.
std::shared_ptr<DocumentAttributeItem1> DocumentAttributeItem1Make(const OptionalString& title,
                                                                   const OptionalString& value);
std::shared_ptr<DocumentAttributeItem05> DocumentAttributeItem05Make(const OptionalString& title1,
                                                                     const OptionalString& title2,
                                                                     const OptionalString& value1,
                                                                     const OptionalString& value2);
std::shared_ptr<DocumentAttributeItem2> DocumentAttributeItem2Make(const OptionalString& title1,
                                                                   const OptionalString& title2,
                                                                   const OptionalString& value1,
                                                                   const OptionalString& value2);
std::shared_ptr<DocumentAttributeItem3>
DocumentAttributeItem3Make(const OptionalString& title1, const OptionalString& title2,
                           const OptionalString& title3, const OptionalString& value1,
                           const OptionalString& value2, const OptionalString& value3);
GroupPointer DocumentAttributeGroupMake(const OptionalString& title, std::vector<ItemPointer> items);

// Serial and number side by side, titled "document.attribute.serial" and "document.attribute.number"
// from the table.
std::shared_ptr<DocumentAttributeItem05> SerialAndNumberAttributeItem(const OptionalString& serial,
                                                                      const OptionalString& number,
                                                                      const ZTLocalizedStrings& strings);
// The person's last, first and middle name; no person gives three empty values.
std::shared_ptr<DocumentAttributeItem3> PersonNameAttributeItem(const model::DPerson* person,
                                                                const ZTLocalizedStrings& strings);

// The items that are not empty, order kept.
std::vector<ItemPointer> AttributeItemsNotEmpty(const std::vector<ItemPointer>& items);
// The widest title over the items that are not empty; 0 when there is none.
float AttributeItemsMaxTitleWidth(const std::vector<ItemPointer>& items,
                                  const AbsDocumentAttributeItem::TitleWidthBlock& block, bool notEmpty);
// Every item's splitItem, flattened in order.
std::vector<ItemPointer> AttributeItemsSplit(const std::vector<ItemPointer>& items);

// The same item, marked as one whose text the user may select and copy in its cell.
template <typename Item> std::shared_ptr<Item> CopyResponderAttributeItem(std::shared_ptr<Item> item) {
    item->setCanBecomeCopyResponder(true);
    return item;
}
// The same item, its copy text rewritten by the block.
template <typename Item>
std::shared_ptr<Item> AttributeItemWithCopyTransform(std::shared_ptr<Item> item,
                                                     AbsDocumentAttributeItem::CopyTransform transform) {
    item->setTransformCopyToPasteboardValue(std::move(transform));
    return item;
}

} // namespace templates
