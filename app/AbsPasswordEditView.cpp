/*
 * Holds what the password edit views share: a hint button that exists only while it is shown, and
 * the messages to the delegate. A proposed change runs through PasswordInputFilter with the length
 * limit, the digits rule and the busy flag, and the delegate hears of it only if the filter admits
 * it. The weak delegate is locked for each message, so without one the message is dropped.
 */
#include "app/AbsPasswordEditView.h"

#include "app/PasswordEditDelegate.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Button.h"
#include "platform/ui/WeakSelf.h"

void AbsPasswordEditView::layoutSubviews() {
    PasswordEdit::layoutSubviews();
    if (m_hintButton) {
        // Only the size is forced here. The origin is read back, so a place given by a subclass
        // survives the pass.
        const auto origin = m_hintButton->frame().origin;
        m_hintButton->setFrame({origin.x, origin.y, kHintButtonSize, kHintButtonSize});
    }
}

std::shared_ptr<ui::Button> AbsPasswordEditView::makeHintButton() {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kHintButtonSize, kHintButtonSize});
    button->setImage(gfx::imageNamed("passwordHintIcon"));
    // The view owns the button and the button owns this action; a strong pointer would keep both
    // alive.
    const auto weak = ui::weakSelf(this);
    button->addAction(
        [weak](ui::Control&) {
            if (auto view = weak.lock())
                view->hintButtonTap();
        },
        ui::ControlEvent::TouchUpInside);
    return button;
}

void AbsPasswordEditView::setHintButtonHidden(bool hidden) {
    if (hidden) {
        if (m_hintButton) {
            m_hintButton->removeFromSuperview();
            m_hintButton.reset();
        }
        return;
    }
    // Showing twice keeps the present button and its place.
    if (m_hintButton)
        return;
    m_hintButton = makeHintButton();
    addSubview(m_hintButton);
    setNeedsLayout();
}

void AbsPasswordEditView::hintButtonTap() {
    if (auto d = delegate())
        d->passwordEditDidTapHintButton(*this);
}

void AbsPasswordEditView::offerChange(const std::string& currentText, core::text::Range range,
                                      const std::string& replacement) {
    const auto admitted = PasswordInputFilter::admit(currentText, range, replacement,
                                                     {m_maximumInputLength, acceptsDigitsOnly(), m_busy});
    if (!admitted)
        return;
    if (auto d = delegate())
        d->passwordEditDidReceiveInput(*this, *admitted, range);
}

void AbsPasswordEditView::tellReturnKey() {
    if (auto d = delegate())
        d->passwordEditDidTapReturnKey(*this);
}
