/*
 * Shows a PIN as a row of places, each with a digit label and a line, while a hidden text field
 * takes the focus and the keys. The field's delegate methods pass each edit to the base class and
 * refuse it, so typing alone changes nothing on screen. Text appears through setText, which writes
 * the labels and the field together and so keeps them in step.
 */
#include "app/DigitPasswordEditView.h"

#include "app/DorvellaInput.h"
#include "foundation/ui/Theme.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WeakSelf.h"

#include <algorithm>

void DigitPasswordEditView::init() {
    AbsPasswordEditView::init();
    for (auto& digit : m_digits) {
        digit = ui::Label::create();
        digit->setBackgroundColor(gfx::Color::clear());
        digit->setTextAlignment(gfx::TextAlignment::Center);
        digit->setFont(Theme::fontWithSize(kDigitFontSize));
        addSubview(digit);
    }
    for (auto& line : m_lines) {
        line = ui::View::create();
        line->setBackgroundColor(Theme::pinPasswordEditColor());
        addSubview(line);
    }
    m_placeholderLabel = ui::Label::create();
    m_placeholderLabel->setBackgroundColor(gfx::Color::clear());
    m_placeholderLabel->setFont(Theme::fontWithSize(16));
    m_placeholderLabel->setTextColor(Theme::pinPasswordEditInvalidColor());
    // Hidden from the start: setInvalidStyle shows this label only while the input is marked
    // invalid.
    m_placeholderLabel->setHidden(true);
    addSubview(m_placeholderLabel);

    m_hiddenTextField = ui::TextField::create();
    m_hiddenTextField->setHidden(true);
    m_hiddenTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    // It holds the PIN (or the bullets standing for it): nothing of it leaves by Copy or Cut.
    m_hiddenTextField->setSecureTextEntry(true);
    m_hiddenTextField->setDelegate(ui::sharedSelf(this));
    addSubview(m_hiddenTextField);
}

void DigitPasswordEditView::layoutSubviews() {
    AbsPasswordEditView::layoutSubviews();
    const auto size = bounds().size;
    m_placeholderLabel->sizeToFit();
    const double x0 = (size.width - kRowWidth) / 2;
    for (int i = 0; i < kPlaces; ++i) {
        const double x = x0 + kPlacePitch * i;
        m_digits[i]->setFrame({x, 0, kPlaceWidth, 44});
        m_lines[i]->setFrame({x, editCenterLineY(), kPlaceWidth, 2});
    }
    const auto label = m_placeholderLabel->frame().size;
    // Half the height left under the 44-high digit row, capped at 14 so that a tall view does not
    // push the label far down. With a height of 100 and a label of 20, d is 18, is capped to 14,
    // and the label sits at 53; with a height of 80, d is 8 and it sits at 47.
    const double d = (size.height - 44 - label.height) / 2;
    m_placeholderLabel->setFrame(
        {(size.width - label.width) / 2, 39 + std::min(d, 14.0), label.width, label.height});
    // Placed from the last digit's frame, so it must follow the loop above. It lies outside the
    // centred row, and the digits do not move when there is a hint button.
    if (const auto& hint = hintButton()) {
        const auto last = m_digits[kPlaces - 1]->frame();
        hint->setFrame({last.maxX() + 7.5, 0, kHintButtonSize, kHintButtonSize});
    }
}

gfx::Rect DigitPasswordEditView::readableFrame() const {
    // The places stand in one row, so the first and the last frame together cover those between
    // them.
    gfx::Rect frame = m_digits[0]->frame().unionWith(m_digits[kPlaces - 1]->frame());
    if (const auto& hint = hintButton())
        frame = frame.unionWith(hint->frame());
    // Tests the text and not whether the label is hidden, so the frame does not jump when the
    // invalid style goes on or off. The frames are those of the last layout.
    if (!m_placeholderLabel->text().empty())
        frame = frame.unionWith(m_placeholderLabel->frame());
    return frame;
}

void DigitPasswordEditView::setInputView(const std::shared_ptr<DorvellaInput>& inputView) {
    if (!inputView)
        return;
    inputView->setTextField(m_hiddenTextField);
    // The pad types into the field: no touches reach it and no keyboard band comes up with it.
    m_hiddenTextField->setUserInteractionEnabled(false);
    m_hiddenTextField->setShowsInputBand(false);
}

void DigitPasswordEditView::setBusy(bool busy) {
    AbsPasswordEditView::setBusy(busy);
    // Giving up the focus stops typing while the view is busy; taking it back lets the user type
    // the next attempt without a tap.
    if (busy)
        m_hiddenTextField->resignFirstResponder();
    else
        m_hiddenTextField->becomeFirstResponder();
    setUserInteractionEnabled(!busy);
}

void DigitPasswordEditView::didMoveToWindow() {
    AbsPasswordEditView::didMoveToWindow();
    // Focus asked for before the view was in a window is taken once it is.
    if (window() && !busy())
        m_hiddenTextField->becomeFirstResponder();
}

void DigitPasswordEditView::setInvalidStyle(bool invalid) {
    m_invalidStyle = invalid;
    m_placeholderLabel->setHidden(!invalid);
    for (auto& line : m_lines)
        line->setBackgroundColor(invalid ? Theme::pinPasswordEditInvalidColor()
                                         : Theme::pinPasswordEditColor());
}

void DigitPasswordEditView::setText(const std::string& text) {
    // Every place goes back to empty with its line showing, so a shorter text leaves no digits of
    // the longer one before it. After "12" the first two places show digits and the rest show
    // lines.
    for (int i = 0; i < kPlaces; ++i) {
        m_digits[i]->setText("");
        m_lines[i]->setHidden(false);
    }
    const auto length = core::text::length(text);
    // Characters beyond kPlaces get no label, though the field below still receives the whole
    // text.
    for (std::size_t i = 0; i < length && i < static_cast<std::size_t>(kPlaces); ++i) {
        m_digits[i]->setText(core::text::substring(text, {i, 1}));
        m_lines[i]->setHidden(true);
    }
    // The next edit is offered against the field's text, so the field must hold what the labels
    // show.
    m_hiddenTextField->setText(text);
}

void DigitPasswordEditView::setPlaceholder(const std::string& placeholder) {
    m_placeholderLabel->setText(placeholder);
    // The label is sized and centred by its text in layoutSubviews, so new text needs a new
    // layout.
    setNeedsLayout();
}

void DigitPasswordEditView::setReturnKeyType(ui::ReturnKeyType type) {
    m_hiddenTextField->setReturnKeyType(type);
}

void DigitPasswordEditView::setEnablesReturnKeyAutomatically(bool enables) {
    m_hiddenTextField->setEnablesReturnKeyAutomatically(enables);
}

void DigitPasswordEditView::setTextColor(const gfx::Color& color) {
    for (auto& digit : m_digits)
        digit->setTextColor(color);
}

bool DigitPasswordEditView::textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                                            const std::string& replacement) {
    // The range refers to the field's text before the edit. Returning false keeps the field from
    // applying the edit itself, which would put it out of step with the labels.
    offerChange(field.text(), range, replacement);
    return false;
}

bool DigitPasswordEditView::textFieldShouldReturn(ui::TextField&) {
    tellReturnKey();
    return false;
}
