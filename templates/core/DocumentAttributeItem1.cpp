/*
 * Holds the first title and value of the lists it is given and answers emptiness, copied text and
 * title width from them; the items with two and three pairs build on these answers.
 */
#include "templates/core/DocumentAttributeItem1.h"

#include "templates/core/DocumentAttributeItemVisitor.h"

namespace templates {

std::shared_ptr<DocumentAttributeItem1> DocumentAttributeItem1::create(const Strings& titles,
                                                                       const Strings& values) {
    // make_shared cannot reach the protected constructor, hence the plain new.
    return std::shared_ptr<DocumentAttributeItem1>(new DocumentAttributeItem1(titles, values));
}

DocumentAttributeItem1::DocumentAttributeItem1(const Strings& titles, const Strings& values)
    : m_title1(at(titles, 0)), m_value1(at(values, 0)) {}

std::any DocumentAttributeItem1::acceptVisitor(DocumentAttributeItemVisitor& visitor,
                                               const std::any& context) {
    return visitor.visitDocumentAttributeItem1(*this, context);
}

bool DocumentAttributeItem1::isEmpty() const {
    return isEmptyValue(m_value1);
}

std::string DocumentAttributeItem1::copyToPasteboardValue() const {
    return m_value1.value_or("");
}

float DocumentAttributeItem1::maxTitleWidthWithBlock(const TitleWidthBlock& block, bool) const {
    // The unnamed flag changes nothing here: an empty item measures 0 whatever the caller passes.
    if (isEmpty())
        return 0;
    return block(m_title1.value_or(""));
}

} // namespace templates
