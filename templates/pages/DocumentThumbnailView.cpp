/*
 * Builds a card from stacked image views and two one-line labels, then positions them by fixed
 * measures. The subviews are created in init, and the setters use them unchecked, so init must
 * have run first. Only the add overlay comes and goes; its pointer doubles as the record of
 * whether it is shown. Changes to the title or overlay request a layout, which places the labels
 * from their fitted heights.
 */
#include "templates/pages/DocumentThumbnailView.h"

#include "foundation/ui/LabelFontFitting.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace templates {

namespace {

std::shared_ptr<ui::Label> titleLabel() {
    auto label = ui::Label::create();
    label->setFont(Theme::lightFontWithSize(14));
    label->setTextColor(Theme::darkRedColor());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(1);
    return label;
}

} // namespace

void DocumentThumbnailView::init() {
    View::init();
    setBackgroundColor(gfx::Color::clear());
    const gfx::Rect image(gfx::Point{0, 0}, imageSize());
    m_back = ui::ImageView::create();
    m_back->setFrame(image);
    m_front = ui::ImageView::create();
    m_front->setFrame(image);
    m_icon = ui::ImageView::create();
    // With a 26 by 41 icon this spans x 74 to 100 and y 6 to 47, leaving 8 points to the right
    // edge of the 108-point image.
    m_icon->setFrame(gfx::Rect(gfx::Point{74, 6}, iconSize()));
    m_title1 = titleLabel();
    m_title2 = titleLabel();
    // The order sets the stacking: the front image covers the back one, and the icon lies over
    // both.
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{m_back, m_front, m_icon, m_title1, m_title2})
        addSubview(view);
    views::setWidth(*m_title1, imageSize().width);
    views::setWidth(*m_title2, imageSize().width);
}

void DocumentThumbnailView::setBackImage(ImagePointer image) {
    m_back->setImage(std::move(image));
}

void DocumentThumbnailView::setFrontImage(ImagePointer image) {
    m_front->setImage(std::move(image));
}

void DocumentThumbnailView::setIconImage(ImagePointer image) {
    m_icon->setImage(std::move(image));
}

void DocumentThumbnailView::setTitle(const std::string& title) {
    // Both labels return to the full 108 points before the words are divided between them, so each
    // split starts from the same widths.
    views::setWidth(*m_title1, imageSize().width);
    views::setWidth(*m_title2, imageSize().width);
    labels::distributeText(title, {m_title1, m_title2});
    setNeedsLayout();
}

void DocumentThumbnailView::setImagesAlpha(double alpha) {
    m_back->setAlpha(alpha);
    m_front->setAlpha(alpha);
    m_icon->setAlpha(alpha);
}

void DocumentThumbnailView::setAddOverlayVisible(bool visible) {
    // Showing it again while it is already visible creates no second overlay and only requests
    // another layout.
    if (visible && !m_addOverlay) {
        m_addOverlay = ui::ImageView::create(gfx::imageNamed("documentThumbnailPlusNormal"));
        m_addOverlay->setHighlightedImage(gfx::imageNamed("documentThumbnailPlusHighlighted"));
        m_addOverlay->setContentMode(ui::ContentMode::Center);
        addSubview(m_addOverlay);
        // Only the three images fade; the overlay keeps its own alpha, so the mark stands out. Its
        // frame is set in the next layout.
        setImagesAlpha(0.8);
    } else if (!visible) {
        if (m_addOverlay)
            m_addOverlay->removeFromSuperview();
        m_addOverlay.reset();
        setImagesAlpha(1.0);
    }
    setNeedsLayout();
}

gfx::Size DocumentThumbnailView::sizeThatFits(gfx::Size) const {
    return thumbnailSize();
}

void DocumentThumbnailView::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect image(gfx::Point{0, 0}, imageSize());
    m_back->setFrame(image);
    m_front->setFrame(image);
    if (m_addOverlay)
        m_addOverlay->setFrame(image);
    m_icon->setFrame(gfx::Rect(gfx::Point{74, 6}, iconSize()));
    // The order matters: the first label's height must be known before the second is placed under
    // it. The image ends at 137, so the first title starts at 139.5.
    views::heightToFit(*m_title1);
    views::setX(*m_title1, 0);
    views::setY(*m_title1, views::endY(*m_back) + 2.5);
    views::heightToFit(*m_title2);
    views::setX(*m_title2, 0);
    // Overlaps the first label's frame by 2 points to draw the lines closer: a first label 17 high
    // would end at 156.5 and put the second at 154.5.
    views::setY(*m_title2, views::endY(*m_title1) - 2);
}

} // namespace templates
