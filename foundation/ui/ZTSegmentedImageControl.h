#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/SegmentedControl.h"

#include <memory>
#include <vector>

// A segmented control whose segments are pictures, with a different picture for the selected
// segment. Each segment is as wide as its normal picture. A change by the user swaps the pictures,
// then sends this control's value-changed; selecting from code swaps them and sends nothing.
class ZTSegmentedImageControl : public ui::Control {
public:
    using Images = std::vector<std::shared_ptr<const gfx::Image>>;

    static std::shared_ptr<ZTSegmentedImageControl> create(const gfx::Rect& frame = {}) {
        return ui::make<ZTSegmentedImageControl>(frame);
    }
    void init() override;

    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return m_segmented; }
    const Images& images() const { return m_images; }
    const Images& selectedImages() const { return m_selectedImages; }
    void setImages(Images images, Images selectedImages);
    int selectedSegmentIndex() const { return m_segmented->selectedSegmentIndex(); }
    void setSelectedSegmentIndex(int index);
    void setDividerImage(std::shared_ptr<const gfx::Image> image);
    void setDividerColor(const gfx::Color& color);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

protected:
    using Control::Control;

private:
    void applyImages();
    void segmentChanged();

    std::shared_ptr<ui::SegmentedControl> m_segmented;
    Images m_images;
    Images m_selectedImages;
};
