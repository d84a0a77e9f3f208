/*
 * Declares the item with a third pair on top of the two inherited ones; its overrides widen
 * emptiness, copied text, title width and splitting to three pairs.
 */
#pragma once

#include "templates/core/DocumentAttributeItem2.h"

namespace templates {

// Three title / value pairs (a person's last, first and middle name).
class DocumentAttributeItem3 : public DocumentAttributeItem2 {
public:
    static std::shared_ptr<DocumentAttributeItem3> create(const Strings& titles, const Strings& values);

    std::any acceptVisitor(DocumentAttributeItemVisitor& visitor, const std::any& context) override;
    // One filled value out of the three is enough to make this false.
    bool isEmpty() const override;
    std::string copyToPasteboardValue() const override;
    // The widest of the three titles, or 0 when the item is empty.
    float maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const override;
    // Three DocumentAttributeItem1, one per pair.
    std::vector<Pointer> splitItem() override;

    const std::optional<std::string>& title3() const { return m_title3; }
    const std::optional<std::string>& value3() const { return m_value3; }

protected:
    DocumentAttributeItem3(const Strings& titles, const Strings& values);

private:
    std::optional<std::string> m_title3;
    std::optional<std::string> m_value3;
};

} // namespace templates
