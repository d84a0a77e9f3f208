#include "app/FirstRunViewOld.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Theme.h"
#include "foundation/ViewExtensions.h"
#include "platform/ui/NamedImages.h"

gfx::Font FirstRunViewOld::annotationLabelFont() {
    return Theme::fontWithSize(IsIpad() ? 18 : 13);
}

double FirstRunViewOld::annotationTop() const {
    return isUserInterfaceIdiomIphone() ? 16 : 23;
}

void FirstRunViewOld::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_photoImageView = ui::ImageView::create(ui::imageNamed("entrancePhoto"));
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
    m_photoImageView->setFrame(
        {0, topLayoutGuideLength() + m_topLayoutGuideOffset, area.size.width, photoHeight});
    const double annotationY = m_photoImageView->frame().origin.y + photoHeight + annotationTop();
    const auto annotation = m_annotationLabel->sizeThatFits({area.size.width, 0});
    m_annotationLabel->setFrame({0, annotationY, area.size.width, annotation.height});
    const auto footer = m_footerView->sizeThatFits({area.size.width, 0});
    m_footerView->setFrame(
        {0, area.size.height - kFooterBottom - footer.height, area.size.width, footer.height});
}
