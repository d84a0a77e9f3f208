#pragma once

#include "platform/ui/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>

class InputMaskTextField;

// The masked field's own delegate: it keeps the mask, the length limit and the screen's (outer)
// delegate, asks the outer delegate first about every change and keeps the text in shape.
class InputMaskDelegate final : public ui::TextFieldDelegate {
public:
    explicit InputMaskDelegate(InputMaskTextField& field) : m_field(field) {}

    const std::optional<std::string>& inputMask() const { return m_inputMask; }
    void setInputMask(std::optional<std::string> mask) { m_inputMask = std::move(mask); }
    // At most this many UTF-16 units without a mask; 0 or less: no limit.
    long inputLength() const { return m_inputLength; }
    void setInputLength(long length) { m_inputLength = length; }
    const std::weak_ptr<ui::TextFieldDelegate>& outerDelegate() const { return m_outer; }
    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) { m_outer = std::move(outer); }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    // The typing rule: the outer delegate first; an edit whose result is already in shape goes
    // through as typed; one that needs the mask's literals is shaped and set directly; one that
    // would have to cut the text is cut down to what fits of the inserted text (refused when
    // nothing fits), so no character already in the field is ever pushed out. The field hears of
    // every refusal, whole or in part, and shows it.
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    // The field's text after the change, shaped, without changing the field.
    std::string textAfterChange(core::text::Range range, const std::string& replacement) const;

private:
    InputMaskTextField& m_field; // the field owns this delegate
    std::optional<std::string> m_inputMask;
    long m_inputLength{0};
    std::weak_ptr<ui::TextFieldDelegate> m_outer;
};
