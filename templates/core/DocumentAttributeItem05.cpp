/*
 * Builds the two-pair item on top of the single-pair one: the base keeps position 0 of both lists,
 * this class keeps position 1, and emptiness and the copied text take in both values.
 */
#include "templates/core/DocumentAttributeItem05.h"

#include "foundation/core/StringExtensions.h"
#include "templates/core/DocumentAttributeItemVisitor.h"

namespace templates {

std::shared_ptr<DocumentAttributeItem05> DocumentAttributeItem05::create(const Strings& titles,
                                                                         const Strings& values) {
    return std::shared_ptr<DocumentAttributeItem05>(new DocumentAttributeItem05(titles, values));
}

DocumentAttributeItem05::DocumentAttributeItem05(const Strings& titles, const Strings& values)
    : DocumentAttributeItem1(titles, values), m_title2(at(titles, 1)), m_value2(at(values, 1)) {}

std::any DocumentAttributeItem05::acceptVisitor(DocumentAttributeItemVisitor& visitor,
                                                const std::any& context) {
    return visitor.visitDocumentAttributeItem05(*this, context);
}

// The qualified base call tests the first value alone, so an item with only the second value set
// is not empty.
bool DocumentAttributeItem05::isEmpty() const {
    return DocumentAttributeItem1::isEmpty() && isEmptyValue(m_value2);
}

std::string DocumentAttributeItem05::copyToPasteboardValue() const {
    return strings::stringWithStringArray({value1(), m_value2});
}

} // namespace templates
