#pragma once

#include "app/FirstRunViewOldFooter.h"
#include "foundation/ui/DorvellaBackgroundView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// The view of the empty documents screen: a photo under the top bars, an explanation under it
// and the footer note at the bottom.
class FirstRunViewOld : public DorvellaBackgroundView {
public:
    void buildLayout() override;
    void layoutSubviews() override;

    // How far the photo may rise under the top bars: 0 in portrait, -120 in landscape (the
    // controller sets it). It rises only as far as the explanation needs to clear the footer.
    double topLayoutGuideOffset() const { return m_topLayoutGuideOffset; }
    void setTopLayoutGuideOffset(double offset);

    static gfx::Font annotationLabelFont();
    // Space between the photo and the explanation.
    double annotationTop() const;
    static constexpr double kFooterBottom = 24;

    const std::shared_ptr<ui::ImageView>& photoImageView() const { return m_photoImageView; }
    const std::shared_ptr<ui::Label>& annotationLabel() const { return m_annotationLabel; }
    const std::shared_ptr<FirstRunViewOldFooter>& footerView() const { return m_footerView; }

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<ui::ImageView> m_photoImageView;
    std::shared_ptr<ui::Label> m_annotationLabel;
    std::shared_ptr<FirstRunViewOldFooter> m_footerView;
    double m_topLayoutGuideOffset{0};
};
