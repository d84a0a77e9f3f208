/*
 * Turns the side-by-side item into one that can be taken apart: storage, emptiness and copied text
 * are inherited unchanged, while the title width covers both titles and splitting gives a
 * single-pair item for each pair.
 */
#include "templates/core/DocumentAttributeItem2.h"

#include "templates/core/DocumentAttributeItemVisitor.h"

#include <algorithm>

namespace templates {

std::shared_ptr<DocumentAttributeItem2> DocumentAttributeItem2::create(const Strings& titles,
                                                                       const Strings& values) {
    return std::shared_ptr<DocumentAttributeItem2>(new DocumentAttributeItem2(titles, values));
}

DocumentAttributeItem2::DocumentAttributeItem2(const Strings& titles, const Strings& values)
    : DocumentAttributeItem05(titles, values) {}

std::any DocumentAttributeItem2::acceptVisitor(DocumentAttributeItemVisitor& visitor,
                                               const std::any& context) {
    return visitor.visitDocumentAttributeItem2(*this, context);
}

// With titles 40 and 70 wide and only the first value set, the result is 70.
float DocumentAttributeItem2::maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const {
    if (isEmpty())
        return 0;
    // The base asks the whole item whether it is empty, so it measures title1 also when only
    // value2 is set.
    return std::max(DocumentAttributeItem05::maxTitleWidthWithBlock(block, notEmpty),
                    block(title2().value_or("")));
}

// A pair without a value still becomes an item, so the result has two entries even when one of
// them is empty.
std::vector<AbsDocumentAttributeItem::Pointer> DocumentAttributeItem2::splitItem() {
    return {DocumentAttributeItem1::create({title1()}, {value1()}),
            DocumentAttributeItem1::create({title2()}, {value2()})};
}

} // namespace templates
