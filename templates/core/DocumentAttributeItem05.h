#pragma once

#include "templates/core/DocumentAttributeItem1.h"

namespace templates {

// Two title / value pairs side by side, each half as wide. It stays whole on the text page.
class DocumentAttributeItem05 : public DocumentAttributeItem1 {
public:
    static std::shared_ptr<DocumentAttributeItem05> create(const Strings& titles, const Strings& values);

    std::any acceptVisitor(DocumentAttributeItemVisitor& visitor, const std::any& context) override;
    // Every value is none or empty.
    bool isEmpty() const override;
    // The values trimmed and joined by one space.
    std::string copyToPasteboardValue() const override;

    const std::optional<std::string>& title2() const { return m_title2; }
    const std::optional<std::string>& value2() const { return m_value2; }

protected:
    DocumentAttributeItem05(const Strings& titles, const Strings& values);

private:
    std::optional<std::string> m_title2;
    std::optional<std::string> m_value2;
};

} // namespace templates
