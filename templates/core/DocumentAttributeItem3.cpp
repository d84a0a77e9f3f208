/*
 * Extends the two-pair item by a third pair taken from position 2 of the lists. Emptiness and
 * title width combine the two-pair answer with the third pair, while copied text and splitting
 * list the three pairs afresh, in order.
 */
#include "templates/core/DocumentAttributeItem3.h"

#include "foundation/core/StringExtensions.h"
#include "templates/core/DocumentAttributeItemVisitor.h"

#include <algorithm>

namespace templates {

std::shared_ptr<DocumentAttributeItem3> DocumentAttributeItem3::create(const Strings& titles,
                                                                       const Strings& values) {
    return std::shared_ptr<DocumentAttributeItem3>(new DocumentAttributeItem3(titles, values));
}

DocumentAttributeItem3::DocumentAttributeItem3(const Strings& titles, const Strings& values)
    : DocumentAttributeItem2(titles, values), m_title3(at(titles, 2)), m_value3(at(values, 2)) {}

std::any DocumentAttributeItem3::acceptVisitor(DocumentAttributeItemVisitor& visitor,
                                               const std::any& context) {
    return visitor.visitDocumentAttributeItem3(*this, context);
}

bool DocumentAttributeItem3::isEmpty() const {
    return DocumentAttributeItem2::isEmpty() && isEmptyValue(m_value3);
}

// The three values go into one call, so the same trimming and joining applies to them alike.
std::string DocumentAttributeItem3::copyToPasteboardValue() const {
    return strings::stringWithStringArray({value1(), value2(), m_value3});
}

// The base call ends in the same virtual isEmpty, so with only the third value set the first two
// titles are still measured: widths 40, 70 and 55 give 70.
float DocumentAttributeItem3::maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const {
    if (isEmpty())
        return 0;
    return std::max(DocumentAttributeItem2::maxTitleWidthWithBlock(block, notEmpty),
                    block(m_title3.value_or("")));
}

std::vector<AbsDocumentAttributeItem::Pointer> DocumentAttributeItem3::splitItem() {
    return {DocumentAttributeItem1::create({title1()}, {value1()}),
            DocumentAttributeItem1::create({title2()}, {value2()}),
            DocumentAttributeItem1::create({m_title3}, {m_value3})};
}

} // namespace templates
