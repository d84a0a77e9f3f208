/*
 * Builds the band and lays it out: a pattern view at the bottom, a full-size button over it, and
 * inside the button a content view holding the arrow and the label. The views are made once in
 * init, so text, targets and layout depend on it having run. A new text only marks the layout
 * stale; the next layout pass measures arrow and label again and places the content from their
 * sizes.
 */
#include "viewing/MyDocumentsFooterView.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/PatternView.h"

#include <cmath>

namespace {
constexpr double kLabelGap = 13;
constexpr double kPhoneContentX = 16;
} // namespace

void MyDocumentsFooterView::init() {
    View::init();
    // The pattern lies under the button, which keeps only its touch handling.
    addSubview(ui::PatternView::create(gfx::imageNamed("documentListFooterBackground")));
    m_button = ui::Button::create(ui::ButtonType::Custom);
    addSubview(m_button);
    m_contentView = ui::View::create();
    m_contentView->setBackgroundColor(gfx::Color::clear());
    // Keeps the content view out of touch handling, so a tap on the arrow or the text still counts
    // for the button.
    m_contentView->setUserInteractionEnabled(false);
    m_button->addSubview(m_contentView);
    m_iconImageView = ui::ImageView::create(gfx::imageNamed("documentListFooterArrow"));
    m_contentView->addSubview(m_iconImageView);
    m_textLabel = ui::Label::create();
    m_textLabel->setTextColor(gfx::Color::white());
    m_textLabel->setFont(Theme::lightFontWithSize(13));
    m_textLabel->setBackgroundColor(gfx::Color::clear());
    m_contentView->addSubview(m_textLabel);
}

std::string MyDocumentsFooterView::text() const {
    return m_textLabel->text();
}

void MyDocumentsFooterView::setText(const std::string& text) {
    // An unchanged text costs no layout; a changed one needs it, since the content's width and
    // centring follow the label's width.
    if (m_textLabel->text() == text)
        return;
    m_textLabel->setText(text);
    setNeedsLayout();
}

void MyDocumentsFooterView::addTarget(std::function<void()> action) {
    m_button->addAction([action = std::move(action)](ui::Control&) { action(); },
                        ui::ControlEvent::TouchUpInside);
}

void MyDocumentsFooterView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    // The pattern view has no member of its own and is found as the first subview, so init must
    // keep adding it before anything else.
    subviews().front()->setFrame({0, 0, size.width, size.height});
    m_button->setFrame({0, 0, size.width, size.height});
    m_iconImageView->sizeToFit();
    m_textLabel->sizeToFit();
    const auto icon = m_iconImageView->bounds().size;
    const auto label = m_textLabel->bounds().size;
    m_iconImageView->setFrame({0, std::round((size.height - icon.height) / 2), icon.width, icon.height});
    m_textLabel->setFrame(
        {icon.width + kLabelGap, std::round((size.height - label.height) / 2), label.width, label.height});
    // An arrow 20 wide and a label 100 wide make 133; in a band 768 wide the tablet starts them at
    // round(317.5) = 318, the phone at 16.
    const double contentWidth = icon.width + kLabelGap + label.width;
    const double x = IsIpad() ? std::round((size.width - contentWidth) / 2) : kPhoneContentX;
    m_contentView->setFrame({x, 0, contentWidth, size.height});
}
