#pragma once

#include "templates/core/AbsDocumentAttributeItem.h"

#include <mutex>

namespace templates {

// A titled section of items.
class DocumentAttributeGroup : public AbsDocumentAttributeItem {
public:
    // No title gives the empty string.
    static std::shared_ptr<DocumentAttributeGroup> create(std::optional<std::string> title,
                                                          std::vector<Pointer> items);

    std::any acceptVisitor(DocumentAttributeItemVisitor& visitor, const std::any& context) override;
    // No item is not empty.
    bool isEmpty() const override;
    // The widest title of the items that are not empty.
    float maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const override;
    // One new group of the same title whose items are all split.
    std::vector<Pointer> splitItem() override;

    const std::string& title() const { return m_title; }
    const std::vector<Pointer>& items() const { return m_items; }
    // The items that are not empty, in order; worked out at the first question and kept, as items
    // do not change after they are made.
    const std::vector<Pointer>& notEmptyItems() const;

protected:
    DocumentAttributeGroup(std::optional<std::string> title, std::vector<Pointer> items);

private:
    std::string m_title;
    std::vector<Pointer> m_items;
    mutable std::once_flag m_notEmptyOnce;
    mutable std::vector<Pointer> m_notEmptyItems;
};

} // namespace templates
