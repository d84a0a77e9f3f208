/*
 * Builds the empty-documents view and stacks the photo, the explanation and the footer. Layout
 * works from both ends: the footer is fixed to the bottom, the photo starts below the top bars,
 * and the photo then moves up if the explanation would run into the footer. The controller sets
 * how far that move may go.
 */
#include "app/FirstRunViewOld.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/NamedImages.h"

#include <algorithm>

gfx::Font FirstRunViewOld::annotationLabelFont() {
    return Theme::fontWithSize(IsIpad() ? 18 : 13);
}

double FirstRunViewOld::annotationTop() const {
    return isUserInterfaceIdiomIphone() ? 16 : 23;
}

void FirstRunViewOld::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_photoImageView = ui::ImageView::create(gfx::imageNamed("entrancePhoto"));
    // Centre mode keeps the picture at its own size within a frame as wide as the view.
    m_photoImageView->setContentMode(ui::ContentMode::Center);
    addSubview(m_photoImageView);
    m_annotationLabel = ui::Label::create();
    m_annotationLabel->setNumberOfLines(0);
    m_annotationLabel->setFont(annotationLabelFont());
    m_annotationLabel->setTextColor(Theme::grayTextColor());
    labels::setAttributedText(*m_annotationLabel,
                              LocalizedStringForKey("screens.documentlist.help.annotation"), 2,
                              gfx::TextAlignment::Center);
    addSubview(m_annotationLabel);
    m_footerView = FirstRunViewOldFooter::create();
    addSubview(m_footerView);
}

void FirstRunViewOld::setTopLayoutGuideOffset(double offset) {
    // Setting the same offset again, as happens on each appearance without a rotation, costs no
    // layout pass.
    if (offset == m_topLayoutGuideOffset)
        return;
    m_topLayoutGuideOffset = offset;
    setNeedsLayout();
}

void FirstRunViewOld::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    const auto area = bounds();
    const auto photo = m_photoImageView->image();
    const double photoHeight = photo ? photo->height() : 0;
    // The explanation keeps the portrait measure when the screen is turned: no wider than tall.
    const double annotationWidth = std::min(area.size.width, area.size.height);
    const auto annotation = m_annotationLabel->sizeThatFits({annotationWidth, 0});
    const auto footer = m_footerView->sizeThatFits({area.size.width, 0});
    const double footerY = area.size.height - kFooterBottom - footer.height;
    // The offset lets the photo rise under the bars only as far as the explanation needs to stay
    // clear of the footer: with room to spare the photo stays whole below the bars.
    const double top = topLayoutGuideLength();
    // How far the explanation's bottom edge would pass the footer's top with the photo unmoved.
    // With top 52, photo 180, gap 16, text 60 and footerY 246 it is 62, so the photo moves to y =
    // -10 and the text ends exactly at 246. A negative result means there is room to spare.
    const double overlap = top + photoHeight + annotationTop() + annotation.height - footerY;
    // An offset of 0 makes both bounds 0, so in portrait the photo never moves. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    const double rise = std::clamp(overlap, 0.0, std::max(0.0, -m_topLayoutGuideOffset));
    m_photoImageView->setFrame({0, top - rise, area.size.width, photoHeight});
    const double annotationY = m_photoImageView->frame().origin.y + photoHeight + annotationTop();
    m_annotationLabel->setFrame(
        {(area.size.width - annotationWidth) / 2, annotationY, annotationWidth, annotation.height});
    m_footerView->setFrame({0, footerY, area.size.width, footer.height});
}
