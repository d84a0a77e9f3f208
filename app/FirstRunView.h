#pragma once

#include "app/FirstRunButtonPanelDelegate.h"
#include "app/FirstRunProperties.h"
#include "foundation/ui/DorvellaBackgroundView.h"

#include <memory>

class FirstRunButtonPanelView;
class FirstRunViewDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The first-run screen's view: the large logo on the picture background, the centred annotation
// under it and the button panel at the bottom (on the phone in a pale block, on the tablet a
// 320-point panel in the middle).
class FirstRunView : public DorvellaBackgroundView, public FirstRunButtonPanelDelegate {
public:
    void init() override;

    static constexpr double kLogoSpaceIphone = 164;
    static constexpr double kBlockBottomIphone = 54;
    static constexpr double kAnnotationTopIphone = 15;
    static constexpr double kLogoTopIpad = 105;
    static constexpr double kAnnotationTopIpad = 30;
    static constexpr double kPanelTopIpad = 194;
    static constexpr double kPanelWidthIpad = 320;
    // Our text face runs wider than the one the layout was drawn for: without an inset the longer
    // annotations touch the screen's edges.
    static constexpr double kAnnotationSideInset = 12;

    // Logo and annotation now; the panel shows the row the running flag asks for.
    void setProperties(const std::shared_ptr<FirstRunProperties>& properties);

    const std::shared_ptr<ui::ImageView>& logoImageView() const { return m_logoImageView; }
    const std::shared_ptr<ui::View>& buttonsBlockView() const { return m_buttonsBlockView; }
    const std::shared_ptr<ui::Label>& annotationLabel() const { return m_annotationLabel; }
    const std::shared_ptr<FirstRunButtonPanelView>& buttonPanelView() const { return m_buttonPanelView; }

    void buildLayoutIphone() override;
    void buildLayoutIpad() override;
    void layoutSubviewsIphone() override;
    void layoutSubviewsIpad() override;

    void buttonPanelViewDidTapTopButton(FirstRunButtonPanelView& panel) override;
    void buttonPanelViewDidTapBottomButton(FirstRunButtonPanelView& panel) override;
    void buttonPanelViewDidTapProgressCancelButton(FirstRunButtonPanelView& panel) override;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<FirstRunViewDelegate> firstRunDelegate() const;
    double annotationHeight(double width) const;

    std::shared_ptr<ui::ImageView> m_logoImageView;
    std::shared_ptr<ui::View> m_buttonsBlockView;
    std::shared_ptr<ui::Label> m_annotationLabel;
    std::shared_ptr<FirstRunButtonPanelView> m_buttonPanelView;
};
