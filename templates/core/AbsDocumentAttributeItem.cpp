/*
 * Default behaviour of description items, which values and groups override, and the copy path:
 * value, then optional transform, then pasteboard.
 */
#include "templates/core/AbsDocumentAttributeItem.h"

#include "platform/services/Pasteboard.h"

namespace templates {

float AbsDocumentAttributeItem::maxTitleWidthWithBlock(const TitleWidthBlock&, bool) const {
    return 0;
}

std::vector<AbsDocumentAttributeItem::Pointer> AbsDocumentAttributeItem::splitItem() {
    // Needs the item to be owned by a shared_ptr already; otherwise shared_from_this throws.
    return {shared_from_this()};
}

std::string AbsDocumentAttributeItem::pasteboardText() const {
    auto text = copyToPasteboardValue();
    // Calling an unset std::function would throw.
    if (m_transform)
        text = m_transform(text);
    return text;
}

void AbsDocumentAttributeItem::copyToPasteboard() const {
    services::Pasteboard::general().setString(pasteboardText());
}

std::optional<std::string> AbsDocumentAttributeItem::at(const Strings& strings, std::size_t index) {
    return index < strings.size() ? strings[index] : std::nullopt;
}

} // namespace templates
