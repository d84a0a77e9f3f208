#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "platform/ui/ImageView.h"

#include <memory>

// The cover's view: the standard background with a picture in the middle, at its own size.
class AppResumeView : public DorvellaBackgroundView {
public:
    void init() override;
    void buildLayout() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& placeholderImageView() const { return m_placeholderImageView; }

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<ui::ImageView> m_placeholderImageView;
};
