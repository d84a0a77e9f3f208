#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace templates {

class DocumentAttributeItemVisitor;

// One entry of a document's text description: the base of the labelled values and of the titled
// groups. Items are made by a template for each request and not changed afterwards, except the two
// settable fields, which the building functions set right after creation.
class AbsDocumentAttributeItem : public std::enable_shared_from_this<AbsDocumentAttributeItem> {
public:
    using Pointer = std::shared_ptr<AbsDocumentAttributeItem>;
    using Strings = std::vector<std::optional<std::string>>;
    // Measures one title in the caller's font.
    using TitleWidthBlock = std::function<float(const std::string& title)>;
    using CopyTransform = std::function<std::string(const std::string& text)>;

    virtual ~AbsDocumentAttributeItem() = default;
    AbsDocumentAttributeItem(const AbsDocumentAttributeItem&) = delete;
    AbsDocumentAttributeItem& operator=(const AbsDocumentAttributeItem&) = delete;

    // Whatever the visitor's handler for this item's class (or its nearest base) answers.
    virtual std::any acceptVisitor(DocumentAttributeItemVisitor& visitor, const std::any& context) = 0;

    // Yes when there is nothing to show. No in the base.
    virtual bool isEmpty() const { return false; }
    // The text a copy puts on the pasteboard, before the transform. Empty in the base.
    virtual std::string copyToPasteboardValue() const { return {}; }
    // The widest title by the block; 0 in the base. `notEmpty` is passed down unchanged.
    virtual float maxTitleWidthWithBlock(const TitleWidthBlock& block, bool notEmpty) const;
    // The single-value items this item reads as on the vertical text page: the item itself in the
    // base.
    virtual std::vector<Pointer> splitItem();

    // copyToPasteboardValue, rewritten by the transform when one is set.
    std::string pasteboardText() const;
    // Puts pasteboardText() on the general pasteboard (main thread).
    void copyToPasteboard() const;

    bool canBecomeCopyResponder() const { return m_canBecomeCopyResponder; }
    void setCanBecomeCopyResponder(bool value) { m_canBecomeCopyResponder = value; }
    const CopyTransform& transformCopyToPasteboardValue() const { return m_transform; }
    void setTransformCopyToPasteboardValue(CopyTransform transform) { m_transform = std::move(transform); }

protected:
    AbsDocumentAttributeItem() = default;

    // The value at `index`, or none past the end.
    static std::optional<std::string> at(const Strings& strings, std::size_t index);
    // None or "" (white space is not empty).
    static bool isEmptyValue(const std::optional<std::string>& value) { return !value || value->empty(); }

private:
    bool m_canBecomeCopyResponder{false};
    CopyTransform m_transform;
};

} // namespace templates
