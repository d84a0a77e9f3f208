#pragma once

#include "templates/core/AbsDocumentAttributeItem.h"

namespace templates {

// One title with one value.
class DocumentAttributeItem1 : public AbsDocumentAttributeItem {
public:
    // The first title and value; missing positions stay none.
    static std::shared_ptr<DocumentAttributeItem1> create(const Strings& titles, const Strings& values);

    std::any acceptVisitor(DocumentAttributeItemVisitor& visitor, const std::any& context) override;
    // value1 is none or empty.
    bool isEmpty() const override;
    std::string copyToPasteboardValue() const override;
    // 0 when empty, else the width of title1.
    float maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const override;

    const std::optional<std::string>& title1() const { return m_title1; }
    const std::optional<std::string>& value1() const { return m_value1; }

protected:
    DocumentAttributeItem1(const Strings& titles, const Strings& values);

private:
    std::optional<std::string> m_title1;
    std::optional<std::string> m_value1;
};

} // namespace templates
