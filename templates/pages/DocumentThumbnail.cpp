/*
 * Fills a card view by asking three replaceable blocks, one per image, and handing their answers
 * to the view. The blocks of a new thumbnail read its own image fields when called, so a fixed
 * image set after creation still shows unless that block has been replaced.
 */
#include "templates/pages/DocumentThumbnail.h"

#include "templates/pages/DocumentThumbnailView.h"

namespace templates {

std::shared_ptr<DocumentThumbnail> DocumentThumbnail::create() {
    auto thumbnail = std::shared_ptr<DocumentThumbnail>(new DocumentThumbnail());
    // Must follow the construction of the shared pointer: until one owns the object,
    // weak_from_this() is empty and the blocks would answer null.
    thumbnail->useOwnImages();
    return thumbnail;
}

void DocumentThumbnail::useOwnImages() {
    // The thumbnail stores these blocks itself, so a strong capture would keep it alive for good.
    std::weak_ptr<DocumentThumbnail> weakSelf = weak_from_this();
    m_getBackImage = [weakSelf](const model::DDocument*) {
        const auto self = weakSelf.lock();
        return self ? self->m_backImage : nullptr;
    };
    m_getFrontImage = [weakSelf](const model::DDocument*) {
        const auto self = weakSelf.lock();
        return self ? self->m_frontImage : nullptr;
    };
    m_getIconImage = [weakSelf](const model::DDocument*) {
        const auto self = weakSelf.lock();
        return self ? self->m_iconImage : nullptr;
    };
}

void DocumentThumbnail::updateThumbnailViewForDisplayExistingDocumentAction(
    DocumentThumbnailView& view, const model::DDocument* document) const {
    // An empty block counts as no image, and null is still set, so an image left from earlier use
    // is replaced.
    view.setBackImage(m_getBackImage ? m_getBackImage(document) : nullptr);
    view.setFrontImage(m_getFrontImage ? m_getFrontImage(document) : nullptr);
    view.setIconImage(m_getIconImage ? m_getIconImage(document) : nullptr);
}

void DocumentThumbnail::updateThumbnailViewForCreateNewDocumentAction(DocumentThumbnailView& view) const {
    // The blocks get a null document here, so a replacement block must cope with null.
    updateThumbnailViewForDisplayExistingDocumentAction(view, nullptr);
}

} // namespace templates
