/*
 * Makes the items and groups of a text description and answers questions about lists of them. The
 * makers replace missing texts with empty strings before creating an item, and the two ready-made
 * items for serial and number and for a person's name build on those makers. The list functions
 * accept null entries and skip them. Groups call these same functions for their own items, so
 * filtering, measuring and splitting reach down through nested groups.
 */
#include "templates/core/DocumentAttributeFunctions.h"

#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DPerson.h"

#include <algorithm>

namespace templates {

namespace {

std::string orEmpty(const OptionalString& text) {
    return text.value_or("");
}

} // namespace

// Title and value are each wrapped in a list of one, the same shape the wider items use with two
// or three entries, where a title and its value share an index.
std::shared_ptr<DocumentAttributeItem1> DocumentAttributeItem1Make(const OptionalString& title,
                                                                   const OptionalString& value) {
    return DocumentAttributeItem1::create({orEmpty(title)}, {orEmpty(value)});
}

std::shared_ptr<DocumentAttributeItem05> DocumentAttributeItem05Make(const OptionalString& title1,
                                                                     const OptionalString& title2,
                                                                     const OptionalString& value1,
                                                                     const OptionalString& value2) {
    return DocumentAttributeItem05::create({orEmpty(title1), orEmpty(title2)},
                                           {orEmpty(value1), orEmpty(value2)});
}

std::shared_ptr<DocumentAttributeItem2> DocumentAttributeItem2Make(const OptionalString& title1,
                                                                   const OptionalString& title2,
                                                                   const OptionalString& value1,
                                                                   const OptionalString& value2) {
    return DocumentAttributeItem2::create({orEmpty(title1), orEmpty(title2)},
                                          {orEmpty(value1), orEmpty(value2)});
}

std::shared_ptr<DocumentAttributeItem3>
DocumentAttributeItem3Make(const OptionalString& title1, const OptionalString& title2,
                           const OptionalString& title3, const OptionalString& value1,
                           const OptionalString& value2, const OptionalString& value3) {
    return DocumentAttributeItem3::create({orEmpty(title1), orEmpty(title2), orEmpty(title3)},
                                          {orEmpty(value1), orEmpty(value2), orEmpty(value3)});
}

// The items are taken by value and moved into the group, so a caller that no longer needs its
// vector should pass it with std::move to avoid a copy.
GroupPointer DocumentAttributeGroupMake(const OptionalString& title, std::vector<ItemPointer> items) {
    return DocumentAttributeGroup::create(orEmpty(title), std::move(items));
}

std::shared_ptr<DocumentAttributeItem05> SerialAndNumberAttributeItem(const OptionalString& serial,
                                                                      const OptionalString& number,
                                                                      const ZTLocalizedStrings& strings) {
    return DocumentAttributeItem05Make(strings.stringWithKey("document.attribute.serial"),
                                       strings.stringWithKey("document.attribute.number"), serial, number);
}

// Titles and values must keep the same order of last, first and middle name, since they are
// matched by position.
std::shared_ptr<DocumentAttributeItem3> PersonNameAttributeItem(const model::DPerson* person,
                                                                const ZTLocalizedStrings& strings) {
    return DocumentAttributeItem3Make(strings.stringWithKey("document.attribute.person.name.last.1"),
                                      strings.stringWithKey("document.attribute.person.name.first.1"),
                                      strings.stringWithKey("document.attribute.person.name.middle.1"),
                                      person ? person->lastName() : std::nullopt,
                                      person ? person->firstName() : std::nullopt,
                                      person ? person->middleName() : std::nullopt);
}

std::vector<ItemPointer> AttributeItemsNotEmpty(const std::vector<ItemPointer>& items) {
    std::vector<ItemPointer> result;
    // The null test comes first because isEmpty is called through the pointer. For a group,
    // isEmpty runs this same filter over its own items.
    std::copy_if(items.begin(), items.end(), std::back_inserter(result),
                 [](const ItemPointer& item) { return item && !item->isEmpty(); });
    return result;
}

float AttributeItemsMaxTitleWidth(const std::vector<ItemPointer>& items,
                                  const AbsDocumentAttributeItem::TitleWidthBlock& block, bool notEmpty) {
    float widest = 0;
    // Empty items do not count, however long their titles: with widths 40 and 72 for filled items
    // and 90 for an empty one, the result is 72. The notEmpty flag does not affect this filter; it
    // is just handed to each item.
    for (const auto& item : AttributeItemsNotEmpty(items))
        widest = std::max(widest, item->maxTitleWidthWithBlock(block, notEmpty));
    return widest;
}

std::vector<ItemPointer> AttributeItemsSplit(const std::vector<ItemPointer>& items) {
    std::vector<ItemPointer> result;
    for (const auto& item : items) {
        // Only null entries are dropped here; empty items are split like the others, so a caller
        // that wants them gone must filter as well.
        if (!item)
            continue;
        // Kept in a local so that begin and end belong to the same vector. If the first item
        // yields itself and the second two parts, the result holds three items in that order.
        auto parts = item->splitItem();
        result.insert(result.end(), parts.begin(), parts.end());
    }
    return result;
}

} // namespace templates
