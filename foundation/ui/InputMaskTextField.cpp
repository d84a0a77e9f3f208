/*
 * Shapes every text given to setText and shows a counter label near the length limit. The mask and
 * the limit live in the delegate that init creates, so init must run before they are read or set.
 * Typed edits come through that delegate, which asks this class whether a text fits and how it is
 * shaped. While the counter label exists, the text area gives up room for it.
 */
#include "foundation/ui/InputMaskTextField.h"

#include "foundation/core/InputMask.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace text = core::text;

namespace {

constexpr double kLengthCounterGap = 8;

} // namespace

void InputMaskTextField::init() {
    EditTextField::init();
    // The delegate refers back to the field by plain reference, so it must not be used after the
    // field is gone.
    m_maskDelegate = std::make_shared<InputMaskDelegate>(*this);
    setDelegate(m_maskDelegate);
}

void InputMaskTextField::setText(const std::string& value) {
    EditTextField::setText(properMaskedTextForText(value));
    updateLengthCounter();
}

// A mask takes precedence and the length limit is then ignored. Without one, a limit of 5 cuts a
// text of 7 units, and a limit of 0 returns it whole.
std::string InputMaskTextField::properMaskedTextForText(const std::string& value) const {
    if (const auto& mask = inputMask()) {
        const std::string masked = strings::stringWithInputMask(value, *mask, 0);
        const std::size_t limit = text::length(*mask);
        if (text::length(masked) <= limit)
            return masked;
        if (m_allowDisableMask)
            return strings::stringWithoutMaskCharacters(masked);
        return strings::stringCutToLength(masked, limit);
    }
    const long limit = inputLength();
    if (limit > 0 && text::length(value) > static_cast<std::size_t>(limit))
        return strings::stringCutToLength(value, static_cast<std::size_t>(limit));
    return value;
}

// Must agree with properMaskedTextForText: false just where that would cut. With
// m_allowDisableMask any text fits a mask, since it loses literals instead.
bool InputMaskTextField::fitsWithoutCut(const std::string& value) const {
    if (const auto& mask = inputMask())
        return m_allowDisableMask ||
               text::length(strings::stringWithInputMask(value, *mask, 0)) <= text::length(*mask);
    const long limit = inputLength();
    return limit <= 0 || text::length(value) <= static_cast<std::size_t>(limit);
}

std::string InputMaskTextField::textWithoutMask() const {
    return inputMask() ? strings::stringWithoutMaskCharacters(text()) : text();
}

std::string InputMaskTextField::textWithoutMaskCharacters(const core::text::CharacterSet& set) const {
    return inputMask() ? strings::stringWithoutMaskCharacters(text(), set) : text();
}

// -- the length counter --------------------------------------------------------------------------

void InputMaskTextField::noteInputRefusedForLength() {
    m_refusedForLength = true;
    updateLengthCounter();
}

void InputMaskTextField::didBecomeFirstResponder() {
    EditTextField::didBecomeFirstResponder();
    updateLengthCounter();
}

void InputMaskTextField::didResignFirstResponder() {
    EditTextField::didResignFirstResponder();
    m_refusedForLength = false;
    updateLengthCounter();
}

// Clears the refusal mark, which is why the delegate sets it only after putting in the part that
// fits.
void InputMaskTextField::editingChanged() {
    m_refusedForLength = false;
    updateLengthCounter();
    EditTextField::editingChanged();
}

void InputMaskTextField::updateLengthCounter() {
    const long limit = inputLength();
    const std::size_t length = text::length(text());
    // Near the end: the last fifth of the limit, at most ten places before it.
    const long warnFrom = limit - std::min(10L, limit / 5);
    // A refusal shows the counter below warnFrom too: at a limit of 4, warnFrom is 4, yet a
    // two-unit character can be refused after 3 units.
    const bool wanted = !inputMask() && limit > 0 && isEditing() &&
                        (m_refusedForLength || static_cast<long>(length) >= warnFrom);
    if (!wanted) {
        if (m_lengthCounter) {
            // The label is dropped, not hidden: textRectForBounds and layoutSubviews take a null
            // pointer to mean that the full width is free.
            m_lengthCounter->removeFromSuperview();
            m_lengthCounter.reset();
            setNeedsLayout();
            setNeedsDisplay();
        }
        return;
    }
    if (!m_lengthCounter) {
        m_lengthCounter = ui::Label::create();
        m_lengthCounter->setFont(Theme::fontWithSize(12));
        m_lengthCounter->setTextAlignment(gfx::TextAlignment::Right);
        m_lengthCounter->setUserInteractionEnabled(false);
        addSubview(m_lengthCounter);
    }
    m_lengthCounter->setText(std::to_string(length) + "/" + std::to_string(limit));
    m_lengthCounter->setTextColor(m_refusedForLength ? Theme::darkRedColor() : Theme::grayTextColor());
    setNeedsLayout();
    setNeedsDisplay(); // the text area narrows or widens
}

double InputMaskTextField::lengthCounterWidth() const {
    return m_lengthCounter ? std::ceil(m_lengthCounter->sizeThatFits({9999, 9999}).width) : 0;
}

// A text area 200 wide with a counter of 32 keeps 200 - 32 - 8 = 160.
gfx::Rect InputMaskTextField::textRectForBounds(const gfx::Rect& bounds) const {
    gfx::Rect rect = EditTextField::textRectForBounds(bounds);
    if (m_lengthCounter)
        rect.size.width = std::max(0.0, rect.width() - lengthCounterWidth() - kLengthCounterGap);
    return rect;
}

void InputMaskTextField::layoutSubviews() {
    EditTextField::layoutSubviews();
    if (!m_lengthCounter)
        return;
    const double width = lengthCounterWidth();
    // Asks the base class, because the override's rectangle already ends before the counter and
    // would place the label over the text.
    const double end = EditTextField::textRectForBounds(bounds()).maxX();
    m_lengthCounter->setFrame({end - width, 0, width, bounds().height()});
}
