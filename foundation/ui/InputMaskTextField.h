#pragma once

#include "foundation/ui/EditTextField.h"
#include "foundation/ui/InputMaskDelegate.h"
#include "platform/core/Text.h"

#include <memory>

namespace ui {
class Label;
}
#include <optional>
#include <string>

// The typed field of the document editors: it keeps its text in the shape of an input mask
// ("nnnn nnnn nnnn nnnn": the literals "() -№NG" are put in as the text grows, and the text
// never grows past the mask) or within a length limit, in UTF-16 units. Stored values carry no
// mask literals: read them with textWithoutMask and write them back with setText, which lays
// the mask over them again. The screen is the outer delegate (setOuterDelegate); the field's
// own delegate is always its InputMaskDelegate.
//
// Typing and pasting stop at a length limit visibly: while the field is edited near its limit a
// counter ("28/30") stands at its right, and it turns red when input was held back for want of
// room, so a cut never goes unnoticed.
class InputMaskTextField : public EditTextField {
public:
    static std::shared_ptr<InputMaskTextField> create(const gfx::Rect& frame = {}) {
        return ui::make<InputMaskTextField>(frame);
    }
    void init() override;

    const std::optional<std::string>& inputMask() const { return m_maskDelegate->inputMask(); }
    void setInputMask(std::optional<std::string> mask) { m_maskDelegate->setInputMask(std::move(mask)); }
    long inputLength() const { return m_maskDelegate->inputLength(); }
    void setInputLength(long length) { m_maskDelegate->setInputLength(length); }
    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) {
        m_maskDelegate->setOuterDelegate(std::move(outer));
    }
    // A text longer than the mask loses every literal instead of being cut (the card number).
    bool allowDisableMaskAfterTextExceedsLength() const { return m_allowDisableMask; }
    void setAllowDisableMaskAfterTextExceedsLength(bool allow) { m_allowDisableMask = allow; }

    // Sets the text in shape (a stored value is shown with its literals).
    void setText(const std::string& text) override;
    // Sets the text as it is.
    void setTextDirectly(const std::string& text) { EditTextField::setText(text); }
    // The shaping rule.
    std::string properMaskedTextForText(const std::string& text) const;
    // Whether a text is in shape without cutting anything off.
    bool fitsWithoutCut(const std::string& text) const;
    // With a mask: the text without any mask literal (typed ones too); without: the text.
    std::string textWithoutMask() const;
    std::string textWithoutMaskCharacters(const core::text::CharacterSet& set) const;
    std::string textAfterChangeCharactersInRange(core::text::Range range,
                                                 const std::string& replacement) const {
        return m_maskDelegate->textAfterChange(range, replacement);
    }

    // Input was refused, whole or in part, because the text would not fit: the counter says so.
    void noteInputRefusedForLength();
    bool inputRefusedForLength() const { return m_refusedForLength; }

    gfx::Rect textRectForBounds(const gfx::Rect& bounds) const override;
    void layoutSubviews() override;

protected:
    using EditTextField::EditTextField;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void editingChanged() override;

private:
    // Shows, updates or removes the counter for the text, the limit and the editing state.
    void updateLengthCounter();
    double lengthCounterWidth() const;

    std::shared_ptr<ui::Label> m_lengthCounter;
    bool m_refusedForLength{false};
    std::shared_ptr<InputMaskDelegate> m_maskDelegate;
    bool m_allowDisableMask{false};
};
