#pragma once

#include "templates/core/DocumentAttributeItem05.h"

namespace templates {

// Two full title / value pairs, one below the other; the text page shows them as two items.
class DocumentAttributeItem2 : public DocumentAttributeItem05 {
public:
    static std::shared_ptr<DocumentAttributeItem2> create(const Strings& titles, const Strings& values);

    std::any acceptVisitor(DocumentAttributeItemVisitor& visitor, const std::any& context) override;
    // 0 when empty, else the wider of both titles (also a title whose own value is empty).
    float maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const override;
    // Two DocumentAttributeItem1, one per pair.
    std::vector<Pointer> splitItem() override;

protected:
    DocumentAttributeItem2(const Strings& titles, const Strings& values);
};

} // namespace templates
