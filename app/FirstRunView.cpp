/*
 * Builds and lays out the first-run page and passes its button taps upward. The subviews are
 * created once in init, and a separate build step for phone or tablet decides how they are nested,
 * which the matching layout method relies on. Properties flow down from setProperties to the logo,
 * the annotation and the button panel. Taps flow back from the panel through this view to its
 * delegate, with the view in place of the panel as the sender.
 */
#include "app/FirstRunView.h"

#include "app/FirstRunButtonPanelView.h"
#include "app/FirstRunViewDelegate.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WeakSelf.h"

void FirstRunView::init() {
    DorvellaBackgroundView::init();
    m_logoImageView = ui::ImageView::create();
    m_logoImageView->setContentMode(ui::ContentMode::Center);
    // Only the phone layout adds this block to the view tree; on the tablet it exists but has no
    // parent.
    m_buttonsBlockView = ui::View::create();
    m_buttonsBlockView->setBackgroundColor(gfx::Color::white(1, 0.3));
    m_annotationLabel = ui::Label::create();
    m_annotationLabel->setBackgroundColor(gfx::Color::clear());
    // Zero means no limit on lines, which annotationHeight needs to measure wrapped text.
    m_annotationLabel->setNumberOfLines(0);
    m_annotationLabel->setTextColor(Theme::grayTextColor());
    m_annotationLabel->setFont(Theme::fontWithSize(14));
    m_annotationLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_buttonPanelView = FirstRunButtonPanelView::create();
    // The panel reports its taps to this view, which relays them to the controller.
    m_buttonPanelView->setDelegate(ui::sharedSelf(this));
}

void FirstRunView::buildLayoutIphone() {
    addSubview(m_logoImageView);
    addSubview(m_buttonsBlockView);
    // Inside the block, so the phone layout gives the annotation and the panel frames relative to
    // the block, not to the screen.
    m_buttonsBlockView->addSubview(m_annotationLabel);
    m_buttonsBlockView->addSubview(m_buttonPanelView);
}

void FirstRunView::buildLayoutIpad() {
    addSubview(m_logoImageView);
    addSubview(m_annotationLabel);
    addSubview(m_buttonPanelView);
}

// Accepts null properties: the page then shows the stock logo and no annotation, and the panel is
// handed the null as well.
void FirstRunView::setProperties(const std::shared_ptr<FirstRunProperties>& properties) {
    auto logo = properties ? properties->image(FirstRunScreen::kWelcomeLogoImage) : nullptr;
    m_logoImageView->setImage(logo ? logo : gfx::imageNamed("bigLogo"));
    labels::setAttributedText(*m_annotationLabel,
                              properties ? properties->string(FirstRunScreen::kWelcomeAnnotationString)
                                         : std::nullopt,
                              3, gfx::TextAlignment::Center);
    // The annotation's height depends on its text, so new text needs a new layout pass.
    setNeedsLayout();
    m_buttonPanelView->setProperties(properties);
}

// The huge height leaves the width as the only limit on the measurement. Empty text takes no space
// at all.
double FirstRunView::annotationHeight(double width) const {
    return m_annotationLabel->text().empty() ? 0 : m_annotationLabel->sizeThatFits({width, 1e6}).height;
}

void FirstRunView::layoutSubviewsIphone() {
    const double width = bounds().width();
    const double height = bounds().height();
    const double top = topLayoutGuideLength();
    // The logo gets half of what remains under the top guide after the reserved 164 points. With a
    // height of 568, a top guide of 64 and no bottom guide: (568 - 64 - 164) / 2 = 170, so the
    // block starts at 234 and is 568 - 54 - 234 = 280 high.
    const double logoHeight = (height - top - kLogoSpaceIphone) / 2;
    m_logoImageView->setFrame({0, top, width, logoHeight});
    const double blockY = top + logoHeight;
    const double blockHeight = height - kBlockBottomIphone - bottomLayoutGuideLength() - blockY;
    m_buttonsBlockView->setFrame({0, blockY, width, blockHeight});
    const double textWidth = width - 2 * kAnnotationSideInset;
    m_annotationLabel->setFrame(
        {kAnnotationSideInset, kAnnotationTopIphone, textWidth, annotationHeight(textWidth)});
    // Pinned to the bottom edge of the block, whatever the length of the annotation.
    m_buttonPanelView->setFrame({0, blockHeight - FirstRunButtonPanelView::kPanelHeight, width,
                                 FirstRunButtonPanelView::kPanelHeight});
}

void FirstRunView::layoutSubviewsIpad() {
    const double width = bounds().width();
    const double top = topLayoutGuideLength();
    const auto logo = m_logoImageView->sizeThatFits({});
    m_logoImageView->setFrame({0, top + kLogoTopIpad, width, logo.height});
    // Annotation and panel both hang from the logo's bottom edge. With a top guide of 64 and a
    // logo 200 high that edge is at 369, the annotation starts at 399 and the panel at 563. The
    // panel doesn't move with the text, so the annotation has 194 - 30 = 164 points before it
    // reaches the panel.
    const double logoBottom = top + kLogoTopIpad + logo.height;
    const double textWidth = width - 2 * kAnnotationSideInset;
    m_annotationLabel->setFrame(
        {kAnnotationSideInset, logoBottom + kAnnotationTopIpad, textWidth, annotationHeight(textWidth)});
    m_buttonPanelView->setFrame({(width - kPanelWidthIpad) / 2, logoBottom + kPanelTopIpad, kPanelWidthIpad,
                                 FirstRunButtonPanelView::kPanelHeight});
}

std::shared_ptr<FirstRunViewDelegate> FirstRunView::firstRunDelegate() const {
    // The base keeps the delegate weakly and under a wider type. A delegate that is gone, or is of
    // another kind, gives null, and the tap handlers then do nothing.
    return std::dynamic_pointer_cast<FirstRunViewDelegate>(delegate().lock());
}

void FirstRunView::buttonPanelViewDidTapTopButton(FirstRunButtonPanelView&) {
    if (const auto d = firstRunDelegate())
        d->firstRunViewDidTapTopButton(*this);
}

void FirstRunView::buttonPanelViewDidTapBottomButton(FirstRunButtonPanelView&) {
    if (const auto d = firstRunDelegate())
        d->firstRunViewDidTapBottomButton(*this);
}

void FirstRunView::buttonPanelViewDidTapProgressCancelButton(FirstRunButtonPanelView&) {
    if (const auto d = firstRunDelegate())
        d->firstRunViewDidTapProgressCancelButton(*this);
}
