#include "app/MultiLinePasswordEditView.h"

#include "foundation/ImageHelpers.h"
#include "foundation/Theme.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

void MultiLinePasswordEditView::init() {
    AbsPasswordEditView::init();
    m_background = ui::ImageView::create(images::stretchableImageNamed("passwordTextFieldBorder"));
    addSubview(m_background);
    m_textView = ui::TextView::create();
    m_textView->setDelegate(std::static_pointer_cast<MultiLinePasswordEditView>(shared_from_this()));
    m_textView->setTextContainerInset({-4, 0, -4, 0});
    m_textView->setBackgroundColor(gfx::Color::clear());
    addSubview(m_textView);
    m_placeholderLabel = ui::Label::create();
    m_placeholderLabel->setBackgroundColor(gfx::Color::clear());
    m_placeholderLabel->setTextColor(Theme::textFieldPlaceholderColor());
    m_placeholderLabel->setUserInteractionEnabled(false);
    addSubview(m_placeholderLabel);
}

void MultiLinePasswordEditView::layoutSubviews() {
    AbsPasswordEditView::layoutSubviews();
    const gfx::Rect background{0, 0, bounds().width(), kBackgroundPreferredHeight};
    m_background->setFrame(background);
    const gfx::Rect text{background.x() + 6, background.y() + 9, background.width() - 12,
                         kTextViewPreferredHeight};
    m_textView->setFrame(text);
    // The placeholder stands where the first line of text starts.
    const double padding = ui::TextView::kLineFragmentPadding;
    const double lineHeight = m_placeholderLabel->sizeThatFits({text.width(), 1e6}).height;
    m_placeholderLabel->setFrame({text.x() + padding, text.y() + m_textView->textContainerInset().top,
                                  text.width() - 2 * padding, lineHeight});
    if (m_ownHintButton)
        m_ownHintButton->setFrame({text.maxX() - kHintButtonSize, text.midY() - kHintButtonSize / 2,
                                   kHintButtonSize, kHintButtonSize});
}

void MultiLinePasswordEditView::didMoveToWindow() {
    AbsPasswordEditView::didMoveToWindow();
    if (window() && !busy())
        m_textView->becomeFirstResponder();
}

void MultiLinePasswordEditView::setBusy(bool busy) {
    AbsPasswordEditView::setBusy(busy);
    if (busy)
        m_textView->resignFirstResponder();
    else
        m_textView->becomeFirstResponder();
    setUserInteractionEnabled(!busy);
}

void MultiLinePasswordEditView::setInvalidStyle(bool invalid) {
    m_background->setImage(images::stretchableImageNamed(invalid ? "passwordTextFieldBorderInvalid"
                                                                 : "passwordTextFieldBorder"));
}

void MultiLinePasswordEditView::setText(const std::string& text) {
    m_textView->setText(text);
    updatePlaceholderVisibility();
}

void MultiLinePasswordEditView::setPlaceholder(const std::string& placeholder) {
    m_placeholderLabel->setText(placeholder);
    updatePlaceholderVisibility();
    setNeedsLayout();
}

void MultiLinePasswordEditView::updatePlaceholderVisibility() {
    m_placeholderLabel->setHidden(!m_textView->text().empty());
}

void MultiLinePasswordEditView::setFont(const gfx::Font& font) {
    m_textView->setFont(font);
    m_placeholderLabel->setFont(font);
    setNeedsLayout();
}

void MultiLinePasswordEditView::setTextColor(const gfx::Color& color) {
    m_textView->setTextColor(color);
}

void MultiLinePasswordEditView::setPlaceholderColor(const gfx::Color& color) {
    m_placeholderLabel->setTextColor(color);
}

void MultiLinePasswordEditView::setHintButtonHidden(bool hidden) {
    if (hidden) {
        if (m_ownHintButton) {
            m_ownHintButton->removeFromSuperview();
            m_ownHintButton.reset();
        }
        return;
    }
    if (m_ownHintButton)
        return;
    m_ownHintButton = makeHintButton();
    addSubview(m_ownHintButton);
    setNeedsLayout();
}

bool MultiLinePasswordEditView::textViewShouldChangeText(ui::TextView& view, core::text::Range range,
                                                         const std::string& replacement) {
    if (busy())
        return false;
    if (replacement == "\n") {
        tellReturnKey();
        return false;
    }
    offerChange(view.text(), range, replacement);
    return false;
}
