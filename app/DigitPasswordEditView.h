#pragma once

#include "app/AbsPasswordEditView.h"
#include "platform/ui/TextFieldDelegate.h"

#include <array>
#include <memory>

namespace ui {
class Label;
class TextField;
} // namespace ui

// The PIN's four digit places: a large digit over a dash per place, the rejection text under them
// while invalid, and a hidden number-pad field that takes the typing (from the keyboard, or on the
// tablet from the on-screen pad, which types into it without a keyboard band). Only ASCII digits
// pass. The field is secure: its text never leaves by Copy or Cut.
class DigitPasswordEditView : public AbsPasswordEditView, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<DigitPasswordEditView> create() { return ui::make<DigitPasswordEditView>(); }
    void init() override;

    static constexpr int kPlaces = 4;
    static constexpr double kPlaceWidth = 23;
    static constexpr double kPlacePitch = 43;
    static constexpr double kRowWidth = 152;
    static constexpr double kDigitFontSize = 65;

    void layoutSubviews() override;
    gfx::Rect readableFrame() const override;

    void setInputView(const std::shared_ptr<DorvellaInput>& inputView) override;
    void setBusy(bool busy) override;
    void setInvalidStyle(bool invalid) override;
    void setText(const std::string& text) override;
    void setPlaceholder(const std::string& placeholder) override;
    void setReturnKeyType(ui::ReturnKeyType type) override;
    void setEnablesReturnKeyAutomatically(bool enables) override;
    void setTextColor(const gfx::Color& color) override;

    const std::array<std::shared_ptr<ui::Label>, kPlaces>& digitLabels() const { return m_digits; }
    const std::array<std::shared_ptr<ui::View>, kPlaces>& lines() const { return m_lines; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return m_placeholderLabel; }
    const std::shared_ptr<ui::TextField>& hiddenTextField() const { return m_hiddenTextField; }

    // -- the hidden field's filter: every change goes to the screen, none is made here
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    DigitPasswordEditView() = default;
    bool acceptsDigitsOnly() const override { return true; }
    void didMoveToWindow() override;

private:
    std::array<std::shared_ptr<ui::Label>, kPlaces> m_digits;
    std::array<std::shared_ptr<ui::View>, kPlaces> m_lines;
    std::shared_ptr<ui::Label> m_placeholderLabel;
    std::shared_ptr<ui::TextField> m_hiddenTextField;
    bool m_invalidStyle{false};
};
