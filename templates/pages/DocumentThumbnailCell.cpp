/*
 * Places one card view, created once in init at its fixed size, inside the content view of a cell
 * with a clear background.
 */
#include "templates/pages/DocumentThumbnailCell.h"

namespace templates {

void DocumentThumbnailCell::init() {
    CollectionViewCell::init();
    setBackgroundColor(gfx::Color::clear());
    m_thumbnailView = DocumentThumbnailView::create(gfx::Rect(gfx::Point{0, 0}, thumbnailSize()));
    contentView()->addSubview(m_thumbnailView);
}

} // namespace templates
