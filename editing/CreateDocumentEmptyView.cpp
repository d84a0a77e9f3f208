/*
 * Builds and lays out the placeholder shown when there are no packages: a logo, and over it a
 * translucent block holding a message and an install button. buildLayout creates the views once
 * and layoutSubviews places them, with separate geometry for phone and tablet. A height given
 * through updateConstraintsWithHeight only affects the phone branch. A tap on the button travels
 * through installButtonTap to the delegate, which is held weakly.
 */
#include "editing/CreateDocumentEmptyView.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
constexpr double kSidePadding = 18;
constexpr double kLabelGap = 15;
constexpr double kButtonBottomGap = 20;
constexpr double kIphoneBottomGap = 54;
constexpr double kIphoneLogoReserve = 164;
constexpr double kIpadLogoTop = 37;
} // namespace

void CreateDocumentEmptyView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_logo = ui::ImageView::create(gfx::imageNamed("noInstalledPackagesLogo"));
    m_logo->setContentMode(ui::ContentMode::Center);
    m_buttonsBlock = ui::View::create();
    m_buttonsBlock->setBackgroundColor(gfx::Color::white(1, 0.3));
    m_annotation = ui::Label::create();
    m_annotation->setBackgroundColor(gfx::Color::clear());
    m_annotation->setNumberOfLines(0);
    m_annotation->setTextColor(Theme::grayTextColor());
    m_annotation->setFont(Theme::fontWithSize(14));
    labels::setAttributedText(*m_annotation,
                              LocalizedStringForKey("screens.document.create.no.installed.packages.message"),
                              2, gfx::TextAlignment::Center);
    m_installButton = ui::Button::create(ui::ButtonType::Custom);
    Theme::setUpButton(*m_installButton, LocalizedStringForKey("option.to.install.1"), 1);
    // shared_from_this needs a shared_ptr to own the view already, so this cannot run from a
    // constructor. The weak capture avoids a cycle, since the view owns the button that keeps this
    // action.
    std::weak_ptr<CreateDocumentEmptyView> weak =
        std::static_pointer_cast<CreateDocumentEmptyView>(shared_from_this());
    m_installButton->addAction(
        [weak](ui::Control&) {
            if (const auto self = weak.lock())
                self->installButtonTap();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(m_logo);
    addSubview(m_buttonsBlock);
    m_buttonsBlock->addSubview(m_annotation);
    m_buttonsBlock->addSubview(m_installButton);
}

void CreateDocumentEmptyView::installButtonTap() {
    if (const auto delegate = m_emptyDelegate.lock())
        delegate->createDocumentEmptyViewDidTapInstallOption(*this);
}

void CreateDocumentEmptyView::updateConstraintsWithHeight(double height) {
    if (height == m_height)
        return;
    m_height = height;
    setNeedsLayout();
}

void CreateDocumentEmptyView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    const double width = bounds().width();
    double labelTop = 0;
    if (isUserInterfaceIdiomIphone()) {
        // Until a height is set, the view's own height is used. With height 568, top 64 and no
        // bottom guide, the logo gets (568 - 64 - 164) / 2 = 170 points and ends at 234; the block
        // runs from there to 568 - 54 = 514, so it is 280 high.
        const double height = m_height > 0 ? m_height : bounds().height();
        const double top = topLayoutGuideLength();
        const double logoHeight = std::max(0.0, (height - top - kIphoneLogoReserve) / 2);
        m_logo->setFrame({0, top, width, logoHeight});
        const double blockBottom = bounds().height() - kIphoneBottomGap - bottomLayoutGuideLength();
        m_buttonsBlock->setFrame(
            {0, m_logo->frame().maxY(), width, std::max(0.0, blockBottom - m_logo->frame().maxY())});
        labelTop = kLabelGap;
    } else {
        // Here the block covers the whole view, so its coordinates match the view's and the label
        // can be placed from the logo's bottom edge. On the phone the block starts below the logo,
        // and labelTop is just the gap.
        m_buttonsBlock->setFrame(bounds());
        const auto logoSize = m_logo->sizeThatFits({width, bounds().height()});
        m_logo->setFrame({0, kIpadLogoTop, width, logoSize.height});
        labelTop = m_logo->frame().maxY() + kLabelGap;
    }
    const double labelWidth = width - 2 * kSidePadding;
    const auto labelSize = m_annotation->sizeThatFits({labelWidth, 1e6});
    m_annotation->setFrame({kSidePadding, labelTop, labelWidth, labelSize.height});
    // Read after the block's frame is set, because the button hangs from the block's bottom edge.
    // In a 320 by 378 block it lands at x = (320 - 182) / 2 = 69 and y = 378 - 20 - 38 = 320.
    const auto& block = m_buttonsBlock->bounds();
    m_installButton->setFrame({(block.width() - kInstallButtonSize.width) / 2,
                               block.height() - kButtonBottomGap - kInstallButtonSize.height,
                               kInstallButtonSize.width, kInstallButtonSize.height});
}
