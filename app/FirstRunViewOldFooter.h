#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

// The note at the foot of the empty documents screen: an attention sign between two dotted lines
// and a warm brown text under it.
class FirstRunViewOldFooter : public ui::View {
public:
    static std::shared_ptr<FirstRunViewOldFooter> create() { return ui::make<FirstRunViewOldFooter>(); }
    void init() override;

    // The given width; the label's fitting height for it + the sign's height + 11.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    static gfx::Font labelFont();
    static constexpr double kLabelTop = 11;

    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ui::View>& leftDotsView() const { return m_leftDotsView; }
    const std::shared_ptr<ui::View>& rightDotsView() const { return m_rightDotsView; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }

protected:
    FirstRunViewOldFooter() = default;

private:
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::View> m_leftDotsView;
    std::shared_ptr<ui::View> m_rightDotsView;
    std::shared_ptr<ui::Label> m_label;
};
