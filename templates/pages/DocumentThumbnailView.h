#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace templates {

// One document card: back image, front image over it, an icon in the top right corner and a title
// of up to two lines below; the create-document gallery lays an "add" mark over the images.
class DocumentThumbnailView : public ui::View {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    static std::shared_ptr<DocumentThumbnailView> create(const gfx::Rect& frame = {}) {
        return ui::make<DocumentThumbnailView>(frame);
    }
    static gfx::Size imageSize() { return {108, 137}; }
    static gfx::Size iconSize() { return {26, 41}; }
    // The image and 48 points for the title.
    static gfx::Size thumbnailSize() { return {108, 185}; }

    void init() override;

    void setBackImage(ImagePointer image);
    void setFrontImage(ImagePointer image);
    void setIconImage(ImagePointer image);
    // Whole words over the two title lines; what does not fit the second is dropped.
    void setTitle(const std::string& title);
    // Shows the "add" mark over the images, which then fade to 0.8; hiding restores them.
    void setAddOverlayVisible(bool visible);
    bool isAddOverlayVisible() const { return m_addOverlay != nullptr; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    // Only holds its subviews: nothing of its own to draw, so nothing of its size is kept.
    bool drawsOwnContent() const override { return false; }

    const std::shared_ptr<ui::ImageView>& backImageView() const { return m_back; }
    const std::shared_ptr<ui::ImageView>& frontImageView() const { return m_front; }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return m_icon; }
    const std::shared_ptr<ui::Label>& titleLabel1() const { return m_title1; }
    const std::shared_ptr<ui::Label>& titleLabel2() const { return m_title2; }
    const std::shared_ptr<ui::ImageView>& addOverlay() const { return m_addOverlay; }

protected:
    using View::View;

private:
    void setImagesAlpha(double alpha);

    std::shared_ptr<ui::ImageView> m_back;
    std::shared_ptr<ui::ImageView> m_front;
    std::shared_ptr<ui::ImageView> m_icon;
    std::shared_ptr<ui::Label> m_title1;
    std::shared_ptr<ui::Label> m_title2;
    std::shared_ptr<ui::ImageView> m_addOverlay;
};

} // namespace templates
