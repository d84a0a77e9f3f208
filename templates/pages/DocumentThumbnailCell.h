#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "templates/pages/DocumentThumbnailView.h"

#include <memory>

namespace templates {

// A collection view cell holding one document card at its content view's top left.
class DocumentThumbnailCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<DocumentThumbnailCell> create(const gfx::Rect& frame = {}) {
        return ui::make<DocumentThumbnailCell>(frame);
    }
    static gfx::Size thumbnailSize() { return DocumentThumbnailView::thumbnailSize(); }

    void init() override;
    const std::shared_ptr<DocumentThumbnailView>& thumbnailView() const { return m_thumbnailView; }
    // Only holds its subviews: nothing of its own to draw, so nothing of its size is kept.
    bool drawsOwnContent() const override { return false; }

protected:
    using CollectionViewCell::CollectionViewCell;

private:
    std::shared_ptr<DocumentThumbnailView> m_thumbnailView;
};

} // namespace templates
