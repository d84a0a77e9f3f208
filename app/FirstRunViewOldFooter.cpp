/*
 * Draws the footer note: an attention picture with a dotted line on either side and centred text
 * below. The parent asks sizeThatFits for the height and sets the frame, then layoutSubviews
 * places the parts from the picture outward, so the picture's frame must be set first.
 */
#include "app/FirstRunViewOldFooter.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/PatternView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDotsHeight = 2;
// Divided by 255.0 because integer division would turn each channel into 0.
const gfx::Color kLabelColor = gfx::Color::rgb(176 / 255.0, 75 / 255.0, 8 / 255.0);
} // namespace

gfx::Font FirstRunViewOldFooter::labelFont() {
    return Theme::fontWithSize(IsIpad() ? 16 : 12);
}

void FirstRunViewOldFooter::init() {
    View::init();
    m_imageView = ui::ImageView::create(gfx::imageNamed("entranceAttention"));
    addSubview(m_imageView);
    const auto dots = gfx::imageNamed("entranceAttentionPoint");
    m_leftDotsView = ui::PatternView::create(dots);
    m_rightDotsView = ui::PatternView::create(dots);
    addSubview(m_leftDotsView);
    addSubview(m_rightDotsView);
    m_label = ui::Label::create();
    m_label->setNumberOfLines(0);
    m_label->setFont(labelFont());
    m_label->setTextColor(kLabelColor);
    labels::setAttributedText(*m_label, LocalizedStringForKey("screens.documentlist.help.footer"), 2,
                              gfx::TextAlignment::Center);
    addSubview(m_label);
}

gfx::Size FirstRunViewOldFooter::sizeThatFits(gfx::Size size) const {
    const auto label = m_label->sizeThatFits(size);
    // The same sum that layoutSubviews uses to stack the picture, the gap and the wrapped text.
    // Change both together, or the label no longer fits the frame.
    return {size.width, label.height + m_imageView->bounds().size.height + kLabelTop};
}

void FirstRunViewOldFooter::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    const auto image = m_imageView->image();
    const gfx::Size imageSize = image ? image->size() : gfx::Size{};
    // Rounded to keep the picture on whole points: a 41-point picture in 320 gives 139.5, so x =
    // 140.
    m_imageView->setFrame({std::round((width - imageSize.width) / 2), 0, imageSize.width, imageSize.height});
    const auto imageFrame = m_imageView->frame();
    // Half the picture's height, less half of the 2-point line: for a height of 36 the dots lie at
    // y = 17 to 19.
    const double dotsY = imageFrame.origin.y + imageFrame.size.height / 2 - 1;
    // The left dots run from the edge to the picture, the right ones from the picture to the other
    // edge: 140 and 139 points in that example. A picture wider than the footer would give
    // negative widths, which become 0.
    m_leftDotsView->setFrame({0, dotsY, std::max(0.0, imageFrame.origin.x), kDotsHeight});
    const double right = imageFrame.origin.x + imageFrame.size.width;
    m_rightDotsView->setFrame({right, dotsY, std::max(0.0, width - right), kDotsHeight});
    const auto labelSize = m_label->sizeThatFits({width, 0});
    // The label shrinks to its text and is then centred, but never grows wider than the footer.
    const double labelWidth = std::min(width, labelSize.width);
    m_label->setFrame({std::round((width - labelWidth) / 2), imageFrame.size.height + kLabelTop, labelWidth,
                       labelSize.height});
}
