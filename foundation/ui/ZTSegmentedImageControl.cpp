/*
 * Wraps a platform segmented control and keeps its pictures in step with the selection. Setting
 * pictures, selecting from code and a change by the user all end in applyImages, which redraws
 * every segment from the two stored lists. init must run first, because the other methods use the
 * inner control without checking it.
 */
#include "foundation/ui/ZTSegmentedImageControl.h"

#include "foundation/core/ImageHelpers.h"
#include "platform/ui/WeakSelf.h"

void ZTSegmentedImageControl::init() {
    Control::init();
    m_segmented = ui::SegmentedControl::create();
    m_segmented->setTintColor(gfx::Color::clear());
    // This control owns the inner one, which keeps the action; a strong capture would make a cycle
    // and neither would be freed.
    const auto weak = ui::weakSelf(this);
    m_segmented->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->segmentChanged();
        },
        ui::ControlEvent::ValueChanged);
    addSubview(m_segmented);
}

void ZTSegmentedImageControl::setImages(Images images, Images selectedImages) {
    m_images = std::move(images);
    m_selectedImages = std::move(selectedImages);
    m_segmented->removeAllSegments();
    // Segments start with empty titles as placeholders; applyImages then gives them pictures and
    // widths, which must be in place before the size is fitted.
    for (std::size_t i = 0; i < m_images.size(); ++i)
        m_segmented->insertSegmentWithTitle("", static_cast<int>(i), false);
    applyImages();
    sizeToFit();
}

void ZTSegmentedImageControl::setSelectedSegmentIndex(int index) {
    m_segmented->setSelectedSegmentIndex(index);
    applyImages();
}

void ZTSegmentedImageControl::applyImages() {
    const int selected = m_segmented->selectedSegmentIndex();
    for (int i = 0; i < m_segmented->numberOfSegments(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index < m_images.size()) {
            // The normal picture goes in first, which also undoes an earlier selected picture.
            // Width follows the normal picture, so selecting a segment does not resize it.
            m_segmented->setImage(m_images[index], i);
            m_segmented->setWidth(m_images[index] ? m_images[index]->width() : 0, i);
        }
        // With a shorter selected list, a segment beyond its end keeps its normal picture when
        // chosen.
        if (i == selected && index < m_selectedImages.size())
            m_segmented->setImage(m_selectedImages[index], i);
    }
}

void ZTSegmentedImageControl::segmentChanged() {
    // Pictures are swapped before the event goes out, so its receivers find the new state.
    applyImages();
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void ZTSegmentedImageControl::setDividerImage(std::shared_ptr<const gfx::Image> image) {
    m_segmented->setDividerImage(std::move(image), ui::ControlState::Normal, ui::ControlState::Normal);
}

void ZTSegmentedImageControl::setDividerColor(const gfx::Color& color) {
    setDividerImage(images::stretchableImageWithColor(color));
}

gfx::Size ZTSegmentedImageControl::sizeThatFits(gfx::Size size) const {
    return m_segmented->sizeThatFits(size);
}

void ZTSegmentedImageControl::layoutSubviews() {
    m_segmented->setFrame(bounds());
}
