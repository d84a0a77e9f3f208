/*
 * Keeps the text read back right after a fill as the baseline that later edits are compared with.
 */
#include "editing/StrippedTextEditControl.h"

bool StrippedTextEditControl::setView(const std::shared_ptr<ui::View>& view) {
    auto control = std::dynamic_pointer_cast<InputMaskTextField>(view);
    if (view && !control)
        return false;
    m_control = std::move(control);
    m_filled.reset();
    return true;
}

std::optional<std::string> StrippedTextEditControl::value() const {
    if (!m_control)
        return std::nullopt;
    auto text = m_control->textWithoutMaskCharacters(m_stripped);
    if (text.empty())
        return std::nullopt;
    return text;
}

void StrippedTextEditControl::fill(const std::optional<std::string>& value) {
    if (!m_control)
        return;
    m_control->setText(value.value_or(std::string()));
    // Read back rather than copied from the argument: the mask may regroup or cut the text, which
    // would otherwise count as an edit.
    m_filled = this->value();
}

// A control that was set but never filled counts as changed, even when empty.
bool StrippedTextEditControl::isChanged() const {
    return m_control && (!m_filled || value() != *m_filled);
}
