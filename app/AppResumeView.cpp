/*
 * Shows one picture in the middle of the standard background: init makes the picture view,
 * buildLayout adds it to the tree, and each layout pass works out its frame anew from the image's
 * size.
 */
#include "app/AppResumeView.h"

#include "platform/gfx/NamedImages.h"

#include <cmath>

void AppResumeView::init() {
    DorvellaBackgroundView::init();
    m_placeholderImageView = ui::ImageView::create(gfx::imageNamed("resumeScreenPlaceholder"));
}

void AppResumeView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    addSubview(m_placeholderImageView);
}

void AppResumeView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    const auto image = m_placeholderImageView->image();
    const gfx::Size size = image ? image->size() : gfx::Size{};
    const auto area = bounds();
    // Rounding keeps the origin whole: 320 wide less 101 is 219, half is 109.5, set at 110. A
    // picture larger than the area gets a negative origin and sticks out on both sides.
    m_placeholderImageView->setFrame({std::round((area.size.width - size.width) / 2),
                                      std::round((area.size.height - size.height) / 2), size.width,
                                      size.height});
}
