#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A ready-made content view for a drop-down's header and rows: a title at the left and two marks
// sharing one place at the right (the owner shows one at a time, a folded and an unfolded arrow).
// It never takes touches, so a tap reaches the header or the row that holds it.
class DropDownRowView : public ui::View {
public:
    static std::shared_ptr<DropDownRowView> create(const gfx::Rect& frame = {}) {
        return ui::make<DropDownRowView>(frame);
    }
    void init() override;

    std::string title() const;
    void setTitle(const std::string& title);
    std::shared_ptr<const gfx::Image> accessoryImage1() const;
    void setAccessoryImage1(std::shared_ptr<const gfx::Image> image);
    std::shared_ptr<const gfx::Image> accessoryImage2() const;
    void setAccessoryImage2(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_title; }
    const std::shared_ptr<ui::ImageView>& accessoryImageView1() const { return m_mark1; }
    const std::shared_ptr<ui::ImageView>& accessoryImageView2() const { return m_mark2; }

    bool isUserInteractionEnabled() const override { return false; }
    void layoutSubviews() override;

    static constexpr double kTitleX = 15;
    static constexpr double kMarkRightInset = 13;

protected:
    using View::View;

private:
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::ImageView> m_mark1;
    std::shared_ptr<ui::ImageView> m_mark2;
};
