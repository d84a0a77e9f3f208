/*
 * Stacks a picture against the top edge and a caption against the bottom edge, both centred and
 * sized from their own content at each layout pass.
 */
#include "viewing/MyDocumentsPlaceholderView.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/NamedImages.h"

#include <algorithm>
#include <cmath>

void MyDocumentsPlaceholderView::init() {
    View::init();
    m_imageView = ui::ImageView::create(gfx::imageNamed("documentListEmptyPlaceholder"));
    addSubview(m_imageView);
    m_label = ui::Label::create();
    m_label->setBackgroundColor(gfx::Color::clear());
    m_label->setText(LocalizedStringForKey("screens.documentlist.placeholder.title"));
    // The picture's warm tone, dark enough to read over the blurred backdrop (its light tint
    // faded into it).
    m_label->setTextColor(gfx::Color::rgb(98 / 255.0, 78 / 255.0, 58 / 255.0));
    m_label->setFont(Theme::fontWithSize(16));
    m_label->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(m_label);
}

void MyDocumentsPlaceholderView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    m_imageView->sizeToFit();
    const auto image = m_imageView->bounds().size;
    m_imageView->setFrame({std::round((size.width - image.width) / 2), 0, image.width, image.height});
    // Only the label's height and its wider-than-the-view case matter here.
    const auto label = m_label->sizeThatFits({size.width, 0});
    // The label spans at least the whole view. A text needing 150 in a view 130 wide gets 150 and
    // starts at -10, so it overhangs both sides equally.
    const double width = std::max(size.width, label.width);
    m_label->setFrame(
        {std::round((size.width - width) / 2), size.height - label.height, width, label.height});
}
