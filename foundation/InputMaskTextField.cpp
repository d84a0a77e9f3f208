/*
 * Shapes a field's text to its input mask, or to a maximum length when it has no mask. Text set on
 * the field is shaped before the base class stores it, and the readers can strip the mask
 * characters again.
 */
#include "foundation/InputMaskTextField.h"

#include "foundation/InputMask.h"

namespace text = core::text;

void InputMaskTextField::init() {
    EditTextField::init();
    m_maskDelegate = std::make_shared<InputMaskDelegate>(*this);
    setDelegate(m_maskDelegate);
}

void InputMaskTextField::setText(const std::string& value) {
    EditTextField::setText(properMaskedTextForText(value));
}

std::string InputMaskTextField::properMaskedTextForText(const std::string& value) const {
    if (const auto& mask = inputMask()) {
        const std::string masked = strings::stringWithInputMask(value, *mask, 0);
        const std::size_t limit = text::length(*mask);
        if (text::length(masked) <= limit)
            return masked;
        // For a mask of length 5 and a masked text of length 6, the result is either the text
        // stripped of mask characters and left uncut, or the first 5 of the masked text.
        if (m_allowDisableMask)
            return strings::stringWithoutMaskCharacters(masked);
        return strings::stringCutToLength(masked, limit);
    }
    const long limit = inputLength();
    // Zero or less means no limit.
    if (limit > 0 && text::length(value) > static_cast<std::size_t>(limit))
        return strings::stringCutToLength(value, static_cast<std::size_t>(limit));
    return value;
}

bool InputMaskTextField::fitsWithoutCut(const std::string& value) const {
    // Follows the same branches as properMaskedTextForText, so the two must change together.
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
