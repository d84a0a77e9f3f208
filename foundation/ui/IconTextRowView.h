/*
 * Lays out a row in which the label's position follows from the icon's own width. Setting an image
 * therefore asks for a new layout, while setting a text does not, as no frame depends on it.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// One row of an icon wheel: an icon at the left and a title after it.
class IconTextRowView : public ui::View {
public:
    static constexpr double kRowHeight = 54;

    static std::shared_ptr<IconTextRowView> create(const gfx::Rect& frame = {}) {
        return ui::make<IconTextRowView>(frame);
    }
    // Creates both subviews; the setters and the layout dereference them, so it must run first.
    void init() override;

    void setImage(std::shared_ptr<const gfx::Image> image);
    void setText(const std::string& text);
    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }

    void layoutSubviews() override;

protected:
    explicit IconTextRowView(const gfx::Rect& frame = {});

private:
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::Label> m_label;
};
